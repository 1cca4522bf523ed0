#pragma once
// Upkeep of database files: online copies, compaction, checks and repair.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace db {

class DbError;

// Online copy of a live SQLite database into a file (never a file copy,
// which could be torn); the target gets its name only when the copy is
// complete, and the source's mode, owner and group. Throws DbError.
void BackupDatabaseFile(const QString& sourceConnectionString, const QString& targetPath);

// The copy's progress: pages copied of the total after each step; answering
// false cancels the copy.
using CopyProgress = std::function<bool(qint64 done, qint64 total)>;
// BackupDatabaseFile with progress: false when the copy was cancelled (no
// target is made, an earlier one stays). A source written by another
// connection is waited for up to the layer's busy wait, then err::Busy.
bool BackupDatabaseFile(const QString& sourceConnectionString, const QString& targetPath, const CopyProgress& progress);

// SQLite's quick check of a database file (pages, records, free list):
// empty when it is whole, else what the check found. A file that cannot be
// opened or is no database at all is damaged too. Throws DbError for a
// missing file and, as err::Busy, for a file another connection is writing.
QString CheckDatabaseFile(const QString& path);
// True for an error that says the file is damaged or not a database.
bool IsDamagedDatabaseError(const DbError& e);

// Repairs a damaged database file: under exclusive use (err::InUse while
// another connection lives), its readable contents are rebuilt into a new
// file in the same folder, which replaces the damaged one only when it
// passes a full integrity check; otherwise the damaged file stays as it was
// (err::Command). Throws DbError.
void RepairDatabaseFile(const QString& path);

// Compacts a database file in place: under exclusive use (err::InUse while
// another connection lives), into a unique temporary file in the same
// folder, synced, then swapped in atomically; the original stays whole
// until its replacement is complete, and the new file keeps its mode, owner
// and group. Copies left by a compaction that died are swept under the
// exclusive gate; a copy whose compaction still lives stays. A full disk
// while writing, flushing or renaming carries SQLite's "full" code as the
// native error. Throws DbError.
void CompactDatabaseFile(const QString& path);

// Another program changed the database's tables (the updater): the idle
// connections to it are closed and its catalog is read again when it is
// next used.
void ForgetDatabaseCatalog(const QString& connectionString);

// Tests: called between the steps of a compaction ("copied", "swap"), of the
// repair, and of an online copy ("copying": the copy's file made, before its
// pages).
void setCompactionStepHook(std::function<void(const char* step)> hook);
// Tests: a non-zero answer makes that file call ("flush", "rename") fail
// with that errno.
void setCompactionFaultHook(std::function<int(const char* call)> fault);

} // namespace db
