// Combining two agencies: everything of the source moves, colliding rows
// merge, and any failure leaves both agencies as they were.
#include "agencies/CombineAgencies.h"

#include "core/GeneralDate.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

#include "AgenciesTest.h"
#include "support/QtPrinters.h"

namespace {

using namespace agencies;

// Tests the merge of one agency into another on two levels: the small helpers that add hours, join
// a note and parse IDs, and CombineAgencyRecords itself against a test database. The fixture
// builds a source and a destination that collide on a skill, a blacklisted client and a 2025 hours
// row. One database test checks where every row ends up. The others take a fingerprint with
// state() first and compare it after a failed or refused merge, so a new table that points to
// agencies belongs in both SetUp and state().
TEST(CombineAgencies, SummaryTimesCarryAndNullCountsZero)
{
    // 10:40 plus 5:30 gives 15 hours and 70 minutes, so one hour carries: 16:10. In the third row
    // 59 + 61 = 120 minutes carry two hours, which a single subtraction of 60 would miss.
    const struct {
        SummaryTime a, b, sum;
    } cases[] = {
        {{10, 20}, {5, 30}, {15, 50}},
        {{10, 40}, {5, 30}, {16, 10}},
        {{0, 59}, {0, 61}, {2, 0}},
        {{7, 0}, {0, 0}, {7, 0}}, // a Null side reads as 0
    };
    for (const auto& c : cases) {
        const SummaryTime s = AddSummaryTimes(c.a, c.b);
        EXPECT_EQ(s.hours, c.sum.hours);
        EXPECT_EQ(s.minutes, c.sum.minutes);
    }
    // 30/60 is exact in binary, so no tolerance is needed here, unlike the 10/60 checked further
    // down.
    EXPECT_DOUBLE_EQ((SummaryTime{16, 30}).time(), 16.5);
}

TEST(CombineAgencies, TheNoteAndTheIds)
{
    // Notes that are absent, present but blank, and filled each join differently: the note alone,
    // a space before it, or a line break (CR LF) before it.
    EXPECT_EQ(NotesWithTransfer(std::nullopt, QStringLiteral("T")), u"T");
    EXPECT_EQ(NotesWithTransfer(QString(), QStringLiteral("T")), u" T");
    EXPECT_EQ(NotesWithTransfer(QStringLiteral("old"), QStringLiteral("T")), u"old\r\nT");
    // A blank in front of the number is accepted.
    EXPECT_TRUE(ParseCombineIds(QStringLiteral("12"), QStringLiteral(" 7")));
    // The second ID is valid throughout, so each refusal comes from the first. The last value
    // consists of digits only but exceeds a 32-bit int (at most 2147483647).
    for (const char* bad : {"", "1.5", "x", "-3", "99999999999"})
        EXPECT_FALSE(ParseCombineIds(QString::fromLatin1(bad), QStringLiteral("7"))) << bad;
}

class CombineAgenciesTest : public agencytest::AgenciesTest {
protected:
    void SetUp() override
    {
        AgenciesTest::SetUp();
        source = agency(QStringLiteral("Old Park"));
        destination = agency(QStringLiteral("Park"), QStringLiteral("Notes"), {QStringLiteral("Good site")});
        ann = client(QStringLiteral("Abel"));
        bob = client(QStringLiteral("Baker"));
        // Three schedules here and one at the destination make the four expected after the merge.
        for (int i = 0; i < 3; ++i)
            schedule(source, ann);
        schedule(destination, bob);
        agencySkill(source, skill(QStringLiteral("Painting")));
        // The literal 1 relies on the skill created one line earlier being the first in its table.
        agencySkill(destination, 1); // both have it: listed twice afterwards
        // Ann is barred only at the source, Bob at both. Bob's two rows differ in the manual flag,
        // which later shows which of them survived.
        disqualification(source, ann, true);
        disqualification(source, bob, true);
        disqualification(destination, bob, false);
        exec(QStringLiteral("INSERT INTO [Special Projects] ([Agency ID]) VALUES (?)"), {source});
        exec(QStringLiteral("INSERT INTO [Project Skills] ([Agency ID]) VALUES (?)"), {source});
        exec(QStringLiteral("INSERT INTO [Work Schedule Line Items] ([Agency ID]) VALUES (?)"), {source});
        // The two 2025 rows share agency type and year and must be added together. 2026 exists
        // only at the source, so that row can move without a merge.
        summary(source, "A", 2025, 10, 40, 4, 30);
        summary(destination, "A", 2025, 5, 30, {}, 45);
        summary(source, "A", 2026, 3, 0, 1, 0);
    }
    // The numbers are db::Value so that {} can write a Null. The Time_ columns are left out of the
    // insert, so what the merge test reads there does not come from the fixture.
    void summary(int agencyId, const char* type, int year, db::Value h, db::Value m, db::Value hc, db::Value mc)
    {
        exec(
            QStringLiteral("INSERT INTO [Agency Hours Summary] ([Agency ID], [Type], [Year], [Hours Assigned], Minutes_Assigned, "
                           "[Hours Completed], Minutes_Completed) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {agencyId, QString::fromLatin1(type), year, h, m, hc, mc});
    }
    // The column gets its brackets here but the table is used as passed, so a table name with a
    // space or slash must arrive bracketed.
    qint64 of(const char* table, const char* column, int agencyId)
    {
        return count(QString::fromLatin1(table), QStringLiteral("WHERE [%1] = ?").arg(QString::fromLatin1(column)), {agencyId});
    }
    // Everything that points to an agency, as a fingerprint.
    std::vector<qint64> state()
    {
        // Eight counts per agency plus one total give 17 numbers in a fixed order, so two
        // fingerprints compare with ==.
        std::vector<qint64> out;
        for (int a : {source, destination})
            for (auto [t, c] : {std::pair{"[Work Schedules]", "Agency ID"},
                                {"[Agency/Skills Cross Reference]", "Agency ID"},
                                {"Blacklist", "Agency_ID"},
                                {"[Special Projects]", "Agency ID"},
                                {"[Project Skills]", "Agency ID"},
                                {"[Work Schedule Line Items]", "Agency ID"},
                                {"[Agency Hours Summary]", "Agency ID"},
                                {"Agencies", "ID"}})
                out.push_back(of(t, c, a));
        // Row counts alone would miss a total changed in place, such as 5 hours left at 16 after a
        // rollback.
        out.push_back(
            value(QStringLiteral("SELECT [Hours Assigned] FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND [Year] = 2025"),
                  {destination})
                .toLong());
        return out;
    }
    // A test injects a failure by throwing from afterStep, which receives the name of the step;
    // left empty, the merge runs undisturbed.
    CombineOutcome combine(const std::function<void(const char*)>& afterStep = {})
    {
        return CombineAgencyRecords(QString::number(source), QString::number(destination), afterStep);
    }
    int source = 0, destination = 0, ann = 0, bob = 0;
};
INSTANTIATE_ENGINE_TESTS(CombineAgenciesTest);

TEST_P(CombineAgenciesTest, EverythingMovesAndMerges)
{
    // Fatal on purpose: the counts below mean nothing unless the merge completed.
    ASSERT_EQ(combine(), CombineOutcome::Complete);
    EXPECT_EQ(of("Agencies", "ID", source), 0);
    EXPECT_EQ(of("[Work Schedules]", "Agency ID", destination), 4);
    // Skill rows are moved without removing duplicates, so the shared skill counts twice.
    EXPECT_EQ(of("[Agency/Skills Cross Reference]", "Agency ID", destination), 2);
    EXPECT_EQ(of("[Special Projects]", "Agency ID", destination), 1);
    EXPECT_EQ(of("[Project Skills]", "Agency ID", destination), 1);
    EXPECT_EQ(of("[Work Schedule Line Items]", "Agency ID", destination), 1);
    // Bob stays once, with the destination's automatic entry; Ann's moves
    EXPECT_EQ(of("Blacklist", "Agency_ID", source), 0);
    EXPECT_EQ(count(QStringLiteral("Blacklist"), QStringLiteral("WHERE Agency_ID = ? AND Client_ID = ?"), {destination, bob}), 1);
    // Looking up by client alone is enough, since one row per client is left. False means the
    // source's manual row for Bob gave way.
    EXPECT_FALSE(value(QStringLiteral("SELECT Manually_Entered FROM Blacklist WHERE Client_ID = ?"), {bob}).toBool());
    EXPECT_TRUE(value(QStringLiteral("SELECT Manually_Entered FROM Blacklist WHERE Client_ID = ?"), {ann}).toBool());
    // 2025 merged with carry (Null completed hours count 0), 2026 re-pointed
    EXPECT_EQ(of("[Agency Hours Summary]", "Agency ID", destination), 2);
    const db::ResultTable merged = [&] {
        db::Connection c;
        c.Open(connectionString());
        return c.Query(
            QStringLiteral("SELECT [Hours Assigned], Minutes_Assigned, Time_Assigned, [Hours Completed], Minutes_Completed, "
                           "Time_Completed FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND [Year] = 2025"),
            {destination});
    }();
    // Must stop the test on failure, because rows[0] is read next.
    ASSERT_EQ(merged.rows.size(), 1u);
    EXPECT_EQ(merged.rows[0][0].toLong(), 16);
    EXPECT_EQ(merged.rows[0][1].toLong(), 10);
    // 10/60 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(merged.rows[0][2].toDouble(), 16.0 + 10.0 / 60.0, 1e-4);
    // 4:30 plus Null:45 gives 4 hours and 75 minutes, which carries to 5:15, or 5.25 as a decimal.
    EXPECT_EQ(merged.rows[0][3].toLong(), 5);
    EXPECT_EQ(merged.rows[0][4].toLong(), 15);
    EXPECT_NEAR(merged.rows[0][5].toDouble(), 5.25, 1e-4);
    // The destination already had notes, so the transfer line follows after CR LF. The date and
    // user are literals and must match the clock and session the test runs under.
    EXPECT_EQ(value(QStringLiteral("SELECT Notes FROM Agencies WHERE ID = ?"), {destination}).toString(),
              QStringLiteral("Good site\r\nTransferred %1 to %2 on %3 by ANN")
                  .arg(source)
                  .arg(destination)
                  .arg(core::ShortDateText(QDate(2026, 12, 13))));
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0);
}

TEST_P(CombineAgenciesTest, AFailureHalfWayLeavesBothAsTheyWere)
{
    const std::vector<qint64> before = state();
    // The names must equal those the merge reports: with a misspelt one nothing is thrown, the
    // merge completes and the outcome check fails. One baseline serves all three rounds because
    // each must restore it.
    for (const char* failAt : {"summaries", "disqualifications", "note"}) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Error #");
        EXPECT_EQ(combine([&](const char* step) {
                      if (qstrcmp(step, failAt) == 0)
                          throw db::DbError(db::err::Command, QStringLiteral("injected"));
                  }),
                  CombineOutcome::Failed)
            << failAt;
        EXPECT_EQ(state(), before) << failAt;
        // The fingerprint holds no text, so the notes need their own check.
        EXPECT_EQ(value(QStringLiteral("SELECT Notes FROM Agencies WHERE ID = ?"), {destination}).toString(), u"Good site");
        EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0);
    }
}

