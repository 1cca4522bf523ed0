/*
 * Fixtures that give a scheduling test a filled main database and, where wanted, an open window
 * over it. SetUp runs the base fixture first, then fixes the clock and makes the tables; after
 * that the helpers insert rows through the base's SQL calls and return the new IDs, so a test
 * chains them from client to case to schedule. WindowTest puts one client and one case on top of
 * this and opens its form type W through the form registry, setting the open request before it
 * calls Form_Activate. The window must be unloaded before the base TearDown runs.
 */
#pragma once
// The scheduling tests' database: the tables the work-schedule window and
// its functions touch, and helpers that add cases, clients, agencies,
// schedules and disqualification entries.
#include "core/OpenRequest.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include <QComboBox>
#include <QDateTime>

namespace scheduletest {

class SchedulingTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        // Code that asks platform::clock() sees 10:00 on 13 December 2026 in each run, so results
        // that depend on today stay the same. lockedElsewhere counts on it: its lock of 9:00 is
        // one hour old.
        platform::clock().fixNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        makeTables(schema::Database::Main, connectionString(),
                   {"Agencies", "Disqualifications_Queue", "CV_Lock_Queue", "Blacklist", "Clients", "Work Schedules",
                    "Agency Hours Summary", "Parameters", "Cases", "Jurisdictions"});
        exec(QStringLiteral("INSERT INTO [Parameters] (ID, Work_Increment_Minutes) VALUES (1, 15)"));
    }

    int insert(const QString& sql, const db::Params& params) { return int(insertSql(sql, params)); }
    // An empty city leaves the street, state and postal code Null too, so a client has either a
    // whole address or none.
    int client(const QString& last, const QString& first = QStringLiteral("Ann"), const QString& city = QString())
    {
        return insert(
            QStringLiteral("INSERT INTO Clients ([Last Name], [First Name], [Address Line 1], City, State, [Postal Code]) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {db::Value(last), db::Value(first), city.isEmpty() ? db::Value() : db::Value("12 Elm Street"),
             city.isEmpty() ? db::Value() : db::Value(city), city.isEmpty() ? db::Value() : db::Value("OH"),
             city.isEmpty() ? db::Value() : db::Value("45402")});
    }
    // The docket number comes from the client, so client 3 gets CR-3 and two cases of one client
    // share it. The hours are a db::Value so that a test can pass Null for a case without assigned
    // hours.
    int caseOf(int clientId, const db::Value& hoursAssigned, const db::Value& caseType = db::Value("A"))
    {
        return insert(QStringLiteral("INSERT INTO Cases ([People ID], [Docket Number], [Hours Assigned], [Case Type]) "
                                     "VALUES (?, ?, ?, ?)"),
                      {db::Value(clientId), db::Value(QStringLiteral("CR-%1").arg(clientId)), hoursAssigned, caseType});
    }
    int agency(const QString& name, bool inactive = false, const QString& city = QStringLiteral("Dayton"))
    {
        return insert(QStringLiteral("INSERT INTO Agencies (Name, [Sort Name], City, Inactive) VALUES (?, ?, ?, ?)"),
                      {db::Value(name), db::Value(name.toUpper()), db::Value(city), db::Value(inactive)});
    }
    // A schedule of the case; `occurrence` Null for none.
    int schedule(int caseId, const db::Value& occurrence, int hours = 0, int minutes = 0, bool completed = false,
                 int agencyId = 0)
    {
        // An agencyId left at its default is stored as 0, not as Null.
        return insert(
            QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], Occurance, [Total Hours], Total_Minutes, Completed, "
                           "[Agency ID]) VALUES (?, ?, ?, ?, ?, ?)"),
            {db::Value(caseId), occurrence, db::Value(hours), db::Value(minutes), db::Value(completed), db::Value(agencyId)});
    }
    int disqualification(int agencyId, int clientId, bool manual, const db::Value& notes = db::Value())
    {
        return insert(QStringLiteral("INSERT INTO Blacklist (Agency_ID, Client_ID, Manually_Entered, Notes) VALUES (?, ?, ?, ?)"),
                      {db::Value(agencyId), db::Value(clientId), db::Value(manual), notes});
    }
    void queueAgency(int agencyId)
    {
        exec(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID) VALUES ('Agencies', ?)"),
             {db::Value(agencyId)});
    }
    // A lock row of another person.
    void lockedElsewhere(int scheduleId)
    {
        exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                            "VALUES ('Work Schedules', ?, 'BOB', 'WS2', ?)"),
             {db::Value(scheduleId), db::Value(QDateTime(QDate(2026, 12, 13), QTime(9, 0)))});
    }
    qint64 schedules() { return count(QStringLiteral("[Work Schedules]")); }
    // The column name is put into the SQL text because a parameter can stand only for a value; the
    // brackets allow names with spaces such as Total Hours. Only the ID is bound.
    db::Value cell(const char* column, int scheduleId)
    {
        return value(QStringLiteral("SELECT [%1] FROM [Work Schedules] WHERE ID = ?").arg(QString::fromLatin1(column)),
                     {db::Value(scheduleId)});
    }
};

// A schedule window W over a client in Dayton whose case has 40 hours
// assigned; the window is let go after each test.
template <class W> class WindowTest : public SchedulingTest {
protected:
    void SetUp() override
    {
        SchedulingTest::SetUp();
        client_ = client(QStringLiteral("Carver"), QStringLiteral("Dana"), QStringLiteral("Dayton"));
        case_ = caseOf(client_, db::Value(40));
    }
    void TearDown() override
    {
        // The lookup gives null when no such window is there, for example when a test never opened
        // one, so only an existing window is unloaded.
        if (auto* w = ui::findForm<W>())
            w->unload();
        SchedulingTest::TearDown();
    }

    // The window opened on a schedule of the case, or on a new one.
    W* open(int id, int caseId, bool addMode = false)
    {
        // In add mode the id is ignored, and the request carries only the case as parent.
        auto& w = ui::form<W>();
        w.setOpenRequest(
            (addMode ? core::OpenRequest::newRecord() : core::OpenRequest::record(id)).with(core::Parent::CaseID, caseId));
        w.Form_Activate();
        // The form is looked up again instead of returning the address of w: if activation
        // unloaded it, the caller gets null, which the tests check with ASSERT_NE before they
        // touch a control.
        return ui::findForm<W>();
    }
    W* openNew() { return open(0, case_, true); }
    static QStringList items(const QComboBox* box)
    {
        QStringList list;
        for (int i = 0; i < box->count(); ++i)
            list << box->itemText(i);
        return list;
    }

    int client_ = 0;
    int case_ = 0;
};

} // namespace scheduletest
