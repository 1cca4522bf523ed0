#pragma once
// The run's backup of the main database, taken before its first change:
// "Copy of CV.mdb" in the data folder, made with SQLite's online backup (the
// copy takes its name only when it is complete) under a progress window.
namespace updater {

class RunContext;

// True when the copy was made, or at once on the server (nothing is copied
// there). Cancel on the progress window: "Copy of <source> to <target>
// cancelled." and false. A file in use elsewhere: "File cannot be copied
// because it is in use. ..." with OK (try again) and Cancel ("Application
// Terminated.", then the run stops). Another failure: "Copy failed with a
// code of ..." with OK (try again) and Cancel (false).
bool BackupMainDatabase(RunContext& run);

} // namespace updater
