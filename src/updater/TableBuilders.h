#pragma once
// The tables the steps to 2.2 and 2.3 build: Probation_Officers and
// Blacklist, created empty with their columns and indexes. Their relations
// (Cases_And_Probation_Officers, Blacklist_By_Agency_ID and
// Blacklist_By_Client_ID) are join definitions only, which neither engine
// keeps: nothing is made for them.
#include "platform/db/TableDef.h"

namespace db {
class Connection;
}

namespace updater {

class RunContext;

// The shapes the builders make.
db::TableDef ProbationOfficersTable();
db::TableDef BlacklistTable();

// Each shows "Creating [<table>] Table... Please wait..." on lblMessage and
// creates its table as one change of the run (under the lock policy), then
// the second's pause and the message cleared. The caller has tested that
// the table is missing and taken the backup.
void CreateProbationOfficersTable(RunContext& run);
void CreateBlacklistTable(RunContext& run);

} // namespace updater
