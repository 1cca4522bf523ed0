#include "platform/db/Maintenance.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/FileLocks.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Pool.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

struct CompactionHook {
    std::function<void(const char*)> hook;
    std::function<int(const char*)> fault;
};

void step(const char* name)
{
    auto& h = platform::AppContext::instance().get<CompactionHook>();
    if (h.hook)
        h.hook(name);
}

// The errno a test makes a file call fail with (0: run it).
int injectedFault(const char* call)
{
    auto& h = platform::AppContext::instance().get<CompactionHook>();
    return h.fault ? h.fault(call) : 0;
}

constexpr int kSqliteFull = SQLITE_FULL;

// A failed file call: a full disk carries SQLite's "full" code, so callers
// tell it apart from other failures.
[[noreturn]] void fileFailure(int error, const QString& text)
{
    const bool full = error == ENOSPC || error == EDQUOT;
    throw DbError(err::Command, text + QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(error))),
                  full ? kSqliteFull : 0);
}

void syncPath(const QString& path, bool directory, const char* call)
{
    int error = injectedFault(call);
    if (error == 0) {
        const int fd = ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
        if (fd < 0)
            error = errno;
        else {
            if (::fsync(fd) != 0)
                error = errno;
            ::close(fd);
        }
    }
    if (error != 0)
        fileFailure(error, QStringLiteral("Cannot write '%1'.").arg(path));
}

