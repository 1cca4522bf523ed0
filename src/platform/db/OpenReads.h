#pragma once
// Whether a long read may stay open while the program lets events through.
#include "platform/db/SqlRewrite.h"

namespace db {

// True where a read left open holds back every writer of the database
// (SQLite's rollback journal: one writer holds the whole file, and an open
// reader keeps it from committing): such a read is taken a page at a time,
// none open while events are let through. Elsewhere a long read may be one
// statement streamed through a cursor.
bool ReadsHoldWriters(Engine engine);

} // namespace db
