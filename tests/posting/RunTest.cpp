// Whole runs on both engines: the log's layout, refusal and retry into the
// same log, the failures that stop a run, and one run per server database.
#include "PostingTest.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "platform/base/Clock.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"
#include "posting/CaseDateCheck.h"
#include "posting/PostingRun.h"
#include "support/NoOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

using namespace postingtest;
using posting::LogDestination;
using posting::PostingOptions;
using posting::RunOutcome;

// Each test starts with a fixed clock, one case and two fee payments: 10 that can be posted and 2
// dated 2009, which is outside the years asked for and gives one error. Tests that want a run
// without errors delete the second payment first.
class Run : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The log's path and its start and end lines depend on the time, so the clock is fixed
        // before any run.
        platform::clock().fixNow(kStart);
        // Instead of starting a viewer, the opener notes the path and reports success. It captures
        // this fixture, so TearDown has to remove it.
        ui::setDesktopOpener([this](const QUrl& url) {
            opened_.push_back(url.toLocalFile());
            return true;
        });
        const qint64 client = addClient();
        case_ = addCase(client);
        good_ = addPayment(case_, db::Value(money(10)));
        bad_ = addPayment(case_, db::Value(money(2)), db::Value(day(2009, 3, 14)));
    }
    void TearDown() override
    {
        // The opener goes first, while the fixture it points to still exists.
        ui::setDesktopOpener({});
        PostingTest::TearDown();
    }
    static PostingOptions options(LogDestination destination)
    {
        // Restitution and schedules are not set here; tests that want them switch them on. The
        // years are text, as the options take them.
        PostingOptions o;
        o.payments = true;
        o.clear = true;
        o.checkDates = true;
        o.destination = destination;
        o.startYearText = QStringLiteral("2015");
        o.endYearText = QStringLiteral("2025");
        return o;
    }
    QStringList logLines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        // Each line of the log has to end in CR LF, the last one too. The pattern looks for a line
        // feed with some other character before it.
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting text that ends in a line break leaves an empty last piece: "a\r\nb\r\n" gives
        // a, b and "". That piece is not a line of the log.
        lines.removeLast();
        return lines;
    }
    // The path is worked out from kStart and not from the current clock, so it still names the
    // first log after a test has moved the time on.
    QString logPath() const { return posting::PostingLogPath(core::session().DataFolder, kStart); }
    // Another window of the program or another workstation on the file
    // database; on the server, another run.
    void holdTheDatabase(db::Connection& other)
    {
        other.Open(connectionString());
        // On SQLite the open connection alone is enough to have a run refused. On the server other
        // connections are allowed, so the claim that a run makes has to be taken.
        if (!isSqlite()) {
            ASSERT_TRUE(other.TryClaim(QStringLiteral("Transaction Posting"), 0));
        }
    }
    // The boxes of a refused run: the file database's time-out, then the in-use message.
    void answerRefusal(ScriptedBoxes& boxes) const
    {
        if (isSqlite())
            boxes.answer(ui::vbOK, "Timeout error");
        boxes.answer(ui::vbOK, posting::kInUseMessage);
    }

    inline static const QDateTime kStart{QDate(2026, 3, 14), QTime(14, 5, 9)};
    qint64 case_ = 0, good_ = 0, bad_ = 0;
    std::vector<QString> opened_;
};
INSTANTIATE_ENGINE_TESTS(Run);

