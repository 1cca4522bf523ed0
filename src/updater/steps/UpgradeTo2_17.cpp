// Step 2.17: minutes and decimal times beside the whole hours of work
// schedules and agency hours, filled for every row from the hours stored.
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/StepPattern.h"
#include "updater/steps/Steps.h"

namespace updater {

namespace {

// These names contain spaces, so they are bracketed wherever they go into SQL or a message, but
// passed plain to FieldPresent and CheckColumnItem.
const QString kSchedules = QStringLiteral("Work Schedules");
const QString kSummary = QStringLiteral("Agency Hours Summary");
const QString kReport = QStringLiteral("Agency Hours Report Table");

// One pass over a table: its text, then one statement over every row, as
// one change; a column it fills that is missing leaves it out (the run is
// then incomplete).
void initialize(RunContext& run, const QString& table, const QStringList& columns, const QString& sql)
{
    // Only for the status text: the columns appear there as [A],[B].
    QStringList listed;
    for (const QString& c : columns)
        listed << u'[' + c + u']';
    run.status(QStringLiteral("Initializing [") + table + QStringLiteral("] fields ") + listed.join(u',')
               + QStringLiteral("..."));
    // Looks at the database itself rather than trusting that the additions before succeeded. One
    // missing column ends the pass before anything is written, since the single UPDATE names them
    // all and would fail as a whole.
    for (const QString& c : columns)
        if (!FieldPresent(run.db(), table, c)) {
            run.leaveIncomplete();
            return;
        }
    // The statement has no WHERE and derives its values from the stored hours and minutes, so
    // running it again gives the same result.
    run.change([&](db::Connection& c) { c.Execute(sql); });
}

// The hours with their minutes (Null minutes as 0) as decimal hours.
QString hoursSql(const QString& hours, const QString& minutes)
{
    // Dividing by 60.0 rather than 60 keeps the fraction: 7 hours and 30 minutes give 7 + 0.5 =
    // 7.5, and Null hours with 15 minutes give 0.25. The hours name is bracketed here but the
    // minutes name goes in as it is, so it must be one that needs no brackets.
    return QStringLiteral("COALESCE([") + hours + QStringLiteral("], 0) + COALESCE(") + minutes + QStringLiteral(", 0) / 60.0");
}

} // namespace

bool UpgradeTo2_17(RunContext& run)
{
    const QString parameters = QStringLiteral("Parameters");
    // Written out instead of using CheckColumnItem, because the reminder to set the increment
    // belongs only to a run that adds the column.
    if (ColumnToAdd(run, CheckFieldText(parameters, QStringLiteral("Work_Increment_Minutes")), parameters,
                    QStringLiteral("Work_Increment_Minutes"))) {
        run.message(AddFieldText(parameters, QStringLiteral("Work_Increment_Minutes")));
        run.change(
            [&](db::Connection& c) { c.AddColumn(parameters, AdoColumn(QStringLiteral("Work_Increment_Minutes"), adSmallInt)); });
        // Comes after the change rather than inside its callback, so the change does not wait for
        // the user to answer.
        ui::MsgBox(QStringLiteral("Don't forget to go to Options and set the Work Minutes Increment."), ui::vbExclamation);
        run.pause(1000);
        run.message(QString());
    }
    // The columns of all three tables have to be in place before the initialize calls below, which
    // give up on a table that lacks one.
    for (const QString& table : {kSummary, kReport}) {
        CheckColumnItem(run, table, AdoColumn(QStringLiteral("Minutes_Assigned"), adSmallInt));
        CheckColumnItem(run, table, AdoColumn(QStringLiteral("Minutes_Completed"), adSmallInt));
        CheckColumnItem(run, table, AdoColumn(QStringLiteral("Time_Assigned"), adSingle));
        CheckColumnItem(run, table, AdoColumn(QStringLiteral("Time_Completed"), adSingle));
    }
    CheckColumnItem(run, kSchedules, AdoColumn(QStringLiteral("Total_Minutes"), adSmallInt));
    CheckColumnItem(run, kSchedules, AdoColumn(QStringLiteral("Time_Assigned"), adSingle));
    CheckColumnItem(run, kSchedules, AdoColumn(QStringLiteral("Time_Completed"), adSingle));

    // Used twice in the next statement, so that assigned and completed time of a finished schedule
    // cannot differ.
    const QString scheduleTime = hoursSql(QStringLiteral("Total Hours"), QStringLiteral("Total_Minutes"));
    // A completed schedule of 12 hours and 45 minutes gets 12.75 in both times; one not completed
    // gets 12.75 assigned and 0 completed. A Null in Completed also falls to the ELSE, because
    // Null <> 0 is not true. Setting Total_Minutes in the same statement does not disturb the
    // sums, which turn Null into 0 themselves.
    initialize(run, kSchedules,
               {QStringLiteral("Total_Minutes"), QStringLiteral("Time_Assigned"), QStringLiteral("Time_Completed")},
               QStringLiteral("UPDATE [Work Schedules] SET Time_Assigned = ") + scheduleTime
                   + QStringLiteral(", Time_Completed = CASE WHEN Completed <> 0 THEN ") + scheduleTime
                   + QStringLiteral(" ELSE 0 END, Total_Minutes = COALESCE(Total_Minutes, 0)"));
    // These tables store completed hours in a column of their own, so no CASE is needed: each time
    // is derived from its own pair of hours and minutes.
    for (const QString& table : {kSummary, kReport})
        initialize(run, table,
                   {QStringLiteral("Minutes_Assigned"), QStringLiteral("Minutes_Completed"), QStringLiteral("Time_Assigned"),
                    QStringLiteral("Time_Completed")},
                   QStringLiteral("UPDATE [") + table + QStringLiteral("] SET Time_Assigned = ")
                       + hoursSql(QStringLiteral("Hours Assigned"), QStringLiteral("Minutes_Assigned"))
                       + QStringLiteral(", Time_Completed = ")
                       + hoursSql(QStringLiteral("Hours Completed"), QStringLiteral("Minutes_Completed"))
                       + QStringLiteral(", Minutes_Assigned = COALESCE(Minutes_Assigned, 0), Minutes_Completed = "
                                        "COALESCE(Minutes_Completed, 0)"));
    return run.complete();
}

} // namespace updater
