#pragma once
// The check of the counties and states of agencies and jurisdictions
// against the shared system database, run at the end of step 2.3. It
// changes no data: each text the system database does not know becomes an
// entry of the upgrade log.
#include <QString>

namespace updater {

class RunContext;

// Shows "Verifying [Agencies].[County] field...", "Verifying
// [Jurisdictions].[County] field..." and "Verifying [Agencies].[State]
// field..." in turn. A county is looked up with the record's state as an
// abbreviation ("Agency Name: <name>" or "Jurisdiction Name: <office
// name>", a line break, "Unknown County of '<county>' in <state>."), an
// agency's state by its abbreviation or name within its country, country 1
// when it has none ("Unknown State of '<state>' for Agency '<name>'").
// A system database that cannot be opened stops the run (after
// OpenConnection's own box).
void VerifyCountyAndStateFields(RunContext& run, QString& logPath, int& errorCount);

} // namespace updater
