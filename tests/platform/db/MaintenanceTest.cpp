/*
 * Runs compaction and online backup on real SQLite files and checks what is left on disk after
 * success, refusal, a kill or a full disk. Each test takes its own copy of a prepared database
 * with 10000 rows, runs the operation, then judges the file by its size, its mode, an integrity
 * check or a row count. Probe stands for another user of the file, which can hold it open or stop
 * in the middle of a compaction. The hooks stay set until replaced, so a test that sets one clears
 * it again.
 */
#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

using namespace layertest;

namespace {

// The connection string has the Jet form, yet the file behind it is SQLite: integrity() reads the
// same path with the sqlite3 program.
QString fileCs(const QString& path) { return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path); }

// Needs sqlite3 on the PATH. If it cannot start, the result is an empty string, so a comparison
// with "ok" fails instead of passing unnoticed.
QString integrity(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, QStringLiteral("PRAGMA integrity_check")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A database with many rows, half of them deleted: made once a process, a
// copy for each test.
QString makeDatabase(testenv::TestFolder& folder)
{
    // Static and declared before the path, because the lambda below uses the folder and later
    // calls copy from it again.
    static const testenv::TestFolder madeIn;
    static const QString made = [] {
        const QString path = madeIn.file(QStringLiteral("CV.MDB"));
        db::CreateDatabaseFile(path);
        db::Connection c;
        c.Open(fileCs(path));
        makeThings(c, false);
        c.SetBatchMode(true); // filling the fixture is batch work: no command time-out on a loaded machine
        std::vector<db::Params> rows;
        for (int i = 0; i < 20000; ++i)
            rows.push_back({QStringLiteral("Name %1").arg(i), db::Value(i)});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES (?, ?)"), rows);
        // Count runs from 0 to 19999, so this removes 10000 rows and leaves 0 to 9999: the 10000
        // the tests expect. The space of the deleted rows is what compaction can give back.
        c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Count] >= 10000"));
        return path;
    }();
    const QString path = folder.file(QStringLiteral("CV.MDB"));
    // QFile::copy does not overwrite, so a second call with the same folder would fail here.
    EXPECT_TRUE(QFile::copy(made, path));
    return path;
}

int rowCount(const QString& path)
{
    db::Connection c;
    c.Open(fileCs(path));
    return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt();
}

} // namespace

TEST(Compaction, ShrinksTheFileAndKeepsEveryRow)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    const qint64 before = QFileInfo(path).size();
    db::CompactDatabaseFile(path);
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(rowCount(path), 10000);
    EXPECT_EQ(integrity(path), QStringLiteral("ok"));
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.compact-*")}).isEmpty());
}

TEST(Compaction, RefusedWhileTheFileIsInUse)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    const qint64 before = QFileInfo(path).size();
    Probe other(fileCs(path));
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    try {
        // A try block rather than EXPECT_THROW, because the error's number is checked as well as
        // its type.
        db::CompactDatabaseFile(path);
        ADD_FAILURE() << "compacted a file in use";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::InUse);
    }
    EXPECT_EQ(QFileInfo(path).size(), before);
    // a connection kept open in this process is in use as well
    other.kill();
    db::Connection mine;
    mine.Open(fileCs(path));
    EXPECT_THROW(db::CompactDatabaseFile(path), db::DbError);
    // Once closed, the connection no longer counts as use of the file, and the compaction below
    // must not throw.
    mine.Close();
    db::CompactDatabaseFile(path);
}

TEST(Compaction, KilledHalfWayLeavesTheOriginalWhole)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    {
        Probe compactor(fileCs(path));
        // Waiting for "paused" before the kill makes sure the compaction has begun; killed
        // earlier, it might leave no copy for the check below to find.
        ASSERT_EQ(compactor.send(QStringLiteral("compact %1 pause").arg(path)), QStringLiteral("paused"));
        compactor.kill();
    }
    EXPECT_EQ(integrity(path), QStringLiteral("ok"));
    EXPECT_EQ(rowCount(path), 10000);
    // the leftover copy is cleared by the next compaction
    EXPECT_FALSE(QDir(folder.path()).entryList({QStringLiteral("CV.MDB.compact-*")}).isEmpty());
    db::CompactDatabaseFile(path);
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("CV.MDB.compact-*")}).isEmpty());
    EXPECT_EQ(rowCount(path), 10000);
}

TEST(Compaction, PooledConnectionsFollowTheNewFile)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    {
        db::Connection c;
        c.Open(fileCs(path));
        c.QueryValue(QStringLiteral("SELECT 1"));
    } // idles in the pool
    db::CompactDatabaseFile(path);
    db::Connection c;
    c.Open(fileCs(path));
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('after')"));
    // A pooled connection still on the replaced file would put its row there, and the count would
    // stay at 10000 instead of 10001.
    EXPECT_EQ(rowCount(path), 10001);
}

// Mode and group of a file, and a group other than the process's own to give it (0 when none can be given).
struct Access {
    mode_t mode;
    gid_t group;
};
Access accessOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    // The mask drops the file type bits: a regular file's 0100660 becomes 0660. If stat fails, the
    // zeroed struct gives mode 0, which no test here expects.
    return {mode_t(st.st_mode & 07777), st.st_gid};
}
gid_t otherGroup(const QString& path)
{
    // Tries group 1, or 2 when the process already runs as group 1. The uid of -1 leaves the owner
    // as it is. On success the file's group has really changed.
    const gid_t other = ::getegid() == 1 ? 2 : 1;
    return ::chown(QFile::encodeName(path).constData(), uid_t(-1), other) == 0 ? other : 0;
}

