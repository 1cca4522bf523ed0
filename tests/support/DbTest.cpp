#include "support/DbTest.h"

#include "platform/base/AppContext.h"
#include "platform/db/Create.h"
#include "platform/db/Backend.h"
#include "platform/db/Error.h"
#include "platform/db/SqlRewrite.h"

#include <QCoreApplication>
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

void copyServerDatabase(const QString& name, const QString& templateName)
{
    const QString sql = QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY")
                            .arg(db::quoteIdentifier(name, db::Engine::Postgres),
                                 db::quoteIdentifier(templateName, db::Engine::Postgres));
    std::unique_ptr<db::detail::Backend> b =
        db::detail::openPostgres(db::ConnectionInfo::parse(pgConnectionString(QStringLiteral("postgres"))));
    b->setShared(std::make_shared<db::detail::SharedDatabase>());
    for (int attempt = 0;; ++attempt) {
        try {
            b->run(sql, {}, 0);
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

namespace {

// The template with the layer's extension and domains, made once per cluster:
// prepared under a name of its own, then renamed, so that no test process
// ever copies a half-made template.
const QString& pgTemplate()
{
    static const QString name = [] {
        const QString t = QStringLiteral("corvane_test_template");
        if (db::ServerDatabaseExists(pgConnectionString(t)))
            return t;
        const QString mine = t + QStringLiteral("_") + QString::number(QCoreApplication::applicationPid());
        db::CreateServerDatabase(pgConnectionString(mine));
        platform::AppContext::instance().reset(); // nobody stays connected to it
        try {
            db::Connection server;
            server.Open(pgConnectionString(QStringLiteral("postgres")));
            server.Execute(QStringLiteral("ALTER DATABASE [%1] RENAME TO [%2]").arg(mine, t));
        } catch (const db::DbError&) {
            // another test process was first
            platform::AppContext::instance().reset();
            db::DropServerDatabase(pgConnectionString(mine));
        }
        platform::AppContext::instance().reset();
        return t;
    }();
    return name;
}

} // namespace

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
    const QString db = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(20);
    const QString cs = pgConnectionString(db);
    copyServerDatabase(db, pgTemplate());
    serverDatabases_ << cs;
    return cs;
}

void EngineTest::TearDown()
{
    platform::AppContext::instance().reset();
    for (const QString& cs : std::as_const(serverDatabases_)) {
        try {
            db::DropServerDatabase(cs);
        } catch (...) {
        }
    }
    platform::AppContext::instance().reset();
}

} // namespace testenv
