// The full rebuild, on both engines.
#include "DisqualificationsTest.h"

#include "disqualifications/FullRebuild.h"
#include "disqualifications/ResumeFile.h"
#include "support/BuildPaths.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/MsgBox.h"

#include <QFile>
#include <QProcess>

namespace {

using disqualifications::FullRebuildOptions;
using disqualifications::FullRebuildOutcome;
using disqualifications::RunFullRebuild;

// Runs RunFullRebuild against a test database and checks what it leaves behind: the Blacklist
// rows, the result, the progress texts and the resume file. Each active client gets a case whose
// charge is for the same drug as the one agency, so a processed client must end with an automatic
// row for that agency. The run's questions are answered from a script in the order they are asked:
// confirmation, then continuing if a resume file is found, then the purge if the run starts from
// the beginning. The fault hook gets the first client ID of each transaction, which lets a test
// look at the resume file between transactions or make one fail.
constexpr char kConfirm[] = "This option will take a while to run.";
constexpr char kPurge[] = "Do you want to delete all the old automatic disqualifications";
constexpr char kContinue[] = "Continue that rebuild?";

class FullRebuildTest : public testenv::DisqualificationsTest {
protected:
    void SetUp() override
    {
        DisqualificationsTest::SetUp();
        drugAgency = agency(drug());
        drugCharge = charge(drug());
        // Only counts the calls, so a test can tell how often a run asks for compaction.
        options.compact = [this] { ++compactions; };
    }

    // n active clients with a drug case each.
    std::vector<int> clients(int n)
    {
        // Tests index this list as the run's processing order, so they depend on later clients
        // having higher IDs.
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) {
            ids.push_back(client());
            onCase(ids.back(), drugCharge);
        }
        return ids;
    }
    // rowsOf gives a set of (agency, manual) pairs, so a pair written twice looks the same as one
    // written once. Tests that must rule out duplicates also compare the row count of Blacklist.
    bool barred(int clientId) { return rowsOf(clientId).count({drugAgency, false}) == 1; }

    // The three text lists are appended to and not cleared here, so a test that runs more than
    // once and counts the texts has to clear them itself.
    disqualifications::FullRebuildResult run()
    {
        disqualifications::Progress p;
        p.caption = [&](const QString& t) { captions.push_back(t.toStdString()); };
        p.step = [&](const QString& t) { steps.push_back(t.toStdString()); };
        p.count = [&](const QString& t) { counts.push_back(t.toStdString()); };
        return RunFullRebuild(options, p);
    }
    QByteArray resumeBytes()
    {
        // "(none)" tells a missing file from an empty one, which gives an empty array; both states
        // occur in these tests.
        QFile f(disqualifications::ResumeFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }
    void writeResume(const QByteArray& bytes)
    {
        // Opening with WriteOnly truncates, so nothing of an earlier, longer file remains, and the
        // destructor closes the file before the next run reads it. A failed ASSERT leaves only
        // this helper, not the test that called it.
        QFile f(disqualifications::ResumeFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    int drugAgency = 0;
    int drugCharge = 0;
    int compactions = 0;
    // Kept between the runs of one test: a hook or interval set for the first run still applies to
    // the second unless it is changed.
    FullRebuildOptions options;
    std::vector<std::string> captions, steps, counts;
};

TEST_P(FullRebuildTest, WaitingListAndConfirmation)
{
    const auto ids = clients(1);
    options.waitingListShown = true;
    // On the file database the waiting list refuses the run before the confirmation, so its
    // message is the only box scripted.
    if (isSqlite()) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must first turn off the 'Use Waiting List' feature");
        EXPECT_EQ(run().outcome, FullRebuildOutcome::Refused);
        EXPECT_FALSE(barred(ids[0]));
        return;
    }
    // A well-formed resume file, so the later run that is confirmed finds it and asks whether to
    // continue.
    writeResume("\"0\"\r\n");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, kConfirm);
        EXPECT_EQ(run().outcome, FullRebuildOutcome::Declined);
        EXPECT_EQ(resumeBytes(), QByteArray("\"0\"\r\n")) << "the resume file is left alone";
    }
    ScriptedBoxes boxes;
    // The continue question comes up because the declined run left the file in place. Answering No
    // starts from the beginning, which is why the purge question follows.
    boxes.answer(ui::vbYes, kConfirm).answer(ui::vbNo, kContinue).answer(ui::vbNo, kPurge);
    EXPECT_EQ(run().outcome, FullRebuildOutcome::Finished) << "the server is not stopped by the waiting list";
    EXPECT_TRUE(barred(ids[0]));
}

