/*
 * Supplies SQL text that defines two case-mapping functions, and runs none of it.
 */
#include "platform/db/PgFunctions.h"

namespace db {

// Each statement can run again over an existing function; STRICT makes a null argument give null.
QStringList postgresSupportFunctions()
{
    // ICU's root collation gives the Unicode case mappings.
    return {
        QStringLiteral("CREATE OR REPLACE FUNCTION ucase(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                       "PARALLEL SAFE AS $$SELECT upper($1 COLLATE \"und-x-icu\")$$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION lcase(text) RETURNS text LANGUAGE sql IMMUTABLE STRICT "
                       "PARALLEL SAFE AS $$SELECT lower($1 COLLATE \"und-x-icu\")$$"),
    };
}

} // namespace db
