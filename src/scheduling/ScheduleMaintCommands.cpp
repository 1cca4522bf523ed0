/*
 * Carries out the window's Unpost and Print commands, both of which validate first and save
 * through the window. Unpost finds and claims the agency summary row, then has the window save the
 * schedule with a callback that subtracts the hours and clears the posting stamps together. When
 * the summary row is refused, the user is told and the ordinary edits are still saved. Print
 * saves, reloads the window and then produces the directions or the letter.
 */
#include "scheduling/ScheduleMaintCommands.h"

#include "cases/CasePhoto.h"
#include "core/Connections.h"
#include "core/DateEntry.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/AgencyReports.h"
#include "reports/WorkScheduleLetter.h"
#include "scheduling/ScheduleUnpost.h"
#include "scheduling/SchedulingHooks.h"
#include "scheduling/frmSchedClientMaint.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace scheduling {

ScheduleMaintCommands::ScheduleMaintCommands(frmSchedClientMaint& w) : w_(w) { }

void ScheduleMaintCommands::Unpost()
{
    // The summary row is looked up by the year of one of these two dates, so with both empty there
    // is nothing to search for.
    if (w_.Text12->text().isEmpty() && w_.Text11->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot Unpost. This should never happen.\n"
                                  "Select Administration|Posting and Select 'Work Schedules' and 'Clear First'."),
                   ui::vbCritical);
        return;
    }
    if (!w_.IsValid())
        return;
    db::Recordset* rs = w_.record();
    if (!rs || !w_.editable())
        return;
    // The case and agency find the summary row, and the hours and minutes are the amounts the
    // callback later takes out of it.
    const qint32 caseId = rs->value(u"Case ID").toInt();
    const qint32 agencyId = rs->value(u"Agency ID").toInt();
    const qint64 hours = rs->value(u"Total Hours").toLong();
    const qint64 minutes = rs->value(u"Total_Minutes").toLong();

    // the summary row, found and claimed on the window's own connection, so
    // that its write goes with the schedule's in one transaction
    static const QString kSummaryTable = QStringLiteral("Agency Hours Summary");
    SummaryLookup found;
    bool claimed = false;
    try {
        db::Connection& c = w_.editConnection();
        found = FindScheduleSummary(c, caseId, agencyId, SummaryYear(w_.Text12->text(), w_.Text11->text()).value_or(0));
        if (found.refusal == UnpostRefusal::None) {
            // The claim is tried only once a row is found. A claim not granted becomes
            // SummaryLocked, which leads to the message and the plain save below.
            claimed = core::ClaimRowById(c, kSummaryTable, found.summaryId, true) == core::ClaimGranted;
            if (!claimed)
                found.refusal = UnpostRefusal::SummaryLocked;
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description(),
                   ui::vbCritical);
        return;
    }
    if (found.refusal != UnpostRefusal::None)
        ui::MsgBox(RefusalText(found.refusal), ui::vbCritical);

    bool saved;
    if (found.refusal == UnpostRefusal::None) {
        // Kept because the callback clears both stamps in the row before it is known whether the
        // save succeeds.
        const db::Value whenPosted = rs->value(u"When Posted");
        const db::Value postedBy = rs->value(u"Posted By");
        // The order matters: the claim is confirmed before the summary changes, and the stamps are
        // cleared only after the subtraction has gone through. An exception at either step keeps
        // the stamps from being cleared here.
        saved = w_.saveWith([&](db::Connection& c, db::Recordset& row) {
            // still held (no exchange), or held again when a retry follows a
            // transaction whose end gave it back
            if (!c.TryClaim(kSummaryTable, found.summaryId))
                throw db::DbError(db::err::ClaimedElsewhere,
                                  QStringLiteral("The agency summary record is being updated elsewhere."));
            TakeOutOfSummary(c, found.summaryId, hours, minutes);
            c.ReleaseClaim(kSummaryTable, found.summaryId); // given back as the transaction ends
            row[u"When Posted"] = db::Value();
            row[u"Posted By"] = db::Value(QString());
        });
        if (!saved && w_.record()) {
            // nothing was saved: the schedule stays posted in the window too
            (*w_.record())[u"When Posted"] = whenPosted;
            (*w_.record())[u"Posted By"] = postedBy;
        }
    } else {
        saved = w_.SaveRecord(); // the edits go, the schedule stays posted
    }
    // Reached after a failed save as well as a good one, so the claim does not outlive the
    // command. An error on release is dropped because the outcome of the save is already settled.
    if (claimed) {
        try {
            w_.editConnection().ReleaseClaim(kSummaryTable, found.summaryId); // nothing when given back already
        } catch (const db::DbError&) {
        }
    }
    // After a failed save the window stays open with its row.
    if (saved)
        w_.unload();
}

void ScheduleMaintCommands::Print()
{
    if (!w_.IsValid())
        return;
    const QString agency = w_.DataCombo1->boundText().toString();
    if (agency.isEmpty()) {
        ui::MsgBox(QStringLiteral("You must first enter an agency before printing."), ui::vbInformation);
        w_.DataCombo1->setFocus();
        return;
    }
    db::Recordset* rs = w_.record();
    if (!rs)
        return;
    // Both IDs are copied out now, since SaveRecord and Initialize come before their use and rs is
    // not touched again after them.
    const qint32 caseId = rs->value(u"Case ID").toInt();
    const qint32 clientId = rs->value(u"Client ID").toInt();
    if (!w_.SaveRecord())
        return; // nothing saved (said so): nothing printed
    w_.Initialize();
    if (w_.optDirections->isChecked()) {
        ui::WaitCursor hourglass;
        // With no report hook set, nothing is shown for the directions.
        if (const auto& show = schedulingHooks().showReport)
            show(reports::AgencyDirectionsRequest(agency.toInt()));
    } else {
        // The photograph is stored before the letter is created, so that it is in place when the
        // letter is made.
        cases::StoreClientPhotoInRecord(QString::number(clientId));
        reports::CreateWorkScheduleLetter(w_.DataID(), caseId);
    }
    w_.OkButton->setEnabled(true);
}

} // namespace scheduling
