/*
 * Maps each database to its fixed file name, giving an empty string for a value outside the
 * enumeration.
 */
#include "schema/Database.h"

namespace schema {

QString fileName(Database db)
{
    switch (db) {
    case Database::Main: return QStringLiteral("CV.MDB");
    case Database::Users: return QStringLiteral("CV_USERS.MDB");
    case Database::Query: return QStringLiteral("CV_SANDS.MDB");
    case Database::System: return QStringLiteral("VTSYS.MDB");
    }
    return {};
}

} // namespace schema
