#pragma once
// The four databases of an installation and their file names.
#include <QString>

namespace schema {

enum class Database { Main, Users, Query, System };

// "CV.MDB", "CV_USERS.MDB", "CV_SANDS.MDB", "VTSYS.MDB".
QString fileName(Database db);

} // namespace schema
