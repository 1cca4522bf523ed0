#pragma once
// Batch work of many short keyed statements (posting) on the server: no
// parallel workers are planned for them. Starting workers costs more than
// such a statement's work, and a count whose conditions the server takes as
// independent can be estimated at a hundred thousand rows where a few
// hundred match, which makes workers look worth their start.
namespace db {

class Connection;

// Whether the server may plan parallel workers for the connection's
// statements. Lasts until the connection goes back to the pool, which
// allows them again; nothing on the file database.
void SetParallelPlans(Connection& connection, bool on);

} // namespace db
