#include "platform/db/Backend.h"
#include "platform/db/Connection.h"

namespace db {

ResultTable Connection::InsertReadingBack(const QString& sql, const Params& params, const QStringList& columns)
{
    detail::Backend& b = backend();
    readAddedRows();
    const Engine engine = b.engine();
    const QString given = analyzeStatement(sql).table;
    const CatalogTable* known = catalog().table(given);
    const QString table = known ? known->name : given;
    QString list;
    for (const QString& column : columns) {
        const CatalogColumn* k = known ? known->column(column) : nullptr;
        list += (list.isEmpty() ? QString() : QStringLiteral(", ")) + quoteIdentifier(k ? k->name : column, engine);
    }
    detail::StatementResult added;
    if (engine == Engine::Postgres) {
        added = detail::runText(*this, sql, params, QStringLiteral(" RETURNING ") + list);
        lastInsertPending_ = true;
    } else {
        const QString quoted = quoteIdentifier(table, engine);
        detail::withinTransaction(b, [&] {
            const Value before = detail::runText(*this, QStringLiteral("SELECT MAX(ID) FROM ") + quoted, {}).rows.at(0).at(0);
            lastInsertId_ = detail::runText(*this, sql, params).lastInsertId;
            added = detail::runText(*this, QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + quoted
                                               + QStringLiteral(" WHERE ID > ? ORDER BY ID"),
                                    {Value(before.isNull() ? qint64(0) : before.toLong())});
        });
    }
    ResultTable t;
    t.columns = added.columns;
    t.types = std::move(added.types);
    t.rows = std::move(added.rows);
    return t;
}

} // namespace db
