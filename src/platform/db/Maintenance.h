#pragma once
// Upkeep of database files: online copies and compaction.
#include <QString>
#include <functional>

namespace db {

// Online copy of a live SQLite database into a file (never a file copy,
// which could be torn); the target gets its name only when the copy is
// complete, and the source's mode, owner and group. Throws DbError.
void BackupDatabaseFile(const QString& sourceConnectionString, const QString& targetPath);

// Compacts a database file in place: under exclusive use (err::InUse while
// another connection lives), into a unique temporary file in the same
// folder, synced, then swapped in atomically; the original stays whole
// until its replacement is complete, and the new file keeps its mode, owner
// and group. Copies left by a compaction that died are swept under the
// exclusive gate; a copy whose compaction still lives stays. A full disk
// while writing, flushing or renaming carries SQLite's "full" code as the
// native error. Throws DbError.
void CompactDatabaseFile(const QString& path);

// Tests: called between the steps of a compaction ("copied", "swap") and of
// an online copy ("copying": the copy's file made, before its pages).
void setCompactionStepHook(std::function<void(const char* step)> hook);
// Tests: a non-zero answer makes that file call ("flush", "rename") fail
// with that errno.
void setCompactionFaultHook(std::function<int(const char* call)> fault);

} // namespace db
