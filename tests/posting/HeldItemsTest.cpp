// A posting run meets items that windows on another workstation hold (their
// row claimed, or their record lock taken), on both engines: the run leaves
// them for the next run and says how many, in the count boxes, the closing
// message and the log; once let go, the next run posts them. The clean-up
// before posting leaves such rows as well.
#include "PostingTest.h"

#include "platform/base/Clock.h"
#include "platform/ui/MsgBox.h"
#include "posting/CleanUp.h"
#include "posting/PostingRun.h"
#include "support/ProbeProcess.h"

#include <QFile>

using namespace postingtest;

namespace {

const QDateTime kStart(QDate(2024, 6, 1), QTime(9, 30));

// Another workstation (the case tests' probe): holds rows as windows do.
class Workstation : public testenv::ProbeProcess {
public:
    explicit Workstation(const QString& connectionString)
        : ProbeProcess(QStringLiteral(CORVANE_CASEPROBE),
                       {connectionString, QStringLiteral("BOB"), QStringLiteral("WS2"), QStringLiteral("HOST-B")})
    {
    }
    // "hold" (a claim, as an edit in progress) or "lock" (the record lock of an open window).
    void take(const char* how, const char* table, qint64 id)
    {
        const QString answer =
            send(QStringLiteral("%1 %2 %3").arg(QLatin1String(how), QString::fromLatin1(table).replace(u' ', u'+')).arg(id));
        EXPECT_TRUE(answer == u"ok held" || answer == u"ok locked") << answer.toStdString();
    }
};

class HeldItems : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        makeTables(schema::Database::Main, connectionString(), {"CV_Lock_Queue"});
        platform::clock().fixNow(kStart);
    }
    QString log()
    {
        QFile f(posting::PostingLogPath(core::session().DataFolder, kStart));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};
INSTANTIATE_ENGINE_TESTS(HeldItems);

TEST_P(HeldItems, ARunLeavesTheItemsWindowsElsewhereHoldAndTheNextRunPostsThem)
{
    const qint64 client = addClient();
    const qint64 caseId = addCase(client, "A", db::Value(money(100)), db::Value(money(100)));
    const qint64 agency = addAgency();
    const qint64 pay[3] = {addPayment(caseId, db::Value(money(25))), addPayment(caseId, db::Value(money(10))),
                           addPayment(caseId, db::Value(money(5)))};
    const qint64 res[2] = {addRestitution(db::Value(caseId), db::Value(money(7))),
                           addRestitution(db::Value(caseId), db::Value(money(3)))};
    const qint64 work[2] = {addSchedule(caseId, client, db::Value(agency), day(2020, 5, 1), day(2020, 5, 2), 2, 0),
                            addSchedule(caseId, client, db::Value(agency), day(2020, 5, 3), day(2020, 5, 4), 1, 30)};
    Workstation other(connectionString());
    // on the file database a claim keeps a connection open, which keeps any run
    // out (the run opens the file exclusively): there the windows' record locks
    const char* claim = isSqlite() ? "lock" : "hold";
    other.take(claim, "Payments Received", pay[0]);
    other.take("lock", "Payments Received", pay[1]);
    other.take(claim, "Restitution Received", res[0]);
    other.take("lock", "Work Schedules", work[0]);

    posting::PostingOptions o;
    o.payments = o.restitution = o.schedules = true;
    o.destination = posting::LogDestination::File;
    o.startYearText = QStringLiteral("2015");
    o.endYearText = QStringLiteral("2025");
    {
        posting::PostingState state;
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Done with ProcessPayments")
            .answer(ui::vbOK, "Posting is Complete.\r\n\r\n4 open in a window elsewhere were left for the next run.");
        const posting::RunResult r = posting::RunPosting(o, state, {});
        ASSERT_EQ(r.outcome, posting::RunOutcome::Completed);
        EXPECT_EQ(r.payments.posted, 1);
        EXPECT_EQ(r.payments.held, 2);
        EXPECT_EQ(r.restitution.posted, 1);
        EXPECT_EQ(r.restitution.held, 1);
        EXPECT_EQ(r.schedules.posted, 1);
        EXPECT_EQ(r.schedules.held, 1);
        EXPECT_EQ(r.held, 4);
        EXPECT_EQ(state.errorCount, 0) << "no error: nothing is wrong with the items";
    }
    for (qint64 id : {pay[0], pay[1]})
        EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), id));
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), pay[2]));
    EXPECT_FALSE(posted(QStringLiteral("[Restitution Received]"), res[0]));
    EXPECT_FALSE(posted(QStringLiteral("[Work Schedules]"), work[0]));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(5));
    const QString text = log();
    EXPECT_EQ(text.count(QStringLiteral("(it is open in a window elsewhere; it is left for the next run)")), 4)
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(
        "Total of 0 error(s) reported.\r\nTotal of 4 record(s) open in a window elsewhere left for the next run.")))
        << text.toStdString();

    // let go: the next run posts them, and the figures agree with the payments
    EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
    EXPECT_EQ(other.send(QStringLiteral("unlock")), "ok unlocked");
    o.destination = posting::LogDestination::Screen;
    posting::PostingState state;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbOK, "2 out of 2 fee payments posted.")
        .answer(ui::vbOK, "1 out of 1 restitution payments posted.")
        .answer(ui::vbOK, "1 out of 1 work schedules posted.")
        .answer(ui::vbOK, "Posting is Complete.");
    const posting::RunResult r = posting::RunPosting(o, state, {});
    EXPECT_EQ(r.held, 0);
    EXPECT_EQ(boxes.shown().back().prompt, QStringLiteral("Posting is Complete."));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(40));
    EXPECT_EQ(feeBalance(caseId), money(60));
    EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE [When Posted] IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("[Work Schedules]"), QStringLiteral("WHERE [When Posted] IS NULL")), 0);
}

