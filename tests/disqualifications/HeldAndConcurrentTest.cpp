// The rebuilds beside other workstations, on both engines: an automatic
// entry that a window elsewhere has open (its row claimed, or its record
// lock taken) is left as it is and said so, by the agency and client rules
// and by the full rebuild's purge and client loop; two rebuilds at once, from
// two processes, write each (client, agency) pair once.
#include "DisqualificationsTest.h"
#include "Workstation.h"

#include "disqualifications/AddEntry.h"
#include "disqualifications/AgencyRule.h"
#include "disqualifications/ClientRule.h"
#include "disqualifications/FullRebuild.h"
#include "support/BuildPaths.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/RunGuard.h"
#include "platform/ui/MsgBox.h"

#include <QProcess>

namespace {

namespace dq = disqualifications;

using testenv::Workstation;

class HeldAndConcurrent : public testenv::DisqualificationsTest {
protected:
    void SetUp() override
    {
        DisqualificationsTest::SetUp();
        drugAgency = agency(drug());
        drugCharge = charge(drug());
    }
    // Enough clients for two unguarded runs to overlap on the server here
    // (1,500 did not always; 6,000 wrote thousands of pairs twice); the file
    // database makes them take turns whatever the number.
    int many() const { return isSqlite() ? 300 : 6000; }
    // n clients with a drug case each.
    std::vector<int> clients(int n)
    {
        const std::vector<int> ids = DisqualificationsTest::clients(n);
        std::vector<db::Params> cases;
        for (int id : ids)
            cases.push_back({db::Value(id), db::Value(drugCharge)});
        conn.ExecuteBatch(QStringLiteral("INSERT INTO Cases ([People ID], [Court Charge]) VALUES (?, ?)"), cases);
        return ids;
    }
    // (client, agency) pairs with more than one row.
    qint64 pairsTwice()
    {
        return conn
            .QueryValue(QStringLiteral("SELECT COUNT(*) FROM (SELECT Client_ID, Agency_ID FROM Blacklist GROUP BY Client_ID, "
                                       "Agency_ID HAVING COUNT(*) > 1) AS twice"))
            .toLong();
    }
    bool exists(int entryId)
    {
        return count(QStringLiteral("Blacklist"), QStringLiteral("WHERE ID = ?"), {db::Value(entryId)}) == 1;
    }
    QProcess* start(const QStringList& args)
    {
        auto* p = new QProcess;
        processes_.emplace_back(p);
        p->start(testenv::buildPath(CORVANE_DISQPROBE),
                 QStringList{connectionString(), core::session().DataFolder,
                             isSqlite() ? QStringLiteral("sqlite") : QStringLiteral("postgres")}
                     + args);
        return p;
    }
    // The full rebuild without the purge while `other` holds one row claimed
    // and one record-locked: the two are told as left.
    static dq::FullRebuildResult runHolding(Workstation& other, int claimed, int locked, dq::FullRebuildOptions o)
    {
        EXPECT_EQ(other.send(QStringLiteral("hold Blacklist %1").arg(claimed)), "ok held");
        EXPECT_EQ(other.send(QStringLiteral("lock Blacklist %1").arg(locked)), "ok locked");
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "This option will take a while to run.")
            .answer(ui::vbNo, "Do you want to delete all the old automatic disqualifications")
            .answer(ui::vbOK, "2 automatic disqualifications are being updated elsewhere and were left as they are.");
        o.compact = [] {};
        return dq::RunFullRebuild(o, {});
    }
    static QString finish(QProcess* p)
    {
        EXPECT_TRUE(p->waitForFinished(240000));
        return QString::fromUtf8(p->readAllStandardOutput()).trimmed() + QString::fromUtf8(p->readAllStandardError()).trimmed();
    }

    int drugAgency = 0;
    int drugCharge = 0;
    std::vector<std::unique_ptr<QProcess>> processes_;
};
INSTANTIATE_ENGINE_TESTS(HeldAndConcurrent);

