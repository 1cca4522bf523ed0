#pragma once
// Compaction and repair of the updater's database files: the data layer's
// rewrite into a temporary file beside the file, which takes the file's
// place only when it is complete (a rewrite cut off leaves the original).
#include <QString>

namespace updater {

class RunContext;

// Compacts the file (the run gives up its hold when it is the main
// database). "Compacting complete." when done; a file in use "Cannot
// compact at this time. Currently in use."; no temporary file "Unable to get
// a temporary file name. Compression cancelled."; a full disk "Error #<n>.
// ... Free up space and try again." - each leaves the file as it was. Any
// other failure "Error #<n>. ... Application terminated." stops the run.
void CompactDAODatabase(RunContext& run, const QString& databasePath, const QString& prefix);

// Repairs a damaged file: rebuilt into a fresh file that replaces it only
// when the copy passes an integrity check, with "Compacting complete." and
// "Repair complete."; in use: "Cannot compact at this time. Currently in
// use." and "Cannot repair at this time. Currently in use." (true: the open
// is tried again). False after the final report, "Error #<n>. ...
// Application terminated.", which names a file that is no database or is
// beyond repair and says to restore its copy: the damaged file stays as it
// was and the run must stop.
bool CompactRepairDatabase(const QString& databasePath);

} // namespace updater
