// Step 2.3: the agencies' one-letter Status becomes the Yes/No Inactive, the
// agency, client and court-charge columns, the disqualification table and
// the photo switch are added, and the counties and states are checked.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "updater/CountyStateCheck.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/TableBuilders.h"
#include "updater/UpgradeLog.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/StepTables.h"
#include "updater/steps/Steps.h"

#include <utility>
#include <vector>

namespace updater {

namespace {

// The statuses nobody knows, with their counts, in ascending order.
using UnknownStatuses = std::vector<std::pair<QString, qint64>>;

// Inactive added and filled from Status, which then goes: one transaction,
// so that a failure leaves every agency and its Status as they were.
void AddAgencyInactive(RunContext& run)
{
    // Filled inside the change and read after it, so it has to live outside the lambda.
    UnknownStatuses unknown;
    run.message(QStringLiteral("Adding [Inactive] to [Agencies]. Please wait..."));
    run.change([&](db::Connection& c) {
        // Starting from an empty list means the report holds the counts of one pass only, should
        // the body ever be run again.
        unknown.clear();
        c.AddColumn(kAgencies, DaoColumn(QStringLiteral("Inactive"), dbBoolean));
        run.message(QStringLiteral("Initializing [Inactive] = False in [Agencies]. Please wait..."));
        // Every agency gets a definite value first; the loop below then has to touch only the
        // inactive ones.
        c.Execute(QStringLiteral("UPDATE Agencies SET Inactive = FALSE"));
        run.message(QStringLiteral("Converting [Status] = 'I' to [Inactive] in [Agencies]. Please wait..."));
        for (const char* code : {"I", "N"})
            c.Execute(QStringLiteral("UPDATE Agencies SET Inactive = TRUE, Status = NULL WHERE Status = ?"),
                      {db::Value(QString::fromLatin1(code))});
        // This named point lies inside the change: the inactive codes are converted, the active
        // ones still stand and Status has not been dropped.
        run.reach("2.3-inactive-converted");
        // A and Y agree with the FALSE already written, so only their Status is emptied. That
        // leaves nothing but unrecognized codes for the query that follows.
        for (const char* code : {"A", "Y"})
            c.Execute(QStringLiteral("UPDATE Agencies SET Status = NULL WHERE Status = ?"),
                      {db::Value(QString::fromLatin1(code))});
        // Whatever is left was matched by neither loop. NULL, empty and single-blank statuses are
        // passed over without a report. Grouping gives one row per code: three agencies with X
        // give the pair X and 3, and all three keep Inactive FALSE.
        const db::ResultTable rest = c.Query(
            QStringLiteral("SELECT Status, COUNT(*) AS [Occurrences] FROM Agencies WHERE Status IS NOT NULL AND Status <> '' AND "
                           "Status <> ' ' GROUP BY Status ORDER BY Status"));
        const db::Column status(rest, u"Status"), occurrences(rest, u"Occurrences");
        for (const auto& row : rest.rows)
            unknown.emplace_back(status(row).toString(), occurrences(row).toLong());
        // The drop comes last because both loops and the leftover query still read Status.
        c.DropColumn(kAgencies, QStringLiteral("Status"));
    });
    run.pause(1000);
    run.message(QString());
    // the values go with the column; they are reported once it is gone
    for (const auto& [status, count] : unknown)
        ui::MsgBox(QStringLiteral("Unknown status of '") + status + QStringLiteral("' occurs ") + QString::number(count)
                       + QStringLiteral(" time(s)."),
                   ui::vbInformation);
}

// Only the column is added. Agencies that were just converted to inactive get no date, since
// Status never recorded when that happened.
void AddDateInactivated(RunContext& run)
{
    run.change(QStringLiteral("Adding [Date_Inactivated] to [Agencies]. Please wait..."),
               [](db::Connection& c) { AddDAOField(c, kAgencies, QStringLiteral("Date_Inactivated"), dbDate); });
}

// The caller tests Males_Accepted alone and takes it to stand for this whole group. The columns
// must therefore stay together in one change: if they were split up and a later part failed, the
// next run would find Males_Accepted and never add the rest.
void AddWorkerCriteria(RunContext& run)
{
    run.change(QStringLiteral("Adding Worker Criteria fields to [Agencies]. Please wait..."), [](db::Connection& c) {
        for (const char* column :
             {"Males_Accepted", "Females_Accepted", "Adults_Accepted", "Juveniles_Accepted", "No_Sex_Offenders",
              "No_Drug_Offenders", "No_Violent_Offenders", "No_Theft_Offenders", "On_Bus_Route"})
            AddDAOField(c, kAgencies, QString::fromLatin1(column), dbBoolean);
        // Each day yields three columns, 21 in all. Sunday gives Open_On_Sunday, Sunday_Start_Time
        // and Sunday_End_Time, so the day name is a suffix in the first and a prefix in the other
        // two.
        for (const char* day : {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}) {
            const QString d = QString::fromLatin1(day);
            AddDAOField(c, kAgencies, QStringLiteral("Open_On_") + d, dbBoolean);
            AddDAOField(c, kAgencies, d + QStringLiteral("_Start_Time"), dbDate);
            AddDAOField(c, kAgencies, d + QStringLiteral("_End_Time"), dbDate);
        }
        AddDAOField(c, kAgencies, QStringLiteral("Special_Work_Criteria"), dbMemo);
        // The same width of 30 as the county columns that AddClientAvailability gives to Clients.
        AddDAOTextField(c, kAgencies, QStringLiteral("Alternate_County_1"), 30);
        AddDAOTextField(c, kAgencies, QStringLiteral("Alternate_County_2"), 30);
    });
}

// Photo_ID stands for six columns here, though the message names only that one. A column added to
// this list later would not reach a database that already has Photo_ID, because the caller's test
// would skip the whole function.
void AddClientAvailability(RunContext& run)
{
    run.change(QStringLiteral("Adding [Photo_ID] to [Clients]. Please wait..."), [](db::Connection& c) {
        const QString clients = QStringLiteral("Clients");
        AddDAOField(c, clients, QStringLiteral("Photo_ID"), dbLongBinary);
        AddDAOField(c, clients, QStringLiteral("No_Personal_Transportation"), dbBoolean);
        for (const char* column : {"County", "Alt_County_1", "Alt_County_2", "Alt_County_3"})
            AddDAOTextField(c, clients, QString::fromLatin1(column), 30);
    });
}

// Alcohol_Related is the column the caller looks for on behalf of all five. No charge is sorted
// into a category here; the flags are only created.
void AddCourtChargeCategories(RunContext& run)
{
    run.change(QStringLiteral("Adding category fields to [Court Charges]. Please wait..."), [](db::Connection& c) {
        for (const char* column : {"Alcohol_Related", "Sex_Crime", "Drug_Related", "Violent_Crime", "Theft_Related"})
            AddDAOField(c, QStringLiteral("Court Charges"), QString::fromLatin1(column), dbBoolean);
    });
}

// The switch with the answer to the capture question (asked before the
// change, when row 1 is there to hold it): one change.
void AddCapturePhotos(RunContext& run)
{
    // A null ID is taken to mean that there is no row 1.
    const bool hasRow = !run.db().QueryValue(QStringLiteral("SELECT ID FROM [Parameters] WHERE [ID] = 1")).isNull();
    bool capture = false;
    // Without row 1 there is nowhere to keep an answer, so the question is skipped, but the column
    // is still added.
    if (hasRow)
        capture = ui::MsgBox(QStringLiteral("Will you be taking photos of your clients?"), ui::vbYesNo,
                             ui::programTitle() + QStringLiteral(" Setup"))
                  == ui::vbYes;
    // Column and answer go in together. If the column could be committed without the answer, the
    // next run would find it present and not ask again.
    run.change(QStringLiteral("Adding [Capture_Photos] to [Parameters]. Please wait..."), [&](db::Connection& c) {
        AddDAOField(c, QStringLiteral("Parameters"), QStringLiteral("Capture_Photos"), dbBoolean);
        if (hasRow)
            c.Execute(QStringLiteral("UPDATE [Parameters] SET Capture_Photos = ? WHERE [ID] = 1"), {db::Value(capture)});
    });
}

// A check of one column: its text, the test, the backup, the adder.
template <class Adder>
void checkColumn(RunContext& run, const QString& text, const QString& table, const QString& column, Adder add)
{
    // The lambda tells whether the column is already there, and the adder runs only when
    // CheckNeedsChange returns true. For an adder that makes several columns, the one named here
    // must be among those it adds, or the check would come up again on every run.
    if (CheckNeedsChange(run, text, [&] { return FieldPresent(run.db(), table, column); }))
        add(run);
}

} // namespace

// Each check looks at the database as it stands instead of relying on the checks before it, so a
// run that stopped halfway can be repeated and picks up the parts still absent. The log is started
// before anything else because the county and state check at the end is handed its path.
bool UpgradeTo2_3(RunContext& run)
{
    QString logPath = UpgradeLogPath();
    StartUpgradeLog(logPath);
    int errorCount = 0;

    // Inactive arrives in the same change that drops Status, so finding it means the conversion is
    // done. Running the adder again would fail on the Status column that is gone.
    checkColumn(run, QStringLiteral("Checking for [Agencies].[Inactive] field..."), kAgencies, QStringLiteral("Inactive"),
                AddAgencyInactive);
    checkColumn(run, QStringLiteral("Checking for [Agencies].[Date_Inactivated] field..."), kAgencies,
                QStringLiteral("Date_Inactivated"), AddDateInactivated);
    checkColumn(run, QStringLiteral("Checking for [Agencies].[Males_Accepted] field..."), kAgencies,
                QStringLiteral("Males_Accepted"), AddWorkerCriteria);
    checkColumn(run, QStringLiteral("Checking for new [Clients] availability and Photo_ID fields..."), QStringLiteral("Clients"),
                QStringLiteral("Photo_ID"), AddClientAvailability);
    checkColumn(run, QStringLiteral("Checking for [Court Charges] categories fields..."), QStringLiteral("Court Charges"),
                QStringLiteral("Alcohol_Related"), AddCourtChargeCategories);
    // A table rather than a column, so it is tested with TablePresent and does not go through
    // checkColumn.
    if (CheckNeedsChange(run, QStringLiteral("Checking for [Blacklist] table..."),
                         [&] { return TablePresent(run.db(), QStringLiteral("Blacklist")); }))
        CreateBlacklistTable(run);
    checkColumn(run, QStringLiteral("Checking for [Parameters].[Capture_Photos] field..."), QStringLiteral("Parameters"),
                QStringLiteral("Capture_Photos"), AddCapturePhotos);

    run.status(QStringLiteral("Verifying County and State Fields..."));
    // Runs on every call, whatever the checks above found, and after them so that the new county
    // columns have had their chance to be added.
    VerifyCountyAndStateFields(run, logPath, errorCount);
    // The count is tested first, so the question appears only when errors were found, and the log
    // opens only on Yes.
    if (errorCount > 0
        && ui::MsgBox(QStringLiteral("Errors detected during upgrade. Would you like to view them now?"), ui::vbYesNo)
               == ui::vbYes)
        ui::ShowInTextEditor(logPath);
    // The pointer is put back whether or not the log was opened.
    ui::setMousePointer(ui::vbDefault);
    return run.complete();
}

} // namespace updater
