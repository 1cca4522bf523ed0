#include "cases/CaseFieldRules.h"

#include "cases/CaseControlRules.h"
#include "cases/CaseMoney.h"
#include "cases/CaseSearch.h"
#include "cases/DuplicateDocket.h"
#include "cases/FileNumbers.h"
#include "cases/frmCaseMaint.h"
#include "core/FocusEvents.h"
#include "core/TypingRules.h"
#include "platform/ui/DataCombo.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

namespace cases {

CaseFieldRules::CaseFieldRules(frmCaseMaint& w) : w_(w)
{
    for (QLineEdit* box : {w.Text7, w.Text11, w.Text12, w.txtDocketNumber})
        core::SetTypingRule(box, core::TypingRule::UpperCase);
    for (QLineEdit* box : {w.Text4, w.Text9, w.txtFileNumber})
        core::SetTypingRule(box, core::TypingRule::Digits);
    for (QLineEdit* box : {w.txtTotalFee, w.txtTotalRestitution})
        core::SetTypingRule(box, core::TypingRule::Money);
    for (QLineEdit* box : {w.Text4, w.Text9, w.txtTotalFee, w.txtTotalRestitution, w.txtFileNumber}) {
        box->installEventFilter(this);
        core::KeepSelectionOnClick(box);
    }

    for (CaseField f : {CaseField::RecordsCheckDate, CaseField::HoursAssigned, CaseField::JailTime, CaseField::DateReferred,
                        CaseField::RegistrationDate, CaseField::AssignedCompletion, CaseField::ContinuanceDate,
                        CaseField::NextVisitDate, CaseField::DateCompleted})
        core::OnLostFocus(box(f), [this, f] { boxLeft(f); });
    core::OnLostFocus(w.txtDocketNumber, [this] {
        if (!w_.cancelPressed() && !w_.txtDocketNumber->text().isEmpty())
            CheckDuplicateDocket(w_.DataCombo4->boundText().toString(), w_.txtDocketNumber->text(), w_.DataID());
    });
    core::OnLostFocus(w.txtTotalFee, [this] { w_.money().totalLeft(BalanceKind::Fee); });
    core::OnLostFocus(w.txtTotalRestitution, [this] { w_.money().totalLeft(BalanceKind::Restitution); });
    core::OnLostFocus(w.txtFileNumber, [this] {
        const QString trimmed = w_.txtFileNumber->text().trimmed();
        w_.txtFileNumber->setText(trimmed.isEmpty() ? QStringLiteral("0") : trimmed);
    });
    core::OnLostFocus(w.DataCombo4, [this] { assignFileNumber(); });
    core::OnLostFocus(w.DataCombo3, [this] { w_.rules().UpdateCompletionCodeLock(); });
    core::OnLostFocus(w.DataCombo6, [this] {
        if (w_.editing())
            w_.cmdClearProbationOfficer->setEnabled(!w_.DataCombo6->boundText().toString().isEmpty());
    });
}

CaseEntry CaseFieldRules::entry() const
{
    CaseEntry e;
    e.caseType = w_.DataCombo4->boundText().toString();
    e.recordsCheckDate = w_.txtRecordsCheck->text();
    e.hoursAssigned = w_.Text9->text();
    e.jailTime = w_.Text4->text();
    e.dateReferred = w_.Text10->text();
    e.registrationDate = w_.Text13->text();
    e.assignedCompletion = w_.Text2->text();
    e.continuanceDate = w_.Text14->text();
    e.nextVisitDate = w_.Text6->text();
    e.totalFee = w_.txtTotalFee->text();
    e.totalRestitution = w_.txtTotalRestitution->text();
    e.dateCompleted = w_.txtDateCompleted->text();
    e.fileNumber = w_.txtFileNumber->text();
    return e;
}

void CaseFieldRules::takeBack(const CaseEntry& e)
{
    if (w_.Text9->text() != e.hoursAssigned)
        w_.Text9->setText(e.hoursAssigned);
    if (w_.Text4->text() != e.jailTime)
        w_.Text4->setText(e.jailTime);
}

QWidget* CaseFieldRules::box(CaseField field) const
{
    switch (field) {
    case CaseField::None: return nullptr;
    case CaseField::CaseType: return w_.DataCombo4;
    case CaseField::RecordsCheckDate: return w_.txtRecordsCheck;
    case CaseField::HoursAssigned: return w_.Text9;
    case CaseField::JailTime: return w_.Text4;
    case CaseField::DateReferred: return w_.Text10;
    case CaseField::RegistrationDate: return w_.Text13;
    case CaseField::AssignedCompletion: return w_.Text2;
    case CaseField::ContinuanceDate: return w_.Text14;
    case CaseField::NextVisitDate: return w_.Text6;
    case CaseField::TotalFee: return w_.txtTotalFee;
    case CaseField::TotalRestitution: return w_.txtTotalRestitution;
    case CaseField::DateCompleted: return w_.txtDateCompleted;
    case CaseField::FileNumber: return w_.txtFileNumber;
    }
    return nullptr;
}

bool CaseFieldRules::check(CaseField field)
{
    CaseEntry e = entry();
    const CaseCheck c = CheckCaseField(field, e);
    takeBack(e);
    if (!c.ok)
        focusOn(c.focus);
    return c.ok;
}

void CaseFieldRules::focusOn(CaseField field)
{
    QWidget* target = box(field);
    if (!target)
        return;
    const int page = w_.rules().pageOf(target);
    if (page >= 0)
        w_.SSIndexTab1->setCurrentIndex(page);
    target->setFocus();
}

void CaseFieldRules::boxLeft(CaseField field)
{
    if (w_.cancelPressed())
        return;
    if (check(field) && field == CaseField::DateCompleted)
        w_.rules().UpdateCompletionCodeLock();
}

void CaseFieldRules::assignFileNumber()
{
    if (!w_.AddMode() || !w_.editing() || !w_.useFileNumber()
        || FileNumberSearchValue(w_.txtFileNumber->text()).value_or(0) != 0)
        return;
    const TakenFileNumber taken = TakeFileNumber(w_.DataCombo4->boundText().toString());
    if (taken.number > 0)
        taken_ = taken;
    w_.txtFileNumber->setText(QString::number(taken.number));
}

bool CaseFieldRules::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        auto* box = static_cast<QLineEdit*>(watched);
        if ((box == w_.Text4 || box == w_.Text9) && box->text().isEmpty())
            box->setText(QStringLiteral("0"));
        if (box == w_.txtFileNumber)
            assignFileNumber();
        box->selectAll();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace cases
