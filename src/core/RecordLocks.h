#pragma once
// Record locks: one CV_Lock_Queue row per record being edited, so that
// nobody else opens it for change (the same user elsewhere included).
#include <QString>

#include <cstdint>
#include <vector>

namespace db {
class Connection;
struct ReadAheadStatement;
}

namespace core {

// Takes the lock of the record (table name as the window gives it, record
// ID). The look and the add run as one short write transaction under a claim
// of the record's lock key, so two workstations can never both take it. When
// someone holds it already, shows "<user> started updating this record at
// <time> on workstation <name>. ..." and answers false.
bool LockRecord(const QString& table, std::int32_t id);

// Deletes one lock row of the record, whoever took it; false when there was
// none or it could not be deleted. Windows release only a lock they took
// (see RecordLock).
bool UnlockRecord(const QString& table, std::int32_t id);

// The key (with the record's ID) that lockers of one record take turns on,
// each from its look to its add (db::Connection::LockInTransaction).
QString RecordLockKey(const QString& table);

// True while this program holds the lock it took with LockRecord.
bool HoldsRecordLock(const QString& table, qint64 id);

// A window's record lock: remembers whether it took the lock, and releases
// only that one (at release() or when it goes).
class RecordLock {
public:
    RecordLock() = default;
    ~RecordLock();
    RecordLock(const RecordLock&) = delete;
    RecordLock& operator=(const RecordLock&) = delete;

    // LockRecord for this record (a lock held already is released first).
    // `readsAfter` (the record's own read first) go to the server with the
    // look's COMMIT, after it, whether the lock was taken or found held:
    // the reads of them that follow take their rows (see db::ReadAhead).
    bool lock(const QString& table, std::int32_t id, const std::vector<db::ReadAheadStatement>& readsAfter);
    bool lock(const QString& table, std::int32_t id);
    // Deletes the lock row this object added, when it took the lock; nothing otherwise.
    void release();
    // Inside the transaction that saves the record, on a connection to the
    // database of the locks: the delete of the lock row this object added
    // goes with that transaction's next exchange (undone with it). False
    // when there is no such row to delete (release() then does what is left).
    bool releaseWithin(db::Connection& connection);
    // After that transaction committed: the lock is gone, nothing to send.
    void releasedWithin();
    bool held() const { return held_; }

private:
    QString table_;
    std::int32_t id_ = 0;
    qint64 lockRowId_ = 0; // the CV_Lock_Queue row it added
    bool held_ = false;
};

} // namespace core
