#pragma once
// Main-window tests on both engines: the test's database is the session's
// main database with the tables the main window uses, a users database file
// beside it, and the session of a logged-on user; waits take no time.
#include "core/Session.h"
#include "support/DbTest.h"
#include "support/ScriptedBoxes.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

#include <QDateTime>

namespace mwtest {

class MainWindowTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        testenv::EngineTest::SetUp();
        db::layerSettings().computerName = QStringLiteral("HOST-A");
        users_ = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        core::Session& s = core::session();
        s.MainConnectionString = connectionString();
        s.UsersConnectionString = users_;
        s.setDialect(isSqlite());
        s.CurrentUserName = QStringLiteral("ANN");
        s.CurrentUserID = 7;
        s.CurrentWorkstationName = QStringLiteral("WS1");
        s.IsAdministrator = false;
        s.LoggedOn = true;
        platform::clock().setSpeedFactor(0);
        // the help pages and the background picture of the build
        qputenv("CORVANE_SHARE_DIR", CORVANE_BUILD_SHARE);

        makeTables(schema::Database::Main, connectionString(),
                   {"Parameters", "Waiting_List", "Clients_Processed_Stats", "Waiting_List_Purposes",
                    "Disqualifications_Queue", "Clients"});
        makeTables(schema::Database::Users, users_, {"Application User List"});
        db::Connection c;
        c.Open(connectionString());
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        for (const char* p : {"Visit", "Payment", "Orientation"})
            c.Execute(QStringLiteral("INSERT INTO Waiting_List_Purposes (Purpose) VALUES (?)"), {db::Value(p)});
        db::Connection u;
        u.Open(users_);
        for (auto [name, allow] : {std::pair{"ANN", true}, {"BOB", true}, {"CARL", false}})
            u.Execute(QStringLiteral("INSERT INTO [Application User List] ([User Name], [Allow Access]) VALUES (?, ?)"),
                      {db::Value(name), db::Value(allow)});
    }

    void TearDown() override
    {
        qunsetenv("CORVANE_SHARE_DIR");
        testenv::EngineTest::TearDown();
    }

    static void makeTables(schema::Database database, const QString& cs, std::initializer_list<const char*> names)
    {
        db::Connection c;
        c.Open(cs);
        for (const char* name : names) {
            const auto* spec = schema::findTable(database, QString::fromUtf8(name));
            ASSERT_NE(spec, nullptr) << name;
            c.CreateTable(schema::tableAt(*spec, schema::Current));
        }
    }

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
    qint64 count(const QString& table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLong();
    }

    void setParameter(const char* column, const db::Value& v)
    {
        exec(QStringLiteral("UPDATE [Parameters] SET [") + QString::fromLatin1(column) + QStringLiteral("] = ? WHERE ID = 1"),
             {v});
    }

    // A check-in; returns its ID.
    qint64 addEntry(const QString& first, const QString& last, const db::Value& waitingFor, const QDateTime& checkIn,
                    int clientId = 0)
    {
        db::Connection c;
        c.Open(connectionString());
        c.Execute(QStringLiteral("INSERT INTO Waiting_List (First_Name, Last_Name, Waiting_For, Check_In_Time, Client_ID, "
                                 "Purpose) VALUES (?, ?, ?, ?, ?, ?)"),
                  {db::Value(first), db::Value(last), waitingFor, db::Value(checkIn), db::Value(clientId),
                   db::Value(QStringLiteral("Visit"))});
        return c.LastInsertId();
    }

    static QDateTime at(int h, int m, int s = 0) { return QDateTime(QDate(2026, 12, 13), QTime(h, m, s)); }

    QString users_;
};

} // namespace mwtest