TEST_P(HeldAndConcurrent, EntriesOpenElsewhereAreLeftByTheRulesAndTheFullRebuild)
{
    const auto ids = clients(3);
    const int stale = agency(drug(), true); // inactive: the rule gives it nothing
    const int claimed = entry(ids[0], drugAgency, false);
    const int locked = entry(ids[1], drugAgency, false);
    const int staleClaimed = entry(ids[2], stale, false);
    Workstation other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("hold Blacklist %1").arg(claimed)), "ok held");
    ASSERT_EQ(other.send(QStringLiteral("lock Blacklist %1").arg(locked)), "ok locked");
    ASSERT_EQ(other.send(QStringLiteral("hold Blacklist %1").arg(staleClaimed)), "ok held");

    // the agency rule: its held entries stay, and no pair is added beside them
    dq::RuleResult r = dq::RebuildAgencyDisqualifications(drugAgency, drug(), {}, true);
    ASSERT_TRUE(r.ok) << r.description.toStdString();
    EXPECT_EQ(r.held, 2);
    EXPECT_TRUE(exists(claimed));
    EXPECT_TRUE(exists(locked));
    EXPECT_EQ(automaticOf(drugAgency).size(), 3u);
    EXPECT_EQ(pairsTwice(), 0);

    // the client rule: the entry it no longer gives stays while it is open
    r = dq::RebuildClientDisqualifications(ids[2]);
    ASSERT_TRUE(r.ok) << r.description.toStdString();
    EXPECT_EQ(r.held, 1);
    EXPECT_TRUE(exists(staleClaimed));

    // the full rebuild with the purge: neither the purge nor the client loop
    // deletes them; it says so
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "This option will take a while to run.")
            .answer(ui::vbYes, "Do you want to delete all the old automatic disqualifications")
            .answer(ui::vbOK, "3 automatic disqualifications are being updated elsewhere and were not removed.")
            .answer(ui::vbOK, "3 automatic disqualifications are being updated elsewhere and were left as they are.");
        dq::FullRebuildOptions o;
        o.compact = [] {};
        EXPECT_EQ(dq::RunFullRebuild(o, {}).outcome, dq::FullRebuildOutcome::Finished);
    }
    for (int id : {claimed, locked, staleClaimed})
        EXPECT_TRUE(exists(id)) << id;
    EXPECT_EQ(pairsTwice(), 0);

    // let go, the next rebuild finishes the work
    EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
    EXPECT_EQ(other.send(QStringLiteral("unlock")), "ok unlocked");
    r = dq::RebuildClientDisqualifications(ids[2]);
    EXPECT_EQ(r.held, 0);
    EXPECT_FALSE(exists(staleClaimed));
    EXPECT_EQ(rowsOf(ids[2]), (std::set<std::pair<int, bool>>{{drugAgency, false}}));
}

TEST_P(HeldAndConcurrent, ARunWithoutThePurgeRenewsEveryFreeRowAndKeepsTheHeldOnesOnce)
{
    const auto ids = clients(9);
    const int stale = agency(drug(), true);
    std::set<int> before;
    for (int id : ids) {
        before.insert(entry(id, drugAgency, false));
        before.insert(entry(id, stale, false));
    }
    const int claimed = entry(ids[1], stale, false); // a second row of a pair, held mid-batch
    const int locked = entry(ids[5], drugAgency, false);
    const int manual = entry(ids[6], stale, true);
    Workstation other(connectionString());
    {
        dq::FullRebuildOptions o;
        o.checkpointInterval = 4; // transactions of 4, 4 and 1 clients
        const auto r = runHolding(other, claimed, locked, o);
        EXPECT_EQ(r.outcome, dq::FullRebuildOutcome::Finished);
        EXPECT_EQ(r.entriesHeld, 2);
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        std::set<std::pair<int, bool>> expected{{drugAgency, false}};
        if (i == 1)
            expected.insert({stale, false});
        if (i == 6)
            expected.insert({stale, true});
        EXPECT_EQ(rowsOf(ids[i]), expected);
    }
    EXPECT_EQ(pairsTwice(), 0) << "a held row's pair is not written beside it";
    for (int id : {claimed, locked, manual})
        EXPECT_TRUE(exists(id)) << id;
    // every other automatic row went and its pair came back as a new row
    for (const auto& r : conn.Query(QStringLiteral("SELECT ID FROM Blacklist WHERE Manually_Entered = ? AND ID <> ? AND ID <> ?"),
                                    {db::Value(false), db::Value(claimed), db::Value(locked)})
                             .rows)
        EXPECT_FALSE(before.count(r[0].toInt())) << r[0].toInt();
    EXPECT_EQ(count(QStringLiteral("Blacklist")), qint64(ids.size()) + 2);
}

