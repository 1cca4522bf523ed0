#pragma once
// A row written by the tests and fixtures: an INSERT of the named columns
// with their values as parameters.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace testenv {

// Column names and their values, in the order written.
using Columns = std::vector<std::pair<const char*, db::Value>>;

// "INSERT INTO [table] ([a], [b]) VALUES (?, ?)" for the columns.
inline QString insertStatement(const QString& table, const QStringList& columns)
{
    QStringList names;
    for (const QString& c : columns)
        names << u'[' + c + u']';
    const QStringList marks(columns.size(), QStringLiteral("?"));
    return QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(u", "), marks.join(u", "));
}

// Writes the row on `c` (its ID is then c.LastInsertId()).
inline void insertRow(db::Connection& c, const QString& table, const Columns& columns)
{
    QStringList names;
    db::Params values;
    for (const auto& [name, v] : columns) {
        names << QString::fromUtf8(name);
        values.push_back(v);
    }
    c.Execute(insertStatement(table, names), values);
}

// The same on a connection of its own to `cs`; the ID the row was given.
inline qint64 insertRow(const QString& cs, const QString& table, const Columns& columns)
{
    db::Connection c;
    c.Open(cs);
    insertRow(c, table, columns);
    return c.LastInsertId();
}

} // namespace testenv
