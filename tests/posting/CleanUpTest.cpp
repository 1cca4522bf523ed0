// The clean-up before posting on both engines.
#include "PostingTest.h"

#include "posting/CleanUp.h"
#include "posting/PaymentPosting.h"
#include "posting/SchedulePosting.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/MsgBox.h"

#include <functional>

using namespace postingtest;

// The helpers make cases that qualify for removal and run the whole clean-up once, so each test
// only has to script the boxes it expects and look at what is left.
class CleanUp : public PostingTest {
protected:
    // An empty case of a client that is not on file.
    qint64 emptyOrphan()
    {
        // Only the owner and the zero amounts are given. Each of the zeros matters: the first test
        // shows that a single other value, or a Null total, keeps the case.
        return insert(QStringLiteral("INSERT INTO Cases ([People ID], [Total Fee], [Total Restitution], [Hours Assigned], "
                                     "[Court Charge], [Completion Code]) VALUES (4242, 0, 0, 0, 0, 0)"),
                      {});
    }
    posting::CleanUpCounts cleanUp()
    {
        // Opens a connection of its own for each run, so nothing held by an earlier run's
        // connection can carry over.
        db::Connection c;
        c.Open(connectionString());
        std::vector<QString> statuses;
        posting::PostingFeedback f;
        f.status = [&](const QString& s) { statuses.push_back(s); };
        const posting::CleanUpCounts counts = posting::CleanUpBeforePosting(c, f);
        // Checked on every run, whether or not anything is found: the three passes announce
        // themselves in this order, and an empty text clears the status at the end.
        EXPECT_EQ(statuses, (std::vector<QString>{QStringLiteral("Looking for Orphan Cases..."),
                                                  QStringLiteral("Looking for Orphan Client Skills..."),
                                                  QStringLiteral("Looking for Payments of $0.00 ..."), QString()}));
        return counts;
    }
    bool exists(qint64 caseId) { return count(QStringLiteral("Cases"), QStringLiteral("WHERE ID = ?"), {db::Value(caseId)}) == 1; }
};
INSTANTIATE_ENGINE_TESTS(CleanUp);

TEST_P(CleanUp, OnlyEmptyOrphanCasesGo)
{
    // each of these columns keeps an orphan case; a Null total does too
    const struct {
        const char* column;
        db::Value value;
    } kept[] = {
        {"Docket Number", "D-1"},       {"Notes", "note"},           {"Date Referred", day(2020, 1, 1)},
        {"Assigned Completion", day(2020, 1, 1)}, {"Total Fee", money(5)}, {"Total Restitution", money(5)},
        {"Hours Assigned", 8},          {"Court Charge", 3},          {"Completion Code", 1},
        {"Total Fee", db::Value()},
    };
    // Runs parallel to kept, so that a failure below can name the column that should have saved
    // the case.
    std::vector<qint64> keptIds;
    for (const auto& k : kept) {
        const qint64 id = emptyOrphan();
        exec(QStringLiteral("UPDATE Cases SET [%1] = ? WHERE ID = ?").arg(QLatin1String(k.column)), {k.value, db::Value(id)});
        keptIds.push_back(id);
    }
    const qint64 gone1 = emptyOrphan();
    const qint64 gone2 = emptyOrphan();
    // Owned by a client on file, as the counterpart to the orphans.
    const qint64 owned = addCase(addClient());

    ScriptedBoxes boxes;
    // Of the 13 cases on file only the two untouched orphans may be counted: ten are kept by one
    // column each, and one has an owner.
    boxes.answer(ui::vbOK, "Total of 2 case record(s) have no owner. These will be deleted.");
    EXPECT_EQ(cleanUp().cases, 2);
    EXPECT_FALSE(exists(gone1));
    EXPECT_FALSE(exists(gone2));
    EXPECT_TRUE(exists(owned));
    for (size_t i = 0; i < keptIds.size(); ++i)
        EXPECT_TRUE(exists(keptIds[i])) << kept[i].column;
}

