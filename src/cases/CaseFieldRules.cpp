/*
 * Ties the case boxes to their typing rules, to what happens when they get the focus and to the
 * checks run when they are left. The constructor does all the wiring; after that, control comes in
 * through the lost-focus callbacks and eventFilter. A check copies the boxes into a CaseEntry,
 * lets CheckCaseField judge it, writes changed numbers back and moves the focus on a refusal. File
 * numbers take a path of their own through assignFileNumber, which remembers the number taken in
 * taken_.
 */
#include "cases/CaseFieldRules.h"

#include "cases/CaseControls.h"
#include "cases/CaseSearch.h"
#include "cases/DuplicateDocket.h"
#include "cases/FileNumbers.h"
#include "core/FocusEvents.h"
#include "core/TypingRules.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace cases {

CaseFieldRules::CaseFieldRules(Parts parts) : p_(std::move(parts)), c_(*p_.boxes)
{
    for (QLineEdit* box : {c_.Text7, c_.Text11, c_.Text12, c_.txtDocketNumber})
        core::SetTypingRule(box, core::TypingRule::UpperCase);
    for (QLineEdit* box : {c_.Text4, c_.Text9, c_.txtFileNumber})
        core::SetTypingRule(box, core::TypingRule::Digits);
    for (QLineEdit* box : {c_.txtTotalFee, c_.txtTotalRestitution})
        core::SetTypingRule(box, core::TypingRule::Money);
    // These boxes select their whole text on focus in eventFilter; a mouse click in a line edit
    // would normally drop that selection again.
    for (QLineEdit* box : {c_.Text4, c_.Text9, c_.txtTotalFee, c_.txtTotalRestitution, c_.txtFileNumber}) {
        box->installEventFilter(this);
        core::KeepSelectionOnClick(box);
    }

    // The two totals are not in this list: leaving them goes to totalLeft below. Each callback
    // captures its own f by value, as the loop variable is gone when it runs.
    for (CaseField f : {CaseField::RecordsCheckDate, CaseField::HoursAssigned, CaseField::JailTime, CaseField::DateReferred,
                        CaseField::RegistrationDate, CaseField::AssignedCompletion, CaseField::ContinuanceDate,
                        CaseField::NextVisitDate, CaseField::DateCompleted})
        core::OnLostFocus(box(f), [this, f] { boxLeft(f); });
    core::OnLostFocus(c_.txtDocketNumber, [this] {
        if (!p_.cancelPressed() && !c_.txtDocketNumber->text().isEmpty())
            CheckDuplicateDocket(c_.DataCombo4->boundText().toString(), c_.txtDocketNumber->text(), p_.caseId());
    });
    core::OnLostFocus(c_.txtTotalFee, [this] { p_.totalLeft(BalanceKind::Fee); });
    core::OnLostFocus(c_.txtTotalRestitution, [this] { p_.totalLeft(BalanceKind::Restitution); });
    core::OnLostFocus(c_.txtFileNumber, [this] {
        // "  12 " becomes "12" and blanks become "0", which assignFileNumber treats as no number
        // yet.
        const QString trimmed = c_.txtFileNumber->text().trimmed();
        c_.txtFileNumber->setText(trimmed.isEmpty() ? QStringLiteral("0") : trimmed);
    });
    // The number is taken for the chosen case type, so leaving that combo is a moment to assign
    // it.
    core::OnLostFocus(c_.DataCombo4, [this] { assignFileNumber(); });
    core::OnLostFocus(c_.DataCombo3, [this] { p_.updateCompletionCodeLock(); });
    core::OnLostFocus(c_.DataCombo6, [this] {
        if (p_.editing())
            c_.cmdClearProbationOfficer->setEnabled(!c_.DataCombo6->boundText().toString().isEmpty());
    });
}

