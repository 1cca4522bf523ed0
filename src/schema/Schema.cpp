/*
 * Answers what the four databases look like at a given version, working from table descriptions
 * that are built once and kept for the life of the program. tables() holds those descriptions, and
 * tableAt() filters one of them down to the columns and indexes that exist at a version. The
 * additions of a version come from comparing its shapes with those of the version before, and are
 * cached by minor version. A smaller group of functions deals with indexes at the current version,
 * and one of them creates what a live connection lacks.
 */
#include "schema/Schema.h"

#include "platform/db/Connection.h"

#include "schema/MainTables.h"

#include <algorithm>

namespace schema {

// The first call builds all four lists, whichever database is asked for. They are never changed
// afterwards, so references to them and the pointers findTable() hands out stay valid until the
// program ends.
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

// The name is filled in even when the table does not exist at v, so a caller tells absence by the
// empty column list.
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

// 2.5 gives 2.4, while 2.0 and everything outside 2.x give Base.
Version priorVersion(Version v) { return v.major == 2 && v.minor > 0 ? Version{2, v.minor - 1} : Base; }

namespace {

// Compares the shapes at v and at the version before it. Columns and indexes are matched by name
// only, so one that is merely reshaped at v is not reported, nor is anything dropped at v.
AddedAt workOutAddedAt(Database db, Version v)
{
    AddedAt added;
    const Version before = priorVersion(v);
    for (const TableSpec& t : tables(db)) {
        if (!t.existsAt(v))
            continue;
        const db::TableDef now = tableAt(t, v);
        // A new table goes in whole and is then skipped, so its columns and indexes are not listed
        // a second time on their own.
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

// What each version from 2.0 to the current one adds, by minor version.
QList<AddedAt> additionsFromTwoPointZero(Database db)
{
    // Entry N must belong to version 2.N, because addedAt() uses the minor version as the index.
    QList<AddedAt> out;
    for (int minor = 0; minor <= Current.minor; ++minor)
        out.append(workOutAddedAt(db, Version{2, minor}));
    return out;
}

const QList<AddedAt>& additions(Database db)
{
    // worked out once per program: an upgrade asks for them at every item
    switch (db) {
    case Database::Main: {
        static const QList<AddedAt> main = additionsFromTwoPointZero(Database::Main);
        return main;
    }
    case Database::Users: {
        static const QList<AddedAt> users = additionsFromTwoPointZero(Database::Users);
        return users;
    }
    case Database::Query: {
        static const QList<AddedAt> query = additionsFromTwoPointZero(Database::Query);
        return query;
    }
    case Database::System:
        break;
    }
    static const QList<AddedAt> system = additionsFromTwoPointZero(Database::System);
    return system;
}

} // namespace

AddedAt addedAt(Database db, Version v)
{
    // The bounds keep the index inside the cached list. Other versions are worked out on each
    // call; for Base the version before is Base again, so nothing counts as added.
    if (v.major == 2 && v.minor >= 0 && v.minor <= Current.minor)
        return additions(db)[v.minor];
    return workOutAddedAt(db, v);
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
        // The index is looked up only once the table is known to exist. Indexes already there are
        // skipped, so a second run makes nothing new.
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
