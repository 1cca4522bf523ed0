#pragma once
// The one description of every table of the four databases (main "CV.MDB" or
// the server database "Corvane", users "CV_USERS.MDB", select-and-sort
// "CV_SANDS.MDB", system "VTSYS.MDB"). Each table, column and index carries
// the version that adds it, and the version that drops or reshapes it where
// an upgrade step does, so the shape of any table at any version from the
// delivered initial database (1.x) to the current version follows from it. Nothing else
// spells out DDL for these tables: new installations, upgrade steps and
// tests take their shapes from here, and the data layer turns them into DDL.
//
// Column order is canonical: ID, the base columns, then the columns of the
// upgrade steps in step order. Yes/No columns are NOT NULL with default
// false; the indexes that steps 2.1 and 2.2 make are unique (each ends with
// ID), every other index but PrimaryKey is non-unique; there are no foreign
// keys.
#include "schema/SchemaTypes.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace db {
class Connection;
}

namespace schema {

// Every table of a database, in creation order.
const QList<TableSpec>& tables(Database db);
// A table by name, without regard to case; null when there is none.
const TableSpec* findTable(Database db, QStringView name);

// The table's shape at version v: the columns and indexes that exist then,
// in canonical order. No columns when the table does not exist yet.
db::TableDef tableAt(const TableSpec& table, Version v);
// The tables that exist at version v, each in its shape then.
QList<db::TableDef> databaseAt(Database db, Version v);
// A table of the main database by name, without regard to case, in its
// present shape; nothing when there is none (the report files' tables).
std::optional<db::TableDef> currentMainTable(const QString& name);

// The version before v in the history: 2.N-1 before 2.N, the delivered
// 1.x before 2.0.
Version priorVersion(Version v);

// What a database has at version v that it has not at the version before:
// the tables new at v (whole), and the columns and indexes new at v of the
// tables that were there before. The upgrade step of v makes exactly these.
struct AddedAt {
    struct Column {
        QString table;
        db::ColumnDef column;
    };
    struct Index {
        QString table;
        db::IndexDef index;
    };
    QList<db::TableDef> tables;
    QList<Column> columns;
    QList<Index> indexes;
};
AddedAt addedAt(Database db, Version v);

// The indexes of the port's own (IndexSpec::own) of a database's tables, as
// (table, index) pairs.
QList<std::pair<QString, db::IndexDef>> ownIndexes(Database db);
// Creates each index of the port's own that the connection's database
// lacks (a table it lacks is left alone). Answers the indexes made, as
// "table: index". Throws db::DbError.
QStringList CreateMissingOwnIndexes(db::Connection& connection, Database db);

// The logical index names a current table has, sorted by code point
// ("By Case Type" ... "By_Registration_Date", "Cases_By_Class_ID", ...,
// "PrimaryKey"), as the data-structure check expects them. Empty for an
// unknown table.
QStringList expectedIndexes(Database db, QStringView table);

} // namespace schema
