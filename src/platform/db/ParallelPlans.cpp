/*
 * Passes the switch to the connection's backend; PostgreSQL's sends nothing when it is unchanged.
 */
#include "platform/db/ParallelPlans.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"

namespace db {

void SetParallelPlans(Connection& connection, bool on) { connection.backend().setParallelPlans(on); }

} // namespace db