// A payment run with one good and one bad entry, checked line by line. The answer Yes to the last
// box must open the log just once.
TEST_P(Run, LogToFileLayout)
{
    // This mask takes write permission away from the group: a file created with 0660 would end up
    // as 0640. The test expects 0660, so the log's mode must not depend on the mask. The old mask
    // is put back further down.
    const mode_t umask = ::umask(022);
    posting::PostingState state;
    ScriptedBoxes boxes;
    // When the log goes to a file, no box with the posted counts is expected, and the question
    // about errors takes the place of "Posting is Complete."
    boxes.answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbYes, "Errors were detected during posting. Do you want to view them now?");
    const posting::RunResult r = posting::RunPosting(options(LogDestination::File), state, {});
    EXPECT_EQ(r.outcome, RunOutcome::Completed);
    EXPECT_EQ(r.payments.posted, 1);
    EXPECT_EQ(r.payments.processed, 2);
    EXPECT_EQ(state.errorCount, 1);
    EXPECT_EQ(boxes.shown()[0].style, int(ui::vbOKOnly));
    EXPECT_EQ(boxes.shown()[1].style, int(ui::vbYesNo));
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0], logPath());

    // Start and end show the same time because the clock stands still.
    const QString now = core::GeneralDateText(kStart);
    const QString badDate = core::ShortDateText(QDate(2009, 3, 14));
    // The two posted options, restitution and schedules, are off and so have no line here. Other
    // tests rely on the tail of this layout: the rule is the last line and the error total the one
    // before it.
    const QStringList expected{
        "Posting Log", "", "Started at " + now, "", "-----------------", "Posting Options:",
        "Check for years between 2015 and 2025", "Clear Posted Transactions First for Processed Entries",
        "Process Payments Entries", "Check Registration/Completion Case Dates", "-----------------",
        "", "Payment date of " + badDate + " has a bad year.", "", "for Client 'Ann Lee'", "Docket Number: D-1",
        "for the amount of: $2.00", "Paid on " + badDate, "Case Still Open",
        "", "-----------------", "Completed at " + now, "Total of 1 error(s) reported.", "-----------------"};
    EXPECT_EQ(logLines(logPath()), expected);
    // the installation's modes, whatever the umask: the office's group shares it
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(logPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ::umask(umask);
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), good_));
    EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), bad_));
}

// A log that nothing can open is named, with its folder, once the desktop's
// opener gives up.
TEST_P(Run, ALogNothingCanOpenIsNamedWithItsFolder)
{
    posting::PostingState state;
    // This takes effect after SetUp has installed the recording opener.
    testenv::NoOpener noOpener;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbYes, "Errors were detected during posting.")
        .answer(ui::vbOK, "could not be opened");
    posting::RunPosting(options(LogDestination::File), state, {});
    // The third box may come only after RunPosting has returned, so the test keeps events running
    // for up to ten seconds until it is shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 3; }, 10000)) << "nothing was said";
    const QFileInfo log(logPath());
    EXPECT_NE(boxes.texts()[2].find(log.fileName().toStdString()), std::string::npos) << boxes.texts()[2];
    EXPECT_NE(boxes.texts()[2].find(log.absolutePath().toStdString()), std::string::npos) << boxes.texts()[2];
}

// With the log on the screen, each chosen kind reports its counts in a box, even one with no rows
// at all.
TEST_P(Run, LogToScreenCountsAndComplete)
{
    // Without the 2009 payment the run has no errors, which is what lets it end with "Posting is
    // Complete."
    exec(QStringLiteral("DELETE FROM [Payments Received] WHERE ID = ?"), {db::Value(bad_)});
    posting::PostingState state;
    PostingOptions o = options(LogDestination::Screen);
    o.restitution = o.schedules = true;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbOK, "1 out of 1 fee payments posted.")
        .answer(ui::vbOK, "0 out of 0 restitution payments posted.")
        .answer(ui::vbOK, "0 out of 0 work schedules posted.")
        .answer(ui::vbOK, "Posting is Complete.");
    EXPECT_EQ(posting::RunPosting(o, state, {}).outcome, RunOutcome::Completed);
    // Screen output leaves no log file behind.
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_EQ(boxes.shown()[1].style, int(ui::vbInformation));

    // nothing chosen: the clean-up alone, then "Posting is Complete."
    ScriptedBoxes nothing;
    nothing.answer(ui::vbOK, "Posting is Complete.");
    EXPECT_EQ(posting::RunPosting(PostingOptions{}, state, {}).outcome, RunOutcome::Completed);
}

