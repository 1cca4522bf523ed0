// The client rule and the single-row add, on both engines.
#include "DisqualificationsTest.h"

#include "disqualifications/AddEntry.h"
#include "disqualifications/ClientRule.h"

namespace {

using disqualifications::ClientRebuildOptions;
using disqualifications::RebuildClientDisqualifications;

// A fixed set of agencies against which each test sets up a client of its own. One agency per flag
// shows which offence barred the client, the one with every exclusion shows that several matches
// still give one row, and the inactive one shows that its exclusions are passed over.
class ClientRuleTest : public testenv::DisqualificationsTest {
protected:
    void SetUp() override
    {
        DisqualificationsTest::SetUp();
        // The index follows the flag order, so byFlag[0] excludes drug offenders, 1 sex, 2 theft
        // and 3 violent.
        for (int i = 0; i < 4; ++i)
            byFlag[i] = agency(only(i));
        all = agency({true, true, true, true});
        inactive = agency({true, true, true, true}, true);
        agency({}); // excludes nothing
    }
    int byFlag[4] = {};
    int all = 0;
    int inactive = 0;
};

TEST_P(ClientRuleTest, EachFlagAgainstEachExclusion)
{
    struct Case {
        const char* name;
        Flags onCase;
        Flags inHistory;
        std::set<int> flagsBarred; // indexes into byFlag; `all` is barred whenever any flag is set
    };
    const Case cases[] = {
        {"drug on a case", drug(), {}, {0}},
        {"sex on a case", sex(), {}, {1}},
        {"theft on a case", theft(), {}, {2}},
        {"violent on a case", violent(), {}, {3}},
        {"drug in the history", {}, drug(), {0}},
        {"sex in the history", {}, sex(), {1}},
        {"theft in the history", {}, theft(), {2}},
        {"violent in the history", {}, violent(), {3}},
        {"one charge drug and violent", {true, false, false, true}, {}, {0, 3}},
        {"drug on a case and in the history", drug(), drug(), {0}},
        {"theft on a case, sex in the history", theft(), sex(), {1, 2}},
        {"no flags", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int who = client();
        // A charge is added on both sides even when its flags are empty, so a "drug on a case"
        // client also has a history entry that must bar nothing.
        onCase(who, charge(c.onCase));
        inHistory(who, charge(c.inHistory));
        const auto r = RebuildClientDisqualifications(who);
        ASSERT_TRUE(r.ok) << r.description.toStdString();
        std::set<std::pair<int, bool>> expected;
        // For "one charge drug and violent" this gives byFlag[0] and byFlag[3], and the agency
        // with every exclusion makes three rows in all, although that agency matches twice.
        for (int i : c.flagsBarred)
            expected.insert({byFlag[i], false});
        if (!c.flagsBarred.empty())
            expected.insert({all, false});
        EXPECT_EQ(rowsOf(who), expected) << "one automatic row per barred active agency, none for the inactive one";
        // rowsOf returns a set and would hide a doubled row, so the number added is compared as
        // well.
        EXPECT_EQ(r.added, qint64(expected.size()));
    }
}

TEST_P(ClientRuleTest, ManualRowsRemovalAndSkipRemoval)
{
    const int who = client();
    onCase(who, charge(drug()));
    // The manual row sits on a pair the drug case also justifies, so it has to block an automatic
    // row there.
    const int manual = entry(who, byFlag[0], true, QStringLiteral("typed"));
    entry(who, byFlag[1], false);  // no longer justified
    entry(who, inactive, false);   // an inactive agency's row goes too
    {
        ClientRebuildOptions keep;
        keep.skipRemoval = true;
        ASSERT_TRUE(RebuildClientDisqualifications(who, keep).ok);
        // Only the row for the agency with every exclusion is new: byFlag[0] is held by the manual
        // row, and the two unjustified automatic rows stay because nothing is removed.
        EXPECT_EQ(rowsOf(who), (std::set<std::pair<int, bool>>{
                                   {byFlag[0], true}, {byFlag[1], false}, {inactive, false}, {all, false}}))
            << "skip removal only adds";
    }
    // With removal the three automatic rows go and only the justified one comes back, next to the
    // manual row.
    ASSERT_TRUE(RebuildClientDisqualifications(who).ok);
    EXPECT_EQ(rowsOf(who), (std::set<std::pair<int, bool>>{{byFlag[0], true}, {all, false}}));
    EXPECT_EQ(value(QStringLiteral("SELECT Notes FROM Blacklist WHERE ID = ?"), {db::Value(manual)}).toString(),
              QStringLiteral("typed"))
        << "the manual row is left as it was";
    EXPECT_EQ(value(QStringLiteral("SELECT Notes FROM Blacklist WHERE Agency_ID = ? AND Client_ID = ?"),
                    {db::Value(all), db::Value(who)})
                  .toString(),
              QString())
        << "the client rule writes empty notes";
}

TEST_P(ClientRuleTest, ProgressTextsAndRemovalBatches)
{
    const int who = client();
    onCase(who, charge(drug()));
    onCase(who, charge(sex()));
    inHistory(who, charge(theft()));
    // Agencies that do not exist, so these rows can only be removed and not added again.
    for (int i = 0; i < 5; ++i)
        entry(who, 1000 + i, false);
    std::vector<std::string> steps, counts;
    disqualifications::Progress p;
    p.step = [&](const QString& t) { steps.push_back(t.toStdString()); };
    p.count = [&](const QString& t) { counts.push_back(t.toStdString()); };
    ClientRebuildOptions o;
    o.showProgress = true;
    o.limits.clientRemovalBatch = 2;
    const auto r = RebuildClientDisqualifications(who, o, p);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.removed, 5);
    EXPECT_EQ(steps, (std::vector<std::string>{"Removing disqualifications...", "Updating Case entries...",
                                               "Updating Criminal History entries..."}));
    // The first three texts are the removal in batches of two. Then the count starts afresh for
    // each step: two case entries, then one history entry.
    EXPECT_EQ(counts, (std::vector<std::string>{" 2 entries", " 4 entries", " 5 entries", "Processed 1 entries",
                                                "Processed 2 entries", "Processed 1 entries"}));
}

TEST_P(ClientRuleTest, AFailureHalfWayLeavesTheRowsAsTheyWere)
{
    const int who = client();
    onCase(who, charge(drug()));
    // An automatic row that a successful rebuild would remove and, with only a drug case, not
    // write again. Finding it unchanged shows that the removal was undone.
    entry(who, byFlag[1], false);
    entry(who, byFlag[2], true);
    const auto before = snapshot();
    ClientRebuildOptions o;
    o.fault = &testenv::failHere;
    const auto r = RebuildClientDisqualifications(who, o);
    EXPECT_FALSE(r.ok);
    // The number and description are those thrown by failHere, carried back in the result rather
    // than as an exception.
    EXPECT_EQ(r.errorNumber, db::err::Command);
    EXPECT_EQ(r.description, QStringLiteral("injected failure"));
    EXPECT_EQ(snapshot(), before) << "the removal is rolled back with the additions";
}

TEST_P(ClientRuleTest, AddDisqualificationEntryAddsOnePairOnce)
{
    const int who = client();
    EXPECT_TRUE(disqualifications::AddDisqualificationEntry(conn, who, byFlag[0], QStringLiteral("first"), 7));
    // The second call returns false and changes nothing: the notes checked below are still
    // "first".
    EXPECT_FALSE(disqualifications::AddDisqualificationEntry(conn, who, byFlag[0], QStringLiteral("second"), 7));
    const auto row = conn.Query(QStringLiteral("SELECT Manually_Entered, Notes, Created_By, Date_Created, Last_Updated, "
                                               "Updated_By FROM Blacklist WHERE Client_ID = ?"),
                                {db::Value(who)});
    // Stops the test here if the row is missing or doubled, since the checks below read rows[0].
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_FALSE(row.rows[0][0].toBool());
    EXPECT_EQ(row.rows[0][1].toString(), QStringLiteral("first"));
    EXPECT_EQ(row.rows[0][2].toString(), QStringLiteral("7"));
    EXPECT_TRUE(row.rows[0][3].toDateTime().isValid());
    EXPECT_TRUE(row.rows[0][4].isNull());
    EXPECT_TRUE(row.rows[0][5].isNull());
    // a manual pair gets no automatic row
    entry(who, byFlag[1], true);
    EXPECT_FALSE(disqualifications::AddDisqualificationEntry(conn, who, byFlag[1], QString(), 7));
    // a row that cannot be written is an error, not a row gone missing
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // False is kept for a pair already on file. A failed write throws here, where the rebuild
    // would report it in its result.
    EXPECT_THROW(disqualifications::AddDisqualificationEntry(conn, who, byFlag[2], withNul, 7), db::DbError);
}

// Gives the TEST_P cases above their engines; without it they would have no parameter to run with.
INSTANTIATE_ENGINE_TESTS(ClientRuleTest);

} // namespace