void renameOver(const QString& from, const QString& to, const char* call, const QString& failure)
{
    int error = injectedFault(call);
    if (error == 0 && std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        error = errno;
    if (error != 0)
        fileFailure(error, failure);
}

// A file that replaces or copies a database gets its mode, owner and group,
// so a folder shared through a group stays shared and a private file private.
void keepAccess(const QString& original, const QString& file)
{
    struct stat st {};
    const QByteArray o = QFile::encodeName(original), f = QFile::encodeName(file);
    if (::stat(o.constData(), &st) != 0)
        return;
    if (::chown(f.constData(), st.st_uid, st.st_gid) != 0)
        (void)!::chown(f.constData(), uid_t(-1), st.st_gid); // not the owner's to give away: the group at least
    ::chmod(f.constData(), st.st_mode & 07777);
}

// The compaction's copy carries a lock on a byte far past anything SQLite
// locks, held while its compaction lives; a copy whose lock is free was
// left by a compaction that ended without cleaning up.
constexpr off_t kOwnerByte = off_t(1) << 62;

bool lockOwnerByte(int fd, short type)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kOwnerByte;
    fl.l_len = 1;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void sweepLeftovers(const QDir& dir, const QString& fileName)
{
    for (const QString& f : dir.entryList({fileName + QStringLiteral(".compact-*")}, QDir::Files | QDir::Hidden)) {
        const QString leftover = dir.filePath(f);
        const int fd = ::open(QFile::encodeName(leftover).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (lockOwnerByte(fd, F_WRLCK))
            QFile::remove(leftover);
        ::close(fd);
    }
}

QString fileConnectionString(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path + u';';
}

// Puts a copy of the database file in its place: `fill` writes the copy
// (an empty file beside it, which carries the owner's lock) and `check`
// throws when it is unfit; the copy goes on any failure.
void replaceWithCopy(const QString& path, const std::function<void(const QString&)>& fill,
                     const std::function<void(const QString&)>& check)
{
    const QFileInfo fi(path);
    const QDir dir = fi.dir();
    QTemporaryFile copy(dir.filePath(fi.fileName() + QStringLiteral(".compact-XXXXXX")));
    copy.setAutoRemove(false);
    if (!copy.open() || !lockOwnerByte(copy.handle(), F_WRLCK))
        throw DbError(err::Command, QStringLiteral("Unable to get a temporary file name."));
    const QString temp = copy.fileName();
    try {
        fill(temp);
        step("copied");
        check(temp);
        keepAccess(path, temp);
        syncPath(temp, false, "flush");
        step("swap");
        renameOver(temp, path, "rename", QStringLiteral("Cannot replace '%1'.").arg(path));
        try {
            syncPath(dir.absolutePath(), true, "flush folder");
        } catch (const DbError&) {
            // the new file is in place; the folder's entry reaches the disk later
        }
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    copy.close();
}

} // namespace

void setCompactionStepHook(std::function<void(const char*)> hook)
{
    platform::AppContext::instance().get<CompactionHook>().hook = std::move(hook);
}

void setCompactionFaultHook(std::function<int(const char* call)> fault)
{
    platform::AppContext::instance().get<CompactionHook>().fault = std::move(fault);
}

void ForgetDatabaseCatalog(const QString& connectionString)
{
    detail::pool().flush(detail::databaseKey(ConnectionInfo::parse(connectionString)));
}

void CompactDatabaseFile(const QString& given)
{
    const QString path = platform::findFileNoCase(platform::nativePath(given));
    if (!QFileInfo::exists(path))
        throw DbError(err::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path));
    const QFileInfo fi(path);
    const QDir dir = fi.dir();

    detail::pool().flush(detail::databaseKey(ConnectionInfo::parse(fileConnectionString(path))));
    Connection exclusive;
    exclusive.Open(fileConnectionString(path), true);
    exclusive.SetBatchMode(true);
    // under the gate no other compaction of this file runs; what is left
    // of one that ended half-way goes, a copy someone still owns stays
    sweepLeftovers(dir, fi.fileName());

    replaceWithCopy(
        path,
        [&](const QString& temp) {
            // VACUUM INTO fills the empty file, which keeps the owner's lock
            exclusive.backend().run(QStringLiteral("VACUUM INTO ?"), {Value(temp)}, 1);
        },
        [&](const QString& temp) {
            sqlite3* check = nullptr;
            bool good = sqlite3_open_v2(QFile::encodeName(temp).constData(), &check, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                        && sqlite3_exec(check, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
            sqlite3_close_v2(check);
            if (!good)
                throw DbError(err::Command, QStringLiteral("The compacted copy of '%1' cannot be read.").arg(path));
        });
    exclusive.Close();
}

void BackupDatabaseFile(const QString& sourceConnectionString, const QString& targetPath)
{
    BackupDatabaseFile(sourceConnectionString, targetPath, CopyProgress());
}

bool BackupDatabaseFile(const QString& sourceConnectionString, const QString& targetPath, const CopyProgress& progress)
{
    const ConnectionInfo info = ConnectionInfo::parse(sourceConnectionString);
    if (info.engine != Engine::Sqlite)
        throw DbError(err::Command, QStringLiteral("Only a database file can be copied."));
    const QString source = platform::findFileNoCase(platform::nativePath(info.file));
    if (!QFileInfo::exists(source))
        throw DbError(err::MissingFile, QStringLiteral("Could not find file '%1'.").arg(source));
    const QString target = platform::nativePath(targetPath);
    const QString partial = target + QStringLiteral(".partial");
    QFile::remove(partial);
    sqlite3* src = nullptr;
    sqlite3* dst = nullptr;
    sqlite3_backup* bk = nullptr;
    auto close = [&] {
        if (bk)
            sqlite3_backup_finish(bk);
        bk = nullptr;
        if (dst)
            sqlite3_close_v2(dst);
        dst = nullptr;
        if (src)
            sqlite3_close_v2(src);
        src = nullptr;
    };
    auto fail = [&](std::int32_t number, const QString& what) {
        close();
        QFile::remove(partial);
        throw DbError(number, what);
    };
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(err::Command, QStringLiteral("Cannot open '%1'.").arg(source));
    sqlite3_busy_timeout(src, 50);
    // the copy has the original's owner, group and mode from its creation
    // (the owner may write it meanwhile): a private database is never
    // readable by others while it is copied
    {
        struct stat st {};
        const int fd = ::stat(QFile::encodeName(source).constData(), &st) == 0
                           ? ::open(QFile::encodeName(partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600)
                           : -1;
        if (fd < 0)
            fail(err::Command, QStringLiteral("Cannot create '%1'.").arg(partial));
        keepAccess(source, partial);
        ::fchmod(fd, (st.st_mode & 07777) | 0600);
        ::close(fd);
    }
    if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &dst, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        fail(err::Command, QStringLiteral("Cannot create '%1'.").arg(partial));
    step("copying");
    bk = sqlite3_backup_init(dst, "main", src, "main");
    if (!bk)
        fail(err::Command, QString::fromUtf8(sqlite3_errmsg(dst)));
    QElapsedTimer busy;
    int rc;
    for (;;) {
        rc = sqlite3_backup_step(bk, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            // a writer elsewhere: wait for it, but not for ever
            if (!busy.isValid())
                busy.start();
            else if (busy.elapsed() > layerSettings().busyWaitMs())
                fail(err::Busy, QStringLiteral("The database file '%1' is in use.").arg(source));
            sqlite3_sleep(50);
            continue;
        }
        busy.invalidate();
        if (rc != SQLITE_OK)
            break;
        if (progress && !progress(sqlite3_backup_pagecount(bk) - sqlite3_backup_remaining(bk), sqlite3_backup_pagecount(bk))) {
            close();
            QFile::remove(partial);
            return false;
        }
    }
    if (rc != SQLITE_DONE)
        fail(err::Command, QString::fromUtf8(sqlite3_errstr(rc)));
    // a Cancel pressed while the last pages went still counts
    if (progress && !progress(sqlite3_backup_pagecount(bk), sqlite3_backup_pagecount(bk))) {
        close();
        QFile::remove(partial);
        return false;
    }
    sqlite3_backup_finish(bk);
    bk = nullptr;
    sqlite3_exec(dst, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    close();
    keepAccess(source, partial);
    // the copy takes the target's name only when it is complete
    try {
        renameOver(partial, target, "rename", QStringLiteral("Cannot create '%1'.").arg(target));
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
    return true;
}

namespace {

// The first rows of a check pragma's answer (empty when whole), or the
// open's failure; a file that another connection is writing is busy.
QString runCheck(const QString& path, const char* pragma)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
        sqlite3_close_v2(h);
        return msg;
    }
    sqlite3_busy_timeout(h, layerSettings().busyWaitMs());
    QStringList found;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(h, pragma, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW && found.size() < 10)
            found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (rc == SQLITE_ROW)
            rc = SQLITE_DONE;
    }
    const int primary = rc & 0xff;
    const QString error = QString::fromUtf8(sqlite3_errmsg(h));
    if (rc != SQLITE_DONE)
        found = QStringList{error};
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw DbError(err::Busy, error, rc);
    if (found == QStringList{QStringLiteral("ok")})
        return QString();
    return found.isEmpty() ? QStringLiteral("The database file cannot be checked.") : found.join(u'\n');
}

} // namespace

QString CheckDatabaseFile(const QString& given)
{
    const QString path = platform::findFileNoCase(platform::nativePath(given));
    if (!QFileInfo(path).isFile())
        throw DbError(err::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path));
    return runCheck(path, "PRAGMA quick_check");
}

bool IsDamagedDatabaseError(const DbError& e)
{
    const int primary = e.nativeError() & 0xff;
    return e.nativeError() > 0 && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB);
}

void RepairDatabaseFile(const QString& given)
{
    const QString path = platform::findFileNoCase(platform::nativePath(given));
    if (!QFileInfo(path).isFile())
        throw DbError(err::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path));
    const QFileInfo fi(path);
    const QDir dir = fi.dir();
    detail::pool().flush(detail::databaseKey(ConnectionInfo::parse(fileConnectionString(path))));
    // the gate alone: a damaged file may not open as a database at all
    detail::SideFile side(path);
    if (!side.isOpen())
        throw DbError(err::Command, QStringLiteral("Cannot open the lock file of '%1': %2").arg(path, side.error()));
    if (!side.lockGate(true))
        throw DbError(err::InUse, QStringLiteral("The database '%1' is in use by another connection.").arg(path));
    sweepLeftovers(dir, fi.fileName());

    replaceWithCopy(
        path,
        [&](const QString& temp) {
            sqlite3* src = nullptr;
            QString failure;
            if (sqlite3_open_v2(QFile::encodeName(path).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
                failure = src ? QString::fromUtf8(sqlite3_errmsg(src)) : QStringLiteral("out of memory");
            } else {
                // the tables' rows are read and every index is built anew
                sqlite3_stmt* st = nullptr;
                int rc = sqlite3_prepare_v2(src, "VACUUM INTO ?", -1, &st, nullptr);
                if (rc == SQLITE_OK) {
                    const QByteArray t = QFile::encodeName(temp);
                    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                    rc = sqlite3_step(st);
                }
                if (rc != SQLITE_DONE && rc != SQLITE_OK)
                    failure = QString::fromUtf8(sqlite3_errmsg(src));
                sqlite3_finalize(st);
            }
            sqlite3_close_v2(src);
            if (!failure.isEmpty())
                throw DbError(err::Command, QStringLiteral("'%1' cannot be repaired: %2").arg(path, failure));
        },
        [&](const QString& temp) {
            const QString found = runCheck(temp, "PRAGMA integrity_check");
            if (!found.isEmpty())
                throw DbError(err::Command, QStringLiteral("'%1' cannot be repaired: %2").arg(path, found));
        });
}

} // namespace db
