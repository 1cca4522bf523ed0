/*
 * Undoes earlier postings of one kind by running a fixed list of SQL statements as a single
 * transaction. The public routines differ only in their list, the label for the error text and
 * whether the status line is emptied afterwards. The shared helper shows a step's text, runs its
 * statement and goes on to the next. An ordinary database failure comes back as false with an
 * error entry already made, so a caller has to test the answer before it posts that kind.
 */
#include "posting/Clearing.h"

#include "posting/PostingErrors.h"
#include "posting/Transactions.h"

#include "core/CaseTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MousePointer.h"

#include <utility>
#include <vector>

namespace posting {

namespace {

using Step = std::pair<const char*, QString>; // status text, statement

// The table name is put between brackets here, so pass it bare. The WHERE clause catches rows with
// either stamp set and leaves rows with neither untouched.
QString unstamp(const char* table)
{
    return QStringLiteral("UPDATE [%1] SET [When Posted] = NULL, [Posted By] = NULL "
                          "WHERE [When Posted] IS NOT NULL OR [Posted By] IS NOT NULL")
        .arg(QLatin1String(table));
}

// Runs the steps in one transaction (busy failures tried again quietly); a
// failure is rolled back and reported as an error entry naming `what`.
bool clear(PostingContext& context, const char* what, const std::vector<Step>& steps, bool emptyStatusAfter)
{
    ui::WaitCursor hourglass;
    db::Connection& c = context.connection;
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = RetriedTransaction(
        c,
        [&] {
            // A retry runs this body again from the first step, so the steps must stay repeatable
            // and the status texts may be shown more than once.
            for (const Step& s : steps) {
                context.feedback.setStatus(QString::fromLatin1(s.first));
                c.Execute(s.second);
            }
            return true;
        },
        failure);
    // A failure empties the status line whatever the flag says, so no "Clearing..." text outlives
    // a clearing that did not happen.
    if (emptyStatusAfter || outcome != core::RetryOutcome::Done)
        context.feedback.setStatus(QString());
    if (outcome == core::RetryOutcome::Done)
        return true;
    // The outcome can be other than Done with no error recorded, hence the fallback text.
    const QString reason = failure ? QStringLiteral("Error ") + QString::number(failure->number()) + QStringLiteral(": ")
                                         + failure->description()
                                   : QStringLiteral("the clearing was given up");
    context.errors.report(QStringLiteral("Clearing the posted ") + QLatin1String(what)
                          + QStringLiteral(" failed and nothing was cleared; they were not posted in this run.\r\n\r\n")
                          + reason);
    return false;
}

} // namespace

bool ClearPaymentPosting(PostingContext& context)
{
    return clear(context, "fee payments",
                 {{"Clearing Daily Payment Totals...", QStringLiteral("DELETE FROM [Daily Receipts]")},
                  {"Clearing Payment Posting Info...", unstamp("Payments Received")},
                  {"Resetting Balances Due Info...", core::CaseBalanceUpdate(core::BalanceKind::Fee, QString())}},
                 true);
}

bool ClearRestitutionPosting(PostingContext& context)
{
    return clear(context, "restitution payments",
                 {{"Clearing Restitution Posting Info...", unstamp("Restitution Received")},
                  {"Resetting Balances Due Info...", core::CaseBalanceUpdate(core::BalanceKind::Restitution, QString())}},
                 true);
}

bool ClearWorkSchedulePosting(PostingContext& context)
{
    // Passing false leaves the last status text standing after a successful clearing.
    return clear(context, "work schedules",
                 {{"Clearing Agency Hours Summary...", QStringLiteral("DELETE FROM [Agency Hours Summary]")},
                  {"Clearing Agency Hours Report Table...", QStringLiteral("DELETE FROM [Agency Hours Report Table]")},
                  {"Clearing Work Schedule Posting Info...", unstamp("Work Schedules")}},
                 false);
}

} // namespace posting
