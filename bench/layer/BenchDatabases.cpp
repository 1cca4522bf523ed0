/*
 * Creates, addresses and removes the databases the benchmark cases run on. create() returns a
 * connection string for the layer, and filePath() and libpqConnInfo() turn that same string into
 * what the raw engine APIs take, so both sides work on one database. Server databases are recorded
 * as they are made; the destructor drops those and then deletes the SQLite folder.
 */
#include "layer/BenchDatabases.h"

#include "generator/Generator.h"
#include "support/ServerConnection.h"

#include "platform/base/AppContext.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Create.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace benchlayer {

QString engineName(db::Engine engine)
{
    return engine == db::Engine::Sqlite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

BenchDatabases::BenchDatabases(QString pgConnInfo) : pgConnInfo_(std::move(pgConnInfo))
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvane-bench-XXXXXX"));
    // dir is a local, so with auto-removal on, its destructor would delete the folder as this
    // constructor returns.
    dir.setAutoRemove(false);
    folder_ = dir.path();
}

BenchDatabases::~BenchDatabases()
{
    platform::AppContext::instance().reset(); // pooled connections go first
    for (const QString& cs : std::as_const(serverDatabases_)) {
        // An exception must not leave a destructor, and one failed drop should not keep the others
        // from being tried.
        try {
            db::DropServerDatabase(cs);
        } catch (...) {
        }
    }
    QDir(folder_).removeRecursively();
}

QString BenchDatabases::create(db::Engine engine, const QString& name)
{
    if (engine == db::Engine::Sqlite) {
        const QString path = folder_ + u'/' + name + QStringLiteral(".MDB");
        db::CreateDatabaseFile(path);
        return benchgen::sqliteConnectionString(path);
    }
    const QString cs = benchsupport::serverConnectionString(
        pgConnInfo_, QStringLiteral("corvane_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(name.toLower()));
    // The name is fixed by process id and case name, so a database left under it is dropped first;
    // the caller is promised an empty one.
    if (db::ServerDatabaseExists(cs))
        db::DropServerDatabase(cs);
    db::CreateServerDatabase(cs);
    serverDatabases_ << cs;
    return cs;
}

QString BenchDatabases::filePath(const QString& connectionString)
{
    return db::ConnectionInfo::parse(connectionString).file;
}

QByteArray BenchDatabases::libpqConnInfo(const QString& connectionString) const
{
    return (pgConnInfo_ + QStringLiteral(" dbname=") + db::ConnectionInfo::parse(connectionString).database).toUtf8();
}

} // namespace benchlayer
