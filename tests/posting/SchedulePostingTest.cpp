// Work schedule posting on both engines: summary rows, dates and years,
// blank minutes, missing agencies, Null case types.
#include "PostingTest.h"

#include "posting/KeyLookups.h"
#include "posting/SchedulePosting.h"
#include "platform/ui/MsgBox.h"

using namespace postingtest;
using posting::ProcessWorkSchedules;

// Fills a database through the fixture's helpers, runs ProcessWorkSchedules on it and compares
// what was written back: posted flags, the times on the schedules and the rows of Agency Hours
// Summary. SetUp gives each test one client, one agency and one case of type "A", and schedule()
// falls back on these, so schedules of one year meet in one summary row unless a test names
// another case or agency. Schedules, and the box answers a run will need, are set up before the
// run. A test that posts twice makes a second StageRun, and summaries() reads the outcome through
// a connection of its own.
class SchedulePosting : public PostingTest {
protected:
    // The client comes before the case, because addCase takes the client's ID.
    void SetUp() override
    {
        PostingTest::SetUp();
        client_ = addClient();
        agency_ = addAgency();
        case_ = addCase(client_, "A");
    }
    // A caseId of 0 means the fixture's case and a Null agency means the fixture's agency. A
    // schedule without an agency therefore can't be made here; such a test calls addSchedule
    // itself. Whether the schedule is completed is left to addSchedule's default.
    qint64 schedule(const db::Value& starting, const db::Value& ending, const db::Value& hours, const db::Value& minutes,
                    qint64 caseId = 0, const db::Value& agency = db::Value())
    {
        return addSchedule(caseId ? caseId : case_, client_, agency.isNull() ? db::Value(agency_) : agency, starting, ending,
                           hours, minutes);
    }
    // The members stand in the order of the SELECT list in summaries(), which fills them by
    // position. The defaulted comparison lets a test compare whole vectors, so the order of the
    // rows counts too.
    struct Summary {
        qint64 agency;
        QString type;
        int year;
        qint64 ha, ma, hc, mc;
        bool operator==(const Summary&) const = default;
    };
    // Rows come in order of ID, so a row inserted later stands later in the expected lists. A Null
    // type is turned into "<Null>" to keep it apart from an empty one.
    std::vector<Summary> summaries()
    {
        db::Connection c;
        c.Open(connectionString());
        std::vector<Summary> out;
        for (const auto& r : c.Query(QStringLiteral("SELECT [Agency ID], Type, [Year], [Hours Assigned], Minutes_Assigned, "
                                                    "[Hours Completed], Minutes_Completed FROM [Agency Hours Summary] ORDER BY ID"))
                                 .rows)
            out.push_back({r[0].toLong(), r[1].isNull() ? QStringLiteral("<Null>") : r[1].toString(), r[2].toInt(), r[3].toLong(),
                           r[4].toLong(), r[5].toLong(), r[6].toLong()});
        return out;
    }
    qint64 client_ = 0, agency_ = 0, case_ = 0;
};
INSTANTIATE_ENGINE_TESTS(SchedulePosting);