TEST_P(HeldItems, TheCountBoxSaysHowManyWereLeft)
{
    const qint64 caseId = addCase(addClient());
    const qint64 held = addPayment(caseId, db::Value(money(25)));
    addPayment(caseId, db::Value(money(5)));
    Workstation other(connectionString());
    other.take("lock", "Payments Received", held);
    posting::PostingOptions o;
    o.payments = true;
    o.startYearText = QStringLiteral("2015");
    o.endYearText = QStringLiteral("2025");
    posting::PostingState state;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbOK, "1 out of 2 fee payments posted.\r\n\r\n1 open in a window elsewhere were left for the next run.")
        .answer(ui::vbOK, "Posting is Complete.\r\n\r\n1 open in a window elsewhere were left for the next run.");
    EXPECT_EQ(posting::RunPosting(o, state, {}).payments.held, 1);
}

// A new fee payment open in its window elsewhere (written at once with 0 and
// no date while the clerk types) is left and counted as held whatever its
// values: its checks' rejections ("Unknown Payment date.", a bad year, a
// case of no client) are not reported for it.
TEST_P(HeldItems, AHeldItemIsLeftBeforeItsChecksWhateverItsValues)
{
    const qint64 caseId = addCase(addClient());
    const qint64 noClient = addCase(0);
    Workstation other(connectionString());
    const char* claim = isSqlite() ? "lock" : "hold";
    const qint64 typing = addPayment(caseId, db::Value(money(0)), db::Value(), db::Value());
    const qint64 badYear = addPayment(caseId, db::Value(money(5)), db::Value(day(1990, 1, 2)));
    const qint64 ofNoClient = addPayment(noClient, db::Value(money(5)));
    const qint64 undated = addPayment(caseId, db::Value(money(5)), db::Value());
    addPayment(caseId, db::Value(money(7)));
    other.take(claim, "Payments Received", typing);
    other.take("lock", "Payments Received", badYear);
    other.take("lock", "Payments Received", ofNoClient);

    posting::PostingOptions o;
    o.payments = true;
    o.destination = posting::LogDestination::File;
    o.startYearText = QStringLiteral("2015");
    o.endYearText = QStringLiteral("2025");
    posting::PostingState state;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "1 payment record(s) for $0.00 open in a window elsewhere were left for the next run.")
        .answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbNo, "Errors were detected during posting. Do you want to view them now?")
        .answer(ui::vbOK, "4 open in a window elsewhere were left for the next run."); // the clean-up's and the pass's
    const posting::RunResult r = posting::RunPosting(o, state, {});
    ASSERT_EQ(r.outcome, posting::RunOutcome::Completed);
    EXPECT_EQ(r.payments.posted, 1);
    EXPECT_EQ(r.payments.held, 3);
    EXPECT_EQ(state.errorCount, 1) << "only the undated payment nobody holds is an error";
    const QString text = log();
    EXPECT_EQ(text.count(QStringLiteral("Unknown Payment date.")), 1) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("has a bad year"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("(it is open in a window elsewhere; it is left for the next run)")), 3)
        << text.toStdString();
    for (qint64 id : {typing, badYear, ofNoClient, undated})
        EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), id)) << id;
}