TEST_P(FullRebuildTest, PurgeKeepsManualRowsAndSkipsDeceasedAndArchived)
{
    const auto ids = clients(3);
    const int deceased = client(QStringLiteral("Gone"), true);
    const int archived = client(QStringLiteral("Old"), false, true);
    for (int who : {deceased, archived}) {
        onCase(who, drugCharge);
        entry(who, drugAgency, false);
    }
    // The three clients cover the ways an old row can meet the rule: an automatic row to be
    // dropped, a manual row on the very pair the rule gives, and a manual row on another agency.
    entry(ids[0], 999, false);           // an automatic row no rule gives
    entry(ids[1], drugAgency, true);      // a manual pair
    entry(ids[2], 998, true);             // a manual row elsewhere
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, kConfirm).answer(ui::vbNo, kPurge);
        const auto r = run();
        EXPECT_EQ(r.outcome, FullRebuildOutcome::Finished);
        EXPECT_EQ(r.clientsProcessed, 3);
        EXPECT_TRUE(barred(deceased)) << "without the purge the clients not processed keep their rows";
        EXPECT_TRUE(rowsOf(ids[0]).count({999, false}) == 0) << "each client's old rows go";
    }
    // The first run removed this row, so it is put back for the run with the purge.
    entry(ids[0], 999, false);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, kConfirm).answer(ui::vbYes, kPurge);
    const auto r = run();
    EXPECT_EQ(r.outcome, FullRebuildOutcome::Finished);
    EXPECT_TRUE(rowsOf(deceased).empty());
    EXPECT_TRUE(rowsOf(archived).empty());
    EXPECT_EQ(rowsOf(ids[0]), (std::set<std::pair<int, bool>>{{drugAgency, false}}));
    // The manual row stands for the pair, and no automatic one is added beside it. For the next
    // client the manual row is on another agency, so the rule's row is added as well.
    EXPECT_EQ(rowsOf(ids[1]), (std::set<std::pair<int, bool>>{{drugAgency, true}}));
    EXPECT_EQ(rowsOf(ids[2]), (std::set<std::pair<int, bool>>{{998, true}, {drugAgency, false}}));
    // The counter covers both runs of this test: 2 x 3 = 6.
    EXPECT_EQ(compactions, isSqlite() ? 6 : 0) << "three compactions a run on the file database";
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Processing: Doe, Jo (" + std::to_string(ids[0]) + ")"),
              steps.end());
}

TEST_P(FullRebuildTest, CheckpointsAndBatches)
{
    // Expected checkpoints are the whole intervals that fit: 249 / 250 gives 0, 250 / 250 gives 1,
    // and 5 / 2 gives 2, the fifth client being processed without a further "Processed" caption.
    struct Case {
        int clients;
        int batch;
        int checkpoint;
        int checkpoints;
    };
    // 249 and 250 clients at the real interval; a batch full and one over
    for (const Case& c : {Case{249, 0, 250, 0}, Case{250, 0, 250, 1}, Case{4, 4, 2, 2}, Case{5, 4, 2, 2}}) {
        SCOPED_TRACE(c.clients);
        // Clients of the previous case would otherwise be processed again and spoil both counts
        // below.
        conn.Execute(QStringLiteral("DELETE FROM Clients"));
        conn.Execute(QStringLiteral("DELETE FROM Blacklist"));
        const auto ids = clients(c.clients);
        options.clientBatch = c.batch;
        options.checkpointInterval = c.checkpoint;
        captions.clear();
        std::vector<QByteArray> files;
        // Set anew for each case because it holds a reference to this pass's list. Each call
        // records the resume file as the previous transaction left it.
        options.fault = [&](int) { files.push_back(resumeBytes()); };
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, kConfirm).answer(ui::vbNo, kPurge);
        const auto r = run();
        EXPECT_EQ(r.outcome, FullRebuildOutcome::Finished);
        EXPECT_EQ(r.clientsProcessed, c.clients);
        for (int id : ids)
            ASSERT_TRUE(barred(id)) << id;
        EXPECT_EQ(count(QStringLiteral("Blacklist")), c.clients) << "each client once";
        EXPECT_EQ(std::count_if(captions.begin(), captions.end(),
                                [](const std::string& s) { return s.rfind("Processed ", 0) == 0; }),
                  c.checkpoints);
        EXPECT_EQ(resumeBytes(), QByteArray("(none)")) << "deleted at the end";
        if (c.clients == 5) {
            // Five clients at an interval of 2 make transactions of 2, 2 and 1. The last look
            // comes before the fifth client, when the file holds the fourth, ids[3].
            EXPECT_EQ(files.back(), '"' + QByteArray::number(ids[3]) + "\"\r\n") << "a quoted ID, CR LF";
        }
    }
}

