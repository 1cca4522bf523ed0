#pragma once
// The primary key of a table a test describes itself: "PrimaryKey" on ID,
// as every table of the schema has it.
#include "platform/db/TableDef.h"

namespace testenv {

inline db::IndexDef primaryKeyOnId()
{
    db::IndexDef pk;
    pk.name = QStringLiteral("PrimaryKey");
    pk.columns = {QStringLiteral("ID")};
    pk.primary = true;
    return pk;
}

} // namespace testenv
