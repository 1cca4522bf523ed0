#pragma once
// What the tests' copied databases are named and dropped with, for fixtures
// that keep copies of their own.
#include "platform/db/TableDef.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testenv {

// A digest of the tables' shapes (names, columns, indexes), to name what is
// made of them.
QByteArray shapeDigest(const QList<db::TableDef>& tables);

// Whether the cluster holds the database `name`, and renames one: both
// through the process's one session on the cluster (false: a session is on
// `from`, or `to` exists).
bool serverDatabaseExists(const QString& name);
bool renameServerDatabase(const QString& from, const QString& to);
// A database made under a name of the process's own (`made`) given the name
// every process looks for (`name`), or dropped when another process was first.
void publishServerDatabase(const QString& made, const QString& name);

// Drops the server database of `connectionString` through the process's one
// session on the cluster, closing the layer's idle connections to it first
// and ending any other session on it.
void dropServerDatabase(const QString& connectionString);

} // namespace testenv
