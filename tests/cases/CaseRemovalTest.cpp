// Removing a case (the case list and the client window's Cases tab) on both
// engines: its refusals, counted again in the delete's own transaction; what
// goes with it, all or nothing, also when the removing process is killed; and
// the rows held elsewhere, waited for without holding a claim per row.
#include "CasesTest.h"

#include "cases/CaseRemovals.h"
#include "cases/CaseWindows.h"
#include "clients/ClientHooks.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"

namespace {

using casetest::CaseProbe;

// Both texts are matched against what the message boxes show, so a change of wording in the
// program has to be made here too.
constexpr char kQuestion[] = "Are you sure you want to remove case entry?";
constexpr char kInUse[] = "The case may be in use elsewhere. Try again later.";

class CaseRemovalTest : public casetest::CasesTest {
protected:
    // Asked for in the constructor because gtest runs it before SetUp; the tests below insert into
    // and count rows of both tables.
    CaseRemovalTest() { alsoMakeMainTables({"Case Notice Dates", "Work Schedule Line Items"}); }
    void SetUp() override
    {
        CasesTest::SetUp();
        client = addClient("Ann", "Lee");
        // Every sleep the clock reports counts as one wait, and onWait gets the running count,
        // starting at 1. That lets a test act at the very moment the removal is waiting, without
        // timing anything.
        platform::clock().setSleepObserver([this](int) {
            ++waits;
            if (onWait)
                onWait(waits);
        });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it comes off first; a later sleep would otherwise
        // call into a destroyed object.
        platform::clock().setSleepObserver({});
        CasesTest::TearDown();
    }
    void addRows(const char* table, int caseId, int n = 1)
    {
        db::Connection c;
        c.Open(connectionString());
        // One INSERT run with n equal parameter lists. The rows carry a Case ID and nothing else,
        // which is enough for the counts. The table name is put in brackets because these names
        // contain spaces.
        c.ExecuteBatch(QStringLiteral("INSERT INTO [%1] ([Case ID]) VALUES (?)").arg(QString::fromLatin1(table)),
                       std::vector<db::Params>(std::size_t(n), db::Params{db::Value(caseId)}));
    }
    qint64 rows(const char* table, int caseId)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Case ID] = ?").arg(QString::fromLatin1(table)),
                     {db::Value(caseId)})
            .toLong();
    }
    bool caseExists(int caseId)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE ID = ?"), {db::Value(caseId)}).toInt() == 1;
    }
    // The query has no ORDER BY, so callers may rely on the IDs being those of the case's rows but
    // not on their order.
    std::vector<qint64> ids(const char* table, int caseId)
    {
        db::Connection c;
        c.Open(connectionString());
        std::vector<qint64> v;
        for (const auto& row : c.Query(QStringLiteral("SELECT ID FROM [%1] WHERE [Case ID] = ?").arg(QString::fromLatin1(table)),
                                       {db::Value(caseId)})
                                   .rows)
            v.push_back(row[0].toLong());
        return v;
    }
    // A case with notice dates and restitution orders, as a removal finds it.
    int caseWithDependents(int noticeDates = 3, int orders = 2)
    {
        const int id = addCase(client);
        addRows("Case Notice Dates", id, noticeDates);
        addRows("Restitution Orders", id, orders);
        return id;
    }
    // The counts must be those the case was made with: a case from caseWithDependents(2, 1) is
    // checked with whole(id, 2, 1), as the defaults would report it damaged.
    bool whole(int id, int noticeDates = 3, int orders = 2)
    {
        return caseExists(id) && rows("Case Notice Dates", id) == noticeDates && rows("Restitution Orders", id) == orders;
    }

    int client = 0;
    // Runs on across removals within one test, so a test that removes in a loop sets it back to 0
    // for each round.
    int waits = 0;
    std::function<void(int)> onWait;
};
INSTANTIATE_ENGINE_TESTS(CaseRemovalTest);

