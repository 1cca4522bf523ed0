/*
 * Adds to the shared window what the full schedule entry shows, freezes, numbers and saves. During
 * a load the base calls showOwn and later showPosting. SaveRecord goes through saveWith, which
 * sets alongside_ while saveRecord() runs, so the number is settled together with the row.
 * Validation, unposting and printing are passed on to the checks and commands objects, which the
 * constructor makes.
 */
#include "scheduling/frmSchedClientMaint.h"

#include "core/TabOrder.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "scheduling/AgencyWizard.h"
#include "scheduling/Occurrences.h"
#include "scheduling/ScheduleMaintChecks.h"
#include "scheduling/ScheduleMaintCommands.h"
#include "scheduling/ScheduleView.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace scheduling {

qint32 frmSchedClientMaint::addRow(db::Connection& c, qint32 caseId, int& occurrence)
{
    return AddScheduleRow(c, caseId, occurrence);
}

void frmSchedClientMaint::showOwn(const db::Recordset& rs) { Text4->setText(DateBoxText(rs.value(u"Date_Completed"))); }

void frmSchedClientMaint::BuildAgencyWizardQuery() { frmAgencyWizard->BuildAgencyWizardQuery(); }

void frmSchedClientMaint::showPosting(const db::Recordset& rs)
{
    const bool posted = !rs.value(u"When Posted").isNull();
    ScheduleWindowBase::showPosting(rs);
    if (posted)
        Check1->setEnabled(false);
    // the wizard for an unposted schedule without agency
    const bool wizard = !posted && DataCombo1->boundText().isNull();
    // Hiding the page leaves the indexes of the others as they are, so the Tab values still hold.
    SSIndexTab1->setTabVisible(AgencyWizard, wizard);
    frmAgencyWizard->setVisible(wizard);
    cmdUnpost->setEnabled(posted && editable());
    SSIndexTab1->setCurrentIndex(NotesTab);
}

// Proposes a number only when the box is empty or "0"; a typed one stays. The row's case goes
// before CaseID(), as another may have been picked in the window. A result of 0 changes nothing,
// and saveWith still settles the final number.
void frmSchedClientMaint::Text7_GotFocus()
{
    const QString text = Text7->text().trimmed();
    if (!text.isEmpty() && text != u"0")
        return;
    const db::Recordset* rs = edit_.recordset();
    const qint32 caseId = rs && !rs->Eof() ? rs->value(u"Case ID").toInt() : CaseID();
    if (const int next = GetNextSequence(caseId))
        Text7->setText(QString::number(next)); // the binding puts it into the row
}

void frmSchedClientMaint::Check1_Click()
{
    if (!Check1->isChecked())
        return;
    // The page comes forward first, so the box is visible when it gets the focus.
    SSIndexTab1->setCurrentIndex(CompletionInfo);
    cboAttendance->setFocus();
}

void frmSchedClientMaint::MakeReadOnly()
{
    cmdUnpost->setEnabled(false);
    core::DetailWindowBase::MakeReadOnly();
}

// Falls back to the usual Tab handling when FocusAcrossPages answers false.
bool frmSchedClientMaint::focusNextPrevChild(bool next)
{
    return core::FocusAcrossPages(tabChain_, SSIndexTab1, next) || ScheduleWindowBase::focusNextPrevChild(next);
}

bool frmSchedClientMaint::IsValid() { return checks->IsValid(); }

void frmSchedClientMaint::writeUnbound(db::Recordset& rs)
{
    const db::Value time = view_->writeUnbound(rs);
    rs[u"Date_Completed"] = DateBoxValue(Text4->text());
    // Unticked writes 0.0 here, while Date_Completed follows its box whatever the tick says.
    rs[u"Time_Completed"] = Check1->isChecked() ? time : db::Value(0.0);
}

bool frmSchedClientMaint::SaveRecord() { return saveWith({}); }

bool frmSchedClientMaint::saveWith(const std::function<void(db::Connection&, db::Recordset&)>& extra)
{
    if (!editable())
        return true; // the read-only view writes nothing
    OkButton->setEnabled(false);
    int number = 0;
    alongside_ = [this, &number, &extra](db::Connection& c) {
        db::Recordset& rs = *edit_.recordset();
        const db::Value typed = rs.value(u"Occurance");
        // If 3 was typed and 3 comes back, the row is left alone; if 5 comes back, or nothing was
        // typed, the callback writes the number into the row.
        number = NumberSchedule(c, rs.value(u"Case ID").toInt(), DataID(), Numbering::KeepUnlessTaken,
                                typed.isNull() ? std::nullopt : std::optional<int>(typed.toInt()),
                                [&rs, &typed](db::Connection&, int n) {
                                    if (typed.isNull() || typed.toInt() != n)
                                        rs[u"Occurance"] = db::Value(n);
                                });
        // Runs after the numbering, so it finds the final number in rs.
        if (extra)
            extra(c, rs);
    };
    const bool saved = saveRecord();
    // The function refers to `number` and `extra`, which end with this call, so it must not stay
    // behind.
    alongside_ = {};
    if (saved)
        Text7->setText(QString::number(number));
    OkButton->setEnabled(true);
    return saved;
}

db::Connection& frmSchedClientMaint::editConnection() { return record_.connection(); }

void frmSchedClientMaint::Initialize()
{
    if (edit_.recordset())
        edit_.abandon(); // read-only: nothing of it is kept
    clearCancelPressed();
    // The request names the existing row by its ID, so a schedule just added is reopened and not
    // added again.
    setOpenRequest(core::OpenRequest::record(DataID()).with(core::Parent::CaseID, CaseID()));
    loadAgain();
}

void frmSchedClientMaint::cmdUnpost_Click() { commands->Unpost(); }

void frmSchedClientMaint::cmdPrint_Click() { commands->Print(); }

} // namespace scheduling