// A refused run keeps its log open in the state, and the next run with the same state goes on
// writing to it.
TEST_P(Run, InUseThenProceedAgainIntoTheSameLog)
{
    posting::PostingState state;
    const PostingOptions o = options(LogDestination::File);
    db::Connection other;
    holdTheDatabase(other);
    {
        // These boxes belong to the refused run only; the block ends their life before the retry
        // sets up its own.
        ScriptedBoxes boxes;
        answerRefusal(boxes);
        EXPECT_EQ(posting::RunPosting(o, state, {}).outcome, RunOutcome::Refused);
        EXPECT_EQ(boxes.shown().back().style, int(ui::vbOKOnly | ui::vbInformation));
    }
    // The log is still open although nothing was posted.
    EXPECT_TRUE(state.log.isOpen());
    EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), good_));
    // The other holder has to be gone before the retry, or that would be refused too.
    other.Close();

    // The retry starts a minute later, and still no second log may appear.
    platform::clock().fixNow(kStart.addSecs(60));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Done with ProcessPayments").answer(ui::vbNo, "Errors were detected during posting.");
    EXPECT_EQ(posting::RunPosting(o, state, {}).outcome, RunOutcome::Completed);
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), good_));
    // One heading, one total and one file show that the retry continued the first log instead of
    // starting again.
    const QStringList lines = logLines(logPath());
    EXPECT_EQ(lines.count(QStringLiteral("Posting Log")), 1);
    EXPECT_EQ(lines.last(), QStringLiteral("-----------------"));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Total of 1 error(s) reported."));
    EXPECT_EQ(QDir(core::session().DataFolder).entryList({QStringLiteral("Post Log *")}).size(), 1);
}

// The case date check comes before the database is claimed, so even a refused run reports bad
// dates and counts them.
TEST_P(Run, InUseOnScreenChecksTheDatesAgainAndKeepsTheCount)
{
    // An empty referral date gives the check its single error; with the 2009 payment deleted, the
    // posting itself adds none.
    exec(QStringLiteral("UPDATE Cases SET [Date Referred] = NULL WHERE ID = ?"), {db::Value(case_)});
    exec(QStringLiteral("DELETE FROM [Payments Received] WHERE ID = ?"), {db::Value(bad_)});
    posting::PostingState state;
    const PostingOptions o = options(LogDestination::Screen);
    db::Connection other;
    holdTheDatabase(other);
    {
        ScriptedBoxes boxes;
        // The date box comes first and the refusal after it.
        boxes.answer(ui::vbOK, "Unknown Referral date.");
        answerRefusal(boxes);
        EXPECT_EQ(posting::RunPosting(o, state, {}).outcome, RunOutcome::Refused);
    }
    EXPECT_EQ(state.errorCount, 1);
    other.Close();

    // the retry checks the dates again and reports the entry again; the count goes on
    ScriptedBoxes boxes;
    // There is no "Posting is Complete." at the end, because the error count is not zero.
    boxes.answer(ui::vbOK, "Unknown Referral date.")
        .answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbOK, "1 out of 1 fee payments posted.");
    EXPECT_EQ(posting::RunPosting(o, state, {}).outcome, RunOutcome::Completed);
    // The state carries the count across both runs: 1 from the refused run and 1 from the retry.
    EXPECT_EQ(state.errorCount, 2);
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), good_));
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_P(Run, ALogThatCannotBeCreatedStopsBeforeAnything)
{
    // The folder does not exist, so creating the log fails. logPath() reads the same setting and
    // gives the path that the box must name.
    core::session().DataFolder = folder().path() + QStringLiteral("/missing/");
    posting::PostingState state;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Could not create the posting log ");
    EXPECT_EQ(posting::RunPosting(options(LogDestination::File), state, {}).outcome, RunOutcome::LogNotCreated);
    EXPECT_NE(boxes.texts()[0].find(logPath().toStdString()), std::string::npos);
    // The log is created before anything is posted, so the good payment is untouched.
    EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), good_));
}

