// Step 2.1: six indexes that order cases, notice dates and work schedules
// by a date, and the agencies' E-mail.
#include "platform/db/Connection.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepChecks.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// Each index ends with ID, so being unique never refuses a row.
struct DateIndex {
    const char* table;
    const char* index;
    const char* column;
};

// CreateIndex and the presence check both take these names as written, spaces included. Cases
// appears four times with a different date column each time, and every entry is checked and added
// on its own.
constexpr DateIndex kDateIndexes[] = {
    {"Case Notice Dates", "By_Notice_Date", "Date"},         {"Cases", "By_Actual_Completion_Date", "Date Completed"},
    {"Cases", "By_Registration_Date", "Registration Date"},  {"Cases", "By_Creation_Date", "Date Created"},
    {"Cases", "By_Next_Visit_Date", "Next Scheduled Visit"}, {"Work Schedules", "By_Work_Ended_Date", "Date Ending"},
};

// Builds the whole definition inside the callback given to run.change, so the index is created
// through the connection that the change hands over.
void AddDateIndex(RunContext& run, const DateIndex& d)
{
    const QString table = QString::fromLatin1(d.table);
    const QString index = QString::fromLatin1(d.index);
    run.change(QStringLiteral("Adding [") + index + QStringLiteral("] Index to [") + table + QStringLiteral("]. Please wait..."),
               [&](db::Connection& c) {
                   db::IndexDef def;
                   def.name = index;
                   // The date comes first so that the index sorts by it, and ID breaks ties: two
                   // cases created on the same day differ in ID, so the unique index accepts both.
                   def.columns = {QString::fromLatin1(d.column), QStringLiteral("ID")};
                   def.unique = true;
                   c.CreateIndex(table, def);
               });
}

} // namespace

bool UpgradeTo2_1(RunContext& run)
{
    // The callback answers whether the index is already there, and a true result from the check
    // leads to adding it. Each index is a change of its own, so one that exists has no bearing on
    // the next entry.
    for (const DateIndex& d : kDateIndexes) {
        const QString table = QString::fromLatin1(d.table);
        const QString index = QString::fromLatin1(d.index);
        if (CheckNeedsChange(run, QStringLiteral("Checking for ") + table + u'.' + index + QStringLiteral(" index"),
                             [&] { return IndexPresent(run.db(), table, index); }))
            AddDateIndex(run, d);
    }
    const QString agencies = QStringLiteral("Agencies");
    if (CheckNeedsChange(run, QStringLiteral("Checking for Agencies.E_Mail Field"),
                         [&] { return FieldPresent(run.db(), agencies, QStringLiteral("E_Mail")); }))
        run.change(QStringLiteral("Adding [E_Mail] to [Agencies]. Please wait..."),
                   [&](db::Connection& c) { AddDAOField(c, agencies, QStringLiteral("E_Mail"), dbMemo); });
    // The result comes from the run, not from whether an index was added here.
    return run.complete();
}

} // namespace updater
