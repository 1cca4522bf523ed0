#pragma once
// Client tests on both engines: the test's database is the session's main
// database with the tables the client windows use, a system database file
// with a little geography beside it, and the session of a logged-on user;
// waits take no time.
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"
#include "platform/ui/MsgBox.h"

#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QDir>

namespace clienttest {

using testenv::kUser;

class ClientsTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        testenv::SessionDbTest::SetUp();
        system_ = newFileDatabase(QStringLiteral("VTSYS.MDB"));
        core::Session& s = core::session();
        s.SystemConnectionString = system_;
        s.SystemDataFolder = folder().path() + u'/';
        s.SystemDatabaseFound = true;
        s.DataFolder = folder().path() + u'/';
        s.CurrentUserID = 7;
        s.LoggedOn = true;

        makeTables(
            schema::Database::Main, connectionString(),
            withMoreMainTables({"Parameters", "Clients", "Cases", "Client Criminal History", "Clients/Skills Cross Reference",
                                "Blacklist", "Agencies", "Court Charges", "Client Types", "Ethnicities", "Skills",
                                "CV_Lock_Queue", "Waiting_List", "Completion Codes", "Case Types", "Jurisdictions"}));
        makeTables(schema::Database::System, system_,
                   {"Countries", "National Administrative Regions", "Local Administrative Regions", "Postal Codes"});
        db::Connection c;
        c.Open(connectionString());
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        for (auto [code, description] : {std::pair{"A", "Adult"}, {"J", "Juvenile"}})
            c.Execute(QStringLiteral("INSERT INTO [Client Types] (Code, Description) VALUES (?, ?)"),
                      {db::Value(code), db::Value(description)});
        for (const char* e : {"Unknown", "Other"})
            c.Execute(QStringLiteral("INSERT INTO Ethnicities (Description) VALUES (?)"), {db::Value(e)});
    }

    // Inserts a row of named columns; returns its ID.
    int insert(const QString& table, const Columns& columns, const QString& cs = QString())
    {
        return int(insertRow(table, columns, cs));
    }

    int addClient(const char* first, const char* last, const char* type = "A",
                  std::vector<std::pair<const char*, db::Value>> more = {})
    {
        more.insert(more.begin(), {{"First Name", db::Value(first)}, {"Last Name", db::Value(last)}, {"Type", db::Value(type)}});
        return insert(QStringLiteral("Clients"), more);
    }

    const QString& systemDatabase() const { return system_; }

    static QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min)); }

private:
    QString system_;
};

} // namespace clienttest