TEST_P(CaseRemovalTest, ACaseWithPaymentsRestitutionPaymentsOrSchedulesIsRefusedFirstFindingFirst)
{
    struct Case {
        std::vector<const char*> rows;
        const char* message;
    };
    // The first two rows also have a work schedule, yet the message names the payments: schedules
    // are reported last, when no payment of either kind is found.
    const Case cases[] = {
        {{"Work Schedules", "Payments Received"}, "This case has one or more payments.\n\nYou cannot remove it."},
        {{"Work Schedules", "Restitution Received"}, "This case has one or more restitution payments.\n\nYou cannot remove it."},
        {{"Work Schedules"}, "This case has one or more work schedules.\n\nYou cannot remove it."},
    };
    for (const Case& c : cases) {
        const int id = addCase(client);
        for (const char* table : c.rows)
            addRows(table, id);
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        EXPECT_FALSE(cases::RemoveCase(id));
        EXPECT_EQ(boxes.texts().size(), 1u); // no question was asked
        EXPECT_TRUE(caseExists(id));
        for (const char* table : c.rows)
            EXPECT_EQ(rows(table, id), 1) << table;
    }
}

TEST_P(CaseRemovalTest, ACaseGoesWithItsOrdersAndNoticeDatesAfterYes)
{
    const int id = caseWithDependents(2, 1);
    const int other = caseWithDependents(2, 1);
    // A line item without a Work Schedules row does not refuse the removal; a schedule row here
    // would end it before the question.
    addRows("Work Schedule Line Items", id);
    {
        // Each script lives in its own block, so the answers for No are gone before those for Yes
        // are set up.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, kQuestion);
        EXPECT_FALSE(cases::RemoveCase(id));
    }
    EXPECT_TRUE(whole(id, 2, 1));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, kQuestion);
        EXPECT_TRUE(cases::RemoveCase(id));
    }
    EXPECT_FALSE(caseExists(id));
    EXPECT_EQ(rows("Restitution Orders", id), 0);
    EXPECT_EQ(rows("Case Notice Dates", id), 0);
    EXPECT_EQ(rows("Work Schedule Line Items", id), 1); // not the removal's to delete
    EXPECT_TRUE(whole(other, 2, 1));

    // Removing the same ID again still asks the question; that the case is gone comes out only
    // after Yes, and the result is false rather than a silent success.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes).answer(ui::vbOK, "That ID is no longer on file.");
    EXPECT_FALSE(cases::RemoveCase(id));
}

TEST_P(CaseRemovalTest, TheClientWindowsCasesTabRemovesThroughTheSameSteps)
{
    // Registering fills the hook. The check after it is an ASSERT because the hook is called on
    // the next line.
    cases::RegisterCaseWindows();
    ASSERT_TRUE(clients::clientWindowHooks().caseRemoval);
    const core::RemoveSteps steps = clients::clientWindowHooks().caseRemoval();
    EXPECT_EQ(steps.question, kQuestion);
    EXPECT_EQ(steps.moreInUse.size(), 3u) << "payments, restitution payments and schedules, counted again in the delete";
    // Three delete steps, the same number as the points at which the last test kills the remover.
    EXPECT_EQ(steps.deleteDependents.size(), 3u);
}

TEST_P(CaseRemovalTest, APaymentRecordedWhileTheRemovalWaitsKeepsTheCase)
{
    // another workstation has the case open; while the removal waits for it,
    // a payment of the case is recorded and the case let go
    const int id = caseWithDependents();
    // The probe stands for the other workstation: it takes commands as text, and send returns its
    // answer.
    CaseProbe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("hold case %1").arg(id)), "ok held");
    onWait = [&](int n) {
        if (n != 1)
            return;
        // The payment goes in before the release. The removal cannot have the case until then, so
        // its second count is bound to see the payment; the other way round, the two would race.
        EXPECT_EQ(other.send(QStringLiteral("pay %1").arg(id)), "ok paid");
        EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
    };
    ScriptedBoxes boxes;
    // The question comes up because the first count found no payment; the refusal after Yes comes
    // from the count made again within the delete.
    boxes.answer(ui::vbYes, kQuestion).answer(ui::vbOK, "This case has one or more payments.\n\nYou cannot remove it.");
    EXPECT_FALSE(cases::RemoveCase(id));
    EXPECT_EQ(waits, 1);
    EXPECT_TRUE(whole(id)) << "the payment has its case, and the case all that goes with it";
    EXPECT_EQ(rows("Payments Received", id), 1);
}

