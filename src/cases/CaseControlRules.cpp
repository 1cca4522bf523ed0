/*
 * Opens, locks, shows and hides the case window's controls according to the case's state, and
 * remembers which control was used last. controlsMade keeps a table from tab index to widget and
 * puts the event filter on its entries; the filter turns a FocusIn into LastFocusTabIndex, and
 * RestoreFieldFocus goes from that number back to a widget. controlsMade has to run again after a
 * page makes its controls, or their focus goes unrecorded. A load hands its facts to
 * applyLoadRules, which also sets the completion-code lock.
 */
#include "cases/CaseControlRules.h"

#include "cases/CaseControls.h"
#include "cases/CaseWindowLayout.h"
#include "core/PageButtons.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace cases {

// p_ is declared before c_, so the reference binds to the parts already moved in. The CaseControls
// must outlive this object; since it is referred to and not copied, controls made later show up in
// it.
CaseControlRules::CaseControlRules(Parts parts) : p_(std::move(parts)), c_(*p_.controls) { controlsMade(); }

void CaseControlRules::controlsMade()
{
    std::vector<QWidget*> now = CaseTabIndexes(c_);
    // An entry may be null while its page is not made. Only a widget that is new at its index gets
    // the filter.
    for (size_t i = 0; i < now.size(); ++i)
        if (now[i] && (i >= byTabIndex_.size() || byTabIndex_[i] != now[i]))
            now[i]->installEventFilter(this);
    byTabIndex_ = std::move(now);
}

bool CaseControlRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Index 0 is passed over because a LastFocusTabIndex of 0 stands for no control.
        for (size_t i = 1; i < byTabIndex_.size(); ++i)
            if (byTabIndex_[i] == watched) {
                LastFocusTabIndex = int(i);
                break;
            }
    }
    return QObject::eventFilter(watched, event);
}

void CaseControlRules::ShowCaseReadOnly()
{
    c_.cmdTransfer->hide();
    core::DisableInputControls(p_.window);
    // and the controls of the pages made later, when they are made
    core::PageButtons& later = *p_.tabButtons;
    later.setEnabled(c_.rtxtNotes, false);
    later.setEnabled(c_.Check1, false);
    // The loop runs over addresses so that setEnabled is given the window's own pointer members
    // and not copies of them.
    for (QPushButton* const* add : {&c_.cmdNotices[0], &c_.cmdPayment[0], &c_.cmdRestitution[0], &c_.cmdSchedule[0]})
        later.setEnabled(*add, false);
    c_.cmdClearCompletion->setEnabled(false);
    c_.cmdClearProbationOfficer->setEnabled(false);
}

void CaseControlRules::applyLoadRules(const Loaded& loaded)
{
    const bool edit = p_.editing();
    if (edit)
        c_.cmdClearProbationOfficer->setEnabled(loaded.hasProbationOfficer);
    // Transfer is an administrator's tool: hidden for everyone else
    if (core::session().IsAdministrator) {
        c_.cmdTransfer->setVisible(!p_.readOnlyView());
        // Once a Transfer has unlocked the client ID, this button is disabled and Text8 opens
        // instead.
        c_.cmdTransfer->setEnabled(edit && !p_.clientIdUnlocked());
    } else {
        p_.tabButtons->setVisible(c_.cmdDocHistory[2], false);
        c_.cmdTransfer->hide();
    }
    // the client box is open only after a transfer
    c_.Text8->setEnabled(edit && p_.clientIdUnlocked());
    c_.DataCombo5->setVisible(loaded.hasSentencingTypes);
    c_.lblPrompts[24]->setVisible(loaded.hasSentencingTypes);
    c_.txtFileNumber->setVisible(loaded.useFileNumber);
    c_.lblPrompts[2]->setVisible(loaded.useFileNumber);
    UpdateCompletionCodeLock(loaded.uncompletedSchedules);
    if (edit)
        c_.DataCombo4->setEnabled(!loaded.postedSchedules);
    p_.tabButtons->setVisible(c_.cmdDocHistory[0], !core::session().WordVersion.isEmpty());
}

void CaseControlRules::UpdateCompletionCodeLock(std::optional<bool> uncompleted)
{
    if (!p_.editing())
        return;
    const QString code = c_.DataCombo3->boundText().toString();
    // An empty text and "0" both mean no code is chosen: there is nothing to clear, and a first
    // code may be picked whatever the schedules say.
    if (code.isEmpty() || code == u"0") {
        c_.cmdClearCompletion->setEnabled(false);
        c_.DataCombo3->setEnabled(true);
        return;
    }
    ui::WaitCursor hourglass;
    c_.DataCombo3->setEnabled(!uncompleted.value_or(p_.uncompletedSchedules()));
    c_.cmdClearCompletion->setEnabled(true);
}

int CaseControlRules::pageOf(QWidget* control) const
{
    for (int i = 0; i < c_.SSIndexTab1->count(); ++i)
        if (c_.SSIndexTab1->widget(i)->isAncestorOf(control))
            return i;
    return -1;
}

bool CaseControlRules::canTakeFocus(QWidget* control) const
{
    if (!control || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
        return false;
    const int page = pageOf(control);
    if (page < 0)
        return control->isVisibleTo(p_.window);
    // Visibility is asked only up to the page. A page behind the current one is hidden, so asking
    // up to the window would refuse its controls.
    return c_.SSIndexTab1->isTabVisible(page) && control->isVisibleTo(c_.SSIndexTab1->widget(page));
}

void CaseControlRules::RestoreFieldFocus()
{
    if (!c_.OkButton->isVisibleTo(p_.window)) {
        c_.CancelButton->setFocus();
        return;
    }
    // Kept aside because focusing a control raises a FocusIn that overwrites LastFocusTabIndex,
    // possibly with the index of a substitute.
    const int index = LastFocusTabIndex;
    QWidget* target = nullptr;
    auto firstUsable = [this](std::initializer_list<QWidget*> choices) -> QWidget* {
        for (QWidget* c : choices)
            if (canTakeFocus(c))
                return c;
        return nullptr;
    };
    // With index 1 and Text8 closed, DataCombo4 is tried and then dcmbClasses. With Text8 open the
    // condition fails, and entry 1 of the table is taken further down. An index past the table
    // leaves the target null.
    if (index <= 1 && !(index == 1 && canTakeFocus(c_.Text8)))
        target = firstUsable({c_.Text8, c_.DataCombo4, c_.dcmbClasses});
    else if (index == 2)
        target = firstUsable({c_.DataCombo4, c_.dcmbClasses});
    else if (index == 3)
        target = firstUsable({c_.dcmbClasses});
    else if (index < int(byTabIndex_.size()))
        target = byTabIndex_[size_t(index)];
    // a control that cannot take the focus now gives it to the docket number
    if (!canTakeFocus(target))
        target = canTakeFocus(c_.txtDocketNumber) ? c_.txtDocketNumber : static_cast<QWidget*>(c_.CancelButton);
    focusOn(target);
    LastFocusTabIndex = index;
}

void CaseControlRules::focusOn(QWidget* control)
{
    // The page comes forward first, since a control on a hidden page cannot get the focus at once.
    // The control must not be null.
    const int page = pageOf(control);
    if (page >= 0)
        c_.SSIndexTab1->setCurrentIndex(page);
    control->setFocus();
}

} // namespace cases
