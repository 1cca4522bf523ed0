/*
 * Turns the schema description and lists of seed rows into calls on an open connection. Tables
 * come first, carrying just their primary keys; the remaining indexes and the rows need those
 * tables to exist. No transaction is started here, so the caller decides what is committed
 * together.
 */
#include "schema/CreateTables.h"

#include "platform/db/Connection.h"
#include "schema/Schema.h"
#include "schema/SeedRows.h"

namespace schema {

namespace {

QStringList columnsOf(const SeedRow& row)
{
    QStringList names;
    for (const auto& v : row.values)
        names << v.first;
    return names;
}

QString insertText(const QString& table, const QStringList& columns)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO [") + table + QStringLiteral("] ([") + columns.join(QStringLiteral("], ["))
           + QStringLiteral("]) VALUES (") + marks.join(QStringLiteral(", ")) + u')';
}

} // namespace

void createTables(db::Connection& connection, Database db)
{
    // Copied by value because the index list is cut down to the primary keys before the table is
    // created.
    for (db::TableDef t : databaseAt(db, Current)) {
        QList<db::IndexDef> keys;
        for (const auto& i : t.indexes)
            if (i.primary)
                keys << i;
        t.indexes = keys;
        connection.CreateTable(t);
    }
}

void createIndexes(db::Connection& connection, Database db)
{
    for (const db::TableDef& t : databaseAt(db, Current))
        for (const auto& i : t.indexes)
            if (!i.primary)
                connection.CreateIndex(t.name, i);
}

void insertRows(db::Connection& connection, const QList<SeedRow>& rows)
{
    for (qsizetype i = 0; i < rows.size();) {
        const QStringList columns = columnsOf(rows[i]);
        std::vector<db::Params> batch;
        qsizetype j = i;
        // A batch ends where the table or the column list, order included, changes, because values
        // are bound by position. Rows for tables A, A, B, A thus give three batches, not two.
        for (; j < rows.size() && rows[j].table == rows[i].table && columnsOf(rows[j]) == columns; ++j) {
            db::Params p;
            for (const auto& v : rows[j].values)
                p.push_back(v.second);
            batch.push_back(std::move(p));
        }
        connection.ExecuteBatch(insertText(rows[i].table, columns), batch);
        i = j;
    }
}

} // namespace schema
