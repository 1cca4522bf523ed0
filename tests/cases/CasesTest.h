/*
 * Builds a fresh main and users database for each test, then gives the tests short helpers to fill
 * and read them. SetUp fills in the session before the tables are made and ends with the one
 * Parameters row. The row helpers go through insert, which returns the new ID, so a test chains
 * them: a client's ID goes into addCase, and the case's ID into pay or receive. caseValue and
 * counter then read back what the code under test wrote. CaseProbe runs a separate process on a
 * given connection string, for tests that need a second user.
 */
#pragma once
// Case tests on both engines: the test's database is the session's main
// database with the tables the case functions use, and the session of a
// logged-on user; waits take no time.
#include "support/ProbeProcess.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "platform/ui/MsgBox.h"
#include "support/SessionDbTest.h"

#include "platform/db/Currency.h"
#include "platform/db/Recordset.h"

#include <utility>
#include <vector>

namespace casetest {

using testenv::kUser;

class CasesTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        testenv::SessionDbTest::SetUp();
        core::Session& s = core::session();
        s.DataFolder = folder().path() + u'/';
        s.CurrentUserID = 7;
        s.LoggedOn = true;
        // withMoreMainTables takes in the names a derived fixture gave to alsoMakeMainTables, so
        // those must be registered before this runs, as CaseWindowTest does in its constructor.
        makeTables(schema::Database::Main, connectionString(),
                   withMoreMainTables({"Parameters", "Clients", "Cases", "Case Types", "Payments Received",
                                       "Restitution Received", "Restitution Orders", "Work Schedules", "CV_Lock_Queue"}));
        makeTables(schema::Database::Users, usersDatabase(), {"Activity Log"});
        core::session().UsersConnectionString = usersDatabase();
        db::Connection c;
        c.Open(connectionString());
        // Derived fixtures set parameters after this SetUp, once the row with ID 1 exists.
        c.InsertWithId(QStringLiteral("Parameters"), 1);
    }

    const QString& usersDatabase()
    {
        // The file is made on the first call only; later calls return the same path, so SetUp and
        // the tests share one database.
        if (users_.isEmpty())
            users_ = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        return users_;
    }

    // Inserts a row of named columns; returns its ID.
    int insert(const QString& table, const Columns& columns) { return int(insertRow(table, columns)); }
    int addClient(const char* first, const char* last, bool archived = false)
    {
        return insert(QStringLiteral("Clients"),
                      {{"First Name", db::Value(first)}, {"Last Name", db::Value(last)}, {"Archived", db::Value(archived)}});
    }
    // The list is taken by value, so adding the client's column leaves the caller's copy alone.
    // Leave "People ID" out of it, or the column is named twice.
    int addCase(int clientId, Columns more = {})
    {
        more.insert(more.begin(), {"People ID", db::Value(clientId)});
        return insert(QStringLiteral("Cases"), more);
    }
    int addCaseType(const char* code, bool verifyDocket = false, bool autoAssign = false, db::Value last = db::Value())
    {
        return insert(QStringLiteral("Case Types"), {{"Code", db::Value(code)},
                                                      {"Description", db::Value(code)},
                                                      {"Verify Docket Number", db::Value(verifyDocket)},
                                                      {"Auto_Assign_File_Number", db::Value(autoAssign)},
                                                      {"Last_File_Number_Assigned", last}});
    }
    // An unposted payment has a null When Posted; a posted one gets a fixed time, so results don't
    // depend on the clock.
    void pay(int caseId, const char* amount, bool posted = false)
    {
        insert(QStringLiteral("Payments Received"),
               {{"Case ID", db::Value(caseId)}, {"Payment Amount", money(amount)},
                {"When Posted", posted ? db::Value(QDateTime(QDate(2024, 1, 2), QTime(9, 0))) : db::Value()}});
    }
    void receive(int caseId, const char* amount)
    {
        insert(QStringLiteral("Restitution Received"), {{"Case ID", db::Value(caseId)}, {"Amount Received", money(amount)}});
    }
    db::Value caseValue(int caseId, const char* column)
    {
        // A column name can't be a bound parameter, so it is put into the text in brackets, which
        // also allows names with spaces; the ID is bound.
        return value(QStringLiteral("SELECT [%1] FROM Cases WHERE ID = ?").arg(QString::fromLatin1(column)), {db::Value(caseId)});
    }
    db::Value counter(const QString& table, const char* key, const db::Value& keyValue)
    {
        return value(QStringLiteral("SELECT Last_File_Number_Assigned FROM [%1] WHERE [%2] = ?").arg(table, QString::fromLatin1(key)),
                     {keyValue});
    }
    // The text must parse as an amount, as "0" does: the result is dereferenced without a check.
    static db::Value money(const char* amount) { return db::Value(*db::Currency::parse(QString::fromUtf8(amount))); }
    static db::Currency cur(const char* amount) { return *db::Currency::parse(QString::fromUtf8(amount)); }

private:
    QString users_;
};

// The second workstation (corvane_caseprobe).
class CaseProbe : public testenv::ProbeProcess {
public:
    CaseProbe(const QString& connectionString, const QString& user = QStringLiteral("BOB"),
              const QString& workstation = QStringLiteral("WS2"))
        : ProbeProcess(QStringLiteral(CORVANE_CASEPROBE), {connectionString, user, workstation, QStringLiteral("HOST-B")})
    {
    }
};

} // namespace casetest