TEST_P(HeldItems, TheCleanUpLeavesRowsThatWindowsElsewhereHold)
{
    // a new payment written at once with 0 while the clerk types, a skill
    // entry opened from the skill window while the person chooses its
    // client, an empty case of no client: each held by a window elsewhere,
    // by its claim or its record lock, and one of each held by nobody
    const qint64 caseId = addCase(addClient());
    const auto zeroPayment = [&] { return addPayment(caseId, db::Value(money(0)), db::Value(), db::Value()); };
    const auto skillOfNoClient = [&] {
        return insert(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (0, 1)"), {});
    };
    const auto emptyOrphan = [&] {
        return insert(QStringLiteral("INSERT INTO Cases ([People ID], [Total Fee], [Total Restitution], [Hours Assigned], "
                                     "[Court Charge], [Completion Code]) VALUES (4242, 0, 0, 0, 0, 0)"),
                      {});
    };
    const qint64 payments[3] = {zeroPayment(), zeroPayment(), zeroPayment()};
    const qint64 skills[3] = {skillOfNoClient(), skillOfNoClient(), skillOfNoClient()};
    const qint64 cases[2] = {emptyOrphan(), emptyOrphan()};
    Workstation other(connectionString());
    other.take("hold", "Payments Received", payments[0]);
    other.take("lock", "Payments Received", payments[1]);
    other.take("hold", "Clients/Skills Cross Reference", skills[0]);
    other.take("lock", "Clients/Skills Cross Reference", skills[1]);
    other.take("lock", "Cases", cases[0]);

    db::Connection c;
    c.Open(connectionString());
    {
        ScriptedBoxes boxes;
        boxes
            .answer(ui::vbOK, "Total of 1 case record(s) have no owner. These will be deleted.\r\n\r\n"
                              "1 case record(s) open in a window elsewhere were left for the next run.")
            .answer(ui::vbOK, "Total of 1 client skills record(s) no longer belong to a client. These will be deleted.\r\n\r\n"
                              "2 client skills record(s) open in a window elsewhere were left for the next run.")
            .answer(ui::vbOK, "Total of 1 payment record(s) for $0.00. These will be deleted.\r\n\r\n"
                              "2 payment record(s) for $0.00 open in a window elsewhere were left for the next run.");
        const posting::CleanUpCounts counts = posting::CleanUpBeforePosting(c, {});
        EXPECT_EQ(counts.cases, 1);
        EXPECT_EQ(counts.clientSkills, 1);
        EXPECT_EQ(counts.zeroPayments, 1);
        EXPECT_EQ(counts.held, 5);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE ID = ?"), {db::Value(payments[i])}), 1) << i;
        EXPECT_EQ(
            count(QStringLiteral("[Clients/Skills Cross Reference]"), QStringLiteral("WHERE ID = ?"), {db::Value(skills[i])}), 1)
            << i;
    }
    EXPECT_EQ(count(QStringLiteral("Cases"), QStringLiteral("WHERE ID = ?"), {db::Value(cases[0])}), 1);

    // the clerk's typing is saved; the rest goes with a later run once let go
    exec(QStringLiteral("UPDATE [Payments Received] SET [Payment Amount] = ? WHERE ID = ?"),
         {db::Value(money(12)), db::Value(payments[0])});
    EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
    EXPECT_EQ(other.send(QStringLiteral("unlock")), "ok unlocked");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Total of 1 case record(s)")
        .answer(ui::vbOK, "Total of 2 client skills record(s)")
        .answer(ui::vbOK, "Total of 1 payment record(s) for $0.00. These will be deleted.");
    EXPECT_EQ(posting::CleanUpBeforePosting(c, {}).held, 0);
    EXPECT_EQ(count(QStringLiteral("[Payments Received]")), 1) << "the typed payment stays";
}

} // namespace
