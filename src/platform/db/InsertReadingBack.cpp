/*
 * Runs an insert and hands back the requested columns as a ResultTable. Table and column names
 * take the catalog's spelling where it knows them and the caller's otherwise, then go quoted to
 * the shared helper.
 */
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
        added = detail::runInsertReadingBack(*this, sql, params, table, list); // one statement
        lastInsertPending_ = true;
    } else {
        // The id is taken only after the transaction has returned, so a throw leaves lastInsertId_
        // as it was; the PostgreSQL branch just marks its id as pending.
        detail::withinTransaction(b, [&] { added = detail::runInsertReadingBack(*this, sql, params, table, list); });
        lastInsertId_ = added.lastInsertId;
    }
    ResultTable t;
    t.columns = added.columns;
    t.types = std::move(added.types);
    t.rows = std::move(added.rows);
    return t;
}

} // namespace db
