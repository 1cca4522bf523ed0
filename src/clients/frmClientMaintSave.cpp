// The client window: saving, OK, Cancel, validation and adding a case.
#include "clients/frmClientMaint.h"

#include "clients/ClientFacts.h"
#include "clients/ClientHooks.h"
#include "clients/EntryRules.h"
#include "core/Connections.h"
#include "core/DateEntry.h"
#include "core/SaveFailed.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "disqualifications/ClientRebuild.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace clients {

int frmClientMaint::clientIdFromBox() const { return Text3->text().trimmed().toInt(); }

// True means the caller may go on, so it also comes back when there was nothing to save; false
// comes only after the user has been told. The bound fields, the stamp, the unbound columns and
// the change logs all go before edit_.save(), so a DbError in any of them stops the row from being
// saved.
bool frmClientMaint::SaveRecord()
{
    // isVisibleTo(this) asks whether the button itself was hidden, so the answer does not depend
    // on the window being on screen.
    if (!OkButton->isVisibleTo(this) || !edit_.recordset())
        return true; // a read-only window has nothing to save
    {
        ui::WaitCursor hourglass;
        try {
            fields_.write();
            db::Recordset& rs = *edit_.recordset();
            const QString user = core::session().CurrentUserName;
            const QDateTime now = platform::clock().now();
            if (addMode_) {
                rs[u"Created By"] = user;
                rs[u"Date Created"] = db::Value(now);
            } else {
                rs[u"Updated By"] = user;
                rs[u"Last Updated"] = db::Value(now);
            }
            writeUnboundColumns();
            writeChangeLogs();
        } catch (const db::DbError& e) {
            adoClient.reportError(e);
            core::ShowNothingSaved();
            return false;
        }
        if (!edit_.save()) {
            core::ShowNothingSaved();
            return false;
        }
    }
    // Reached only after a successful save and outside the block above, whose end has already
    // taken the hourglass away.
    rebuildWhenEdited();
    return true;
}

// Apart from the ethnicity setting, database errors are not caught here: they reach SaveRecord,
// which reports them and gives up the save.
void frmClientMaint::writeUnboundColumns()
{
    db::Recordset& rs = *edit_.recordset();
    const QString birth = Text16->text().trimmed();
    const std::optional<QDate> born = birth.isEmpty() ? std::nullopt : core::ParseDateEntry(birth);
    const db::Value birthdate = born ? db::Value(*born) : db::Value();
    // Null is compared separately, so going from a date to an empty box, or back, counts as a
    // change whatever != makes of a Null.
    if (birthdate != rs.value(u"Birthdate") || birthdate.isNull() != rs.value(u"Birthdate").isNull())
        rs[u"Birthdate"] = birthdate;
    const QString grade = Text4->text().trimmed();
    // Nine digits at most keep the number inside an int: 999999999 fits, while 9999999999 would
    // make toInt return 0. A text failing either test leaves the column as it was.
    if (IsNumericEntry(grade) && grade.size() <= 9)
        rs[u"Education Level"] = db::Value(grade.toInt());
    // a country is written only as chosen from the list
    const db::Value country = DataCombo2->boundText();
    if (!country.isNull() && country != rs.value(u"Country ID"))
        rs[u"Country ID"] = country;
    // The county columns take the text shown in the box, not a bound ID, and an empty box is
    // stored as Null.
    auto county = [](ui::DataCombo* box) {
        const QString text = box->currentText();
        return text.isEmpty() ? db::Value() : db::Value(text);
    };
    rs[u"County"] = county(dcCounty);
    for (int i = 0; i < 3; ++i)
        rs[QStringLiteral("Alt_County_%1").arg(i + 1)] = county(dcAltCounty[i]);
    bool trackEthnicity = false;
    // A setting that can't be read counts as "not tracked", so the save goes on and leaves
    // Ethnicity_ID alone.
    try {
        trackEthnicity = core::GetTrackEthnicity();
    } catch (const db::DbError&) {
    }
    if (trackEthnicity && dcmbEthnicity->count() > 0)
        rs[u"Ethnicity_ID"] = dcmbEthnicity->boundText();

    // the newest records check of the client's cases
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        const db::Value current = rs.value(u"Last_Records_Check_Date");
        // A row without a date passes an invalid QDateTime. The column is written only when a
        // newer date comes back, and stays as it is if the connection could not be opened.
        const auto newer = NewerRecordsCheckDate(c, clientIdFromBox(), current.isNull() ? QDateTime() : current.toDateTime());
        core::CloseConnection(c);
        if (newer)
            rs[u"Last_Records_Check_Date"] = db::Value(*newer);
    }
}

// Does nothing unless a disqualification action raised DisqualificationsEdited. The flag is
// dropped after the rebuild, so a second call has no further effect.
void frmClientMaint::rebuildWhenEdited()
{
    if (!DisqualificationsEdited)
        return;
    SkipNextReload = true;
    disqualifications::RebuildClientDisqualifications(dataId_, this, false, true, false);
    DisqualificationsEdited = false;
}