CaseEntry CaseFieldRules::entry() const
{
    CaseEntry e;
    e.caseType = c_.DataCombo4->boundText().toString();
    e.recordsCheckDate = c_.txtRecordsCheck->text();
    e.hoursAssigned = c_.Text9->text();
    e.jailTime = c_.Text4->text();
    e.dateReferred = c_.Text10->text();
    e.registrationDate = c_.Text13->text();
    e.assignedCompletion = c_.Text2->text();
    e.continuanceDate = c_.Text14->text();
    e.nextVisitDate = c_.Text6->text();
    e.totalFee = c_.txtTotalFee->text();
    e.totalRestitution = c_.txtTotalRestitution->text();
    e.dateCompleted = c_.txtDateCompleted->text();
    e.fileNumber = c_.txtFileNumber->text();
    return e;
}

void CaseFieldRules::takeBack(const CaseEntry& e)
{
    // Set only when different, because setText moves the cursor to the end and drops the selection
    // even for the same text.
    if (c_.Text9->text() != e.hoursAssigned)
        c_.Text9->setText(e.hoursAssigned);
    if (c_.Text4->text() != e.jailTime)
        c_.Text4->setText(e.jailTime);
}

QWidget* CaseFieldRules::box(CaseField field) const
{
    // There is no default, so a compiler can warn when a new CaseField has no box here. None gives
    // null, which focusOn ignores.
    switch (field) {
    case CaseField::None: return nullptr;
    case CaseField::CaseType:
        return c_.DataCombo4;
    case CaseField::RecordsCheckDate:
        return c_.txtRecordsCheck;
    case CaseField::HoursAssigned:
        return c_.Text9;
    case CaseField::JailTime:
        return c_.Text4;
    case CaseField::DateReferred:
        return c_.Text10;
    case CaseField::RegistrationDate:
        return c_.Text13;
    case CaseField::AssignedCompletion:
        return c_.Text2;
    case CaseField::ContinuanceDate:
        return c_.Text14;
    case CaseField::NextVisitDate:
        return c_.Text6;
    case CaseField::TotalFee:
        return c_.txtTotalFee;
    case CaseField::TotalRestitution:
        return c_.txtTotalRestitution;
    case CaseField::DateCompleted:
        return c_.txtDateCompleted;
    case CaseField::FileNumber:
        return c_.txtFileNumber;
    }
    return nullptr;
}

bool CaseFieldRules::check(CaseField field)
{
    CaseEntry e = entry();
    const CaseCheck c = CheckCaseField(field, e);
    // Written back before the focus moves: the FocusIn selects the box's text, and a later setText
    // would undo that selection. The field in c.focus may be another than the one checked.
    takeBack(e);
    if (!c.ok)
        focusOn(c.focus);
    return c.ok;
}

void CaseFieldRules::focusOn(CaseField field)
{
    if (QWidget* target = box(field))
        p_.focusOn(target);
}

void CaseFieldRules::boxLeft(CaseField field)
{
    if (p_.cancelPressed())
        return;
    // Only an accepted completion date goes on to the completion-code lock; after a refusal the
    // focus is already on its way to the field named by the check.
    if (check(field) && field == CaseField::DateCompleted)
        p_.updateCompletionCodeLock();
}

void CaseFieldRules::assignFileNumber()
{
    // Text that yields no value counts as 0 and so as no number. A number already in the box
    // stays, also when the case type changes later.
    if (!p_.addMode() || !p_.editing() || !p_.useFileNumber() || FileNumberSearchValue(c_.txtFileNumber->text()).value_or(0) != 0)
        return;
    const TakenFileNumber taken = TakeFileNumber(c_.DataCombo4->boundText().toString());
    // A take without a number leaves taken_ alone. If 41 was taken, the box emptied and the next
    // take gives 0, the box shows "0" while taken_ still holds 41 for a Cancel.
    if (taken.number > 0)
        taken_ = taken;
    c_.txtFileNumber->setText(QString::number(taken.number));
}

bool CaseFieldRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // The cast holds because the constructor installs this filter on line edits only.
        auto* box = static_cast<QLineEdit*>(watched);
        if ((box == c_.Text4 || box == c_.Text9) && box->text().isEmpty())
            box->setText(QStringLiteral("0"));
        if (box == c_.txtFileNumber)
            assignFileNumber();
        // Selected last, since the texts set above would drop the selection; the first key typed
        // then replaces the zero or the number.
        box->selectAll();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace cases
