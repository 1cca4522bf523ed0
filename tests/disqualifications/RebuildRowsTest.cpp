// The rows that the full and the agency rebuilds write, on both engines,
// against the rules worked out row by row over a small office kept here.
#include "DisqualificationsTest.h"

#include "disqualifications/AgencyRule.h"
#include "disqualifications/FullRebuild.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/MsgBox.h"

#include <algorithm>

namespace {

using Flags = disqualifications::OffenceFlags;

// (client, agency, manual, notes, created by)
using Row = std::tuple<int, int, bool, QString, QString>;

const char* const kNotesWords[4] = {"Drug", "Sex", "Theft", "Violence"};

class RebuildRowsTest : public testenv::DisqualificationsTest {
protected:
    struct Person {
        int id = 0;
        bool active = true; // neither deceased nor archived
    };
    struct Charged {
        int clientId = 0;
        Flags flags;
        bool chargeOnFile = true;
    };
    struct AgencyRow {
        int id = 0;
        Flags excludes;
        bool inactive = false;
    };

    void SetUp() override
    {
        DisqualificationsTest::SetUp();
        const Flags all{true, true, true, true};
        for (int i = 0; i < 4; ++i)
            addAgency(only(i), false);
        addAgency(all, false);
        addAgency(drug(), true); // inactive: the client rule passes it by
        addAgency({}, false);
        const auto person = [&](bool deceased = false, bool archived = false) {
            people.push_back({client(QStringLiteral("Doe"), deceased, archived), !deceased && !archived});
            return people.back().id;
        };
        const int drugAndTheft = person();
        addCase(drugAndTheft, drug());
        addHistory(drugAndTheft, theft());
        const int twoCases = person();
        addCase(twoCases, {false, true, false, true}); // one charge, two flags
        addCase(twoCases, drug());
        addCase(twoCases, drug()); // the same pairs again
        const int historyOnly = person();
        addHistory(historyOnly, violent());
        addHistory(historyOnly, sex());
        const int deceased = person(true);
        addCase(deceased, drug());
        const int archived = person(false, true);
        addHistory(archived, sex());
        const int unflagged = person();
        addCase(unflagged, {});
        cases.push_back({unflagged, drug(), false}); // its charge is not on file
        onCase(unflagged, 99999);
        const int manual = person();
        addCase(manual, drug());
        const int nothing = person();
        cases.push_back({88888, theft()}); // a case of a client not on file
        onCase(88888, charge(theft()));

        // rows on file before the rebuild: manual rows keep their pairs,
        // the automatic ones are stale
        stored.push_back({manual, agencies[0].id, true, QStringLiteral("typed"), QString()});
        stored.push_back({historyOnly, agencies[4].id, true, QStringLiteral("typed"), QString()});
        stored.push_back({nothing, agencies[0].id, false, QStringLiteral("stale"), QString()});
        stored.push_back({deceased, agencies[1].id, false, QStringLiteral("stale"), QString()});
        stored.push_back({drugAndTheft, agencies[6].id, false, QStringLiteral("stale"), QString()});
        stored.push_back({88888, agencies[4].id, false, QStringLiteral("stale"), QString()});
        for (const Row& r : stored)
            insert(QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Notes, Created_By) "
                                  "VALUES (?, ?, ?, ?, ?)"),
                   {db::Value(std::get<0>(r)), db::Value(std::get<1>(r)), db::Value(std::get<2>(r)), db::Value(std::get<3>(r)),
                    std::get<4>(r).isNull() ? db::Value() : db::Value(std::get<4>(r))});
    }

    void addAgency(Flags excludes, bool inactive) { agencies.push_back({agency(excludes, inactive), excludes, inactive}); }
    void addCase(int clientId, Flags f)
    {
        cases.push_back({clientId, f});
        onCase(clientId, charge(f));
    }
    void addHistory(int clientId, Flags f)
    {
        history.push_back({clientId, f});
        inHistory(clientId, charge(f));
    }

    static bool pairHeld(const std::vector<Row>& rows, int clientId, int agencyId)
    {
        return std::any_of(rows.begin(), rows.end(),
                           [&](const Row& r) { return std::get<0>(r) == clientId && std::get<1>(r) == agencyId; });
    }

    // The client rule for every active client, a row at a time: each flagged
    // charge of its cases, then of its history, bars it from each active
    // agency that excludes the flag, unless a row pairs them already.
    std::vector<Row> expectedFull(bool purge) const
    {
        std::vector<Row> rows;
        for (const Row& r : stored) {
            const int who = std::get<0>(r);
            const bool processed =
                std::any_of(people.begin(), people.end(), [&](const Person& p) { return p.id == who && p.active; });
            if (std::get<2>(r) || (!purge && !processed))
                rows.push_back(r);
        }
        for (const Person& p : people) {
            if (!p.active)
                continue;
            for (const auto* source : {&cases, &history})
                for (const Charged& c : *source) {
                    if (c.clientId != p.id || !c.chargeOnFile)
                        continue;
                    for (int flag = 0; flag < 4; ++flag)
                        for (const AgencyRow& a : agencies)
                            if (c.flags.at(flag) && a.excludes.at(flag) && !a.inactive && !pairHeld(rows, p.id, a.id))
                                rows.push_back({p.id, a.id, false, QString(), QStringLiteral("7")});
                }
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    // The agency rule, a row at a time: the case scans, then the history
    // scans, a flag at a time; the first scan that finds a client names it.
    std::vector<Row> expectedAgency(int agencyId, Flags flags) const
    {
        std::vector<Row> rows;
        for (const Row& r : stored)
            if (std::get<1>(r) != agencyId || std::get<2>(r))
                rows.push_back(r);
        for (const auto* source : {&cases, &history})
            for (int flag = 0; flag < 4; ++flag)
                for (const Charged& c : *source)
                    if (flags.at(flag) && c.flags.at(flag) && c.chargeOnFile && !pairHeld(rows, c.clientId, agencyId))
                        rows.push_back(
                            {c.clientId, agencyId, false,
                             QStringLiteral("%1 Related - %2 (Automatic)")
                                 .arg(QLatin1String(kNotesWords[flag]),
                                      source == &cases ? QStringLiteral("Case On File") : QStringLiteral("Criminal History")),
                             QStringLiteral("7")});
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::vector<Row> storedRows()
    {
        std::vector<Row> rows;
        for (const auto& r : conn.Query(QStringLiteral("SELECT Client_ID, Agency_ID, Manually_Entered, Notes, Created_By "
                                                       "FROM Blacklist"))
                                 .rows)
            rows.emplace_back(r[0].toInt(), r[1].toInt(), r[2].toBool(), r[3].isNull() ? QString() : r[3].toString(),
                              r[4].isNull() ? QString() : r[4].toString());
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    std::vector<Person> people;
    std::vector<Charged> cases, history;
    std::vector<AgencyRow> agencies;
    std::vector<Row> stored;
};

TEST_P(RebuildRowsTest, TheFullRebuildWritesTheRowsOfTheClientRule)
{
    for (bool purge : {false, true}) {
        SCOPED_TRACE(purge ? "with the purge" : "without the purge");
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "This option will take a while to run.")
            .answer(purge ? ui::vbYes : ui::vbNo, "Do you want to delete all the old automatic disqualifications");
        disqualifications::FullRebuildOptions o;
        o.compact = [] {};
        o.purgeBatch = 2; // several ranges
        o.limits.clientRemovalBatch = 1; // and in the client loop's removal
        o.checkpointInterval = 3;
        ASSERT_EQ(disqualifications::RunFullRebuild(o, {}).outcome, disqualifications::FullRebuildOutcome::Finished);
        const auto expected = expectedFull(purge);
        EXPECT_EQ(storedRows(), expected);
        // the next run starts from what this one left
        stored = expected;
    }
}

TEST_P(RebuildRowsTest, AnAgencyRebuildWritesTheRowsOfTheScans)
{
    const struct {
        int agency;
        Flags flags;
    } runs[] = {
        {4, {true, true, true, true}}, // the agency with a manual row and a stale row
        {0, drug()},
        {1, {false, true, false, true}},
        {6, {}}, // all exclusions off: its stale row goes
        {5, {true, false, true, false}}, // an inactive agency is rebuilt all the same
    };
    for (const auto& run : runs) {
        const int id = agencies[size_t(run.agency)].id;
        SCOPED_TRACE(id);
        disqualifications::AgencyRebuildOptions o;
        o.limits.agencyRemovalBatch = 1; // several ranges
        const auto r = disqualifications::RebuildAgencyDisqualifications(id, run.flags, {}, true, o, {});
        ASSERT_TRUE(r.ok) << r.description.toStdString();
        const auto expected = expectedAgency(id, run.flags);
        EXPECT_EQ(storedRows(), expected);
        stored = expected;
    }
}

INSTANTIATE_ENGINE_TESTS(RebuildRowsTest);

} // namespace