TEST_P(SchedulePosting, SummaryRowsAddUpHoursAndMinutes)
{
    // Both schedules share agency, type and year, so they meet in one row: 3:40 + 2:30 is 5 hours
    // and 70 minutes, carried to 6:10.
    const qint64 a = schedule(db::Value(day(2020, 5, 1)), db::Value(day(2020, 5, 1)), 3, 40);
    const qint64 b = schedule(db::Value(day(2020, 6, 1)), db::Value(day(2020, 6, 2)), 2, 30);
    // no ending date: the starting date's year
    schedule(db::Value(day(2015, 2, 1)), db::Value(), 5, 0);
    // two schedules of a case without a case type: a row each
    const qint64 untyped = addCase(client_, db::Value());
    // Agency, type and year are the same in both, yet the Null type matches no existing row, so
    // the second schedule doesn't add to the first one's row.
    schedule(db::Value(day(2020, 5, 1)), db::Value(day(2020, 5, 1)), 1, 0, untyped);
    schedule(db::Value(day(2020, 5, 1)), db::Value(day(2020, 5, 1)), 1, 0, untyped);
    // not completed: not posted
    const qint64 open = addSchedule(case_, client_, db::Value(agency_), db::Value(day(2020, 5, 1)), db::Value(), 9, 0, false);

    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessWorkSchedules(run.context());
    // Two of type "A" in 2020, one in 2015 and two untyped make five; the open schedule isn't even
    // counted as processed.
    EXPECT_EQ(counts.processed, 5);
    EXPECT_EQ(counts.posted, 5);
    const std::vector<Summary> expected{
        {agency_, "A", 2020, 6, 10, 6, 10},
        {agency_, "A", 2015, 5, 0, 5, 0},
        {agency_, "<Null>", 2020, 1, 0, 1, 0},
        {agency_, "<Null>", 2020, 1, 0, 1, 0},
    };
    EXPECT_EQ(summaries(), expected);
    // The row's time is its total in decimal hours: 6 + 10/60 = 6.1667.
    EXPECT_NEAR(value(QStringLiteral("SELECT Time_Assigned FROM [Agency Hours Summary] WHERE [Year] = 2020 AND Type = 'A'")).toDouble(),
                6.1667, 0.0001);
    // A schedule keeps its own time and not the row's sum: 3 + 40/60 = 3.6667, and below 2 + 30/60
    // = 2.5.
    EXPECT_NEAR(field(QStringLiteral("[Work Schedules]"), "Time_Assigned", a).toDouble(), 3.6667, 0.0001);
    EXPECT_NEAR(field(QStringLiteral("[Work Schedules]"), "Time_Completed", b).toDouble(), 2.5, 0.0001);
    EXPECT_FALSE(posted(QStringLiteral("[Work Schedules]"), open));

    // posted again into the known row in a later run: carried, with a Null-type key never found
    schedule(db::Value(day(2020, 7, 1)), db::Value(day(2020, 7, 1)), 0, 55);
    StageRun again(connectionString());
    // Only the new schedule is posted; the five from the first run are not taken again, or their
    // hours would count twice.
    EXPECT_EQ(ProcessWorkSchedules(again.context()).posted, 1);
    // 6:10 + 0:55 is 6 hours and 65 minutes, carried to 7:05.
    EXPECT_EQ(summaries()[0], (Summary{agency_, "A", 2020, 7, 5, 7, 5}));
    db::Connection c;
    c.Open(connectionString());
    // The row holds "A", so the lookup must ignore case.
    EXPECT_TRUE(posting::FindAgencyHoursSummary(c, {agency_, "a", 2020}));
    // Two Null-type rows exist for this agency and year, and still none is found.
    EXPECT_FALSE(posting::FindAgencyHoursSummary(c, {agency_, db::Value(), 2020}));
}

TEST_P(SchedulePosting, KnownSummaryRowsEachTakeTheirOwnHours)
{
    const qint64 other = addAgency(QStringLiteral("Library"));
    // The same figures go into the assigned and the completed columns, so both sides must stay
    // equal after posting. The time columns are not filled here; the value checked at the end has
    // to come from the run.
    const auto summary = [&](qint64 agency, int year, const db::Value& hours, const db::Value& minutes) {
        insert(QStringLiteral("INSERT INTO [Agency Hours Summary] ([Agency ID], Type, [Year], [Hours Assigned], "
                              "Minutes_Assigned, [Hours Completed], Minutes_Completed) VALUES (?, 'A', ?, ?, ?, ?, ?)"),
               {db::Value(agency), db::Value(year), hours, minutes, hours, minutes});
    };
    summary(agency_, 2020, 10, 50);
    summary(other, 2020, db::Value(), db::Value()); // Null figures count as none
    summary(agency_, 2019, 1, 1);                   // nothing posted to it: left as it is
    // The agencies take turns, so a total that ran on from one schedule to the next without regard
    // to its key would end up in the wrong row.
    schedule(db::Value(day(2020, 5, 1)), db::Value(), 2, 20);
    schedule(db::Value(day(2020, 5, 2)), db::Value(), 1, 0, 0, db::Value(other));
    schedule(db::Value(day(2020, 5, 3)), db::Value(), 0, 45);
    schedule(db::Value(day(2020, 5, 4)), db::Value(), 1, 50, 0, db::Value(other));
    schedule(db::Value(day(2020, 5, 5)), db::Value(), 0, 20, 0, db::Value(other));

    StageRun run(connectionString());
    EXPECT_EQ(ProcessWorkSchedules(run.context()).posted, 5);
    // 10:50 + 2:20 + 0:45 = 13:55; 1:00 + 1:50 + 0:20 = 3:10
    EXPECT_EQ(summaries(), (std::vector<Summary>{{agency_, "A", 2020, 13, 55, 13, 55},
                                                 {other, "A", 2020, 3, 10, 3, 10},
                                                 {agency_, "A", 2019, 1, 1, 1, 1}}));
    // 3 + 10/60 = 3.1667.
    EXPECT_NEAR(value(QStringLiteral("SELECT Time_Completed FROM [Agency Hours Summary] WHERE [Agency ID] = ?"), {db::Value(other)})
                    .toDouble(),
                3.1667, 0.0001);
}

