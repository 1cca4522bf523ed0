#pragma once
// Main-window tests on both engines: the test's database is the session's
// main database with the tables the main window uses, a users database file
// beside it, and the session of a logged-on user; waits take no time.
#include "support/BuildPaths.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "platform/ui/MsgBox.h"

#include <QDateTime>

namespace mwtest {

class MainWindowTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        testenv::SessionDbTest::SetUp();
        users_ = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        core::Session& s = core::session();
        s.UsersConnectionString = users_;
        s.CurrentUserID = 7;
        s.IsAdministrator = false;
        s.LoggedOn = true;
        // the help pages and the background picture of the build
        qputenv("CORVANE_SHARE_DIR", testenv::buildPath(CORVANE_BUILD_SHARE).toUtf8());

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
        testenv::SessionDbTest::TearDown();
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
