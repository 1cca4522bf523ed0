#pragma once
// The main database as at an old version, made once per test run from the
// description and copied into each test's database that asks for it: a file
// copied over the test's file, or a server database made from a template
// database of the shape.
#include "schema/Version.h"

#include <QString>

namespace updatertest {

// Replaces the test's main database (`connectionString`, of `sqlite`'s
// engine) with every table of the main database as at version v, [Parameters]
// row 1 stamped with v (revision 0) when parametersRow. Nobody may be
// connected to the test's database but the layer's idle connections.
void PutOldShape(bool sqlite, const QString& connectionString, schema::Version v, bool parametersRow);

// The connection string of the test program's own copy of the shape (with
// row 1), to read its shape.
QString OldShapeDatabase(bool sqlite, schema::Version v);

} // namespace updatertest