TEST(Compaction, TheNewFileKeepsModeOwnerAndGroup)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    ::chmod(QFile::encodeName(path).constData(), 0660);
    // Done before compacting: a new file commonly gets the process's own group, so only a
    // different one shows that the group was carried over. Without the right to change it, the
    // result is 0 and the group check is skipped.
    const gid_t group = otherGroup(path);
    db::CompactDatabaseFile(path);
    EXPECT_EQ(accessOf(path).mode, mode_t(0660));
    if (group != 0) {
        EXPECT_EQ(accessOf(path).group, group);
    }

    // a private file stays private; its online copy too
    ::chmod(QFile::encodeName(path).constData(), 0600);
    db::CompactDatabaseFile(path);
    EXPECT_EQ(accessOf(path).mode, mode_t(0600));
    const QString copy = folder.file(QStringLiteral("CV.BAK"));
    db::BackupDatabaseFile(fileCs(path), copy);
    EXPECT_EQ(accessOf(copy).mode, mode_t(0600));
}

TEST(Compaction, ASecondCompactionLeavesARunningOneAlone)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    Probe first(fileCs(path));
    // post and answer are used apart because this one command answers twice: "paused" now, and
    // "ok" after "go".
    first.post(QStringLiteral("compact %1 pause copied").arg(path));
    ASSERT_EQ(first.answer(), QStringLiteral("paused"));
    const QStringList copies = QDir(folder.path()).entryList({QStringLiteral("CV.MDB.compact-*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(copies.size(), 1);
    try {
        db::CompactDatabaseFile(path);
        ADD_FAILURE() << "compacted a file under compaction";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::InUse);
    }
    // The next compaction clears a copy left by a killed one, but this copy belongs to a
    // compaction still running and must survive the refused attempt.
    EXPECT_TRUE(QFileInfo::exists(folder.file(copies.at(0))));
    first.post(QStringLiteral("go"));
    EXPECT_EQ(first.answer(), QStringLiteral("ok"));
    EXPECT_EQ(integrity(path), QStringLiteral("ok"));
    EXPECT_EQ(rowCount(path), 10000);
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("CV.MDB.compact-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST(Compaction, AFullDiskWhileFlushingOrRenamingIsToldAsSuch)
{
    for (const char* call : {"flush", "rename"}) {
        SCOPED_TRACE(call);
        testenv::TestFolder folder;
        const QString path = makeDatabase(folder);
        const qint64 size = QFileInfo(path).size();
        // The hook returns the errno to simulate, or 0 to let the call go ahead. QByteArray makes
        // this a comparison of text, not of pointers.
        db::setCompactionFaultHook([call](const char* c) { return QByteArray(c) == call ? ENOSPC : 0; });
        try {
            db::CompactDatabaseFile(path);
            ADD_FAILURE() << "no failure";
        } catch (const db::DbError& e) {
            // The low byte of an extended SQLite code is its primary code, so any variant of
            // "full" matches too.
            EXPECT_EQ(e.nativeError() & 0xff, 13); // SQLite's "full"
        }
        db::setCompactionFaultHook({});
        EXPECT_EQ(QFileInfo(path).size(), size);
        EXPECT_EQ(rowCount(path), 10000);
        EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("CV.MDB.compact-*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The copy's file has the original's mode while its pages are written, not
// only once it is complete: a private database is never readable by others.
TEST(Backup, TheCopyHasTheOriginalsModeWhileItIsWritten)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    const QString copy = folder.file(QStringLiteral("Copy of CV.mdb"));
    for (const mode_t mode : {mode_t(0600), mode_t(0660)}) {
        ::chmod(QFile::encodeName(path).constData(), mode);
        std::vector<mode_t> whileWritten;
        // The lambda holds references to locals of this loop round, so the hook has to be cleared
        // before they go out of scope.
        db::setCompactionStepHook([&](const char* step) {
            if (QByteArray(step) == "copying")
                whileWritten.push_back(accessOf(copy + QStringLiteral(".partial")).mode);
        });
        db::BackupDatabaseFile(fileCs(path), copy);
        db::setCompactionStepHook({});
        // Expects exactly one "copying" step, with the partial file already in the right mode:
        // {0600} in the first round, {0660} in the second, where the older copy is replaced. A
        // missing partial file would show as mode 0.
        EXPECT_EQ(whileWritten, std::vector<mode_t>{mode});
        EXPECT_EQ(accessOf(copy).mode, mode);
        EXPECT_EQ(rowCount(copy), 10000);
    }
}

TEST(Backup, OnlineCopyOfALiveDatabase)
{
    testenv::TestFolder folder;
    const QString path = makeDatabase(folder);
    db::Connection writer;
    writer.Open(fileCs(path));
    writer.BeginTransaction();
    writer.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('uncommitted')"));
    const QString copy = folder.file(QStringLiteral("Copy of CV.mdb"));
    db::BackupDatabaseFile(fileCs(path), copy);
    // The commit waits until the backup is done, so the first copy must hold 10000 rows without
    // the open transaction's insert, and the second one 10001.
    writer.CommitTransaction();
    EXPECT_EQ(integrity(copy), QStringLiteral("ok"));
    EXPECT_EQ(rowCount(copy), 10000);
    db::BackupDatabaseFile(fileCs(path), copy); // replaces an older copy
    EXPECT_EQ(rowCount(copy), 10001);
}
