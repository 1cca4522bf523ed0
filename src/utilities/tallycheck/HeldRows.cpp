/*
 * Finds which rows of a set are in use elsewhere by merging two sources, the lock records in
 * CV_Lock_Queue and the claims of other connections, into one set in which a row found by both
 * appears once.
 */
#include "utilities/tallycheck/HeldRows.h"

#include "platform/db/Connection.h"

namespace tallycheck {

QString InIds(const std::vector<qint64>& ids, db::Params& params)
{
    // Five IDs give eight placeholders, the last three bound to the fifth ID again; repeats in an
    // IN list do not change what it matches. With no IDs, size() - 1 would wrap round, so callers
    // return early on an empty list.
    size_t padded = 1;
    while (padded < ids.size())
        padded *= 2;
    QString text = QStringLiteral("IN (");
    for (size_t i = 0; i < padded; ++i) {
        text += i ? QStringLiteral(", ?") : QStringLiteral("?");
        params.push_back(db::Value(ids[std::min(i, ids.size() - 1)]));
    }
    return text + u')';
}

std::set<qint64> FindHeldRows(db::Connection& connection, const QString& table, const std::vector<qint64>& ids)
{
    std::set<qint64> held;
    if (ids.empty())
        return held;
    if (connection.TableExists(QStringLiteral("CV_Lock_Queue"))) {
        // The table name goes in first because its placeholder stands before the IN list, whose
        // values InIds appends.
        db::Params params{db::Value(table)};
        const QString in = InIds(ids, params);
        const db::ResultTable locks = connection.Query(
            QStringLiteral("SELECT Table_ID FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID ") + in, params);
        for (const auto& row : locks.rows)
            held.insert(row[0].toLong());
    }
    for (const qint64 id : connection.ClaimedElsewhere(table, ids))
        held.insert(id);
    return held;
}

} // namespace tallycheck
