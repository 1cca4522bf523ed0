#include "platform/db/Maintenance.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Pool.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

struct CompactionHook {
    std::function<void(const char*)> hook;
};

void step(const char* name)
{
    auto& h = platform::AppContext::instance().get<CompactionHook>();
    if (h.hook)
        h.hook(name);
}

bool syncPath(const QString& path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString fileConnectionString(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path + u';';
}

} // namespace

void setCompactionStepHook(std::function<void(const char*)> hook)
{
    platform::AppContext::instance().get<CompactionHook>().hook = std::move(hook);
}

void CompactDatabaseFile(const QString& given)
{
    const QString path = platform::findFileNoCase(platform::nativePath(given));
    if (!QFileInfo::exists(path))
        throw DbError(err::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path));
    const QFileInfo fi(path);
    const QDir dir = fi.dir();
    // leftovers of an earlier compaction that did not finish
    const auto stale = dir.entryList({fi.fileName() + QStringLiteral(".compact-*")}, QDir::Files | QDir::Hidden);
    for (const QString& f : stale)
        QFile::remove(dir.filePath(f));

    detail::pool().flush(detail::databaseKey(ConnectionInfo::parse(fileConnectionString(path))));
    Connection exclusive;
    exclusive.Open(fileConnectionString(path), true);
    exclusive.SetBatchMode(true);

    QString temp;
    {
        QTemporaryFile t(dir.filePath(fi.fileName() + QStringLiteral(".compact-XXXXXX")));
        t.setAutoRemove(false);
        if (!t.open())
            throw DbError(err::Command, QStringLiteral("Unable to get a temporary file name."));
        temp = t.fileName();
    }
    QFile::remove(temp); // VACUUM INTO wants to create it
    try {
        exclusive.backend().run(QStringLiteral("VACUUM INTO ?"), {Value(temp)}, 1);
        step("copied");
        if (!syncPath(temp, false))
            throw DbError(err::Command, QStringLiteral("Cannot write '%1'.").arg(temp));
        // check the copy before it replaces anything
        sqlite3* check = nullptr;
        bool good = sqlite3_open_v2(QFile::encodeName(temp).constData(), &check, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
                    && sqlite3_exec(check, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(check);
        if (!good)
            throw DbError(err::Command, QStringLiteral("The compacted copy of '%1' cannot be read.").arg(path));
        step("swap");
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0)
            throw DbError(err::Command, QStringLiteral("Cannot replace '%1'.").arg(path));
        syncPath(dir.absolutePath(), true);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    exclusive.Close();
}

void BackupDatabaseFile(const QString& sourceConnectionString, const QString& targetPath)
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
    auto fail = [&](const QString& what) {
        const QString msg = what;
        if (dst) sqlite3_close_v2(dst);
        if (src) sqlite3_close_v2(src);
        QFile::remove(partial);
        throw DbError(err::Command, msg);
    };
    if (sqlite3_open_v2(QFile::encodeName(source).constData(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Cannot open '%1'.").arg(source));
    sqlite3_busy_timeout(src, 5000);
    if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail(QStringLiteral("Cannot create '%1'.").arg(partial));
    sqlite3_backup* bk = sqlite3_backup_init(dst, "main", src, "main");
    if (!bk)
        fail(QString::fromUtf8(sqlite3_errmsg(dst)));
    int rc;
    do {
        rc = sqlite3_backup_step(bk, 256);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    sqlite3_backup_finish(bk);
    if (rc != SQLITE_DONE)
        fail(QString::fromUtf8(sqlite3_errstr(rc)));
    sqlite3_exec(dst, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
    sqlite3_close_v2(dst);
    dst = nullptr;
    sqlite3_close_v2(src);
    src = nullptr;
    // the copy takes the target's name only when it is complete
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) != 0)
        fail(QStringLiteral("Cannot create '%1'.").arg(target));
}

} // namespace db
