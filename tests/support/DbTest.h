#pragma once
// Tests that run on both engines: each test gets its own empty database, a
// SQLite file in its own folder or a fresh PostgreSQL database in the
// throwaway cluster that ./test starts.
#include "platform/db/Connection.h"
#include "platform/db/TableDef.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <memory>

namespace testenv {

class EngineTest : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override;
    void TearDown() override;

    db::Engine engine() const { return GetParam(); }
    bool isSqlite() const { return engine() == db::Engine::Sqlite; }
    // The test's main database.
    const QString& connectionString() const { return main_; }
    // Another empty database of the test's engine ("name" names its file or database).
    QString newDatabase(const QString& name);
    // A SQLite file database in the test's folder, whatever the engine.
    QString newFileDatabase(const QString& fileName);
    TestFolder& folder() { return *folder_; }

private:
    std::unique_ptr<TestFolder> folder_;
    QString main_;
    QStringList serverDatabases_;
};

std::string engineName(const ::testing::TestParamInfo<db::Engine>& info);

// A connection string to a PostgreSQL database of the test cluster.
QString pgConnectionString(const QString& database);
// The cluster's template database: the layer's extension and domains, no tables.
const QString& pgTemplate();
// Makes the server database `name` a copy of `templateName`, file by file
// (the server's default copy also writes every page to its log), trying
// again while a session of the template is still going.
void copyServerDatabase(const QString& name, const QString& templateName);
// Makes the server database of `connectionString` a copy of `templateName`
// when no session has been on it since it was made; false otherwise. The
// database it replaces is kept for the process's next new database.
bool replaceServerDatabase(const QString& connectionString, const QString& templateName);

// Creates `tables` in the database of `connectionString`. A database as it
// was made (on the server: nobody connected since; a file: without tables)
// becomes a copy of a template that holds just these, made once per cluster
// on the server and once per process for files; any other gets them one by one.
void createTables(const QString& connectionString, const QList<db::TableDef>& tables);

// A column of a table made by code.
inline db::ColumnDef column(const char* name, db::ColumnType type, int width = 0)
{
    db::ColumnDef c;
    c.name = QString::fromUtf8(name);
    c.type = type;
    c.width = width;
    return c;
}

} // namespace testenv

#define INSTANTIATE_ENGINE_TESTS(Fixture) \
    INSTANTIATE_TEST_SUITE_P(Engines, Fixture, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres), testenv::engineName)
