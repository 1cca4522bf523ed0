#pragma once
// The shared system database "VTSYS.MDB" built from the geography data: one
// CSV file per table, named after the table in lower case with "_" for
// blanks and "/" ("Postal Codes" -> postal_codes.csv). Header names are
// column names; CSV columns the table does not have are left out, and table
// columns the file does not have (the key of [Postal Codes]) take their
// defaults.
#include <QString>

namespace schema {

// The CSV file that holds the rows of a system-database table.
QString geographyFileName(const QString& table);

// Builds a new system database at path from the files of geographyFolder.
// The file gets its name only when it is complete, so an interrupted build
// never leaves a half-filled VTSYS.MDB behind. Throws InstallationError.
void CreateSystemDatabase(const QString& path, const QString& geographyFolder);

} // namespace schema
