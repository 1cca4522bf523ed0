// The agency rule, on both engines.
#include "DisqualificationsTest.h"

#include "disqualifications/AgencyRule.h"

namespace {

using disqualifications::AgencyRebuildOptions;
using disqualifications::RebuildAgencyDisqualifications;

// Five clients that differ in where their offences are recorded, so the note on a Blacklist row
// tells which scan wrote it. Each test makes its own agency and passes the new and old exclusions
// to the rebuild as arguments. Those arguments decide the outcome, not the flags stored in the
// Agencies row: several tests store no exclusions at all and still expect rows.
class AgencyRuleTest : public testenv::DisqualificationsTest {
protected:
    void SetUp() override
    {
        DisqualificationsTest::SetUp();
        caseDrug = client();
        // The same client has a drug charge on a case and another in the history, so two drug
        // scans can find the pair. One row, with the case note, is expected.
        onCase(caseDrug, charge(drug()));
        inHistory(caseDrug, charge(drug()));
        historyTheftCaseSex = client();
        inHistory(historyTheftCaseSex, charge(theft()));
        onCase(historyTheftCaseSex, charge(sex()));
        historyViolent = client();
        inHistory(historyViolent, charge(violent()));
        twoFlags = client();
        // One charge that is both drug and violent, in the flag order drug, sex, theft, violent.
        onCase(twoFlags, charge({true, false, false, true}));
        clean = client();
        onCase(clean, charge({}));
    }
    int caseDrug = 0, historyTheftCaseSex = 0, historyViolent = 0, twoFlags = 0, clean = 0;
};

TEST_P(AgencyRuleTest, NewOldAndForceFlags)
{
    const QString drugCase = QStringLiteral("Drug Related - Case On File (Automatic)");
    struct Case {
        const char* name;
        Flags now;
        Flags before;
        bool force;
        bool rebuilt;
        std::set<std::pair<int, QString>> expected; // filled below when rebuilt
    };
    // A rebuild is expected when the new flags differ from the old ones or when it is forced.
    // "Unchanged, forced" therefore removes the old row and adds drug rows again, while "all
    // turned off" removes and adds nothing.
    const Flags all{true, true, true, true};
    const Case cases[] = {
        {"unchanged, not forced", drug(), drug(), false, false, {}},
        {"unchanged, forced", drug(), drug(), true, true, {}},
        {"drug turned on", drug(), {}, false, true, {}},
        {"all four", all, {}, false, true, {}},
        {"all turned off", {}, all, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new agency for each case keeps the rows of earlier cases out of automaticOf(a).
        const int a = agency(c.before, true); // inactive: the agency rule does not look
        // The clean client has no offence, so a rebuild has no reason to write this row again. Its
        // absence afterwards shows that the removal ran.
        const int old = entry(clean, a, false, QStringLiteral("old"));
        const int manual = entry(caseDrug, a, true, QStringLiteral("typed"));
        std::vector<std::string> steps;
        disqualifications::Progress p;
        p.step = [&](const QString& t) { steps.push_back(t.toStdString()); };
        const auto r = RebuildAgencyDisqualifications(a, c.now, c.before, c.force, {}, p);
        ASSERT_TRUE(r.ok) << r.description.toStdString();
        // The count is 1 or 0 because ID picks a single row, so it converts straight to kept or
        // removed.
        const bool oldKept = value(QStringLiteral("SELECT COUNT(*) FROM Blacklist WHERE ID = ?"), {db::Value(old)}).toLong();
        EXPECT_EQ(oldKept, !c.rebuilt);
        EXPECT_EQ(steps.empty(), !c.rebuilt) << "nothing is shown when nothing is rebuilt";
        EXPECT_EQ(value(QStringLiteral("SELECT Manually_Entered FROM Blacklist WHERE ID = ?"), {db::Value(manual)}).toBool(),
                  true);
        std::set<std::pair<int, QString>> expected;
        if (!c.rebuilt)
            expected.insert({clean, QStringLiteral("old")});
        else {
            // With all four flags on, three rows are expected: twoFlags by the case drug scan
            // although the charge is violent too, historyTheftCaseSex by its case rather than its
            // history, and historyViolent by its history.
            if (c.now.drug)
                expected.insert({twoFlags, drugCase}); // caseDrug is held by its manual row
            if (c.now.sex)
                expected.insert({historyTheftCaseSex, QStringLiteral("Sex Related - Case On File (Automatic)")});
            if (c.now.violent)
                expected.insert({historyViolent, QStringLiteral("Violence Related - Criminal History (Automatic)")});
        }
        EXPECT_EQ(automaticOf(a), expected);
    }
}

TEST_P(AgencyRuleTest, NotesOfTheFirstScanThatFindsThePair)
{
    const int a = agency({}, false);
    std::vector<std::string> steps;
    disqualifications::Progress p;
    p.step = [&](const QString& t) { steps.push_back(t.toStdString()); };
    AgencyRebuildOptions o;
    o.texts = disqualifications::RuleTexts::queueProcessor();
    o.createdBy = 42;
    // Sex is off here, so historyTheftCaseSex is not found by its case and gets the history theft
    // note, unlike in the test above with all four flags on.
    ASSERT_TRUE(RebuildAgencyDisqualifications(a, {true, false, true, true}, {}, false, o, p).ok);
    EXPECT_EQ(automaticOf(a), (std::set<std::pair<int, QString>>{
                                  {caseDrug, QStringLiteral("Drug Related - Case On File (Automatic)")},
                                  {twoFlags, QStringLiteral("Drug Related - Case On File (Automatic)")},
                                  {historyTheftCaseSex, QStringLiteral("Theft Related - Criminal History (Automatic)")},
                                  {historyViolent, QStringLiteral("Violence Related - Criminal History (Automatic)")},
                              }));
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "Removing disqualifications...",
                         "Updating Blacklist based on Case drug offenses...",
                         "Updating Blacklist based on Case violent offenses...",
                         "Updating Blacklist based on Criminal History drug offenses...",
                         "Updating Blacklist based on Criminal History theft offenses...",
                         "Updating Blacklist based on Criminal History violent offenses...",
                     }));
    // Created_By holds the number given in the options as text, and all four added rows carry it.
    EXPECT_EQ(count(QStringLiteral("Blacklist"), QStringLiteral("WHERE Created_By = '42'")), 4);
}