// With a target the transactions take whole multiples of the interval: a
// target no transaction can reach doubles each one, and every transaction
// still ends at a checkpoint that the resume file holds.
TEST_P(FullRebuildTest, TransactionsGrowByCheckpointsUnderTheTarget)
{
    const auto ids = clients(20);
    options.checkpointInterval = 2;
    // In milliseconds, nearly 28 hours, so each transaction ends far below half the target and the
    // next one doubles.
    options.transactionTargetMs = 100'000'000;
    std::vector<int> firsts;
    std::vector<QByteArray> files;
    options.fault = [&](int first) {
        firsts.push_back(first);
        files.push_back(resumeBytes());
    };
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, kConfirm).answer(ui::vbNo, kPurge);
    const auto r = run();
    EXPECT_EQ(r.outcome, FullRebuildOutcome::Finished);
    EXPECT_EQ(r.clientsProcessed, 20);
    // transactions of 2, 4, 8 and the 6 left
    EXPECT_EQ(firsts, (std::vector<int>{ids[0], ids[2], ids[6], ids[14]}));
    // The return type is spelled out so that the lambda yields a real QByteArray even where Qt's
    // string builder turns + into a lazy expression.
    const auto quoted = [](int id) -> QByteArray { return '"' + QByteArray::number(id) + "\"\r\n"; };
    // No checkpoint exists at the first start. After that the file holds the client just before
    // each start: indexes 1, 5 and 13.
    EXPECT_EQ(files, (std::vector<QByteArray>{"(none)", quoted(ids[1]), quoted(ids[5]), quoted(ids[13])}));
    EXPECT_EQ(std::count_if(captions.begin(), captions.end(),
                            [](const std::string& s) { return s.rfind("Processed ", 0) == 0; }),
              4);
    for (int id : ids)
        EXPECT_TRUE(barred(id)) << id;
    EXPECT_EQ(count(QStringLiteral("Blacklist")), 20) << "each client once";
    EXPECT_EQ(resumeBytes(), QByteArray("(none)")) << "deleted at the end";
}

TEST_P(FullRebuildTest, AFailureStopsTheRunAndItContinuesAboveTheResumeId)
{
    const auto ids = clients(7);
    for (int id : ids)
        entry(id, 999, false);
    options.checkpointInterval = 3;
    // With an interval of 3 the second transaction starts at ids[3], so the first three clients
    // are committed and 7 - 3 = 4 remain, the number the message must give.
    options.fault = [&](int first) {
        if (first == ids[3])
            testenv::failHere(first);
    };
    {
        ScriptedBoxes boxes;
        // The purge is declined so that the 999 rows survive until their own client is processed.
        // That makes them show which clients were done.
        boxes.answer(ui::vbYes, kConfirm).answer(ui::vbNo, kPurge).answer(ui::vbOK, "4 clients remain to be processed.");
        EXPECT_EQ(run().outcome, FullRebuildOutcome::Stopped);
    }
    EXPECT_EQ(resumeBytes(), '"' + QByteArray::number(ids[2]) + "\"\r\n");
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(rowsOf(ids[i]).count({999, false}), i < 3 ? 0u : 1u) << "the failed clients are as they were";
    options.fault = nullptr;
    // A marker: if the continued run processed this client again, its row would come back and
    // barred would be true.
    conn.Execute(QStringLiteral("DELETE FROM Blacklist WHERE Client_ID = ?"), {db::Value(ids[0])});
    ScriptedBoxes boxes;
    // Continuing skips the purge question, so none is scripted.
    boxes.answer(ui::vbYes, kConfirm).answer(ui::vbYes, kContinue);
    const auto r = run();
    EXPECT_EQ(r.outcome, FullRebuildOutcome::Finished);
    EXPECT_EQ(r.clientsProcessed, 4);
    EXPECT_FALSE(barred(ids[0])) << "clients up to the resume ID are not processed again";
    for (int i = 3; i < 7; ++i)
        EXPECT_EQ(rowsOf(ids[i]), (std::set<std::pair<int, bool>>{{drugAgency, false}}));
}

