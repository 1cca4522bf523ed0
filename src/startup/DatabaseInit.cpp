/*
 * Offers an administrator to empty the databases and records in the settings row that it was done.
 * InitializeDatabases reads the flag, asks, clears and compacts the users, query and main
 * databases in turn, and sets the flag at the very end. A compaction can end the program, so
 * ProgramEnding is tested after each of the three and nothing more is opened once it is true. The
 * actual deleting is left to ClearTable, with progress in the message window.
 */
#include "startup/DatabaseInit.h"

#include "core/Connections.h"
#include "core/DatabaseStructure.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/AccessLog.h"
#include "startup/ClearTable.h"
#include "startup/Parameters.h"
#include "startup/ProgramEnd.h"
#include "startup/frmMessage.h"

namespace startup {

namespace {

// The tables that a Yes to the second question empties, in the order in which they are cleared. A
// name added here loses its rows, while a table not named is left alone; ClearTable passes over
// names that the database does not have.
const char* const kMainTables[] = {
    "Agencies", "Agency Hours Report Table", "Agency Hours Summary", "Agency/Skills Cross Reference", "Case Notice Dates",
    "Case Types", "Cases", "Case_Document_Log", "Client Criminal History", "Client Types", "Clients",
    "Clients/Skills Cross Reference", "Completion Codes", "Daily Receipts", "Jurisdiction Types", "Jurisdictions",
    "Mail Merge Notices", "Notice Types", "Payments Received", "Probation_Officers", "Project Skills", "Receipts",
    "Restitution Orders", "Restitution Received", "Restitution Types", "Special Projects", "Work Schedule Line Items",
    "Work Schedules",
};

// Empties the tables of a file database, then compacts the file.
void clearFileDatabase(const QString& file, const QString& connectionString, std::initializer_list<const char*> tables,
                       const QString& failure, const QString& clearingCaption, const QString& compactCaption)
{
    // An unset path means that the database was not located, so there is nothing to clear or
    // compact.
    if (file.isEmpty())
        return;
    db::Connection c;
    if (core::OpenConnection(c, connectionString)) {
        for (const char* t : tables)
            ClearTable(c, QString::fromLatin1(t), true, clearingCaption);
        // Closed before the compaction, so that this connection does not hold the file while it is
        // being rewritten.
        core::CloseConnection(c);
    } else {
        ui::MsgBox(failure, ui::vbCritical);
    }
    // The compaction also runs when the connection could not be opened and no table was cleared.
    ui::WaitCursor wait;
    ShowMessageWindow(compactCaption, QStringLiteral("Compacting... Please wait..."));
    core::CompactJetDatabase(file, QStringLiteral("CV"), true);
    CloseMessageWindow();
}

} // namespace

void MarkDataInitialized()
{
    InitializeDatabases();
    if (ProgramEnding())
        return;
    // Written whatever the person answered, No included, so it says only that this step was
    // passed. Whether the question comes again depends on "Data Initialized" in the database.
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Initialized"), QStringLiteral("Yes"));
}

void InitializeDatabases()
{
    core::Session& s = core::session();
    {
        // The block keeps this connection short: the recordset and the connection are gone before
        // the question is shown and before the main file is compacted.
        db::Connection c;
        if (!core::OpenConnection(c, s.MainConnectionString))
            return;
        bool ask = false;
        try {
            db::Recordset rs;
            // Also creates the row when it is missing; without it there is no flag to read, and
            // the function gives up without asking.
            if (!OpenParametersRow(c, rs))
                return;
            const db::Value initialized = rs.value(u"Data Initialized");
            // A null flag counts as no reason to ask: only a stored False does, and only for an
            // administrator.
            ask = s.IsAdministrator && !initialized.isNull() && !initialized.toBool();
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" reading [Parameters].\n")
                           + e.description(),
                       ui::vbCritical);
            return;
        }
        core::CloseConnection(c);
        if (!ask)
            return;
    }
    if (ui::MsgBox(QStringLiteral("Do you wish to initialize your database at this time?"), ui::vbYesNo) != ui::vbYes) {
        ui::MsgBox(QStringLiteral("You will be asked each time you log on until you initialize the databases."), ui::vbInformation);
        return;
    }
    // a compaction that failed past repair has ended the program: nothing more
    ClearUsersDatabase();
    if (ProgramEnding())
        return;
    // Has to come after the users database is cleared and compacted, or the new row would be
    // deleted with the others.
    WriteAccessLogIn(); // the running session's row went with the log
    ClearQueryDatabase();
    if (ProgramEnding())
        return;
    ClearApplicationData();
    if (ProgramEnding())
        return;

    // A fresh connection, opened only now because ClearApplicationData may have compacted the main
    // file. Setting the flag last means that a run which ended early leaves it False, and the next
    // administrator to log on is asked again.
    db::Connection c;
    if (!core::OpenConnection(c, s.MainConnectionString))
        return;
    try {
        db::Recordset rs;
        if (OpenParametersRow(c, rs)) {
            // The field must be claimed before it is written, since another workstation may hold
            // the row. Without the claim the flag keeps its value and the question returns at a
            // later logon.
            const int claim = core::CanEditRecord(rs[u"Data Initialized"], true);
            if (claim == core::ClaimGranted) {
                rs[u"Data Initialized"] = db::Value(true);
                core::UpdateRecord(rs, false);
            } else if (claim == core::ClaimBusyElsewhere) {
                ui::MsgBox(QStringLiteral("Unable to Clear databases at this time. Try again later."), ui::vbInformation);
            }
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" writing [Parameters].\n")
                       + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(c);
}

