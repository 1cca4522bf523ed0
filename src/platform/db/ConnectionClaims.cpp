// Connection::TryClaim and ReleaseClaim: claims of keys that need no row;
// LockRows, ClaimedElsewhere and DeleteUnclaimedRows: the rows of batch work.
#include "platform/db/Connection.h"

#include "platform/db/Backend.h"
#include "platform/db/SqlRewrite.h"

#include <algorithm>

namespace db {

bool Connection::TryClaim(const QString& table, qint64 id) { return backend().tryClaim(table, id); }

void Connection::ReleaseClaim(const QString& table, qint64 id) { backend().releaseClaim(table, id); }

// The IDs come from the same statement that takes the locks, so the list and the locked rows are
// one set. ORDER BY ID gives the ascending order that ClaimedElsewhere asks of its ids, so the
// result can be handed straight to it.
std::vector<qint64> Connection::LockRows(const QString& table, const QString& whereSql, const Params& params)
{
    detail::Backend& b = backend();
    // A row lock lasts only until its transaction ends; without an open one, the rows would be
    // free again by the time the IDs were returned.
    if (!b.inTransaction())
        throw DbError(err::Command, QStringLiteral("Rows can be locked only inside a transaction."));
    const QString sql =
        QStringLiteral("SELECT ID FROM [") + table + QStringLiteral("] WHERE ") + whereSql + QStringLiteral(" ORDER BY ID");
    const detail::StatementResult r = detail::runText(*this, sql, params, b.dialect().rowLockSuffix());
    std::vector<qint64> ids;
    ids.reserve(r.rows.size());
    for (const auto& row : r.rows)
        ids.push_back(row[0].toLong());
    return ids;
}

std::vector<qint64> Connection::ClaimedElsewhere(const QString& table, const std::vector<qint64>& ids)
{
    std::vector<qint64> held = backend().claimedElsewhere(table, ids);
    // The header promises ascending IDs, so the backend may answer this look in whatever order
    // suits it.
    std::sort(held.begin(), held.end());
    return held;
}

std::vector<qint64> Connection::ClaimedElsewhere(const QString& table) { return backend().claimedElsewhere(table); }

// The brackets put around whereSql keep an OR inside it together, so that the claim condition
// appended after it applies to both sides.
std::optional<std::vector<qint64>> Connection::DeleteUnclaimedRows(const QString& table, const QString& whereSql,
                                                                   const Params& params)
{
    detail::Backend& b = backend();
    if (!b.inTransaction())
        throw DbError(err::Command, QStringLiteral("Rows can be deleted this way only inside a transaction."));
    const QString unclaimed = b.unclaimedCondition(table);
    // Nullopt tells the caller that nothing was tried and that it must lock and look first; an
    // empty vector means that the DELETE ran and removed no row.
    if (unclaimed.isEmpty())
        return std::nullopt;
    // the engine's own condition follows the statement's WHERE as it is sent
    const detail::StatementResult r =
        detail::runText(*this, QStringLiteral("DELETE FROM [") + table + QStringLiteral("] WHERE (") + whereSql + u')', params,
                        unclaimed + QStringLiteral(" RETURNING ") + quoteIdentifier(u"ID", b.engine()));
    std::vector<qint64> ids;
    ids.reserve(r.rows.size());
    for (const auto& row : r.rows)
        ids.push_back(row[0].toLong());
    // RETURNING promises no order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace db
