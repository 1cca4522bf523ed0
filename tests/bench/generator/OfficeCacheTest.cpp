// The cached office file is made once per seed and scale, and made again
// when an earlier run stopped half-way.
#include "generator/Generator.h"

#include "platform/db/Connection.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

qint64 clients(const QString& path)
{
    db::Connection c;
    c.Open(benchgen::sqliteConnectionString(path));
    return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients")).toLong();
}

TEST(OfficeCacheTest, MadeOnceAndRemadeAfterAnInterruptedRun)
{
    testenv::TestFolder folder;
    benchgen::GenerateOptions options;
    options.scale = 0.001;
    const QString path = benchgen::CachedOfficeFile(options, folder.path());
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(clients(path), 100);

    // reused as it is
    db::Connection c;
    c.Open(benchgen::sqliteConnectionString(path));
    c.Execute(QStringLiteral("DELETE FROM [Work Schedules]"));
    c.Close();
    EXPECT_EQ(benchgen::CachedOfficeFile(options, folder.path()), path);
    c.Open(benchgen::sqliteConnectionString(path));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Work Schedules]")).toLong(), 0);
    c.Close();

    // another scale is another file
    options.scale = 0.0005;
    const QString smaller = benchgen::CachedOfficeFile(options, folder.path());
    EXPECT_NE(smaller, path);
    EXPECT_EQ(clients(smaller), 50);

    // without its completion mark the file is made anew
    options.scale = 0.001;
    ASSERT_TRUE(QFile::remove(path + QStringLiteral(".complete")));
    EXPECT_EQ(benchgen::CachedOfficeFile(options, folder.path()), path);
    c.Open(benchgen::sqliteConnectionString(path));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Work Schedules]")).toLong(), 1000);
}

} // namespace
