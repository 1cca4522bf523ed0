/*
 * Checks how a connection is opened, retried, reported and closed, and what running a statement
 * answers. The first fixture works on a real database on either engine and uses a second,
 * exclusive connection to make it busy. The second needs no tables: it points at files and servers
 * that are not there and watches whether the locate hook or a message box comes up. Waits are seen
 * through the clock's sleep observer.
 */
#include "core/Connections.h"

#include "CoreDbTest.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace {

using coretest::CoreDbTest;

class ConnectionsTest : public CoreDbTest {};
INSTANTIATE_ENGINE_TESTS(ConnectionsTest);

TEST_P(ConnectionsTest, OpensWithOrWithoutTheClosingSemicolon)
{
    for (const QString& cs : QStringList{connectionString(), connectionString() + u';'}) {
        db::Connection c;
        EXPECT_TRUE(core::OpenConnection(c, cs, false));
        EXPECT_TRUE(c.IsOpen());
        core::CloseConnection(c);
        EXPECT_FALSE(c.IsOpen());
        core::CloseConnection(c); // harmless when closed
    }
}

TEST_P(ConnectionsTest, BusyOpensAreTriedSixTimesThenReported)
{
    db::Connection exclusive;
    // The second argument asks for exclusive use, so every other open meets a busy database for as
    // long as this connection lives.
    exclusive.Open(connectionString(), true);
    std::vector<int> waits;
    platform::clock().setSleepObserver([&](int ms) { waits.push_back(ms); });

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Timeout error -2147467259 trying to open connection.");
    db::Connection c;
    EXPECT_FALSE(core::OpenConnection(c, connectionString(), false));
    EXPECT_FALSE(c.IsOpen());
    // Six tries have five gaps between them, each of 250 ms; there is no wait after the last one.
    EXPECT_EQ(waits, std::vector<int>(5, 250));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].prompt.endsWith(QLatin1String("\n\nContact your System Administrator if this continues.")));
    EXPECT_EQ(boxes.shown()[0].style, ui::vbCritical);
}

TEST_P(ConnectionsTest, AnOpenThatTurnsFreeWhileRetryingSucceedsQuietly)
{
    // Held by pointer so that the observer can close it in the middle of the retries.
    auto exclusive = std::make_unique<db::Connection>();
    exclusive->Open(connectionString(), true);
    int waits = 0;
    platform::clock().setSleepObserver([&](int) {
        // Freed during the fifth wait, the database can be opened on the sixth and last try. No
        // box is scripted, as none should appear.
        if (++waits == 5)
            exclusive.reset(); // the other user finishes before the sixth try
    });
    db::Connection c;
    EXPECT_TRUE(core::OpenConnection(c, connectionString(), false));
    EXPECT_EQ(waits, 5);
}

TEST_P(ConnectionsTest, ExecuteSqlAnswersZeroOrTheErrorNumber)
{
    makeTables({"Skills"});
    db::Connection c;
    ASSERT_TRUE(core::OpenConnection(c, connectionString()));
    EXPECT_EQ(core::ExecuteSQL(c, QStringLiteral("INSERT INTO Skills (Description) VALUES (?)"), {db::Value("Painting")}), 0);
    // A column that does not exist and a key that is already taken must give different numbers. ID
    // 1 is taken by the row inserted just before.
    EXPECT_EQ(core::ExecuteSQL(c, QStringLiteral("INSERT INTO Skills (Description, Nonsense) VALUES (1, 2)")), db::err::Command);
    EXPECT_EQ(core::ExecuteSQL(c, QStringLiteral("INSERT INTO Skills (ID) VALUES (1)")), db::err::Integrity);
    // Neither failed statement may leave a row behind.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Skills")).toInt(), 1);
}

// A missing file database: the locate dialog's hook gets the bare file name
// and the open is tried again with the rebuilt connection string.
class MissingDatabaseTest : public ::testing::Test {
protected:
    testenv::TestFolder folder;
    QString missing() const
    {
        // The folder named gone is never made, so the file is missing together with its path.
        return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1/gone/CV.MDB;Persist Security Info=False").arg(folder.path());
    }
};

TEST_F(MissingDatabaseTest, TheLocateHookGetsTheFileNameAndTheOpenIsTriedAgain)
{
    QString shared = missing();
    QStringList asked;
    core::setMissingDatabaseHandler([&](const QString& fileName) {
        asked << fileName;
        const QString path = folder.file(QStringLiteral("CV.MDB"));
        db::CreateDatabaseFile(path);
        // The hook changes the very variable that was passed to the open. The retry succeeds
        // because it reads the string again and finds the new path.
        shared = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
        return true;
    });
    db::Connection c;
    EXPECT_TRUE(core::OpenConnection(c, shared, false));
    EXPECT_EQ(asked, QStringList{QStringLiteral("CV.MDB")});
}

TEST_F(MissingDatabaseTest, WithoutTheHookOrWhenCancelledTheOpenFailsSilently)
{
    db::Connection c;
    EXPECT_FALSE(core::OpenConnection(c, missing(), false));
    int asked = 0;
    // The comma expression counts the call and then returns false, which stands for a cancelled
    // dialog. A count of 1 shows that a cancel is not followed by another question.
    core::setMissingDatabaseHandler([&](const QString&) { return ++asked, false; });
    EXPECT_FALSE(core::OpenConnection(c, missing(), false));
    EXPECT_EQ(asked, 1);
}

TEST_F(MissingDatabaseTest, UnreachableServersAreSilentOtherFailuresAreReported)
{
    db::Connection c;
    // nothing listens on port 1: native error 17, no message
    EXPECT_FALSE(core::OpenConnection(
        c, QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=127.0.0.1:1;Initial Catalog=Corvane"), false));
    // The box is scripted after the unreachable server was tried, so it answers for the unknown
    // provider alone.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Unknown error #");
    EXPECT_FALSE(core::OpenConnection(c, QStringLiteral("Provider=Nobody.1;Data Source=x"), false));
    EXPECT_TRUE(boxes.shown()[0].prompt.contains(QLatin1String(" trying to open connection.\n\n")));
}

} // namespace
