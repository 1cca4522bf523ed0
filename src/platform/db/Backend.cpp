// What every engine does alike, in its dialect's SQL.
#include "platform/db/Backend.h"

#include "platform/db/LayerSettings.h"

namespace db::detail {

QStringList Backend::dropColumnSql(const QString& table, const QString& column)
{
    // The order matters: the dialect's guards come first, then the drops of the indexes on the
    // column, then the column itself. The index names are read from the database now, but the
    // statements are only returned, not run.
    const Dialect& d = dialect();
    QStringList out = d.dropColumnGuards(table, column);
    if (const QString indexes = d.queries().columnIndexes; !indexes.isEmpty())
        for (const auto& row : run(indexes, {Value(table), Value(column)}, 2).rows)
            out << d.dropIndex(row[0].toString());
    out << d.dropColumn(table, column);
    return out;
}

RecordsetResult Backend::runForRecordset(const QString& sql, const Params& params, int parameterCount)
{
    StatementResult r = run(sql, params, parameterCount);
    auto d = std::make_shared<ResultDescription>();
    // Moves only the column description, the ResultColumns part of r; r.rows stays intact and is
    // moved row by row below.
    static_cast<ResultColumns&>(*d) = std::move(static_cast<ResultColumns&>(r));
    d->declared.assign(d->types.size(), true);
    d->findTable();
    RecordsetResult out{std::move(d), {}};
    out.rows.reserve(r.rows.size());
    for (auto& row : r.rows)
        out.rows.emplace_back(std::move(row));
    return out;
}

void Backend::afterExplicitId(const QString& table)
{
    for (const QString& sql : dialect().counterPastExplicitIds(table))
        run(sql, {Value(table)}, 1);
}

void Backend::resetCounter(const QString& table, qint64 nextId)
{
    // The SQL is given the ID before the next one: a nextId of 500 binds 499.
    for (const QString& sql : dialect().resetCounter(table))
        run(sql, {Value(table), Value(nextId - 1)}, 2);
}

void Backend::seen(const QString& sql, const Params& params) const
{
    // Does nothing when no watcher is set.
    if (const auto& watch = layerCounters().statementRun)
        watch(info_, sql, params);
}

} // namespace db::detail
