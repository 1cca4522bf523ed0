#include "schema/Schema.h"

#include "platform/db/Connection.h"

#include "schema/MainTables.h"

#include <algorithm>

namespace schema {

const QList<TableSpec>& tables(Database db)
{
    static const QList<TableSpec> mainDb = detail::mainTables();
    static const QList<TableSpec> usersDb = detail::usersTables();
    static const QList<TableSpec> queryDb = detail::queryTables();
    static const QList<TableSpec> systemDb = detail::systemTables();
    switch (db) {
    case Database::Main: return mainDb;
    case Database::Users: return usersDb;
    case Database::Query: return queryDb;
    case Database::System: return systemDb;
    }
    return mainDb;
}

const TableSpec* findTable(Database db, QStringView name)
{
    for (const auto& t : tables(db))
        if (name.compare(t.name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

db::TableDef tableAt(const TableSpec& table, Version v)
{
    db::TableDef def;
    def.name = table.name;
    if (!table.existsAt(v))
        return def;
    for (const auto& c : table.columns)
        if (c.existsAt(v))
            def.columns.append(c.shapeAt(v));
    for (const auto& i : table.indexes)
        if (i.existsAt(v))
            def.indexes.append(i.def);
    return def;
}

std::optional<db::TableDef> currentMainTable(const QString& name)
{
    const TableSpec* spec = findTable(Database::Main, name);
    if (!spec)
        return std::nullopt;
    return tableAt(*spec, Current);
}

QList<db::TableDef> databaseAt(Database db, Version v)
{
    QList<db::TableDef> result;
    for (const auto& t : tables(db))
        if (t.existsAt(v))
            result.append(tableAt(t, v));
    return result;
}

Version priorVersion(Version v) { return v.major == 2 && v.minor > 0 ? Version{2, v.minor - 1} : Base; }

AddedAt addedAt(Database db, Version v)
{
    AddedAt added;
    const Version before = priorVersion(v);
    for (const TableSpec& t : tables(db)) {
        if (!t.existsAt(v))
            continue;
        const db::TableDef now = tableAt(t, v);
        if (!t.existsAt(before)) {
            added.tables.append(now);
            continue;
        }
        const db::TableDef then = tableAt(t, before);
        for (const db::ColumnDef& c : now.columns)
            if (!then.column(c.name))
                added.columns.append({t.name, c});
        for (const db::IndexDef& i : now.indexes)
            if (std::none_of(then.indexes.begin(), then.indexes.end(), [&](const db::IndexDef& o) { return o.name == i.name; }))
                added.indexes.append({t.name, i});
    }
    return added;
}

QList<std::pair<QString, db::IndexDef>> ownIndexes(Database db)
{
    QList<std::pair<QString, db::IndexDef>> out;
    for (const TableSpec& t : tables(db))
        for (const IndexSpec& i : t.indexes)
            if (i.own && i.existsAt(Current))
                out.append({t.name, i.def});
    return out;
}

QStringList CreateMissingOwnIndexes(db::Connection& connection, Database db)
{
    QStringList made;
    for (const auto& [table, index] : ownIndexes(db)) {
        if (!connection.TableExists(table) || connection.IndexExists(table, index.name))
            continue;
        connection.CreateIndex(table, index);
        made << table + QStringLiteral(": ") + index.name;
    }
    return made;
}

QStringList expectedIndexes(Database db, QStringView table)
{
    QStringList names;
    if (const TableSpec* t = findTable(db, table))
        for (const auto& i : t->indexes)
            if (i.existsAt(Current))
                names.append(i.def.name);
    std::sort(names.begin(), names.end());   // QString's operator< compares code points
    return names;
}

} // namespace schema