// A failure that belongs to the database and not to one payment ends the run, where a bad entry
// would only be reported and passed over.
TEST_P(Run, AFailureNotTiedToAnItemStopsTheRun)
{
    {
        // The connection is closed before the run starts; left open, it would have a run on SQLite
        // refused.
        db::Connection c;
        c.Open(connectionString());
        c.DropTable(QStringLiteral("Daily Receipts"));
    }
    posting::PostingState state;
    PostingOptions o = options(LogDestination::File);
    // Clearing is off so that the missing table is met by the posting itself. A failed clearing is
    // handled differently: it is counted and the run goes on.
    o.clear = false;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Posting stopped before it was complete.").answer(ui::vbNo, "Errors were detected during posting.");
    EXPECT_EQ(posting::RunPosting(o, state, {}).outcome, RunOutcome::Stopped);
    EXPECT_EQ(boxes.shown()[0].style, int(ui::vbOKOnly | ui::vbCritical));
    const QStringList lines = logLines(logPath());
    EXPECT_TRUE(lines.contains(QStringLiteral("Posting stopped before it was complete.")));
    // The stop itself counts as the one error. The 2009 payment, which adds an error in other
    // runs, is not reported here.
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Total of 1 error(s) reported."));
    EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), good_));
}

TEST_P(Run, DatesThatCannotBeCheckedAreCounted)
{
    // The main database now points into a folder that does not exist, so the check cannot read any
    // case. It is called directly, without a run around it.
    core::session().MainConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder().path()
                                           + QStringLiteral("/gone/CV.MDB;");
    long errors = 0;
    posting::PostingErrors sink(LogDestination::Screen, errors, nullptr);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "The case dates could not be checked.");
    posting::CheckCaseDates({2015, 2025}, sink, {});
    // The failure becomes a single error entry and does not leave CheckCaseDates as an exception.
    EXPECT_EQ(errors, 1);
}

// Clearing applies to the kinds chosen for processing. With none chosen, the stamp and the daily
// receipt must both survive.
TEST_P(Run, ClearAloneClearsNothing)
{
    exec(QStringLiteral("DELETE FROM [Payments Received] WHERE ID = ?"), {db::Value(bad_)});
    const QDateTime stamp(QDate(2021, 1, 1), QTime(9, 0));
    // The update has no condition, but with the 2009 payment deleted the good payment is the only
    // row.
    exec(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ?, [Posted By] = 'ANN'"), {db::Value(stamp)});
    exec(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, 'A', 'ANN', ?)"),
         {db::Value(day(2020, 3, 14)), db::Value(money(10))});
    PostingOptions o;
    o.clear = true;
    o.startYearText = QStringLiteral("2015");
    o.endYearText = QStringLiteral("2025");
    posting::PostingState state;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Posting is Complete.");
    EXPECT_EQ(posting::RunPosting(o, state, {}).outcome, RunOutcome::Completed);
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), good_));
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 1);
}

// When clearing the fee payments fails, that kind is left out of the run while restitution is
// still posted.
TEST_P(Run, AFailedClearingLeavesItsKindUnpostedAndIsCounted)
{
    const qint64 restitution = addRestitution(db::Value(case_), db::Value(money(5)));
    // The receipt is needed for the failure: the trigger works row by row and would never fire on
    // an empty table.
    exec(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, 'A', 'ANN', ?)"),
         {db::Value(day(2019, 3, 14)), db::Value(money(7))});
    // The condition holds for any row, so every delete from the table is refused.
    refuseWrites(QStringLiteral("refuse_receipts"), "Daily Receipts", "BEFORE DELETE", QStringLiteral("1 = 1"));
    PostingOptions o = options(LogDestination::File);
    o.restitution = true;
    posting::PostingState state;
    ScriptedBoxes boxes;
    // no "Done with ProcessPayments" and no "Posting is Complete.": the fee payments were not processed
    boxes.answer(ui::vbNo, "Errors were detected during posting.");
    const posting::RunResult r = posting::RunPosting(o, state, {});
    EXPECT_EQ(r.outcome, RunOutcome::Completed);
    // None of the fee payments was even looked at, so the 2009 one adds no error and the count of
    // 1 is the failed clearing alone.
    EXPECT_EQ(r.payments.processed, 0);
    EXPECT_EQ(r.restitution.posted, 1);
    EXPECT_EQ(state.errorCount, 1);
    EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), good_));
    EXPECT_TRUE(posted(QStringLiteral("[Restitution Received]"), restitution));
    // The receipt is still there and the fee balance is still 100, which bears out the log's words
    // that nothing was cleared.
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 1);
    EXPECT_EQ(feeBalance(case_), money(100));
    const QStringList lines = logLines(logPath());
    EXPECT_TRUE(lines.contains(
        QStringLiteral("Clearing the posted fee payments failed and nothing was cleared; they were not posted in this run.")));
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("Total of 1 error(s) reported."));
}

