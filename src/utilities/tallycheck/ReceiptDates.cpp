/*
 * Writes a group of receipt dates in one transaction that core::RetryWrite may run again. Each
 * attempt looks for held rows, updates the others and commits, or rolls back and passes the
 * exception on.
 */
#include "utilities/tallycheck/ReceiptDates.h"

#include "core/RetryRules.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "utilities/tallycheck/HeldRows.h"

namespace tallycheck {

DatesWritten WriteReceiptDates(db::Connection& connection, const std::vector<ReceiptDate>& dates)
{
    DatesWritten result;
    if (dates.empty())
        return result;
    std::vector<qint64> ids;
    ids.reserve(dates.size());
    for (const ReceiptDate& d : dates)
        ids.push_back(d.id);
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = core::RetryWrite(
        [&] {
            connection.BeginTransaction();
            try {
                // Looked up anew in each attempt, so a row released since the last one is no
                // longer left out.
                result.held = FindHeldRows(connection, QStringLiteral("Receipts"), ids);
                std::vector<db::Params> rows;
                for (const ReceiptDate& d : dates)
                    if (!result.held.count(d.id))
                        rows.push_back({d.date, db::Value(d.id)});
                // The test for NULL keeps a date that was set elsewhere after the group was read.
                connection.ExecuteBatch(
                    QStringLiteral("UPDATE Receipts SET Receipt_Date = ? WHERE ID = ? AND Receipt_Date IS NULL"), rows);
                connection.CommitTransaction();
                result.written = long(rows.size());
            } catch (...) {
                // A failed commit may already have ended the transaction, so this is asked first.
                // The rethrow lets RetryWrite see the error.
                if (connection.InTransaction())
                    connection.RollbackTransaction();
                throw;
            }
        },
        false, failure);
    if (outcome == core::RetryOutcome::Done)
        return result;
    if (outcome == core::RetryOutcome::Failed)
        ui::MsgBox(QStringLiteral("Error ") + QString::number(failure->number()) + QStringLiteral(" during record update.")
                       + failure->description() + QStringLiteral("\n\n** Update Failed **\n")
                       + QStringLiteral("Contact your System Administrator if this continues."),
                   ui::vbCritical);
    // A new result rather than the one above, whose held set may have been filled by an attempt
    // that was rolled back.
    return DatesWritten{0, {}, true};
}

} // namespace tallycheck