TEST_P(CaseRemovalTest, ARowOfTheCaseOpenElsewhereIsWaitedForAndGivenUpKeepsItAll)
{
    const int id = caseWithDependents();
    const std::vector<qint64> orders = ids("Restitution Orders", id);
    CaseProbe other(connectionString());
    // Three ways to be in the way: the case itself held, one of its orders held, and the other
    // order locked. Both indexes exist because caseWithDependents makes two orders by default.
    for (const QString& hold :
         {QStringLiteral("hold case %1").arg(id), QStringLiteral("hold Restitution+Orders %1").arg(orders[1]),
          QStringLiteral("lock Restitution+Orders %1").arg(orders[0])}) {
        SCOPED_TRACE(hold.toStdString());
        ASSERT_TRUE(other.send(hold).startsWith(QLatin1String("ok ")));
        waits = 0;
        ScriptedBoxes boxes;
        // Yes starts the removal, Cancel at the reminder gives up the waiting, and the last box
        // tells the user why the case is still there.
        boxes.answer(ui::vbYes, kQuestion).answer(ui::vbCancel, "Check other").answer(ui::vbOK, kInUse);
        EXPECT_FALSE(cases::RemoveCase(id));
        EXPECT_EQ(waits, 11) << "the eleventh attempt reminds";
        EXPECT_TRUE(whole(id));
        // Both are sent whichever hold was taken, so the next round starts with nothing held; the
        // answers are not checked because one of the two has nothing to undo.
        other.send(QStringLiteral("release"));
        other.send(QStringLiteral("unlock"));
    }
    ScriptedBoxes boxes;
    // With nothing held the same case goes at once, which shows that the three abandoned removals
    // left nothing behind that blocks a new one.
    boxes.answer(ui::vbYes, kQuestion);
    EXPECT_TRUE(cases::RemoveCase(id));
    EXPECT_FALSE(caseExists(id));
    EXPECT_EQ(rows("Restitution Orders", id), 0);
}

TEST_P(CaseRemovalTest, ARemovalThatWaitsHoldsNoClaimsAndKilledLeavesTheCaseWhole)
{
    // the case is open in a window here; another workstation removes it
    constexpr int kNoticeDates = 400;
    const int id = caseWithDependents(kNoticeDates);
    db::Connection window;
    window.Open(connectionString());
    db::Recordset held;
    held.Open(QStringLiteral("SELECT * FROM Cases WHERE ID = ?"), window, db::CursorType::Keyset, db::LockType::Optimistic,
              {db::Value(id)});
    // Giving the field its own value starts an edit of the row without changing its data. The edit
    // stays pending, and the remover waits, until CancelUpdate and Close below.
    held[u"People ID"] = held[u"People ID"].value();
    const std::vector<qint64> dates = ids("Case Notice Dates", id);
    {
        CaseProbe remover(connectionString());
        // post returns without waiting for the outcome, unlike send. Reading "waiting" first makes
        // sure that the checks below look at a removal in mid-wait and not at one yet to start.
        remover.post(QStringLiteral("remove %1").arg(id));
        ASSERT_EQ(remover.answer(), "waiting");
        db::Connection look;
        look.Open(connectionString());
        // Asked on a connection of its own, so that claims of the remover would count as held
        // elsewhere.
        EXPECT_EQ(look.ClaimedElsewhere(QStringLiteral("Case Notice Dates"), dates).size(), 0u)
            << "no claim per dependent row while it waits";
        EXPECT_TRUE(whole(id, kNoticeDates)) << "nothing deleted while it waits";
        remover.kill();
    }
    EXPECT_TRUE(whole(id, kNoticeDates)) << "killed while waiting";
    held.CancelUpdate();
    held.Close();

    // killed between the deletes of what goes with the case
    for (int part : {1, 2, 3}) {
        SCOPED_TRACE(part);
        CaseProbe remover(connectionString());
        // The process dies before it can reply, hence "no answer". The case must be whole after
        // each part, with all 400 notice dates back, or the next round would start from a damaged
        // case.
        EXPECT_EQ(remover.send(QStringLiteral("remove %1 die %2").arg(id).arg(part)), "no answer");
        EXPECT_TRUE(whole(id, kNoticeDates));
    }
    CaseProbe remover(connectionString());
    // Compares only the start of the answer; what follows the bar is left open. Success here also
    // shows that the killed removers left no hold on the case.
    EXPECT_TRUE(remover.send(QStringLiteral("remove %1").arg(id)).startsWith(QLatin1String("ok removed |")));
    EXPECT_FALSE(caseExists(id));
    EXPECT_EQ(rows("Case Notice Dates", id), 0);
}

} // namespace
