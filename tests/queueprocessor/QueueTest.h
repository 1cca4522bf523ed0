#pragma once
// The queue processor's office: the disqualification rules' tables, the
// settings record with a schedule, a users database (always a file) with the
// requesting administrator and this workstation, and a display and a clock
// that record what the steps show and how long they pause.
#include "disqualifications/DisqualificationsTest.h"
#include "platform/settings/Settings.h"
#include "queueprocessor/QueueTypes.h"
#include "support/QtPrinters.h"

#include <QStringList>

namespace queuetest {

constexpr int kAdminId = 7;

// What the steps showed, label by label, and the pauses they made.
struct Recorder {
    QStringList launchTime, queueSize, processCount;
    QStringList order; // "L:", "Q:" or "P:" and the text, in the order shown
    std::vector<int> pauses;
    QDateTime now = QDateTime(QDate(2026, 3, 2), QTime(22, 0, 0));
    std::function<void()> onProcessCount; // a test's action after each row

    queueprocessor::QueueDisplay display()
    {
        queueprocessor::QueueDisplay d;
        d.launchTime = [this](const QString& t) { launchTime << t; order << "L:" + t; };
        d.queueSize = [this](const QString& t) { queueSize << t; order << "Q:" + t; };
        d.processCount = [this](const QString& t) {
            processCount << t;
            order << "P:" + t;
            if (onProcessCount)
                onProcessCount();
        };
        return d;
    }
    queueprocessor::QueueClock clock()
    {
        return {[this] { return now; }, [this](int ms) {
                    pauses.push_back(ms);
                    now = now.addMSecs(ms);
                }};
    }
};

class QueueTest : public testenv::DisqualificationsTest {
protected:
    void SetUp() override
    {
        DisqualificationsTest::SetUp();
        makeTables(schema::Database::Main, connectionString(), {"Parameters"});
        conn.InsertWithId(QStringLiteral("Parameters"), 1);
        users = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        makeTables(schema::Database::Users, users,
                   {"Application User List", "Application Workstation List", "Activity Log"});
        usersConn.Open(users);
        usersConn.Execute(QStringLiteral("INSERT INTO [Application User List] (ID, [User Name], Administrator, [Allow "
                                         "Access]) VALUES (?, 'ANN', 1, 1)"),
                          {db::Value(kAdminId)});
        workstationId = workstation(QStringLiteral("WS1"), true);
        settings::SaveSetting("Vantrel Software", "Settings", "Workstation Name", "WS1");
        core::Session& s = core::session();
        s.UsersConnectionString = users;
        s.CurrentUserID = 0;
        s.CurrentUserName.clear();
        s.CurrentWorkstationID = 0;
    }
    void TearDown() override
    {
        usersConn.Close();
        DisqualificationsTest::TearDown();
    }

    int workstation(const QString& name, bool active)
    {
        usersConn.Execute(QStringLiteral("INSERT INTO [Application Workstation List] ([Workstation Name], Active, [Allow "
                                         "Access]) VALUES (?, ?, 1)"),
                          {db::Value(name), db::Value(active)});
        return int(usersConn.LastInsertId());
    }
    // Sets the schedule: the requester (Null when it is none) and the launch time.
    void schedule(const db::Value& by, const db::Value& when)
    {
        setParameter("Next_Rebuild_Requested_By", by);
        setParameter("Next_Disqualifications_Rebuild", when);
    }
    db::Value parameter(const char* column)
    {
        return value(QStringLiteral("SELECT [%1] FROM [Parameters] WHERE ID = 1").arg(QLatin1String(column)));
    }
    // A queue row as the agency window writes it, created at the minute given.
    int queue(const char* table, int id, int minute)
    {
        return insert(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Created_By, "
                                     "Creation_Date) VALUES (?, ?, 'ANN', ?)"),
                      {db::Value(QString::fromLatin1(table)), db::Value(id),
                       db::Value(QDateTime(QDate(2026, 3, 1), QTime(9, minute)))});
    }
    // The Table_ID of the rows still queued, oldest first.
    std::vector<int> queued()
    {
        std::vector<int> ids;
        for (const auto& r : conn.Query(QStringLiteral("SELECT Table_ID FROM Disqualifications_Queue ORDER BY "
                                                       "Creation_Date, ID"))
                                 .rows)
            ids.push_back(r[0].toInt());
        return ids;
    }
    // (user, workstation, notes) of the activity log, in order.
    std::vector<std::tuple<int, int, QString>> activity()
    {
        std::vector<std::tuple<int, int, QString>> rows;
        for (const auto& r :
             usersConn.Query(QStringLiteral("SELECT [User ID], Workstation, Notes FROM [Activity Log] ORDER BY ID")).rows)
            rows.emplace_back(r[0].toInt(), r[1].toInt(), r[2].toString());
        return rows;
    }

    QString users;
    db::Connection usersConn;
    int workstationId = 0;
    Recorder rec;
};

} // namespace queuetest
