#include "scheduling/frmSchedClientMaint.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "scheduling/AgencyWizard.h"
#include "scheduling/Occurrences.h"
#include "scheduling/ScheduleDateChecks.h"
#include "scheduling/ScheduleMaintChecks.h"
#include "scheduling/ScheduleMaintCommands.h"
#include "scheduling/ScheduleView.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace scheduling {

namespace {

const QString kRecordSql = QStringLiteral("SELECT * FROM [Work Schedules] WHERE [ID] = ?");

} // namespace

qint32 frmSchedClientMaint::clientId() const
{
    const db::Recordset* rs = edit_.recordset();
    return rs && !rs->Eof() ? rs->value(u"Client ID").toInt() : 0;
}

void frmSchedClientMaint::LoadRecord()
{
    showEditable(); // a window read-only before starts over
    if (AddMode() && !createRow()) {
        unload();
        return;
    }
    if (!OpenRecord()) {
        unload();
        return;
    }
    db::Recordset& rs = *edit_.recordset();
    view_->fillUnbound(rs);
    Text4->setText(DateBoxText(rs.value(u"Date_Completed")));
    setWindowTitle(AddMode() ? QStringLiteral("New Detail for Work Schedule") : QStringLiteral("Work Detail for Case"));
    const std::optional<qint64> hoursAssigned = view_->readCase(rs, CaseID(), editable(), AddMode());
    showPosting(rs);
    SSIndexTab1->setCurrentIndex(NotesTab);
    view_->showClient(rs);
    if (!sizeRecorded_) {
        sizeRecorded_ = true;
        setMinimumSize(size()); // never smaller than at the first load
    }
    view_->showStamps(rs);
    view_->showHours(rs, DataID(), hoursAssigned);
}

bool frmSchedClientMaint::createRow()
{
    const qint32 caseId = CaseID();
    int occurrence = 0;
    qint32 id = 0;
    std::optional<db::DbError> failure;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    const core::RetryOutcome outcome = core::RetryWrite([&] { id = AddScheduleRow(c, caseId, occurrence); }, false, failure);
    core::CloseConnection(c);
    if (outcome != core::RetryOutcome::Done) {
        QString text = QStringLiteral("Unable to add Case ") + QString::number(caseId)
                       + QStringLiteral(", work schedule occurance ") + QString::number(occurrence) + u'.';
        if (failure)
            text += QStringLiteral("\n\n") + failure->description();
        ui::MsgBox(text, ui::vbCritical);
        return false;
    }
    edit_.adoptCreatedRow(id); // Cancel removes it again
    core::OpenRequest request = openRequest();
    request.dataId = id;
    setOpenRequest(request);
    return true;
}

bool frmSchedClientMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    if (CaseID() != 0)
        core::RefreshDataControl(adoCases, QStringLiteral("SELECT * FROM [Cases] WHERE [ID] = ?"), {db::Value(CaseID())});
    else
        core::RefreshDataControl(adoCases, QStringLiteral("SELECT * FROM [Cases] ORDER BY [Docket Number]"));
    if (!useAccess(edit_.open(DataID(), kRecordSql, QStringLiteral("Date Starting"))))
        return false;
    BuildAgencyWizardQuery();
    return true;
}

void frmSchedClientMaint::BuildAgencyWizardQuery() { frmAgencyWizard->BuildAgencyWizardQuery(); }

void frmSchedClientMaint::showPosting(const db::Recordset& rs)
{
    const bool posted = !rs.value(u"When Posted").isNull();
    if (!posted) {
        cmdUnpost->setEnabled(false);
        const bool noAgency = DataCombo1->boundText().isNull();
        SSIndexTab1->setTabVisible(AgencyWizard, noAgency);
        frmAgencyWizard->setVisible(noAgency);
        return;
    }
    view_->freezePosted();
    Check1->setEnabled(false);
    SSIndexTab1->setTabVisible(AgencyWizard, false);
    frmAgencyWizard->setVisible(false);
    cmdUnpost->setEnabled(editable());
}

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
    SSIndexTab1->setCurrentIndex(CompletionInfo);
    cboAttendance->setFocus();
}

void frmSchedClientMaint::MakeReadOnly()
{
    cmdUnpost->setEnabled(false);
    core::DetailWindowBase::MakeReadOnly();
}

bool frmSchedClientMaint::IsValid() { return checks->IsValid(); }

void frmSchedClientMaint::writeUnbound(db::Recordset& rs)
{
    const db::Value time = view_->writeUnbound(rs);
    rs[u"Date_Completed"] = DateBoxValue(Text4->text());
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
        number = NumberSchedule(c, rs.value(u"Case ID").toInt(), DataID(), Numbering::KeepUnlessTaken,
                                typed.isNull() ? std::nullopt : std::optional<int>(typed.toInt()),
                                [&rs, &typed](db::Connection&, int n) {
                                    if (typed.isNull() || typed.toInt() != n)
                                        rs[u"Occurance"] = db::Value(n);
                                });
        if (extra)
            extra(c, rs);
    };
    const bool saved = saveRecord();
    alongside_ = {};
    if (saved)
        Text7->setText(QString::number(number));
    OkButton->setEnabled(true);
    return saved;
}

db::Connection& frmSchedClientMaint::editConnection() { return record_.connection(); }

void frmSchedClientMaint::CancelButton_Click()
{
    if (CancelScheduleEdit(edit_))
        unload();
}

bool frmSchedClientMaint::queryUnload(ui::CloseReason reason)
{
    // the close box is Cancel
    if (reason == ui::vbFormControlMenu)
        return CancelScheduleEdit(edit_);
    return true;
}

void frmSchedClientMaint::Initialize()
{
    if (edit_.recordset())
        edit_.abandon(); // read-only: nothing of it is kept
    clearCancelPressed();
    setOpenRequest(core::OpenRequest::record(DataID()).with(core::Parent::CaseID, CaseID()));
    loadAgain();
}

void frmSchedClientMaint::cmdUnpost_Click() { commands->Unpost(); }

void frmSchedClientMaint::cmdPrint_Click() { commands->Print(); }

} // namespace scheduling
