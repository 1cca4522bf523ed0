/*
 * Creates, finds and drops whole databases: a SQLite file directly through the SQLite library, a
 * PostgreSQL database through a short connection to the server's "postgres" database, since a
 * database cannot be created or dropped from within the one concerned. A server database made
 * without a template is then opened under its own name and given the extension, domains and
 * functions that the system's SQL relies on. Making a file and dropping a server database both
 * flush the pool's entry for that database, so that nothing kept for an earlier one serves its
 * successor.
 */
#include "platform/db/Create.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/PgFunctions.h"
#include "platform/db/Pool.h"
#include "platform/db/SqliteCaseFolding.h"

#include "platform/base/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace db {

namespace {

// Order matters: memo is built on citext, so the extension comes first. CREATE DOMAIN has no IF
// NOT EXISTS, hence the blocks that swallow duplicate_object and let the list run again on a
// prepared database. A domain that exists stays as it is, so a definition changed here does not
// reach databases that already have it.
const char* const PrepareStatements[] = {
    "CREATE EXTENSION IF NOT EXISTS citext",
    "DO $$ BEGIN CREATE DOMAIN yesno AS smallint DEFAULT 0; EXCEPTION WHEN duplicate_object THEN NULL; END $$",
    "DO $$ BEGIN CREATE DOMAIN currency AS numeric(19,4); EXCEPTION WHEN duplicate_object THEN NULL; END $$",
    "DO $$ BEGIN CREATE DOMAIN memo AS citext; EXCEPTION WHEN duplicate_object THEN NULL; END $$",
    "DO $$ BEGIN CREATE DOMAIN byte AS smallint CHECK (VALUE BETWEEN 0 AND 255); EXCEPTION WHEN duplicate_object THEN NULL; END $$",
};

// Keeps the server and login of the string but aims them at "postgres"; the name it replaces is
// handed out through database, which must not be null.
ConnectionInfo maintenanceInfo(const QString& connectionString, QString* database)
{
    ConnectionInfo info = ConnectionInfo::parse(connectionString);
    if (info.engine != Engine::Postgres)
        throw DbError(err::BadConnectionString, QStringLiteral("Not a server connection string."));
    *database = info.database;
    info.database = QStringLiteral("postgres");
    return info;
}

} // namespace

void PrepareServerDatabase(Connection& connection)
{
    detail::Backend& b = connection.backend();
    for (const char* s : PrepareStatements)
        b.run(QString::fromLatin1(s), {}, 0);
    for (const QString& s : postgresSupportFunctions())
        b.run(s, {}, 0);
    // Comes last, so that nothing the shared state gathered before these types and functions
    // existed stays in use.
    b.shared().invalidate();
}

void CreateDatabaseFile(const QString& path)
{
    const QString p = platform::nativePath(path);
    if (QFileInfo::exists(p))
        throw DbError(err::Command, QStringLiteral("The file '%1' already exists.").arg(p));
    sqlite3* db = nullptr;
    const QByteArray enc = QFile::encodeName(p);
    int rc = sqlite3_open_v2(enc.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXCLUSIVE, nullptr);
    if (rc == SQLITE_OK) {
        // Setting user_version makes SQLite write the file's header, so a real database is left
        // behind rather than an empty file, marked with FoldedTextVersion from the start.
        const QByteArray setup = "PRAGMA journal_mode = DELETE; PRAGMA user_version = "
                                 + QByteArray::number(detail::FoldedTextVersion) + ';';
        rc = sqlite3_exec(db, setup.constData(), nullptr, nullptr, nullptr);
    }
    // The message belongs to the handle, so it is copied before the close. The handle is null only
    // when SQLite had no memory for one; after any other failed open it still has to be closed.
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        throw DbError(err::Command, QStringLiteral("Cannot create '%1': %2").arg(p, msg), rc);
    // a file made where an earlier one was removed: what the pool knew of that one is stale
    ConnectionInfo info;
    // The engine is Sqlite by default, so the path is all that the key needs.
    info.file = p;
    detail::pool().flush(detail::databaseKey(info));
}

void CreateServerDatabase(const QString& connectionString, const QString& templateDatabase)
{
    QString name;
    const ConnectionInfo info = maintenanceInfo(connectionString, &name);
    {
        // This block ends the maintenance connection before the new database is opened. The
        // connection does not come from the pool, so it is given a shared state of its own.
        std::unique_ptr<detail::Backend> b = detail::openPostgres(info);
        b->setShared(std::make_shared<detail::SharedDatabase>());
        QString sql = QStringLiteral("CREATE DATABASE ") + quoteIdentifier(name, Engine::Postgres);
        // PostgreSQL accepts an encoding or locale that differs from the template's only with
        // template0. Collation C sorts by byte value, while C.UTF-8 still knows letters beyond
        // ASCII.
        if (templateDatabase.isEmpty())
            sql += QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'");
        else
            sql += QStringLiteral(" TEMPLATE ") + quoteIdentifier(templateDatabase, Engine::Postgres);
        b->run(sql, {}, 0);
    }
    // A copy brings along the types and functions of its template, so the template must be a
    // prepared database.
    if (templateDatabase.isEmpty()) {
        Connection c;
        c.Open(connectionString);
        PrepareServerDatabase(c);
    }
}

bool ServerDatabaseExists(const QString& connectionString)
{
    QString name;
    const ConnectionInfo info = maintenanceInfo(connectionString, &name);
    std::unique_ptr<detail::Backend> b = detail::openPostgres(info);
    b->setShared(std::make_shared<detail::SharedDatabase>());
    // The name is bound as a value and compared exactly, letter case included, which matches the
    // quoted name that CreateServerDatabase uses.
    return !b->run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {Value(name)}, 1).rows.empty();
}

void DropServerDatabase(const QString& connectionString)
{
    QString name;
    const ConnectionInfo info = maintenanceInfo(connectionString, &name);
    // The string is parsed again because info now names "postgres", and the key must be that of
    // the database being dropped. The flush comes before the drop; FORCE then ends the sessions
    // still connected, which would otherwise make the server refuse.
    detail::pool().flush(detail::databaseKey(ConnectionInfo::parse(connectionString)));
    std::unique_ptr<detail::Backend> b = detail::openPostgres(info);
    b->setShared(std::make_shared<detail::SharedDatabase>());
    b->run(QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(name, Engine::Postgres) + QStringLiteral(" WITH (FORCE)"), {}, 0);
}

} // namespace db
