#pragma once
// The scalar functions that rewritten texts call on SQLite and that SQLite
// lacks or gives another meaning: concat (Jet's &, Null as ""), ucase and
// lcase (Unicode letters, as Jet's UCase and LCase).
struct sqlite3;

namespace db {

// Registers them on one connection; call once per opened handle.
void registerJetFunctions(sqlite3* db);

} // namespace db
