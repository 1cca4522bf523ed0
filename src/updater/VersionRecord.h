#pragma once
// The database version in [Parameters] row 1 ("Major Version Number",
// "Minor Version Number", "Revision Number"): what the run reads first and
// stamps last.
namespace updater {

class RunContext;

// Writes the target version into row 1 through the run's connection, with
// the write's retry prompt (OK tries again, Cancel gives up). Without row 1:
// "Cannot find parameters. This should never happen." (critical). True when
// the version was written.
bool WriteDatabaseVersion(RunContext& run);

} // namespace updater
