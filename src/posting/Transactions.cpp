/*
 * Runs a piece of work in a transaction that core::RetryWrite may start anew.
 */
#include "posting/Transactions.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace posting {

TransactionGuard::~TransactionGuard()
{
    // A commit or rollback has already closed the transaction on the normal ways out, so this
    // finds one open only after an exception.
    if (c_.InTransaction())
        c_.RollbackTransaction();
}

core::RetryOutcome RetriedTransaction(db::Connection& c, const std::function<bool()>& work, std::optional<db::DbError>& failure)
{
    return core::RetryWrite(
        [&] {
            TransactionGuard guard(c);
            c.BeginTransaction();
            if (work())
                c.CommitTransaction();
            else
                c.RollbackTransaction();
        },
        true, failure);
}

} // namespace posting
