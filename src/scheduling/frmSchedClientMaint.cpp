#include "scheduling/frmSchedClientMaint.h"

#include "core/CaseTotals.h"
#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/GeneralDate.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "scheduling/Occurrences.h"
#include "scheduling/ScheduleHours.h"
#include "scheduling/ScheduleMaintChecks.h"
#include "scheduling/ScheduleMaintCommands.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace scheduling {

namespace {

const QString kRecordSql = QStringLiteral("SELECT * FROM [Work Schedules] WHERE [ID] = ?");

QString dateText(const db::Value& v) { return v.isNull() ? QString() : core::ShortDateText(v.toDate()); }

QString stampText(const db::Value& v)
{
    if (v.isNull())
        return QString();
    return v.kind() == db::Value::Kind::Date ? core::GeneralDateText(v.toDateTime()) : v.toString();
}

db::Value dateOrNull(const QString& text)
{
    const std::optional<QDate> d = core::ParseDateEntry(text);
    return d ? db::Value(*d) : db::Value();
}

// A rating box's stored value: Null for no choice or the empty item.
db::Value rating(const QComboBox* box) { return box->currentIndex() > 0 ? db::Value(box->currentIndex()) : db::Value(); }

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
    fillUnboundControls(rs);
    setWindowTitle(AddMode() ? QStringLiteral("New Detail for Work Schedule") : QStringLiteral("Work Detail for Case"));
    const std::optional<qint64> hoursAssigned = readCase(rs);
    showPosting(rs);
    SSIndexTab1->setCurrentIndex(NotesTab);
    showClient(rs);
    if (!sizeRecorded_) {
        sizeRecorded_ = true;
        setMinimumSize(size()); // never smaller than at the first load
    }
    showStamps(rs);
    showHours(rs, hoursAssigned);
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

void frmSchedClientMaint::BuildAgencyWizardQuery()
{
    const db::Recordset* rs = edit_.recordset();
    const qint32 own = rs && !rs->Eof() ? rs->value(u"Agency ID").toInt() : 0;
    const db::Value chosen = DataCombo1->boundText();
    core::RefreshDataControl(adoAgencies,
                             QStringLiteral("SELECT ID, Name + ' (' + City + ')' AS [Display Name] FROM Agencies "
                                            "WHERE Inactive = FALSE OR [ID] = ? ORDER BY Name, City, State"),
                             {db::Value(own)});
    DataCombo1->setBoundText(chosen.isNull() ? db::Value(own) : chosen);
}

void frmSchedClientMaint::fillUnboundControls(db::Recordset& rs)
{
    Text4->setText(dateText(rs.value(u"Date_Completed")));
    Text11->setText(dateText(rs.value(u"Date Starting")));
    Text12->setText(dateText(rs.value(u"Date Ending")));
    const std::pair<QComboBox*, const char16_t*> ratings[] = {{cboAttendance, u"Rating_Attendance"},
                                                              {cboAttitude, u"Rating_Attitude"},
                                                              {cboPunctuality, u"Rating_Punctuality"},
                                                              {cboQuality, u"Rating_Work_Quality"}};
    for (const auto& [box, column] : ratings) {
        const db::Value v = rs.value(column);
        box->setCurrentIndex(v.isNull() || v.toInt() < 0 || v.toInt() >= box->count() ? -1 : v.toInt());
    }
    DataCombo1->setBoundText(db::Value(rs.value(u"Agency ID").toInt()));
    DataCombo2->setBoundText(db::Value(rs.value(u"Case ID").toInt()));
    const db::Value minutes = rs.value(u"Total_Minutes");
    if (minutes.isNull()) {
        Combo1->setCurrentIndex(Combo1->findText(QStringLiteral("0")));
        return;
    }
    const QString text = QString::number(minutes.toInt());
    // minutes off the increments (stored before it changed) are offered once
    if (Combo1->findText(text) < 0)
        Combo1->addItem(text);
    Combo1->setCurrentIndex(Combo1->findText(text));
}

std::optional<qint64> frmSchedClientMaint::readCase(db::Recordset& rs)
{
    if (CaseID() == 0 || !editable()) {
        DataCombo2->setEnabled(editable());
        return std::nullopt;
    }
    std::optional<qint64> hoursAssigned = 0;
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        try {
            const db::ResultTable t =
                c.Query(QStringLiteral("SELECT [People ID], [Hours Assigned] FROM Cases WHERE [ID] = ?"), {db::Value(CaseID())});
            if (!t.rows.empty()) {
                rs[u"Client ID"] = t.rows[0][0];
                hoursAssigned = t.rows[0][1].isNull() ? std::nullopt : std::optional<qint64>(t.rows[0][1].toLong());
            }
            if (AddMode()) {
                // the hours still open on the case
                const HoursAndMinutes open = ProposedHours(hoursAssigned.value_or(0), OtherSchedulesTotal(c, CaseID(), DataID()));
                rs[u"Total Hours"] = db::Value(open.hours);
                rs[u"Total_Minutes"] = db::Value(open.minutes);
                Text9->setText(QString::number(open.hours));
                const QString minutes = QString::number(open.minutes);
                if (Combo1->findText(minutes) < 0)
                    Combo1->addItem(minutes);
                Combo1->setCurrentIndex(Combo1->findText(minutes));
            }
        } catch (const db::DbError& e) {
            record_.reportError(e);
        }
        core::CloseConnection(c);
    }
    DataCombo2->setEnabled(false);
    return hoursAssigned;
}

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
    for (QWidget* frozen : std::initializer_list<QWidget*>{Text9, Check1, DataCombo1, Combo1, Text11, Text12})
        frozen->setEnabled(false);
    SSIndexTab1->setTabVisible(AgencyWizard, false);
    frmAgencyWizard->setVisible(false);
    cmdUnpost->setEnabled(editable());
}

