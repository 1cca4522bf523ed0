/*
 * Provides a database with the tables the disqualification rules need and helpers that fill and
 * read it. The helpers that make charges, agencies, clients and entries return the new row's ID,
 * which a test passes on to link rows and to call a rule. After the rule has run, rowsOf,
 * automaticOf and snapshot read Blacklist back in a form that can be compared whole. All of them
 * go through the shared connection conn, so they work only between this class's SetUp and
 * TearDown.
 */
#pragma once
// A small office for the disqualification rules, made by code on the test's
// engine: court charges with offence flags, agencies with exclusions,
// clients with cases and criminal-history entries, Blacklist rows.
#include "disqualifications/RuleTypes.h"
#include "support/SessionDbTest.h"

#include <set>
#include <tuple>

namespace testenv {

// A derived fixture calls this SetUp before its own inserts and this TearDown after its own
// tidying, because the connection is open only in between.
class DisqualificationsTest : public SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        // A fixed user number for the session, the same 7 that the single-row add is given as
        // creator.
        core::session().CurrentUserID = 7;
        core::session().DataFolder = folder().path() + u'/';
        // Only the tables named here are made. A rule that comes to read another table needs it
        // added to this list.
        makeTables(schema::Database::Main, connectionString(),
                   {"Blacklist", "Agencies", "Cases", "Court Charges", "Client Criminal History", "Clients",
                    "CV_Lock_Queue", "Disqualifications_Queue"});
        // Opened after the tables are made, and last, so a helper called earlier would have no
        // connection.
        conn.Open(connectionString());
    }
    void TearDown() override
    {
        // Closed before the base class clears up, so this fixture no longer holds the database
        // open by then.
        conn.Close();
        SessionDbTest::TearDown();
    }

    using Flags = disqualifications::OffenceFlags;

    int insert(const QString& sql, const db::Params& params)
    {
        conn.Execute(sql, params);
        // Asked on the same connection directly after the insert, before another insert can
        // replace the value.
        return int(conn.LastInsertId());
    }
    // Here the flags say what the offence is, while for agency() they say whom the agency refuses.
    // A rule bars a client where the two share a flag.
    int charge(Flags f)
    {
        return insert(QStringLiteral("INSERT INTO [Court Charges] (Description, Drug_Related, Sex_Crime, Theft_Related, "
                                     "Violent_Crime) VALUES ('charge', ?, ?, ?, ?)"),
                      {db::Value(f.drug), db::Value(f.sex), db::Value(f.theft), db::Value(f.violent)});
    }
    // Active unless told otherwise. With empty flags the agency excludes nobody.
    int agency(Flags excludes, bool inactive = false, const QString& name = QStringLiteral("Agency"))
    {
        return insert(QStringLiteral("INSERT INTO Agencies (Name, No_Drug_Offenders, No_Sex_Offenders, "
                                     "No_Theft_Offenders, No_Violent_Offenders, Inactive) VALUES (?, ?, ?, ?, ?, ?)"),
                      {db::Value(name), db::Value(excludes.drug), db::Value(excludes.sex), db::Value(excludes.theft),
                       db::Value(excludes.violent), db::Value(inactive)});
    }
    int client(const QString& last = QStringLiteral("Doe"), bool deceased = false, bool archived = false)
    {
        return insert(QStringLiteral("INSERT INTO Clients ([Last Name], [First Name], Deceased, Archived) VALUES (?, "
                                     "'Jo', ?, ?)"),
                      {db::Value(last), db::Value(deceased), db::Value(archived)});
    }
    // n clients as client() makes them, written in one batch; their IDs in order.
    std::vector<int> clients(int n)
    {
        // The highest ID before the batch marks off the new rows, with 0 standing in for an empty
        // table. If the last client is 5, clients(3) returns 6, 7 and 8.
        const qint64 last = conn.QueryValue(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM Clients")).toLong();
        // The same pair of parameters n times over, neither deceased nor archived.
        conn.ExecuteBatch(QStringLiteral("INSERT INTO Clients ([Last Name], [First Name], Deceased, Archived) VALUES ('Doe', "
                                         "'Jo', ?, ?)"),
                          std::vector<db::Params>(size_t(n), db::Params{db::Value(false), db::Value(false)}));
        std::vector<int> ids;
        for (const auto& r :
             conn.Query(QStringLiteral("SELECT ID FROM Clients WHERE ID > ? ORDER BY ID"), {db::Value(last)}).rows)
            ids.push_back(r[0].toInt());
        return ids;
    }
    void onCase(int clientId, int chargeId)
    {
        // The client is linked through [People ID] here but through [Client ID] in the history
        // table.
        insert(QStringLiteral("INSERT INTO Cases ([People ID], [Court Charge]) VALUES (?, ?)"),
               {db::Value(clientId), db::Value(chargeId)});
    }
    void inHistory(int clientId, int chargeId)
    {
        insert(QStringLiteral("INSERT INTO [Client Criminal History] ([Client ID], [Court Charge ID]) VALUES (?, ?)"),
               {db::Value(clientId), db::Value(chargeId)});
    }
    // Writes the row directly, past the rules, so a test can set up pairs that no rule would add.
    // Created_By is not filled in, and neither the client nor the agency has to exist.
    int entry(int clientId, int agencyId, bool manual, const QString& notes = QString())
    {
        return insert(QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Notes) VALUES (?, "
                                     "?, ?, ?)"),
                      {db::Value(clientId), db::Value(agencyId), db::Value(manual), db::Value(notes)});
    }

    // (agency, manual) of a client's rows.
    std::set<std::pair<int, bool>> rowsOf(int clientId)
    {
        // A set, so row order does not matter, but two rows with the same agency and manual flag
        // would show as one.
        std::set<std::pair<int, bool>> rows;
        for (const auto& r : conn.Query(QStringLiteral("SELECT Agency_ID, Manually_Entered FROM Blacklist WHERE "
                                                       "Client_ID = ?"),
                                        {db::Value(clientId)})
                                 .rows)
            rows.insert({r[0].toInt(), r[1].toBool()});
        return rows;
    }
    // (client, notes) of an agency's automatic rows.
    std::set<std::pair<int, QString>> automaticOf(int agencyId)
    {
        // Manual rows are left out, so a test sees only what a rebuild wrote or left behind.
        std::set<std::pair<int, QString>> rows;
        for (const auto& r : conn.Query(QStringLiteral("SELECT Client_ID, Notes FROM Blacklist WHERE Agency_ID = ? AND "
                                                       "Manually_Entered = ?"),
                                        {db::Value(agencyId), db::Value(false)})
                                 .rows)
            rows.insert({r[0].toInt(), r[1].toString()});
        return rows;
    }
    // Every row as it stands (ID, client, agency, manual, notes).
    std::vector<std::tuple<int, int, int, bool, QString>> snapshot()
    {
        // Sorted by ID so that two snapshots can be compared directly. The ID is part of each row,
        // so a row deleted and written again under a new ID counts as a change.
        std::vector<std::tuple<int, int, int, bool, QString>> rows;
        for (const auto& r : conn.Query(QStringLiteral("SELECT ID, Client_ID, Agency_ID, Manually_Entered, Notes FROM "
                                                       "Blacklist ORDER BY ID"))
                                 .rows)
            rows.emplace_back(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toBool(), r[4].toString());
        return rows;
    }

    static Flags drug() { return {true, false, false, false}; }
    static Flags sex() { return {false, true, false, false}; }
    static Flags theft() { return {false, false, true, false}; }
    static Flags violent() { return {false, false, false, true}; }
    // Picks a flag by its place: only(0) equals drug() and only(3) equals violent(). An index
    // outside 0 to 3 sets no flag.
    static Flags only(int i) { return {i == 0, i == 1, i == 2, i == 3}; }

    // The test's own connection. AddDisqualificationEntry is handed it, while the rebuild
    // functions are called without one.
    db::Connection conn;
};

// A failure thrown from inside a rebuild.
inline void failHere(int) { throw db::DbError(db::err::Command, QStringLiteral("injected failure")); }

} // namespace testenv