void ClearUsersDatabase()
{
    const core::Session& s = core::session();
    // Both logs go, including the row of the running session, which is why InitializeDatabases
    // writes a new one right after this call.
    clearFileDatabase(s.UsersDatabaseFile, s.UsersConnectionString, {"Activity Log", "Access Log"},
                      QStringLiteral("Unable to open User database. This should never happen."),
                      QStringLiteral("Initializing the Corvane User Data Base"), QStringLiteral("Compacting the Corvane User Data Base"));
}

void ClearQueryDatabase()
{
    const core::Session& s = core::session();
    // These tables hold the saved queries with their criteria, so the person's stored selections
    // and sort orders are gone afterwards.
    clearFileDatabase(s.QueryDatabaseFile, s.QueryConnectionString,
                      {"Selection Criteria", "Sort Criteria", "Select and Sort Queries"},
                      QStringLiteral("Unable to open Select and Sort database. This should never happen."),
                      QStringLiteral("Initializing the Corvane Query Data Base"),
                      QStringLiteral("Compacting the Corvane Query Data Base"));
}

void ClearApplicationData()
{
    const core::Session& s = core::session();
    // Without a connection string there is no main database to offer, so the question is not
    // shown.
    if (s.MainConnectionString.isEmpty())
        return;
    const int answer = ui::MsgBox(
        QStringLiteral("Do you also wish to clear the application data (clients, cases, agencies, payments, notices and the "
                       "other case records)?\r\n\r\nThe court charges, the skills, the sentencing types and the settings "
                       "record remain."),
        ui::vbYesNo);
    // This question is separate from the first one: No keeps the case data, but the logs and the
    // saved queries have already been cleared by then.
    if (answer == ui::vbYes) {
        ui::WaitCursor wait;
        db::Connection c;
        if (core::OpenConnection(c, s.MainConnectionString)) {
            for (const char* t : kMainTables)
                ClearTable(c, QString::fromLatin1(t), s.IsAccess, QStringLiteral("Initializing the Corvane Data Base"));
            // As with the other databases, the connection is closed before the file is compacted.
            core::CloseConnection(c);
        }
    }
    // Runs after a No as well, since a file database is compacted in either case; with the server
    // there is no file here to compact.
    if (s.IsAccess) {
        ui::WaitCursor wait;
        ShowMessageWindow(QStringLiteral("Compacting the Corvane Data Base"), QStringLiteral("Compacting... Please wait..."));
        core::CompactJetDatabase(s.MainDatabaseFile, QStringLiteral("CV"), true);
        CloseMessageWindow();
    }
}

} // namespace startup