void frmSchedClientMaint::showClient(const db::Recordset& rs)
{
    for (QLabel* l : lblClientInfo)
        l->clear();
    const db::Value id = rs.value(u"Client ID");
    if (id.isNull())
        return; // no client stored yet
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        const db::ResultTable t = c.Query(QStringLiteral("SELECT [First Name], [Last Name], [Address Line 1], [Address Line 2], "
                                                         "City, State, [Postal Code] FROM Clients WHERE [ID] = ?"),
                                          {id});
        if (t.rows.empty()) {
            lblClientInfo[1]->setText(QStringLiteral("Client ID: ") + id.toString());
        } else {
            const auto& row = t.rows[0];
            lblClientInfo[0]->setText(row[0].toString() + u' ' + row[1].toString());
            int next = 1;
            for (int column : {2, 3})
                if (!row[column].toString().isEmpty())
                    lblClientInfo[next++]->setText(row[column].toString());
            if (!row[4].toString().isEmpty())
                lblClientInfo[next]->setText(row[4].toString() + u' ' + row[5].toString() + u' ' + row[6].toString());
        }
    } catch (const db::DbError& e) {
        record_.reportError(e);
    }
    core::CloseConnection(c);
}

void frmSchedClientMaint::showStamps(const db::Recordset& rs)
{
    const std::pair<QLabel*, const char16_t*> stamps[] = {{Label5, u"When Posted"}, {Label4, u"Posted By"},
                                                          {Label8, u"Updated By"},  {Label9, u"Last Updated"},
                                                          {Label2, u"Created By"},  {Label3, u"Date Created"}};
    for (const auto& [label, column] : stamps)
        label->setText(stampText(rs.value(column)));
}

void frmSchedClientMaint::showHours(const db::Recordset& rs, std::optional<qint64> hoursAssigned)
{
    lblHours->clear();
    if (!hoursAssigned || *hoursAssigned == 0)
        return;
    std::int32_t completedHours = 0, completedMinutes = 0, openHours = 0, openMinutes = 0;
    core::GetCaseHoursTotal(rs.value(u"Case ID").toInt(), DataID(), completedHours, completedMinutes, openHours, openMinutes);
    lblHours->setText(HoursLine(*hoursAssigned, {completedHours, completedMinutes}, {openHours, openMinutes}));
    lblHours->repaint();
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
    rs[u"Date_Completed"] = dateOrNull(Text4->text());
    rs[u"Date Starting"] = dateOrNull(Text11->text());
    rs[u"Date Ending"] = dateOrNull(Text12->text());
    rs[u"Rating_Attendance"] = rating(cboAttendance);
    rs[u"Rating_Attitude"] = rating(cboAttitude);
    rs[u"Rating_Punctuality"] = rating(cboPunctuality);
    rs[u"Rating_Work_Quality"] = rating(cboQuality);
    if (Combo1->isEnabled()) // a posted schedule keeps its minutes
        rs[u"Total_Minutes"] = db::Value(Combo1->currentText().toInt());
    const float time = float(rs.value(u"Total Hours").toLong()) + float(rs.value(u"Total_Minutes").toLong()) / 60.0f;
    rs[u"Time_Assigned"] = db::Value(double(time));
    rs[u"Time_Completed"] = db::Value(Check1->isChecked() ? double(time) : 0.0);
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

bool frmSchedClientMaint::cancelEdit()
{
    if (edit_.cancel())
        return true;
    if (edit_.createdRow())
        ui::MsgBox(QStringLiteral("Unable to remove new entry."), ui::vbInformation);
    return false;
}

void frmSchedClientMaint::CancelButton_Click()
{
    if (cancelEdit())
        unload();
}

bool frmSchedClientMaint::queryUnload(ui::CloseReason reason)
{
    // the close box is Cancel
    if (reason == ui::vbFormControlMenu)
        return cancelEdit();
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