// A summary row that vanishes during the run must not cost the schedules their posting. The
// replacement gets a newer ID, so it comes after the other agency's row in summaries().
TEST_P(SchedulePosting, ASummaryRowGoneMeanwhileIsMadeAgain)
{
    const qint64 other = addAgency(QStringLiteral("Library"));
    const QString insertSummary =
        QStringLiteral("INSERT INTO [Agency Hours Summary] ([Agency ID], Type, [Year], [Hours Assigned], Minutes_Assigned, "
                       "[Hours Completed], Minutes_Completed) VALUES (?, 'A', 2020, 5, 0, 5, 0)");
    // The ID is kept because the deletion below picks its row by number.
    const qint64 goneRow = insert(insertSummary, {db::Value(agency_)});
    insert(insertSummary, {db::Value(other)});
    // 2:30 + 1:40 = 4:10 is what the remade row must hold. A result of 9:10 would mean the 5 hours
    // of the deleted row had been carried along.
    schedule(db::Value(day(2020, 5, 1)), db::Value(), 2, 30);
    schedule(db::Value(day(2020, 5, 2)), db::Value(), 1, 40);
    schedule(db::Value(day(2020, 5, 3)), db::Value(), 3, 0, 0, db::Value(other));
    // the first row is removed elsewhere once the run has looked up the known rows
    afterUpdates(QStringLiteral("summary_gone"), "Work Schedules",
                 QStringLiteral("DELETE FROM ") + db::quoteIdentifier(u"Agency Hours Summary", engine()) + QStringLiteral(" WHERE ")
                     + db::quoteIdentifier(u"ID", engine()) + QStringLiteral(" = ") + QString::number(goneRow));
    StageRun run(connectionString());
    EXPECT_EQ(ProcessWorkSchedules(run.context()).posted, 3);
    // The missing row is not counted as an error, and no box is scripted for it.
    EXPECT_EQ(run.errorCount(), 0);
    // made again from this run's schedules alone; the other row takes its own
    EXPECT_EQ(summaries(), (std::vector<Summary>{{other, "A", 2020, 8, 0, 8, 0}, {agency_, "A", 2020, 4, 10, 4, 10}}));
}

TEST_P(SchedulePosting, DatesYearsAndRejections)
{
    // posts and entry are independent. A blank figure brings up a message and still posts, while a
    // schedule with neither dates nor hours stays unposted without any message.
    struct Case {
        const char* name;
        db::Value starting, ending, hours, minutes;
        bool posts;
        const char* entry;   // nullptr: none
    };
    // The order matters: the box answers are queued in this order and ids[6] below picks a case by
    // its position. Where both dates are given the ending date sets the year, so December 2025 to
    // January 2026 is refused for 2026.
    const Case cases[] = {
        {"ending the day before starting", day(2020, 5, 2), day(2020, 5, 1), 2, 0, false,
         "Ending Date preceeds Starting Date for Work Schedule."},
        {"ending the same day", day(2020, 5, 2), day(2020, 5, 2), 2, 0, true, nullptr},
        {"year after the end year", day(2025, 12, 1), day(2026, 1, 1), 2, 0, false,
         "Date for Work Schedule has year (2026) that is too late."},
        {"year before the start year", day(2014, 12, 1), db::Value(), 2, 0, false,
         "Date for Work Schedule has year (2014) that is too early."},
        {"no dates with hours", db::Value(), db::Value(), 4, 0, false,
         "Work Schedule has hours worked but is missing starting and ending dates."},
        {"no dates, no hours", db::Value(), db::Value(), 0, 0, false, nullptr},
        {"blank minutes", day(2020, 5, 2), db::Value(), 2, db::Value(), true, "Total Minutes blank for Work Schedule."},
        {"blank hours", day(2020, 5, 2), db::Value(), db::Value(), 15, true, "Total Hours blank for Work Schedule."},
    };
    std::vector<qint64> ids;
    ScriptedBoxes boxes;
    for (const Case& c : cases) {
        ids.push_back(schedule(c.starting, c.ending, c.hours, c.minutes));
        // Answers are queued just for the cases that bring up a box.
        if (c.entry)
            boxes.answer(ui::vbOK, c.entry);
    }
    StageRun run(connectionString());
    ProcessWorkSchedules(run.context());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(posted(QStringLiteral("[Work Schedules]"), ids[i]), cases[i].posts) << cases[i].name;
    // blank minutes: 0 in the sums and the assigned time, no completed time
    const qint64 blank = ids[6];
    EXPECT_NEAR(field(QStringLiteral("[Work Schedules]"), "Time_Assigned", blank).toDouble(), 2.0, 0.0001);
    EXPECT_TRUE(field(QStringLiteral("[Work Schedules]"), "Time_Completed", blank).isNull());
    // Three cases post, all in 2020: 2:00 for the same day, 2:00 with blank minutes and 0:15 with
    // blank hours, together 4:15.
    EXPECT_EQ(summaries(), (std::vector<Summary>{{agency_, "A", 2020, 4, 15, 4, 15}}));
    // The first box belongs to the first case. The search starts at the blank line after the
    // message, so it checks the layout of the details.
    EXPECT_NE(boxes.texts()[0].find("\r\n\r\nfor Client 'Ann Lee'\r\nDocket Number: D-1\r\nfor the Agency: Parks\r\nCase Still Open\r\n"
                                    "Total of 2 hours completed on this entry."),
              std::string::npos);
}

