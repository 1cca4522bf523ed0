#pragma once
// The run's backup of the main database, taken before its first change:
// "Copy of CV.mdb" in the data folder, made with SQLite's online backup (the
// copy takes its name only when it is complete) under a progress window.
// A copy is the way back: one that an earlier run left while the database
// it was made from has been changed since by a run that did not finish is
// never replaced.
namespace updater {

class RunContext;

// True when the copy was made or kept, or at once on the server (nothing is
// copied there).
// - A copy there already, made before a run that changed the database and
//   did not finish (the database is marked as changed from the version it
//   still holds): kept, and the upgrade log says so.
// - Any other copy there already: "'<copy>' already exists. ... replace
//   it ...?" (Yes, No); No is "Copy of <source> to <target> cancelled." and
//   false.
// Cancel on the progress window: "Copy of <source> to <target> cancelled."
// and false. A file in use elsewhere: "File cannot be copied because it is
// in use. ..." with OK (try again) and Cancel ("Application Terminated.",
// then the run stops). Another failure: "Copy failed with a code of ..."
// with OK (try again) and Cancel (false).
bool BackupMainDatabase(RunContext& run);

} // namespace updater