// On the server a batch's removal is one statement by its clients, which
// leaves the rows held when it starts. What a window elsewhere does while it
// runs: a claim or record lock taken on a row it removed is found by the look
// after it, and the batch runs again and leaves that row; a held manual row
// turned automatic meanwhile was not in its set and is left. Each is told.
TEST_P(HeldAndConcurrent, ARowTakenUpWhileTheRemovalRunsIsLeftAndTold)
{
    if (isSqlite())
        GTEST_SKIP() << "the file database lets no other writer in during the rebuild's transaction";
    struct Case {
        const char* what;
        int looks; // the batch's runs
    };
    Workstation other(connectionString());
    for (const Case& k : {Case{"hold", 2}, Case{"lock", 2}, Case{"turn", 1}}) {
        SCOPED_TRACE(k.what);
        conn.Execute(QStringLiteral("DELETE FROM Blacklist"));
        const auto ids = clients(3);
        const int stale = agency(drug(), true);
        const int free = entry(ids[0], stale, false);
        const int taken = entry(ids[1], stale, QLatin1String(k.what) == "turn");
        if (QLatin1String(k.what) == "turn")
            ASSERT_EQ(other.send(QStringLiteral("hold Blacklist %1").arg(taken)), "ok held");
        int looks = 0;
        dq::FullRebuildOptions o;
        o.compact = [] {};
        o.afterLook = [&] {
            if (++looks > 1)
                return;
            if (QLatin1String(k.what) == "hold")
                EXPECT_EQ(other.send(QStringLiteral("hold Blacklist %1").arg(taken)), "ok held");
            else if (QLatin1String(k.what) == "lock")
                EXPECT_EQ(other.send(QStringLiteral("lock Blacklist %1").arg(taken)), "ok locked");
            else
                conn.Execute(QStringLiteral("UPDATE Blacklist SET Manually_Entered = ? WHERE ID = ?"),
                             {db::Value(false), db::Value(taken)});
        };
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbYes, "This option will take a while to run.")
                .answer(ui::vbNo, "Do you want to delete all the old automatic disqualifications")
                .answer(ui::vbOK, "1 automatic disqualifications are being updated elsewhere and were left as they are.");
            const auto r = dq::RunFullRebuild(o, {});
            EXPECT_EQ(r.outcome, dq::FullRebuildOutcome::Finished);
            EXPECT_EQ(r.entriesHeld, 1);
        }
        EXPECT_EQ(looks, k.looks);
        EXPECT_TRUE(exists(taken));
        EXPECT_FALSE(exists(free));
        EXPECT_EQ(rowsOf(ids[1]), (std::set<std::pair<int, bool>>{{drugAgency, false}, {stale, false}}));
        for (int id : {ids[0], ids[2]})
            EXPECT_EQ(rowsOf(id), (std::set<std::pair<int, bool>>{{drugAgency, false}})) << id;
        EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
        EXPECT_EQ(other.send(QStringLiteral("unlock")), "ok unlocked");
    }
}

// The removal deletes runs of consecutive IDs as ranges: a run broken by a
// held, manual or unprocessed row, runs cut by the statement's size, and more
// runs than a statement takes as ranges.
TEST_P(HeldAndConcurrent, TheRemovalByRunsOfIdsLeavesEveryRowBetweenThem)
{
    const auto ids = clients(3);
    const int deceased = client(QStringLiteral("Gone"), true);
    std::vector<int> stale;
    for (int i = 0; i < 12; ++i)
        stale.push_back(agency(drug(), true));
    Workstation other(connectionString());
    for (const int batch : {1000, 7, 2}) {
        SCOPED_TRACE(batch);
        conn.Execute(QStringLiteral("DELETE FROM Blacklist"));
        std::set<int> kept, removed;
        int claimed = 0, locked = 0;
        // ID order: runs of automatic rows of the processed clients, broken
        // by rows that stay
        const auto run = [&](int length, int client) {
            for (int i = 0; i < length; ++i)
                removed.insert(entry(ids[size_t(client)], stale[size_t(i) % stale.size()], false));
        };
        run(9, 0);
        kept.insert(entry(ids[1], stale[0], true));
        run(5, 1);
        kept.insert(claimed = entry(ids[2], stale[0], false));
        run(4, 2);
        kept.insert(entry(deceased, stale[0], false));
        run(6, 0);
        kept.insert(locked = entry(ids[1], stale[1], false));
        run(2, 1);
        for (int i = 0; i < 20; ++i) { // more runs than ranges a statement
            run(3, i % 3);
            kept.insert(entry(ids[size_t(i % 3)], stale[2], true));
        }
        {
            dq::FullRebuildOptions o;
            o.limits.clientRemovalBatch = batch;
            const auto r = runHolding(other, claimed, locked, o);
            EXPECT_EQ(r.outcome, dq::FullRebuildOutcome::Finished);
            EXPECT_EQ(r.entriesHeld, 2);
        }
        for (int id : kept)
            EXPECT_TRUE(exists(id)) << id;
        for (int id : removed)
            EXPECT_FALSE(exists(id)) << id;
        EXPECT_EQ(count(QStringLiteral("Blacklist")), qint64(kept.size() + ids.size()));
        for (int id : ids)
            EXPECT_EQ(count(QStringLiteral("Blacklist"), QStringLiteral("WHERE Client_ID = ? AND Agency_ID = ?"),
                            {db::Value(id), db::Value(drugAgency)}),
                      1);
        EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
        EXPECT_EQ(other.send(QStringLiteral("unlock")), "ok unlocked");
    }
}

