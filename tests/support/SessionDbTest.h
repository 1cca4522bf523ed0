#pragma once
// Tests on both engines whose database is the session's main database: the
// session is that of user ANN at workstation WS1 on computer HOST-A, tables
// are made from the schema description, waits take no time.
#include "core/Session.h"
#include "support/DbTest.h"
#include "support/InsertRow.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/LayerSettings.h"
#include "schema/Schema.h"

#include <QDateTime>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace testenv {

inline constexpr char kUser[] = "ANN";
inline constexpr char kWorkstation[] = "WS1";
inline constexpr char kComputer[] = "HOST-A";

class SessionDbTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db::layerSettings().computerName = QString::fromLatin1(kComputer);
        core::Session& s = core::session();
        s.MainConnectionString = connectionString();
        s.setDialect(isSqlite());
        s.CurrentUserName = QString::fromLatin1(kUser);
        s.CurrentWorkstationName = QString::fromLatin1(kWorkstation);
        platform::clock().setSpeedFactor(0);
    }

    // Creates tables of one of the databases in their current shape.
    static void makeTables(schema::Database database, const QString& cs, const std::vector<const char*>& names)
    {
        QList<db::TableDef> tables;
        for (const char* name : names) {
            const auto* spec = schema::findTable(database, QString::fromUtf8(name));
            ASSERT_NE(spec, nullptr) << name;
            tables << schema::tableAt(*spec, schema::Current);
        }
        createTables(cs, tables);
    }

    // Main-database tables a derived fixture needs beside its base's, named in
    // its constructor: the base makes them with its own in one copy of a
    // template (tables added to a database that has some are made one by one).
    void alsoMakeMainTables(std::initializer_list<const char*> names) { moreMainTables_.insert(moreMainTables_.end(), names); }
    // The base's main tables and those.
    std::vector<const char*> withMoreMainTables(std::initializer_list<const char*> names) const
    {
        std::vector<const char*> all(names);
        for (const char* more : moreMainTables_)
            if (std::none_of(all.begin(), all.end(), [more](const char* t) { return std::strcmp(t, more) == 0; }))
                all.push_back(more);
        return all;
    }

    // A statement and a value on a connection of their own to the test's database.
    long long exec(const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(connectionString());
        return c.Execute(sql, params);
    }
    db::Value value(const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(connectionString());
        return c.QueryValue(sql, params);
    }
    // An INSERT run on a connection of its own to the test's database (or to
    // `cs`); the ID it gave the row.
    qint64 insertSql(const QString& sql, const db::Params& params, const QString& cs = QString())
    {
        db::Connection c;
        c.Open(cs.isEmpty() ? connectionString() : cs);
        c.Execute(sql, params);
        return c.LastInsertId();
    }
    // A row of `table` with the named columns, written the same way; its ID.
    using Columns = testenv::Columns;
    qint64 insertRow(const QString& table, const Columns& columns, const QString& cs = QString())
    {
        return testenv::insertRow(cs.isEmpty() ? connectionString() : cs, table, columns);
    }
    qint64 count(const QString& table, const QString& where = QString(), const db::Params& params = {})
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table + (where.isEmpty() ? QString() : u' ' + where), params)
            .toLong();
    }
    // The record locks on file.
    qint64 locks() { return count(QStringLiteral("CV_Lock_Queue")); }
    // A record lock on `table`'s row `id`, taken by `user` at workstation WS2 at `at`.
    void lockRowAs(const QString& user, const QString& table, int id, const QDateTime& at)
    {
        insertRow(QStringLiteral("CV_Lock_Queue"), {{"Table_Name", db::Value(table)},
                                                    {"Table_ID", db::Value(id)},
                                                    {"User_Name", db::Value(user)},
                                                    {"Workstation_Name", db::Value("WS2")},
                                                    {"Date_Locked", db::Value(at)}});
    }
    // Sets a column of the one [Parameters] row (ID 1).
    void setParameter(const char* column, const db::Value& v)
    {
        exec(QStringLiteral("UPDATE [Parameters] SET [") + QString::fromLatin1(column) + QStringLiteral("] = ? WHERE ID = 1"),
             {v});
    }

private:
    std::vector<const char*> moreMainTables_;
};

} // namespace testenv