TEST_P(FullRebuildTest, AResumeFileThatIsDeclinedOrMalformed)
{
    const auto ids = clients(2);
    // This file names the last client, so continuing would find nobody left; a count of 2 proves
    // that the run began again.
    writeResume('"' + QByteArray::number(ids[1]) + "\"\r\n");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, kConfirm).answer(ui::vbNo, kContinue).answer(ui::vbNo, kPurge);
        EXPECT_EQ(run().clientsProcessed, 2) << "declining starts afresh";
    }
    // Empty, not a number, negative, and a number followed by more text, bare or in quotes. Each
    // must lead to a question and not be taken as an ID, not even by its leading digits.
    for (const char* bytes : {"", "abc", "-5", "1 OR 1=1", "\"12\" OR 1=1"}) {
        SCOPED_TRACE(bytes);
        writeResume(bytes);
        {
            ScriptedBoxes boxes;
            // Answering No ends the run with the file's bytes unchanged, so the same file brings
            // up the same question in the next run, where Yes starts afresh.
            boxes.answer(ui::vbYes, kConfirm).answer(ui::vbNo, "does not hold the ID of a client");
            EXPECT_EQ(run().outcome, FullRebuildOutcome::Declined);
            EXPECT_EQ(resumeBytes(), QByteArray(bytes));
        }
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, kConfirm).answer(ui::vbYes, "Start a new rebuild?").answer(ui::vbNo, kPurge);
        EXPECT_EQ(run().clientsProcessed, 2);
    }
    EXPECT_EQ(disqualifications::ReadResumeFile(QStringLiteral("/nonexistent/x")), std::nullopt);
    // Reading accepts the bare number too, while writing puts it in quotes.
    writeResume("500");
    EXPECT_EQ(disqualifications::ReadResumeFile(disqualifications::ResumeFilePath()), 500);
    ASSERT_TRUE(disqualifications::WriteResumeFile(disqualifications::ResumeFilePath(), 500));
    EXPECT_EQ(resumeBytes(), QByteArray("\"500\"\r\n"));
    // Two quotes, three digits, CR and LF: the line end is written once and not translated again.
    EXPECT_EQ(resumeBytes().size(), 7);
}

TEST_P(FullRebuildTest, PurgeProgressAndARowClaimedElsewhere)
{
    clients(1);
    // These client IDs belong to no client created here, so the purge, not the client loop, has to
    // remove the rows.
    for (int i = 0; i < 5; ++i)
        entry(2000 + i, drugAgency, false);
    const int claimedRow = entry(3000, drugAgency, false);
    db::Connection other;
    other.Open(connectionString());
    // Claimed through a second connection, as another workstation would do; `other` has to outlive
    // the run for the claim to stand.
    ASSERT_TRUE(other.TryClaim(QStringLiteral("Blacklist"), claimedRow));
    options.purgeBatch = 2;
    options.progressInterval = 2;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, kConfirm).answer(ui::vbYes, kPurge);
    boxes.answer(ui::vbOK, "1 automatic disqualifications are being updated elsewhere and were not removed.");
    EXPECT_EQ(run().outcome, FullRebuildOutcome::Finished);
    // Six rows in batches of 2, one of them claimed. The file database counts the five rows
    // removed, so the last multiple of 2 it reports is 4. The server counts three batches of 2,
    // which makes 6. The empty text at the end clears the display.
    if (isSqlite())
        EXPECT_EQ(counts, (std::vector<std::string>{"Processed 2", "Processed 4", ""})) << "every row removed counts";
    else
        EXPECT_EQ(counts, (std::vector<std::string>{"Processed 2", "Processed 4", "Processed 6", ""})) << "every batch counts";
    EXPECT_EQ(count(QStringLiteral("Blacklist"), QStringLiteral("WHERE ID = ?"), {db::Value(claimedRow)}), 1)
        << "the claimed row is left as it is";
}