TEST_P(CleanUp, AttachedRowsKeepAnEmptyOrphanAndSaySo)
{
    // One table for each kind of row that can hang on a case, with the message it must bring up.
    // The messages are expected in this order, which is also the order in which the orphans are
    // made.
    const struct {
        const char* table;
        const char* message;
    } attached[] = {
        {"Payments Received", "Case has Fee Payment(s) attached."},
        {"Restitution Received", "Case has Restitution Payment(s) attached."},
        {"Restitution Orders", "Case has Restitution Orders(s) attached."},
        {"Work Schedules", "Case has Work Schedule(s) attached."},
        {"Case Notice Dates", "Case has Notice Date(s) attached."},
    };
    ScriptedBoxes boxes;
    // Each orphan gets exactly one attached row, so each message can be put down to one table.
    std::vector<qint64> ids;
    for (const auto& a : attached) {
        const qint64 id = emptyOrphan();
        // a payment of 0 with a date stays through the third pass as well
        exec(QStringLiteral("INSERT INTO [%1] ([Case ID]) VALUES (?)").arg(QLatin1String(a.table)), {db::Value(id)});
        ids.push_back(id);
        boxes.answer(ui::vbOK, a.message);
    }
    // Needs no WHERE, since the loop put just one payment on file. Left undated, that payment
    // could be taken by the pass for payments of $0.00, which would then ask with a box not
    // scripted here.
    exec(QStringLiteral("UPDATE [Payments Received] SET [Payment Date] = ?"), {db::Value(day(2020, 1, 1))});
    EXPECT_EQ(cleanUp().cases, 0);
    for (qint64 id : ids)
        EXPECT_TRUE(exists(id));
    // The mask 0x70 keeps the icon bits of a message box style and drops the button bits, so
    // vbInformation, 0x40, is compared whatever buttons the box had.
    for (const ui::ShownBox& b : boxes.shown())
        EXPECT_EQ(b.style & 0x70, int(ui::vbInformation));
}