// The pending count's two conditions are taken as independent by the server
// (a tenth of the rows here, where five are pending). Where parallel workers
// look cheap it plans them for that count on any connection but the posting
// one; the posting connection's session goes back to the pool as it was.
TEST_P(Run, ThePostingConnectionPlansThePendingCountWithoutParallelWorkers)
{
    // SQLite has no parallel workers to plan, so only opening and closing the posting connection
    // is checked before the test is skipped.
    if (isSqlite()) {
        db::Connection c;
        ASSERT_TRUE(posting::OpenPostingConnection(c));
        core::CloseConnection(c);
        GTEST_SKIP() << "server planning";
    }
    // Every tenth row is neither completed nor stamped. Of the 18000 completed rows only 19996 to
    // 19999 lack a stamp, but taking the conditions as independent the server multiplies 0.9 by
    // about 0.1 and expects some 1800 rows.
    raw(QStringLiteral("INSERT INTO \"Work Schedules\" (\"Completed\", \"When Posted\") SELECT CASE WHEN g % 10 <> 0 THEN 1 "
                       "ELSE 0 END, CASE WHEN g % 10 <> 0 AND g <= 19995 THEN timestamp '2020-01-01' + g * interval '1 "
                       "minute' END FROM generate_series(1, 20000) g"));
    // The planner gets its statistics now; without them its estimate would not reflect these rows.
    raw(QStringLiteral("ANALYZE \"Work Schedules\""));
    // Makes parallel plans as cheap as possible on the given connection and returns the plan as
    // text, one line per row. The settings last for the session, so each connection under test
    // gets them itself.
    const auto plan = [&](db::Connection& c) {
        // workers made to look cheap
        for (const char* setting : {"parallel_setup_cost", "parallel_tuple_cost", "min_parallel_table_scan_size",
                                    "min_parallel_index_scan_size"})
            c.backend().run(QStringLiteral("SET %1 = 0").arg(QLatin1String(setting)), {}, 0);
        QStringList lines;
        for (const auto& row : c.backend()
                                   .run(QStringLiteral("EXPLAIN SELECT COUNT(*), MIN(\"ID\"), MAX(\"ID\") FROM \"Work Schedules\" "
                                                       "WHERE \"Completed\" = 1 AND \"When Posted\" IS NULL"),
                                        {}, 0)
                                   .rows)
            lines << row.at(0).toString();
        return lines.join(u'\n');
    };
    {
        // The counter-check: an ordinary connection must get a plan with a Gather node, the sign
        // of parallel workers. Otherwise its absence on the posting connection would prove
        // nothing.
        db::Connection other;
        other.Open(connectionString());
        ASSERT_TRUE(plan(other).contains(QStringLiteral("Gather"))) << "the fixture makes the server plan workers";
    }
    qint64 pid = 0;
    {
        db::Connection c;
        ASSERT_TRUE(posting::OpenPostingConnection(c));
        // The process ID identifies the server session, so that the test can recognise it when it
        // comes back from the pool.
        pid = c.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong();
        const QString posting = plan(c);
        EXPECT_FALSE(posting.contains(QStringLiteral("Gather"))) << posting.toStdString();
        core::CloseConnection(c);
    }
    db::Connection next;
    next.Open(connectionString());
    // Only if the pool hands out the very same session does the next check say anything about what
    // the posting connection left behind.
    ASSERT_EQ(next.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong(), pid) << "the same pooled session";
    // 2 is PostgreSQL's default for this setting, so the posting connection's own choice has been
    // taken back.
    EXPECT_EQ(next.QueryValue(QStringLiteral("SELECT current_setting('max_parallel_workers_per_gather')")).toString(),
              QStringLiteral("2"));
}