TEST_P(HeldAndConcurrent, TwoFullRebuildsAtOnceWriteEachPairOnce)
{
    const auto ids = clients(many());
    agency(drug(), false, QStringLiteral("Second"));
    QProcess* one = start({QStringLiteral("0")});
    QProcess* two = start({QStringLiteral("0")});
    const QStringList outcomes{finish(one), finish(two)};
    EXPECT_TRUE(outcomes.contains(QStringLiteral("finished"))) << outcomes.join(u',').toStdString();
    for (const QString& o : outcomes)
        EXPECT_TRUE(o == u"finished" || o == u"refused") << o.toStdString();
    EXPECT_EQ(pairsTwice(), 0);
    EXPECT_EQ(count(QStringLiteral("Blacklist")), qint64(ids.size()) * 2);

    // a second run while one runs is refused before it asks anything
    db::RunGuard running;
    ASSERT_TRUE(running.take(connectionString(), QStringLiteral("Rebuild Disqualifications")));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Disqualifications are being rebuilt on another workstation.");
    dq::FullRebuildOptions o;
    o.compact = [] {};
    EXPECT_EQ(dq::RunFullRebuild(o, {}).outcome, dq::FullRebuildOutcome::Refused);
}

// Each rebuild waits for the other's transaction, however long it lasts
// within the command time-out: here the test holds the rebuilds' turn (on
// the file database, the write transaction) until the rebuild has waited
// past the session's lock time-out of batch work, then lets go.
TEST_P(HeldAndConcurrent, ARebuildWaitsForTheOtherRebuildsTransaction)
{
    const auto ids = clients(3);
    const struct {
        const char* name;
        QStringList args;
        const char* outcome;
    } cases[] = {
        {"the full rebuild", {QStringLiteral("0")}, "finished"},
        {"the queue's agency rebuild", {QStringLiteral("agency"), QString::number(drugAgency), QStringLiteral("1")}, "ok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        conn.Execute(QStringLiteral("DELETE FROM Blacklist"));
        conn.BeginTransaction();
        dq::detail::takeTurn(conn);
        conn.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Blacklist"));
        QProcess* p = start(c.args);
        if (isSqlite()) {
            // its write transaction waits for the file up to the command time-out
            p->waitForFinished(1500);
        } else {
            // until a rebuild has waited for the turn for longer than a second
            // (the lock table is read live, not as the transaction's snapshot)
            const QString waited = QStringLiteral(
                "SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted AND "
                "EXTRACT(EPOCH FROM clock_timestamp() - waitstart) > 1");
            while (p->state() != QProcess::NotRunning && conn.QueryValue(waited).toLong() == 0)
                p->waitForFinished(50);
        }
        conn.CommitTransaction();
        EXPECT_EQ(finish(p), QString::fromLatin1(c.outcome));
        EXPECT_EQ(pairsTwice(), 0);
        EXPECT_EQ(count(QStringLiteral("Blacklist")), qint64(ids.size()));
    }
}

TEST_P(HeldAndConcurrent, AFullRebuildBesideTheQueuesAgencyRebuildsWritesEachPairOnce)
{
    const auto ids = clients(many());
    QProcess* full = start({QStringLiteral("0")});
    QProcess* queue = start({QStringLiteral("agency"), QString::number(drugAgency), QStringLiteral("3")});
    EXPECT_EQ(finish(full), "finished");
    EXPECT_EQ(finish(queue), "ok");
    EXPECT_EQ(pairsTwice(), 0);
    EXPECT_EQ(count(QStringLiteral("Blacklist")), qint64(ids.size()));
}

} // namespace