TEST_P(CombineAgenciesTest, RefusedBeforeAnyChange)
{
    const std::vector<qint64> before = state();
    // Bad input ends as Refused, while the locks further down end as Failed. Each message is
    // matched against the box that appears.
    const struct {
        QString source, destination;
        const char* message;
        CombineOutcome outcome;
    } cases[] = {
        {QStringLiteral("1x"), QString::number(destination), "The agency IDs must be whole numbers.", CombineOutcome::Refused},
        {QString::number(source), QString::number(source), "two different agencies", CombineOutcome::Refused},
        {QStringLiteral("555"), QString::number(destination), "Agency ID 555 to move is not on file.", CombineOutcome::Refused},
        {QString::number(source), QStringLiteral("556"), "Destination agency ID 556 is not on file.", CombineOutcome::Refused},
    };
    for (const auto& c : cases) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        EXPECT_EQ(CombineAgencyRecords(c.source, c.destination), c.outcome) << c.message;
    }
    // the destination open in the agency window elsewhere, then a schedule in its window
    lockedElsewhere(QStringLiteral("Agencies"), destination);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        EXPECT_EQ(combine(), CombineOutcome::Failed);
    }
    // Clears the agency lock so that only the schedule lock can stop the next attempt. It also
    // makes the final count of one lock exact.
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    // One locked schedule out of the source's three is enough to stop the whole merge.
    lockedElsewhere(QStringLiteral("Work Schedules"),
                    value(QStringLiteral("SELECT MIN(ID) FROM [Work Schedules] WHERE [Agency ID] = ?"), {source}).toInt());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        EXPECT_EQ(combine(), CombineOutcome::Failed);
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 1) << "only the other person's lock stays";
}

} // namespace