TEST_P(SchedulePosting, MissingAgencies)
{
    const qint64 gone = schedule(db::Value(day(2020, 5, 2)), db::Value(), 2, 0, 0, db::Value(4242));
    // 0 is a value and not Null, so schedule() passes it on instead of putting in the fixture's
    // agency.
    const qint64 zero = schedule(db::Value(day(2020, 5, 2)), db::Value(), 2, 0, 0, db::Value(0));
    // Made with addSchedule directly, to keep the agency Null.
    const qint64 none = addSchedule(case_, client_, db::Value(), db::Value(day(2020, 5, 2)), db::Value(), 2, 0);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Unable to find Agency 4242 for Work Schedule ID")
        .answer(ui::vbOK, "Unable to find Agency 0 for Work Schedule ID");
    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessWorkSchedules(run.context());
    EXPECT_EQ(counts.posted, 0);
    // Agencies 4242 and 0 each count as an error; the Null agency is left unposted without an
    // error or a box.
    EXPECT_EQ(run.errorCount(), 2);
    // The first number is the schedule's ID, the second the client's. The whole text is compared,
    // so it must end after the client line, with no docket or agency line.
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("Unable to find Agency 4242 for Work Schedule ID %1 for Client %2\r\n\r\n"
                                               "for Client 'Ann Lee'\r\n")
                                    .arg(gone)
                                    .arg(client_)
                                    .toStdString());
    for (qint64 id : {gone, zero, none})
        EXPECT_FALSE(posted(QStringLiteral("[Work Schedules]"), id));
}

TEST_P(SchedulePosting, AFailedSummaryWriteLeavesTheScheduleUnposted)
{
    const qint64 a = schedule(db::Value(day(2020, 5, 2)), db::Value(), 2, 0);
    // A case of another type gives the second schedule a summary row of its own, so its write can
    // fail alone.
    const qint64 other = addCase(client_, "B");
    const qint64 b = schedule(db::Value(day(2020, 5, 2)), db::Value(), 3, 0, other);
    // Refuses just the inserts of type "B"; the row for "A" goes through in the same run.
    refuseWrites(QStringLiteral("refuse_b"), "Agency Hours Summary", "BEFORE INSERT", newColumn("Type") + QStringLiteral(" = 'B'"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Work Schedule could not be posted");
    StageRun run(connectionString());
    EXPECT_EQ(ProcessWorkSchedules(run.context()).posted, 1);
    EXPECT_TRUE(posted(QStringLiteral("[Work Schedules]"), a));
    EXPECT_FALSE(posted(QStringLiteral("[Work Schedules]"), b));
    // The schedule's own time must be absent as well as its posted flag, so that nothing is left
    // half posted.
    EXPECT_TRUE(field(QStringLiteral("[Work Schedules]"), "Time_Assigned", b).isNull());
    EXPECT_EQ(summaries(), (std::vector<Summary>{{agency_, "A", 2020, 2, 0, 2, 0}}));
}

TEST_P(SchedulePosting, AnApostropheCaseTypeFindsItsRow)
{
    // An apostrophe would end a quoted SQL literal early if the type were put into the statement
    // text as it stands.
    const qint64 quoted = addCase(client_, "'");
    schedule(db::Value(day(2020, 5, 1)), db::Value(), 1, 20, quoted);
    StageRun run(connectionString());
    EXPECT_EQ(ProcessWorkSchedules(run.context()).posted, 1);
    schedule(db::Value(day(2020, 6, 1)), db::Value(), 1, 50, quoted);
    StageRun again(connectionString());
    // The first run inserts the row and this one has to find it again. 1:20 + 1:50 makes 3:10 in a
    // single row; a failed lookup would leave two.
    EXPECT_EQ(ProcessWorkSchedules(again.context()).posted, 1);
    EXPECT_EQ(summaries(), (std::vector<Summary>{{agency_, "'", 2020, 3, 10, 3, 10}}));
}
