// What the client windows read and remove besides the client row itself, on
// both engines: the DWI count, the records-check roll-up and the removal of a
// client from the list.
#include "ClientsTest.h"

#include "clients/ClientFacts.h"
#include "clients/ClientRemoval.h"
#include "core/Pictures.h"

#include <QFile>

#include <gmock/gmock.h>

namespace {

using db::Value;

// Runs the helpers behind the client windows against real tables: the count of alcohol related
// offenses, the newest records-check date and RemoveClient. Each test inserts its own clients,
// cases and history, calls the helper, then looks at the tables, the photo file and the message
// boxes. The removal tests script their boxes in the order they should appear, so they also pin
// which check comes first. The last of them holds the client row in an open edit from a second
// connection.
class ClientRecordsTest : public clienttest::ClientsTest {
protected:
    // Creates the Photos folder first, since QFile::open does not make missing folders. The tests
    // look just at whether the file exists, not at its content. A failed ASSERT_TRUE leaves this
    // helper but not the test that called it.
    void writePhoto(int id)
    {
        QDir().mkpath(folder().path() + QStringLiteral("/Photos"));
        QFile f(core::ClientPhotoPath(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    }
};

TEST_P(ClientRecordsTest, DwiWarningCountsAlcoholRelatedCasesAndHistory)
{
    const int client = addClient("John", "Smith");
    // The alcohol flag sits on the charge, not on the case, so a case counts through the charge it
    // points to: the DWI case does and the theft case does not.
    const int dwi = insert(QStringLiteral("Court Charges"), {{"Description", Value("DWI")}, {"Alcohol_Related", Value(true)}});
    const int theft = insert(QStringLiteral("Court Charges"), {{"Description", Value("Theft")}, {"Alcohol_Related", Value(false)}});
    db::Connection c;
    c.Open(connectionString());
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Court Charge", Value(dwi)}});
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Court Charge", Value(theft)}});
    EXPECT_EQ(clients::AlcoholRelatedOffenses(c, client), 1);
    // A single offense gives no warning text; with two there is one.
    EXPECT_EQ(clients::DwiWarningText(1), QString());
    // A history row adds to the cases: one DWI case plus one DWI history entry makes 2.
    insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(client)}, {"Court Charge ID", Value(dwi)}});
    EXPECT_EQ(clients::AlcoholRelatedOffenses(c, client), 2);
    EXPECT_EQ(clients::DwiWarningText(2), QStringLiteral("This client currently has 2 alcohol related offenses."));
}

TEST_P(ClientRecordsTest, RecordsCheckTakesTheNewestCaseDateWhenItIsADayLater)
{
    const int client = addClient("John", "Smith");
    db::Connection c;
    c.Open(connectionString());
    const QDateTime stored = at(2026, 3, 4, 15, 0);
    EXPECT_FALSE(clients::NewerRecordsCheckDate(c, client, stored)) << "no cases";
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Records_Check_Date", Value()}});
    EXPECT_FALSE(clients::NewerRecordsCheckDate(c, client, QDateTime())) << "only Null dates";
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Records_Check_Date", Value(at(2026, 3, 4, 9, 0))}});
    EXPECT_FALSE(clients::NewerRecordsCheckDate(c, client, stored)) << "the same day";
    // An invalid QDateTime stands for a client with no stored date. The March 4 case date, refused
    // just above as the same day, is then taken.
    EXPECT_EQ(clients::NewerRecordsCheckDate(c, client, QDateTime()), at(2026, 3, 4, 9, 0)) << "the client had none";
    // The client now has three cases: Null, March 4 and March 5. The newest wins, and it falls on
    // a later day than the stored March 4.
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}, {"Records_Check_Date", Value(at(2026, 3, 5))}});
    EXPECT_EQ(clients::NewerRecordsCheckDate(c, client, stored), at(2026, 3, 5));
    EXPECT_FALSE(clients::NewerRecordsCheckDate(c, client, at(2026, 4, 1))) << "an earlier date";
}

