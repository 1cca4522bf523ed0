#pragma once
// Reads that must see what a transaction commits, sent with its COMMIT.
#include <vector>

namespace db {

class Connection;
struct ReadAheadStatement;

// Under a ConnectionHold, inside a real transaction of `c`: the reads, sent
// right after the transaction's COMMIT in the COMMIT's own exchange (so they
// see what it committed and what others committed before it), taken as
// Connection::ReadAhead's are; a rollback drops them. Outside a transaction:
// Connection::ReadAhead. Nothing without a hold (the connection's next user
// takes them) or on SQLite.
void ReadAheadAfterCommit(Connection& c, const std::vector<ReadAheadStatement>& reads);

} // namespace db
