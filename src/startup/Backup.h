#pragma once
// The backup of the main database file before the start-up changes its
// structure: "Copy of CV.mdb" in the data folder, made with SQLite's online
// backup.

namespace startup {

// True whenever the copy was made.
bool BackupMainDatabase();

} // namespace startup