TEST_P(ClientRecordsTest, RemovalIsRefusedWhileTheClientHasCases)
{
    const int client = addClient("John", "Smith");
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}});
    insert(QStringLiteral("Cases"), {{"People ID", Value(client)}});
    writePhoto(client);
    ScriptedBoxes boxes;
    // No confirmation is scripted, because the case count is checked before the question is asked.
    boxes.answer(ui::vbOK, "This client has 2 case(s). Cannot delete.");
    EXPECT_FALSE(clients::RemoveClient(client));
    EXPECT_EQ(count(QStringLiteral("Clients")), 1);
    EXPECT_TRUE(QFile::exists(core::ClientPhotoPath(client)));
}

TEST_P(ClientRecordsTest, RemovalTakesHistorySkillsDisqualificationsAndPhoto)
{
    const int client = addClient("John", "Smith");
    const int other = addClient("Mary", "Jones");
    // Both clients get one row in each table, so the counts of 1 below show that the removal was
    // limited to the chosen client.
    for (int id : {client, other}) {
        insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(id)}});
        insert(QStringLiteral("Clients/Skills Cross Reference"), {{"Client ID", Value(id)}, {"Skill ID", Value(1)}});
        insert(QStringLiteral("Blacklist"), {{"Client_ID", Value(id)}, {"Agency_ID", Value(1)}});
    }
    writePhoto(client);
    writePhoto(other);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure you want to remove Client entry?");
        EXPECT_FALSE(clients::RemoveClient(client));
        EXPECT_EQ(count(QStringLiteral("Clients")), 2);
    }
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove Client entry?");
    EXPECT_TRUE(clients::RemoveClient(client));
    // count() gets names with blanks or a slash in brackets, while insert() above takes them bare.
    for (const char* t : {"Clients", "[Client Criminal History]", "[Clients/Skills Cross Reference]", "Blacklist"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 1) << t;
    EXPECT_EQ(value(QStringLiteral("SELECT ID FROM Clients")).toInt(), other);
    EXPECT_FALSE(QFile::exists(core::ClientPhotoPath(client)));
    EXPECT_TRUE(QFile::exists(core::ClientPhotoPath(other)));
}

TEST_P(ClientRecordsTest, RemovalOfAClientGoneMeanwhile)
{
    ScriptedBoxes boxes;
    // No client 99 was added. The question still comes first, and the missing row is noticed after
    // Yes.
    boxes.answer(ui::vbYes, "Are you sure you want to remove Client entry?").answer(ui::vbOK, "That ID is no longer on file.");
    EXPECT_FALSE(clients::RemoveClient(99));
}

TEST_P(ClientRecordsTest, RemovalOfAClaimedClientPutsEverythingBackAndKeepsThePhoto)
{
    const int client = addClient("John", "Smith");
    // The note marks this row, so the check at the end can tell that it is still there with its
    // content.
    insert(QStringLiteral("Client Criminal History"), {{"Client ID", Value(client)}, {"Notes", Value("kept")}});
    writePhoto(client);
    // another connection edits the client row meanwhile
    db::Connection editor;
    editor.Open(connectionString());
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM Clients WHERE ID = ?"), editor, db::CursorType::Keyset, db::LockType::Optimistic,
            {Value(client)});
    // Assigning a field without updating leaves the edit open until CancelUpdate() at the end.
    // That open edit is what the removal runs into.
    rs[u"Notes"] = Value("typing");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove Client entry?");
    // DeleteRecord waits; its eleventh try asks, and Cancel gives up
    boxes.answer(ui::vbCancel, "Check other");
    boxes.answer(ui::vbOK, "That record may be in use elsewhere. Try again later.");
    EXPECT_FALSE(clients::RemoveClient(client));
    // The history row must survive although the failure lies in the client row, so the two
    // removals stand or fall together. The photo must also outlast a removal that fails.
    EXPECT_EQ(count(QStringLiteral("[Client Criminal History]"), QStringLiteral("WHERE Notes = 'kept'")), 1);
    EXPECT_EQ(count(QStringLiteral("Clients")), 1);
    EXPECT_TRUE(QFile::exists(core::ClientPhotoPath(client)));
    // Ends the open edit before the recordset and its connection go out of scope.
    rs.CancelUpdate();
}

INSTANTIATE_ENGINE_TESTS(ClientRecordsTest);

} // namespace
