/*
 * Gives each agency test a main database with empty tables, a fixed clock and one-line inserts.
 * The inserts return the new row's ID, so a test builds its data by nesting or passing them on, as
 * in agencySkill(park, skill("Painting")). They all write through the connection of the base
 * fixture, and the IDs handed to them are not checked, which lets a test refer to a client that
 * does not exist. The system database is separate and is made only by the tests that ask for it,
 * before they open a window that needs it.
 */
#pragma once
// The agency tests' database: the tables the agency windows and functions
// touch, and small helpers that add agencies, clients, schedules and
// disqualification entries.
#include "platform/db/Connection.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include <QDateTime>

namespace agencytest {

// A derived fixture that overrides SetUp has to call this one first, since the inserts need the
// tables made here.
class AgenciesTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        // lockedElsewhere dates its row 9:00 on this same day, so such a lock is one hour old.
        platform::clock().fixNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        makeTables(schema::Database::Main, connectionString(),
                   {"Agencies", "Disqualifications_Queue", "CV_Lock_Queue", "Blacklist", "Clients", "Work Schedules",
                    "Agency/Skills Cross Reference", "Skills", "Agency Hours Summary", "Special Projects", "Project Skills",
                    "Work Schedule Line Items", "Parameters", "Cases"});
        // The settings row, with ID 1 and the other columns left at their defaults.
        exec(QStringLiteral("INSERT INTO [Parameters] (ID) VALUES (1)"));
    }

    // A small system database (a file database on either engine, as it
    // always is): the United States, Georgia and its county Floyd, and Rome's
    // postal code. Its connection string.
    QString makeSystemDatabase()
    {
        const QString system = newFileDatabase(QStringLiteral("VTSYS.MDB"));
        core::Session& s = core::session();
        // The session is pointed at the new database as well, so code that reads the connection
        // string from there finds the same file that is returned. The folder ends in a slash,
        // ready for a file name to be added.
        s.SystemConnectionString = system;
        s.SystemDataFolder = folder().path() + u'/';
        s.SystemDatabaseFound = true;
        makeTables(schema::Database::System, system,
                   {"Countries", "National Administrative Regions", "Local Administrative Regions", "Postal Codes"});
        db::Connection c;
        c.Open(system);
        // The country goes in first: the rows below name it as Country ID 1, and the county names
        // Georgia as Region ID 1, the numbers of the first rows in new tables. The verify length
        // of 5 fits the code 30161.
        c.Execute(QStringLiteral("INSERT INTO Countries (Name, [Independent Sovereignty], [Postal Code Verify Length]) "
                                 "VALUES ('United States', TRUE, 5)"));
        c.Execute(QStringLiteral(
            "INSERT INTO [National Administrative Regions] (Name, Abbreviation, [Country ID]) VALUES ('Georgia', 'GA', 1)"));
        c.Execute(QStringLiteral("INSERT INTO [Local Administrative Regions] (Name, [Country ID], [Region ID]) VALUES ('Floyd', 1, 1)"));
        c.Execute(QStringLiteral("INSERT INTO [Postal Codes] ([Country ID], [Postal Code], City, [State/Province]) "
                                 "VALUES (1, '30161', 'Rome', 'GA')"));
        return system;
    }

    // Adds an agency whose sort name is its name in capitals. Further columns come as a
    // comma-separated list with one value each in the same order: "City, State" with Rome and GA
    // gives four columns and four marks. The column list goes into the statement as written, so
    // names with spaces need their brackets. Without a column list the extra values are ignored.
    int agency(const QString& name, const QString& extraColumns = QString(), const db::Params& extra = {})
    {
        QString columns = QStringLiteral("Name, [Sort Name]");
        QString marks = QStringLiteral("?, ?");
        db::Params params{db::Value(name), db::Value(name.toUpper())};
        if (!extraColumns.isEmpty()) {
            columns += QStringLiteral(", ") + extraColumns;
            for (const db::Value& v : extra) {
                marks += QStringLiteral(", ?");
                params.push_back(v);
            }
        }
        return insert(QStringLiteral("INSERT INTO Agencies (%1) VALUES (%2)").arg(columns, marks), params);
    }
    int client(const QString& last, const QString& first = QString(), const QString& state = QString(),
               const QString& county = QString())
    {
        return insert(QStringLiteral("INSERT INTO Clients ([Last Name], [First Name], State, County) VALUES (?, ?, ?, ?)"),
                      {db::Value(last), db::Value(first), db::Value(state), db::Value(county)});
    }
    // The case number is a fixed 1, with no row added to Cases. An unposted schedule gets an empty
    // When Posted; a posted one gets 5 January 2026, 9:00.
    int schedule(int agencyId, int clientId, bool completed = false, bool posted = false)
    {
        return insert(
            QStringLiteral("INSERT INTO [Work Schedules] ([Agency ID], [Client ID], [Case ID], Completed, [When Posted]) "
                           "VALUES (?, ?, 1, ?, ?)"),
            {db::Value(agencyId), db::Value(clientId), db::Value(completed),
             posted ? db::Value(QDateTime(QDate(2026, 1, 5), QTime(9, 0))) : db::Value()});
    }
    int disqualification(int agencyId, int clientId, bool manual = false)
    {
        return insert(QStringLiteral("INSERT INTO Blacklist (Agency_ID, Client_ID, Manually_Entered) VALUES (?, ?, ?)"),
                      {db::Value(agencyId), db::Value(clientId), db::Value(manual)});
    }
    int skill(const QString& description)
    {
        return insert(QStringLiteral("INSERT INTO Skills (Description) VALUES (?)"), {db::Value(description)});
    }
    int agencySkill(int agencyId, int skillId)
    {
        return insert(QStringLiteral("INSERT INTO [Agency/Skills Cross Reference] ([Agency ID], [Skill ID]) VALUES (?, ?)"),
                      {db::Value(agencyId), db::Value(skillId)});
    }
    // A lock row of another person.
    void lockedElsewhere(const QString& table, int id)
    {
        // BOB on WS2 differs from the session's own user and workstation, which is what makes the
        // lock a foreign one. Only the lock row is written; the record itself is not claimed.
        exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                            "VALUES (?, ?, 'BOB', 'WS2', ?)"),
             {db::Value(table), db::Value(id), db::Value(QDateTime(QDate(2026, 12, 13), QTime(9, 0)))});
    }
    int insert(const QString& sql, const db::Params& params) { return int(insertSql(sql, params)); }
};

} // namespace agencytest
