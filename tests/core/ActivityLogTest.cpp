/*
 * Checks that the activity log stamps each note with the session's user, workstation and time, and
 * that a note is dropped when the users database cannot be opened. The writer takes nothing but
 * the text, so the fixture puts the connection string and both IDs into the shared session before
 * a test writes. The tests then read the table back through connections of their own.
 */
#include "core/ActivityLog.h"

#include "CoreDbTest.h"

namespace {

using coretest::CoreDbTest;

class ActivityLogTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // the users database; the tests run it on either engine
        core::Session& s = core::session();
        s.UsersConnectionString = connectionString();
        s.CurrentUserID = 12;
        s.CurrentWorkstationID = 3;
        makeTables({"Activity Log"});
    }
};
INSTANTIATE_ENGINE_TESTS(ActivityLogTest);

TEST_P(ActivityLogTest, NotesAreAtLeastASecondApartWithWhoWhereAndWhen)
{
    const QDateTime start(QDate(2026, 5, 6), QTime(10, 0, 0));
    // With the clock fixed, time moves on just by the writer's own waits: from 10:00:00 the two
    // notes must be stamped 10:00:01 and 10:00:02.
    platform::clock().fixNow(start);
    core::WriteActivityLog(QStringLiteral("In Case Detail, Changed Client ID for Case ID 5 to 9"));
    core::WriteActivityLog(QString());

    db::Connection c;
    c.Open(connectionString());
    const db::ResultTable t = c.Query(QStringLiteral("SELECT * FROM [Activity Log] ORDER BY ID"));
    ASSERT_EQ(t.rows.size(), 2u);
    const auto cell = [&](size_t row, const char* column) { return t.rows[row][size_t(t.columnIndex(QString::fromUtf8(column)))]; };
    EXPECT_EQ(cell(0, "Time").toDateTime(), start.addSecs(1)) << "after the one-second wait";
    EXPECT_EQ(cell(1, "Time").toDateTime(), start.addSecs(2));
    for (size_t r = 0; r < 2; ++r) {
        EXPECT_EQ(cell(r, "Last Updated"), cell(r, "Time"));
        EXPECT_EQ(cell(r, "Updated By").toString(), "* SYSTEM *");
        EXPECT_EQ(cell(r, "User ID").toInt(), 12);
        EXPECT_EQ(cell(r, "Workstation").toInt(), 3);
    }
    EXPECT_EQ(cell(0, "Notes").toString(), "In Case Detail, Changed Client ID for Case ID 5 to 9");
    // A null would also read as an empty string below, so an empty note has to be shown to be
    // stored as text and not as null.
    EXPECT_FALSE(cell(1, "Notes").isNull());
    EXPECT_EQ(cell(1, "Notes").toString(), "");
}

TEST_P(ActivityLogTest, AUsersDatabaseThatCannotBeOpenedLosesTheNoteQuietly)
{
    core::session().UsersConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nowhere/CV_USERS.MDB");
    core::WriteActivityLog(QStringLiteral("lost"));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM [Activity Log]")).toInt(), 0);
}

} // namespace
