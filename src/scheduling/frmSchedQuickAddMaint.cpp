/*
 * Fills in, checks and writes the one schedule row that the window edits. Saving has two stages:
 * SaveRecord first replaces a taken number and validates, then writeNumbered numbers the row again
 * inside the save through the alongside_ callback. If that second numbering brings an agency other
 * than the validated one, an exception sends control back to the first stage. The boxes and the
 * edited recordset share values through bindings, so defaults go in through the boxes before the
 * save and straight into the row during it.
 */
#include "scheduling/frmSchedQuickAddMaint.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "scheduling/AgencyCheck.h"
#include "scheduling/AgencyWizardQuery.h"
#include "scheduling/FollowOnSchedule.h"
#include "scheduling/Occurrences.h"
#include "scheduling/ScheduleDateChecks.h"
#include "scheduling/ScheduleView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace scheduling {

namespace {

// Another window took the number between the check and the write, and the
// agency that the follow-on defaults give is not the one checked: the save
// starts over with it.
struct AgencyChangedWhileNumbering { };

} // namespace

qint32 frmSchedQuickAddMaint::rowCaseId() const
{
    const db::Value chosen = DataCombo2->boundText();
    return chosen.isNull() ? CaseID() : chosen.toInt();
}

void frmSchedQuickAddMaint::BuildAgencyQuery()
{
    ui::WaitCursor hourglass;
    // The choice is read before the refresh and set again after it, so it does not depend on the
    // combo keeping it while the list reloads.
    const db::Value chosen = DataCombo1->boundText();
    core::RefreshDataControl(adoAgencies,
                             kAgencyListSelect + QStringLiteral(" ORDER BY [Sort Name] NULLS FIRST, City NULLS FIRST"));
    DataCombo1->setBoundText(chosen);
}

qint32 frmSchedQuickAddMaint::addRow(db::Connection& c, qint32 caseId, int& occurrence)
{
    FollowOnDefaults used;
    const qint32 id = AddFollowOnSchedule(c, caseId, used);
    occurrence = used.nextOccurrence;
    return id;
}

bool frmSchedQuickAddMaint::IsValid()
{
    bool valid = ValidateStartDate(Text11, true);
    // The call stands to the left of && so that it runs even when valid is already false; the
    // other way round, short-circuiting would skip it.
    valid = ValidateEndDate(Text12, true) && valid;
    valid = CheckAgencyDisqualification() && valid;
    return valid;
}

bool frmSchedQuickAddMaint::ValidateStartDate(QLineEdit* box, bool required) { return CheckDateBox(box, required); }

bool frmSchedQuickAddMaint::ValidateEndDate(QLineEdit* box, bool required) { return CheckEndingDate(box, Text11, required); }

void frmSchedQuickAddMaint::Text7_GotFocus()
{
    const QString text = Text7->text().trimmed();
    // A "0" counts as empty here, so it is replaced by the defaults, while another typed number is
    // left alone.
    if ((!text.isEmpty() && text != u"0") || !editable())
        return;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        takeFollowOn(GetLastScheduleDefaults(c, rowCaseId()));
    } catch (const db::DbError& e) {
        record_.reportError(e);
    }
    core::CloseConnection(c);
}

void frmSchedQuickAddMaint::takeFollowOn(const FollowOnDefaults& d)
{
    Text7->setText(QString::number(d.nextOccurrence)); // the bindings put these into the row
    DataCombo1->setBoundText(db::Value(d.agencyId));
    Text8->setText(d.supervisor);
    // The client goes directly into the row, not through a box; without an open recordset only the
    // boxes change.
    if (db::Recordset* rs = edit_.recordset())
        (*rs)[u"Client ID"] = db::Value(d.clientId);
}

bool frmSchedQuickAddMaint::renumberWhileTaken()
{
    const QString typed = Text7->text().trimmed();
    if (typed.isEmpty())
        return true; // the next number is taken at the write
    const qint32 caseId = rowCaseId();
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    bool read = true;
    try {
        int number = typed.toInt();
        // The number from the defaults is tested like the typed one, since another window may take
        // it in the meantime. If 4 is taken and the defaults give 7, the loop ends only once 7, or
        // a later offer, is found free.
        while (IsOccurrenceTaken(c, DataID(), caseId, number)) {
            const FollowOnDefaults d = GetLastScheduleDefaults(c, caseId);
            takeFollowOn(d);
            number = d.nextOccurrence;
        }
    } catch (const db::DbError& e) {
        record_.reportError(e);
        read = false;
    }
    core::CloseConnection(c);
    return read;
}

bool frmSchedQuickAddMaint::SaveRecord()
{
    if (!editable())
        return true; // the read-only view writes nothing
    for (;;) {
        // Renumbering comes before validation because takeFollowOn can change the agency, and
        // IsValid must judge the agency that will be written.
        if (!renumberWhileTaken() || !IsValid())
            return false; // the window stays open with its lock and what was typed
        try {
            return writeNumbered();
        } catch (const AgencyChangedWhileNumbering&) {
            // checked again with the agency of the new number
        }
    }
}

bool frmSchedQuickAddMaint::writeNumbered()
{
    OkButton->setEnabled(false);
    // The agency that IsValid has just passed, kept to compare with the one the defaults give
    // during the write.
    const qint32 checkedAgency = DataCombo1->boundText().toInt();
    int number = 0;
    // Runs within saveRecord and works on the row itself. An empty number is passed on as nullopt,
    // so NumberSchedule can tell "none typed" from a typed value.
    alongside_ = [this, &number, checkedAgency](db::Connection& c) {
        db::Recordset& rs = *edit_.recordset();
        const qint32 caseId = rs.value(u"Case ID").toInt();
        const db::Value typed = rs.value(u"Occurance");
        const std::optional<int> asTyped = typed.isNull() ? std::nullopt : std::optional<int>(typed.toInt());
        number = NumberSchedule(c, caseId, DataID(), Numbering::KeepUnlessTaken, asTyped, [&](db::Connection& tc, int n) {
            if (asTyped == n)
                return;
            rs[u"Occurance"] = db::Value(n);
            if (!asTyped)
                return; // an empty box takes the next number only
            // taken since the check: the follow-on defaults, as at the check
            const FollowOnDefaults d = GetLastScheduleDefaults(tc, caseId);
            // The new agency has not been through IsValid. If agency 12 was checked and the
            // defaults now give 15, the throw leaves the save and SaveRecord validates again; if
            // they still give 12, the client and supervisor are simply updated.
            if (d.agencyId != checkedAgency)
                throw AgencyChangedWhileNumbering{};
            rs[u"Client ID"] = db::Value(d.clientId);
            rs[u"Supervisor"] = db::Value(d.supervisor);
        });
    };
    bool saved = false;
    try {
        saved = saveRecord();
    } catch (...) {
        // The callback holds a reference to the local number, so it must be cleared before this
        // function ends, on the throwing path as well as the normal one.
        alongside_ = {};
        OkButton->setEnabled(true);
        throw;
    }
    alongside_ = {};
    OkButton->setEnabled(true);
    if (saved)
        Text7->setText(QString::number(number));
    return saved;
}

void frmSchedQuickAddMaint::writeUnbound(db::Recordset& rs)
{
    // This call comes first because it returns the time that Time_Completed takes below;
    // Date_Completed is then copied from the Date Ending that the row holds afterwards.
    const db::Value time = view_->writeUnbound(rs);
    rs[u"Date_Completed"] = rs.value(u"Date Ending");
    rs[u"Time_Completed"] = time; // completed: all the time assigned
}

} // namespace scheduling
