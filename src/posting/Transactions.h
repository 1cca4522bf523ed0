#pragma once
// The real, short transactions of posting on its connection.
#include "core/RetryRules.h"

#include <functional>
#include <optional>

namespace db {
class Connection;
class DbError;
} // namespace db

namespace posting {

// Rolls back a transaction still open when the scope is left by an exception.
class TransactionGuard {
public:
    explicit TransactionGuard(db::Connection& c) : c_(c) {}
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

private:
    db::Connection& c_;
};

// Runs `work` in one transaction, committed when it answers true and rolled
// back when it answers false or throws; busy failures run the whole
// transaction again, quietly (core::RetryWrite). The failure that ended it
// is in `failure`.
core::RetryOutcome RetriedTransaction(db::Connection& c, const std::function<bool()>& work,
                                      std::optional<db::DbError>& failure);

} // namespace posting
