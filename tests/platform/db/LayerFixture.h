/*
 * Defines one table with a column of each type the tests use, creates it through a connection the
 * caller has opened, and reads single cells back by ID. makeThings turns the definition from
 * thingsTable into a real table and, unless told not to, adds three rows; cellOf then looks up one
 * value in it.
 */
#pragma once
// A small table of every type, made by code, for the data-layer tests.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/DbTest.h"
#include "support/PrimaryKey.h"

namespace layertest {

using testenv::column;

inline db::TableDef thingsTable()
{
    using db::ColumnType;
    db::TableDef t;
    t.name = QStringLiteral("Things Table");
    t.columns = {
        column("ID", ColumnType::AutoNumber),   column("Last Name", ColumnType::Text, 20), column("Notes", ColumnType::Memo),
        column("Amount", ColumnType::Currency), column("Count", ColumnType::Long),         column("Small", ColumnType::Integer),
        column("Ratio", ColumnType::Double),    column("Active", ColumnType::YesNo),       column("When", ColumnType::DateTime),
        column("Picture", ColumnType::Binary),  column("Code", ColumnType::Text, 5),
    };
    // With ID as second column, rows that share a last name still have a fixed order in this
    // index.
    db::IndexDef byName;
    byName.name = QStringLiteral("By Last Name");
    byName.columns = {QStringLiteral("Last Name"), QStringLiteral("ID")};
    t.indexes = {testenv::primaryKeyOnId(), byName};
    return t;
}

// Opens a connection on the database and creates the table with rows
// ("Smith", "jones", "O'Brien") holding Count 1, 2, 3.
inline void makeThings(db::Connection& c, bool withRows = true)
{
    c.CreateTable(thingsTable());
    if (!withRows)
        return;
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count], Amount) VALUES (?, ?, ?)"),
              {QStringLiteral("Smith"), 1, db::Currency::fromUnits(12500)});
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count], Amount) VALUES (?, ?, ?)"),
              {QStringLiteral("jones"), 2, db::Currency::fromUnits(0)});
    // Amount is an empty Value here but a zero amount in the row before, so a test can tell the
    // two apart.
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count], Amount) VALUES (?, ?, ?)"),
              {QStringLiteral("O'Brien"), 3, db::Value()});
}

// A column name cannot be bound as a parameter, so it goes into the text, in brackets to allow
// spaces; only the ID is bound.
inline db::Value cellOf(db::Connection& c, const QString& column, qint64 id)
{
    return c.QueryValue(QStringLiteral("SELECT [%1] FROM [Things Table] WHERE ID = ?").arg(column), {db::Value(id)});
}

} // namespace layertest
