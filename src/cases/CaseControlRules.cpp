#include "cases/CaseControlRules.h"

#include "cases/CaseFacts.h"
#include "cases/CaseWindowLayout.h"
#include "cases/frmCaseMaint.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

namespace cases {

CaseControlRules::CaseControlRules(frmCaseMaint& w) : w_(w), byTabIndex_(CaseTabIndexes(w))
{
    for (QWidget* control : byTabIndex_)
        if (control)
            control->installEventFilter(this);
}

bool CaseControlRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        for (size_t i = 1; i < byTabIndex_.size(); ++i)
            if (byTabIndex_[i] == watched) {
                w_.LastFocusTabIndex = int(i);
                break;
            }
    }
    return QObject::eventFilter(watched, event);
}

void CaseControlRules::ShowCaseReadOnly()
{
    w_.cmdTransfer->hide();
    core::DisableInputControls(&w_);
    w_.rtxtNotes->setEnabled(false);
    for (QPushButton* add : {w_.cmdNotices[0], w_.cmdPayment[0], w_.cmdRestitution[0], w_.cmdSchedule[0]})
        add->setEnabled(false);
    w_.cmdClearCompletion->setEnabled(false);
    w_.cmdClearProbationOfficer->setEnabled(false);
}

void CaseControlRules::applyLoadRules(const CaseFacts& facts, bool useFileNumber, bool hasSentencingTypes)
{
    const bool edit = w_.editing();
    const db::Recordset& row = *w_.caseRow();
    if (edit)
        w_.cmdClearProbationOfficer->setEnabled(row.value(u"Probation_Officer_ID").toLong() != 0);
    // Transfer is an administrator's tool: hidden for everyone else
    if (core::session().IsAdministrator) {
        w_.cmdTransfer->setVisible(!w_.readOnlyView());
        w_.cmdTransfer->setEnabled(edit && !w_.ClientIDUnlocked);
    } else {
        w_.cmdDocHistory[2]->hide();
        w_.cmdTransfer->hide();
    }
    // the client box is open only after a transfer
    w_.Text8->setEnabled(edit && w_.ClientIDUnlocked);
    w_.DataCombo5->setVisible(hasSentencingTypes);
    w_.lblPrompts[24]->setVisible(hasSentencingTypes);
    w_.txtFileNumber->setVisible(useFileNumber);
    w_.lblPrompts[2]->setVisible(useFileNumber);
    UpdateCompletionCodeLock(&facts);
    if (edit)
        w_.DataCombo4->setEnabled(!facts.postedSchedules);
    w_.cmdDocHistory[0]->setVisible(!core::session().WordVersion.isEmpty());
}

void CaseControlRules::UpdateCompletionCodeLock(const CaseFacts* facts)
{
    if (!w_.editing())
        return;
    const QString code = w_.DataCombo3->boundText().toString();
    if (code.isEmpty() || code == u"0") {
        w_.cmdClearCompletion->setEnabled(false);
        w_.DataCombo3->setEnabled(true);
        return;
    }
    ui::WaitCursor hourglass;
    w_.DataCombo3->setEnabled(!(facts ? *facts : ReadCaseFacts(w_.DataID())).uncompletedSchedules);
    w_.cmdClearCompletion->setEnabled(true);
}

int CaseControlRules::pageOf(QWidget* control) const
{
    for (int i = 0; i < w_.SSIndexTab1->count(); ++i)
        if (w_.SSIndexTab1->widget(i)->isAncestorOf(control))
            return i;
    return -1;
}

bool CaseControlRules::canTakeFocus(QWidget* control) const
{
    if (!control || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
        return false;
    const int page = pageOf(control);
    if (page < 0)
        return control->isVisibleTo(&w_);
    return w_.SSIndexTab1->isTabVisible(page) && control->isVisibleTo(w_.SSIndexTab1->widget(page));
}

void CaseControlRules::RestoreFieldFocus()
{
    if (!w_.OkButton->isVisibleTo(&w_)) {
        w_.CancelButton->setFocus();
        return;
    }
    const int index = w_.LastFocusTabIndex;
    QWidget* target = nullptr;
    auto firstUsable = [this](std::initializer_list<QWidget*> choices) -> QWidget* {
        for (QWidget* c : choices)
            if (canTakeFocus(c))
                return c;
        return nullptr;
    };
    if (index <= 1 && !(index == 1 && canTakeFocus(w_.Text8)))
        target = firstUsable({w_.Text8, w_.DataCombo4, w_.dcmbClasses});
    else if (index == 2)
        target = firstUsable({w_.DataCombo4, w_.dcmbClasses});
    else if (index == 3)
        target = firstUsable({w_.dcmbClasses});
    else if (index < int(byTabIndex_.size()))
        target = byTabIndex_[size_t(index)];
    // a control that cannot take the focus now gives it to the docket number
    if (!canTakeFocus(target))
        target = canTakeFocus(w_.txtDocketNumber) ? w_.txtDocketNumber : static_cast<QWidget*>(w_.CancelButton);
    const int page = pageOf(target);
    if (page >= 0)
        w_.SSIndexTab1->setCurrentIndex(page);
    target->setFocus();
    w_.LastFocusTabIndex = index;
}

} // namespace cases