TEST_P(AgencyRuleTest, RowsAreWrittenInTheOrderTheScansFindThem)
{
    // a client of a lower ID than twoFlags whose drug case comes after theirs
    onCase(historyViolent, charge(drug()));
    // In client ID order historyViolent would come before twoFlags. Its drug case was added last,
    // so the case drug scan meets twoFlags first.
    const int a = agency({}, false);
    ASSERT_TRUE(RebuildAgencyDisqualifications(a, {true, false, true, true}, {}, false).ok);
    // Blacklist IDs grow as rows are added, so sorting by ID gives back the order of writing.
    std::vector<int> order;
    for (const auto& r :
         conn.Query(QStringLiteral("SELECT Client_ID FROM Blacklist WHERE Agency_ID = ? ORDER BY ID"), {db::Value(a)}).rows)
        order.push_back(r[0].toInt());
    EXPECT_EQ(order, (std::vector<int>{caseDrug, twoFlags, historyViolent, historyTheftCaseSex}))
        << "scan by scan, each in the order of its cases or history rows";
}

TEST_P(AgencyRuleTest, RemovalInBatchesAndAFailureHalfWay)
{
    const int a = agency(drug());
    // These client IDs have no Clients row. The removal goes by agency, so that does not matter
    // here.
    for (int i = 0; i < 5; ++i)
        entry(1000 + i, a, false);
    const auto before = snapshot();
    AgencyRebuildOptions o;
    // Five rows in batches of two give the running totals 2, 4 and 5 checked below.
    o.limits.agencyRemovalBatch = 2;
    o.fault = &testenv::failHere;
    // Forced, because the new and old flags are equal and nothing would be removed otherwise. The
    // error thrown by the fault hook comes back in the result instead of leaving the call.
    const auto failed = RebuildAgencyDisqualifications(a, drug(), drug(), true, o);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.description, QStringLiteral("injected failure"));
    EXPECT_EQ(snapshot(), before) << "the removal is rolled back";
    // The batch size stays at two for the second run, which now goes through to the end.
    o.fault = nullptr;
    std::vector<std::string> counts;
    disqualifications::Progress p;
    p.count = [&](const QString& t) { counts.push_back(t.toStdString()); };
    const auto r = RebuildAgencyDisqualifications(a, drug(), drug(), true, o, p);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.removed, 5);
    EXPECT_EQ(r.added, 2);
    // Only the first three texts belong to the removal, so later ones are left out of the
    // comparison.
    EXPECT_EQ((std::vector<std::string>(counts.begin(), counts.begin() + 3)),
              (std::vector<std::string>{" 2 entries", " 4 entries", " 5 entries"}));
}

INSTANTIATE_ENGINE_TESTS(AgencyRuleTest);

} // namespace
