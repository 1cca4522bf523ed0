#pragma once
// The rebuild of a database file into a fresh file, which a run makes of
// the main, users and select-and-sort files of a database at version 2.0 or
// older before any step: every table (but the engine's own and those whose
// names begin with "MSys"), its columns, indexes and rows with their IDs.
// The original becomes "Old_<base>.mdb" only once every row is in the new
// file; until then it is untouched, so a rebuild cut off leaves it whole.
#include <QString>

namespace updater {

class RunContext;

// Rebuilds dataFolder + baseName + ".mdb" (found without regard to case),
// showing "Copying Table Definition [<table>]", "Creating Index Definition
// [<table>].[<index>]" and "Copying [<table>] <n>%" (once per whole percent)
// on lblStatus. The new file is marked as rebuilt (updater/RunMark.h): a
// rebuilt file, or one a run began to upgrade, is not rebuilt again (the
// upgrade log says so) and its "Old_" file stays. An "Old_" file left by an
// earlier rebuild is replaced only by an original, after "Are you sure you
// want to replace ...?" (No: "Delete of <old> failed." and this file stays
// as it is); a main file that holds what a later version adds is no
// original: the replacement is refused with a message that names both files
// and what to do, and the run stops. A file in use elsewhere asks
// "File cannot be copied because it is in use. ..." (OK: try again, Cancel:
// the run stops). A file that is not there is left alone. Other failures
// stop the run with the fatal message; the original stays.
void ConvertDatabaseFormat(RunContext& run, const QString& baseName, const QString& dataFolder);

// The run's conversion: "CV", "CV_Users" and "CV_Sands" in the data folder.
void ConvertDatabaseFiles(RunContext& run);

} // namespace updater