TEST_P(CleanUp, OrphanSkillsAndZeroPayments)
{
    const qint64 client = addClient();
    const qint64 caseId = addCase(client);
    // The one cross reference with a client on file. The next two name client 9999 and client 0,
    // so a zero key counts as an orphan just like an unknown one.
    exec(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (?, 1)"), {db::Value(client)});
    exec(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (9999, 1)"));
    exec(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (0, 1)"));
    const qint64 zero = addPayment(caseId, db::Value(money(0)), db::Value(), db::Value());
    // Differs from the payment before it only in that its case doesn't exist. Both go, so the pass
    // does not depend on the case being there.
    const qint64 zeroNoCase = addPayment(424242, db::Value(money(0)), db::Value(), db::Value());
    const qint64 dated = addPayment(caseId, db::Value(money(0)));
    // Like the next payment it starts without the value that keeps the dated one; the description
    // set afterwards is what saves it, as the note saves the other.
    const qint64 described = addPayment(caseId, db::Value(money(0)), db::Value());
    exec(QStringLiteral("UPDATE [Payments Received] SET Description = 'Waived' WHERE ID = ?"), {db::Value(described)});
    const qint64 noted = addPayment(caseId, db::Value(money(0)), db::Value());
    exec(QStringLiteral("UPDATE [Payments Received] SET Notes = 'n' WHERE ID = ?"), {db::Value(noted)});

    ScriptedBoxes boxes;
    // The boxes come in the order of the passes, skills before payments. No box for cases is
    // scripted, because the only case has an owner.
    boxes.answer(ui::vbOK, "Total of 2 client skills record(s) no longer belong to a client. These will be deleted.")
        .answer(ui::vbOK, "Total of 2 payment record(s) for $0.00. These will be deleted.");
    const posting::CleanUpCounts counts = cleanUp();
    EXPECT_EQ(counts.clientSkills, 2);
    EXPECT_EQ(counts.zeroPayments, 2);
    EXPECT_EQ(count(QStringLiteral("[Clients/Skills Cross Reference]")), 1);
    for (qint64 id : {zero, zeroNoCase})
        EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE ID = ?"), {db::Value(id)}), 0);
    // The dated, the described and the noted payment remain.
    EXPECT_EQ(count(QStringLiteral("[Payments Received]")), 3);
    Q_UNUSED(dated);
}

TEST_P(CleanUp, NothingToRemoveShowsNothing)
{
    addCase(addClient());
    const posting::CleanUpCounts counts = cleanUp();
    // One sum covers the three counts, and no box is scripted since none should come up.
    EXPECT_EQ(counts.cases + counts.clientSkills + counts.zeroPayments, 0);
}

// Orphans are found by their owner's key alone: a missing key is an orphan,
// an owner with several rows keeps each of them.
TEST_P(CleanUp, OrphansByTheOwnersKey)
{
    const qint64 owner = addClient();
    const qint64 otherOwner = addClient();
    std::vector<qint64> owned;
    // The first two cases go to one owner and the third to the other, so a match by owner meets a
    // key that occurs twice. All three are as empty as the orphans, so only their owner saves
    // them.
    for (int i = 0; i < 3; ++i)
        owned.push_back(insert(QStringLiteral("INSERT INTO Cases ([People ID], [Total Fee], [Total Restitution], "
                                              "[Hours Assigned], [Court Charge], [Completion Code]) VALUES (?, 0, 0, 0, 0, 0)"),
                               {db::Value(i == 2 ? otherOwner : owner)}));
    // Leaves [People ID] out of the statement, so this case never gets an owner's key.
    const qint64 noKey = insert(QStringLiteral("INSERT INTO Cases ([Total Fee], [Total Restitution], [Hours Assigned], "
                                               "[Court Charge], [Completion Code]) VALUES (0, 0, 0, 0, 0)"),
                                {});
    const qint64 orphan = emptyOrphan();
    // more owners gone than one read takes
    for (int i = 0; i < 500; ++i)
        exec(QStringLiteral("INSERT INTO Cases ([People ID], [Total Fee], [Total Restitution], [Hours Assigned], [Court Charge], "
                            "[Completion Code]) VALUES (?, 0, 0, 0, 0, 0)"),
             {db::Value(10000 + i)});
    // The owner's two rows stay; the row with a Null key and the one for 4242 go, which makes the
    // 2 expected below.
    for (const db::Value& skillOwner : {db::Value(owner), db::Value(owner), db::Value(), db::Value(4242)})
        exec(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (?, 1)"),
             {skillOwner});

    ScriptedBoxes boxes;
    // 502 is the 500 cases from the loop, with owners 10000 to 10499, plus the case without a key
    // and the one for 4242.
    boxes.answer(ui::vbOK, "Total of 502 case record(s) have no owner. These will be deleted.")
        .answer(ui::vbOK, "Total of 2 client skills record(s) no longer belong to a client. These will be deleted.");
    const posting::CleanUpCounts counts = cleanUp();
    EXPECT_EQ(counts.cases, 502);
    EXPECT_EQ(counts.clientSkills, 2);
    EXPECT_FALSE(exists(noKey));
    EXPECT_FALSE(exists(orphan));
    for (qint64 id : owned)
        EXPECT_TRUE(exists(id));
    // The totals show that nothing beyond the named rows is left over, which the checks by ID
    // can't tell.
    EXPECT_EQ(count(QStringLiteral("Cases")), 3);
    EXPECT_EQ(
        count(QStringLiteral("[Clients/Skills Cross Reference]"), QStringLiteral("WHERE [Client ID] = ?"), {db::Value(owner)}),
        2);
    EXPECT_EQ(count(QStringLiteral("[Clients/Skills Cross Reference]")), 2);
}

// An orphan is found however it came, whenever it came: one there before a
// run, and each way another program makes one between two runs (a client
// deleted, a case moved to an owner not on file, a case added for one).
TEST_P(CleanUp, OrphansAreFoundHoweverAndWheneverTheyCame)
{
    // Makes a case with nothing in it that could keep it, so whether it goes depends only on
    // whether the given client is on file.
    const auto emptyCaseOf = [&](qint64 client) {
        return insert(QStringLiteral("INSERT INTO Cases ([People ID], [Total Fee], [Total Restitution], [Hours Assigned], "
                                     "[Court Charge], [Completion Code]) VALUES (?, 0, 0, 0, 0, 0)"),
                      {db::Value(client)});
    };
    // The orphans are made by functions, not up front, so that each comes into being only after
    // the run before it has ended.
    const struct {
        const char* how;
        std::function<qint64()> make; // the orphan's case ID
    } ways[] = {
        {"its client deleted",
         [&] {
             // The case is added while its client is still on file and becomes an orphan only
             // through the delete.
             const qint64 client = addClient();
             const qint64 id = emptyCaseOf(client);
             exec(QStringLiteral("DELETE FROM Clients WHERE ID = ?"), {db::Value(client)});
             return id;
         }},
        {"moved to an owner not on file",
         [&] {
             const qint64 id = emptyCaseOf(addClient());
             exec(QStringLiteral("UPDATE Cases SET [People ID] = 777777 WHERE ID = ?"), {db::Value(id)});
             return id;
         }},
        {"added for an owner not on file", [&] { return emptyCaseOf(888888); }},
    };
    const qint64 keeper = addClient();
    // Stays on file through all four runs and is looked at again after each of the last three, so
    // a run that takes too much is noticed.
    const qint64 owned = emptyCaseOf(keeper);
    const qint64 before = emptyOrphan();
    {
        // The block ends the life of these boxes before the loop sets up its own.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Total of 1 case record(s) have no owner. These will be deleted.");
        EXPECT_EQ(cleanUp().cases, 1);
    }
    EXPECT_FALSE(exists(before));
    for (const auto& w : ways) {
        const qint64 orphan = w.make();
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Total of 1 case record(s) have no owner. These will be deleted.");
        // A count of exactly 1 also shows that the orphans of earlier runs are gone and not
        // counted again.
        EXPECT_EQ(cleanUp().cases, 1) << w.how;
        EXPECT_FALSE(exists(orphan)) << w.how;
        EXPECT_TRUE(exists(owned)) << w.how;
    }
}

// A server gets each stage's first looks together, and every one is taken:
// the clean-up's two sweeps, each pass's known keys with its pending count.
TEST_P(CleanUp, EachStagesFirstLooksGoTogether)
{
    const qint64 client = addClient();
    const qint64 caseId = addCase(client);
    // One payment and one schedule are pending, so both posting passes below have real work and
    // must still post it correctly with their reads sent ahead.
    const qint64 payment = addPayment(caseId, db::Value(money(5)));
    const qint64 schedule = addSchedule(caseId, client, db::Value(addAgency()), day(2020, 5, 1), day(2020, 5, 2), 2, 30);
    const db::LayerCounters& k = db::layerCounters();
    // The counters keep running beyond this test, so their values are copied first and only the
    // increase is compared; k is a reference and shows the later values by itself.
    const quint64 sent = k.readsSentAhead, taken = k.readsTakenAhead;
    cleanUp();
    StageRun run(connectionString());
    EXPECT_EQ(posting::ProcessPayments(run.context()).posted, 1);
    EXPECT_EQ(posting::ProcessWorkSchedules(run.context()).posted, 1);
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), payment));
    EXPECT_TRUE(posted(QStringLiteral("[Work Schedules]"), schedule));
    // Two reads for the clean-up, two for payments and two for work schedules make 6 on a server.
    // With SQLite nothing is sent ahead, so the increase is 0.
    EXPECT_EQ(k.readsSentAhead - sent, isSqlite() ? 0u : 6u);
    // A read sent but not taken would have cost the server work without use, so both increases
    // must be equal on either engine.
    EXPECT_EQ(k.readsTakenAhead - taken, k.readsSentAhead - sent) << "none sent for nothing";
}