TEST_P(FullRebuildTest, ARunKilledAfter300ClientsIsContinued)
{
    const auto ids = clients(320);
    for (int id : ids)
        entry(id, 999, false); // an old automatic row the rule no longer gives
    // A separate process, so that it can die in the middle of a transaction without ending the
    // test. It gets the same database and data folder, so its rows and its resume file are the
    // ones checked here.
    QProcess probe;
    probe.start(testenv::buildPath(CORVANE_DISQPROBE),
                {connectionString(), core::session().DataFolder,
                 isSqlite() ? QStringLiteral("sqlite") : QStringLiteral("postgres"), QStringLiteral("300")});
    ASSERT_TRUE(probe.waitForFinished(120000));
    EXPECT_EQ(probe.exitCode(), 9) << probe.readAllStandardError().toStdString();
    // At the interval of 250 the only checkpoint before client 300 is at the 250th client,
    // ids[249].
    EXPECT_EQ(resumeBytes(), '"' + QByteArray::number(ids[249]) + "\"\r\n") << "the last checkpoint";
    for (int i : {0, 249})
        EXPECT_EQ(rowsOf(ids[i]), (std::set<std::pair<int, bool>>{{drugAgency, false}})) << i;
    // Indexes 250 and 299 were in the transaction lost with the process, and 319 was not reached;
    // all three must look untouched.
    for (int i : {250, 299, 319})
        EXPECT_EQ(rowsOf(ids[i]), (std::set<std::pair<int, bool>>{{999, false}})) << i << ": as before the run";
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, kConfirm).answer(ui::vbYes, kContinue);
    const auto r = run();
    EXPECT_EQ(r.outcome, FullRebuildOutcome::Finished);
    // 320 - 250: the 50 clients whose work was lost are done again, along with the 20 not reached.
    EXPECT_EQ(r.clientsProcessed, 70);
    for (int id : ids)
        ASSERT_EQ(rowsOf(id), (std::set<std::pair<int, bool>>{{drugAgency, false}})) << id;
    EXPECT_EQ(resumeBytes(), QByteArray("(none)"));
}

// The next transaction's clients: doubled under half the target, halved
// over it, kept between; always whole intervals, from one to the most.
TEST(FullRebuildSizing, NextTransactionClients)
{
    struct Case {
        int clients;
        qint64 elapsedMs;
        int expected;
    };
    const int interval = 250, target = 200, most = 4000;
    // The bounds belong to the middle: 100 ms, exactly half the target, and 200 ms, the target
    // itself, keep 250. Halving 250 would give 125, which is raised to one interval; halving 750
    // gives 375, rounded down to 250; doubling 3000 gives 6000, cut to 4000.
    for (const Case& c : {Case{250, 0, 500}, Case{250, 99, 500}, Case{250, 100, 250}, Case{250, 200, 250},
                          Case{250, 201, 250}, Case{1000, 150, 1000}, Case{1000, 201, 500}, Case{750, 500, 250},
                          Case{3000, 10, 4000}, Case{4000, 10, 4000}, Case{500, 5000, 250}}) {
        SCOPED_TRACE(QStringLiteral("%1 clients, %2 ms").arg(c.clients).arg(c.elapsedMs).toStdString());
        EXPECT_EQ(disqualifications::detail::nextTransactionClients(c.clients, c.elapsedMs, interval, target, most),
                  c.expected);
    }
    // a most that is not a whole number of intervals is rounded down to one
    EXPECT_EQ(disqualifications::detail::nextTransactionClients(4, 0, 3, 100, 7), 6);
    // A most below one interval does not win: the result is still one whole interval, 3.
    EXPECT_EQ(disqualifications::detail::nextTransactionClients(3, 0, 3, 100, 2), 3);
}

// Gives the TEST_P tests their engine. FullRebuildSizing is a plain TEST without a database, so it
// is not part of this and runs once.
INSTANTIATE_ENGINE_TESTS(FullRebuildTest);

} // namespace
