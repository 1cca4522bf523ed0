#pragma once
// The main database as at an old version, made once per test run from the
// description and copied into each test's database that asks for it: a file
// copied over the test's file, or a server database made from a template
// database of the shape.
#include "schema/Version.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace updatertest {

// Replaces the test's main database (`connectionString`, of `sqlite`'s
// engine) with every table of the main database as at version v, [Parameters]
// row 1 stamped with v (revision 0) when parametersRow. Nobody may be
// connected to the test's database but the layer's idle connections.
void PutOldShape(bool sqlite, const QString& connectionString, schema::Version v, bool parametersRow);

// What `read` gives of the shape at v (with row 1), given the connection
// string of the test program's own copy of it: read once per test run and
// engine, and kept beside the shapes for the run's other test programs.
QStringList OldShapeLines(bool sqlite, schema::Version v, const std::function<QStringList(const QString&)>& read);

// The same of a main database as a new installation makes it, which `make`
// makes when it is first read.
QStringList NewInstallationLines(bool sqlite, const std::function<QString()>& make,
                                 const std::function<QStringList(const QString&)>& read);

} // namespace updatertest
