#include "support/DbTest.h"

#include "support/DatabaseCopies.h"

#include "platform/base/AppContext.h"
#include "platform/db/Backend.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Pool.h"
#include "platform/db/SqlRewrite.h"

#include <QCoreApplication>
#include <QSet>
#include <QThread>
#include <QUuid>

namespace testenv {

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info)
{
    return info.param == db::Engine::Sqlite ? "SQLite" : "PostgreSQL";
}

QString pgConnectionString(const QString& database)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=%1:%2;Persist Security Info=False;Initial Catalog=%3;")
        .arg(pgHost()).arg(pgPort()).arg(database);
}

namespace {

// The process's session on the cluster's "postgres" database, for making,
// renaming and dropping databases; kept open to the end, past every
// destructor that could still need it.
db::detail::Backend& serverBackend()
{
    static db::detail::Backend* const b = [] {
        std::unique_ptr<db::detail::Backend> made =
            db::detail::openPostgres(db::ConnectionInfo::parse(pgConnectionString(QStringLiteral("postgres"))));
        made->setShared(std::make_shared<db::detail::SharedDatabase>());
        return made.release();
    }();
    return *b;
}

QString renameServerDatabaseSql(const QString& from, const QString& to)
{
    return QStringLiteral("ALTER DATABASE %1 RENAME TO %2")
        .arg(db::quoteIdentifier(from, db::Engine::Postgres), db::quoteIdentifier(to, db::Engine::Postgres));
}

// A session just closed is still ending on the server for a moment. A drop,
// a rename or a copy that finds it sleeps a tenth of a second before it looks
// again, so such a session is given up to 50 ms to go first.
void letClosedSessionsEnd(const QString& database)
{
    for (int tries = 0; tries < 100; ++tries) {
        const db::detail::StatementResult r = serverBackend().run(
            QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE datname = $1 LIMIT 1"), {db::Value(database)}, 1);
        if (r.rows.empty())
            return;
        QThread::usleep(500);
    }
}

QString newServerDatabaseName() { return QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20); }

// Databases as the cluster's template made them, free for the process's next
// new database (renaming one costs less than a copy); dropped after the last test.
class SpareDatabases : public ::testing::Environment {
public:
    static SpareDatabases& instance()
    {
        static SpareDatabases* const spares = [] {
            auto* s = new SpareDatabases;
            ::testing::AddGlobalTestEnvironment(s); // gtest owns it
            return s;
        }();
        return *spares;
    }
    QStringList names;

    void TearDown() override
    {
        for (const QString& name : std::as_const(names)) {
            try {
                dropServerDatabase(pgConnectionString(name));
            } catch (...) {
            }
        }
        names.clear();
    }
};

} // namespace

void dropServerDatabase(const QString& connectionString)
{
    const db::ConnectionInfo info = db::ConnectionInfo::parse(connectionString);
    db::detail::pool().flush(db::detail::databaseKey(info));
    letClosedSessionsEnd(info.database);
    serverBackend().run(
        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db::quoteIdentifier(info.database, db::Engine::Postgres)),
        {}, 0);
}

bool serverDatabaseExists(const QString& name)
{
    return !serverBackend()
                .run(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = $1"), {db::Value(name)}, 1)
                .rows.empty();
}

bool renameServerDatabase(const QString& from, const QString& to)
{
    letClosedSessionsEnd(from);
    try {
        serverBackend().run(renameServerDatabaseSql(from, to), {}, 0);
        return true;
    } catch (const db::DbError&) {
        return false;
    }
}

void publishServerDatabase(const QString& made, const QString& name)
{
    if (!renameServerDatabase(made, name))
        dropServerDatabase(pgConnectionString(made));
}

void copyServerDatabase(const QString& name, const QString& templateName)
{
    const QString sql =
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
            .arg(db::quoteIdentifier(name, db::Engine::Postgres), db::quoteIdentifier(templateName, db::Engine::Postgres));
    letClosedSessionsEnd(templateName);
    for (int attempt = 0;; ++attempt) {
        try {
            serverBackend().run(sql, {}, 0);
            return;
        } catch (const db::DbError& e) {
            if (attempt < 50 && e.description().contains(QLatin1String("being accessed"))) {
                QThread::msleep(50);
                continue;
            }
            throw;
        }
    }
}

bool replaceServerDatabase(const QString& connectionString, const QString& templateName)
{
    // a database made here as a copy holds that copy's tables before anyone connects
    static QSet<QString> copies;
    const db::ConnectionInfo info = db::ConnectionInfo::parse(connectionString);
    if (copies.contains(info.database))
        return false;
    db::detail::pool().flush(db::detail::databaseKey(info));
    db::detail::Backend& b = serverBackend();
    const QString spare = newServerDatabaseName();
    if (!renameServerDatabase(info.database, spare))
        return false; // a session is on it
    // Nobody on it now (a session's counts are in once it has ended); one
    // that ran no transaction since its copy has no tables.
    const db::detail::StatementResult r =
        b.run(QStringLiteral("SELECT COALESCE(SUM(xact_commit + xact_rollback), 0) FROM pg_stat_database WHERE datname = $1"),
              {db::Value(spare)}, 1);
    if (r.rows.empty() || r.rows[0][0].toLong() != 0) {
        b.run(renameServerDatabaseSql(spare, info.database), {}, 0);
        return false;
    }
    SpareDatabases::instance().names << spare;
    copyServerDatabase(info.database, templateName);
    copies.insert(info.database);
    return true;
}

// Made once per cluster: prepared under a name of its own, then renamed, so
// that no test process ever copies a half-made template.
const QString& pgTemplate()
{
    static const QString name = [] {
        const QString t = QStringLiteral("corvane_test_template");
        if (serverDatabaseExists(t))
            return t;
        const QString mine = t + QStringLiteral("_") + QString::number(QCoreApplication::applicationPid());
        db::CreateServerDatabase(pgConnectionString(mine));
        platform::AppContext::instance().reset(); // nobody stays connected to it
        publishServerDatabase(mine, t);
        platform::AppContext::instance().reset();
        return t;
    }();
    return name;
}

void EngineTest::SetUp()
{
    folder_ = std::make_unique<TestFolder>();
    if (engine() == db::Engine::Postgres && pgConnInfo().isEmpty())
        GTEST_FAIL() << "CORVANE_TEST_PG is not set: run the tests through ./test";
    main_ = newDatabase(QStringLiteral("CV.MDB"));
}

QString EngineTest::newFileDatabase(const QString& fileName)
{
    const QString path = folder_->file(fileName);
    db::CreateDatabaseFile(path);
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(path);
}

QString EngineTest::newDatabase(const QString& name)
{
    if (engine() == db::Engine::Sqlite)
        return newFileDatabase(name);
    const QString db = newServerDatabaseName();
    const QString cs = pgConnectionString(db);
    QStringList& spares = SpareDatabases::instance().names;
    if (spares.isEmpty())
        copyServerDatabase(db, pgTemplate());
    else
        serverBackend().run(renameServerDatabaseSql(spares.takeLast(), db), {}, 0);
    serverDatabases_ << cs;
    return cs;
}

void EngineTest::TearDown()
{
    platform::AppContext::instance().reset();
    for (const QString& cs : std::as_const(serverDatabases_)) {
        try {
            dropServerDatabase(cs);
        } catch (...) {
        }
    }
    platform::AppContext::instance().reset();
}

} // namespace testenv