// OK checks the number even after a key went down on Cancel: only leaving
// the box skips the check then (its caller asks CancelPressed).
bool frmClientMaint::IsSSNValid()
{
    txtSSN->setText(txtSSN->text().trimmed());
    const QString problem = SSNProblem(txtSSN->text());
    if (problem.isEmpty())
        return true;
    ui::MsgBox(problem, ui::vbInformation);
    txtSSN->setFocus();
    return false;
}

bool frmClientMaint::IsBirthdateValid()
{
    if (core::ValidateDateEntry(Text16->text(), false))
        return true;
    Text16->setFocus();
    return false;
}

// Stops at the first problem, in the order number, grade, type, birthdate, and leaves the focus on
// the box concerned. Callers run it before SaveRecord, which does no checking of its own.
bool frmClientMaint::IsValid()
{
    if (!IsSSNValid())
        return false;
    QString grade = Text4->text();
    const QString problem = GradeProblem(grade);
    // The box gets the text back before the result is looked at, so a change made to it by
    // GradeProblem shows even when the grade is refused.
    Text4->setText(grade);
    if (!problem.isEmpty()) {
        ui::MsgBox(problem, ui::vbInformation);
        Text4->setFocus();
        return false;
    }
    const db::Value type = DataCombo1->boundText();
    if (type.isNullOrEmpty()) {
        ui::MsgBox(QStringLiteral("You must specify a type for this client."), ui::vbInformation);
        DataCombo1->setFocus();
        return false;
    }
    return IsBirthdateValid();
}

void frmClientMaint::OkButton_Click()
{
    if (!IsValid())
        return;
    if (!SaveRecord())
        return; // stays open with what was typed
    OkPressed = true;
    unload();
}

void frmClientMaint::CancelButton_Click()
{
    // Both values are taken before edit_.cancel(), because the clean-up below still needs to know
    // whether the row was new and which ID it had.
    const bool created = edit_.createdRow();
    const int id = dataId_;
    edit_.cancel();
    if (created) {
        // the new client's row is gone: so are the entries made for it meanwhile
        db::Connection c;
        if (core::OpenConnection(c, core::session().MainConnectionString)) {
            // FROM is joined straight on, so SQLDeleteVerb has to bring its own trailing space.
            core::ExecuteSQL(c, core::session().SQLDeleteVerb + QStringLiteral("FROM Blacklist WHERE Client_ID = ?"),
                             {db::Value(id)});
            core::CloseConnection(c);
        }
        // With the flag down, rebuildWhenEdited below does nothing: there is no client left to
        // rebuild for. For an existing client the flag stays, and the rebuild runs even on Cancel.
        DisqualificationsEdited = false;
    }
    rebuildWhenEdited();
    unload();
}

// Resets the window but carries LastFocusTabIndex over. Callers save first and read the client's
// ID before coming here. With addMode_ off, a later save stamps Updated By instead of Created By.
void frmClientMaint::endForAnotherWindow()
{
    const int keep = LastFocusTabIndex;
    ResetClientWindow();
    LastFocusTabIndex = keep;
    addMode_ = false;
}

// The lookup tables are checked before anything is saved, so a missing setup leaves the window
// open with its entries unsaved. The order of the table decides which message comes first when
// several are empty.
void frmClientMaint::AddCase()
{
    if (!IsValid())
        return;
    const ClientWindowHooks& hooks = clientWindowHooks();
    struct Needed {
        const char* sql;
        const char* message;
        const std::function<void()>* list;
    };
    const Needed needed[] = {
        {"SELECT TOP 1 ID FROM [Case Types]", "You must first set up your case types before adding cases.", &hooks.showCaseTypesList},
        {"SELECT TOP 1 ID FROM [Court Charges]", "You must first set up court charges before adding cases.", &hooks.showChargesList},
        {"SELECT TOP 1 ID FROM Jurisdictions", "You must first set up your Jurisdictions before adding cases.", &hooks.showCourtList},
    };
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    for (const Needed& n : needed) {
        bool empty = false;
        try {
            // A Null value here means that the table has no rows.
            empty = c.QueryValue(QString::fromLatin1(n.sql)).isNull();
        } catch (const db::DbError& e) {
            core::CloseConnection(c);
            adoCases.reportError(e);
            return;
        }
        if (empty) {
            // Closed before the message, so no connection is held while the user reads it or works
            // in the list.
            core::CloseConnection(c);
            ui::MsgBox(QString::fromLatin1(n.message), ui::vbInformation);
            if (*n.list) {
                ui::WaitCursor hourglass;
                (*n.list)();
            }
            return;
        }
    }
    core::CloseConnection(c);
    // The hook is tested first: without a case window to open, the client is not saved either.
    if (!hooks.caseWindow || !SaveRecord())
        return;
    const int clientId = clientIdFromBox();
    endForAnotherWindow();
    core::ShowDetail(hooks.caseWindow, grdCases, core::OpenRequest::newRecord().with(core::Parent::ClientID, clientId),
                     savedCasesRow_, adoCases.RecordCount() >= 1);
}

} // namespace clients
