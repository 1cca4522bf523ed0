// The agency list's search and the tab queries, run on both engines.
#include "agencies/AgencyQueries.h"

#include "AgenciesTest.h"
#include "support/QtPrinters.h"

namespace {

using namespace agencies;

// Runs the agency search and tab queries against rows each test has just inserted and compares a
// single result column with a literal list. A test gets a Query, which is SQL text plus its
// parameters, from one of the builder functions and hands it to run(), which executes it on a
// connection of its own. Row order survives into the list, so the comparisons check the sorting as
// well as the filtering, except where the schedule test sorts the IDs itself.
class AgencyQueriesTest : public agencytest::AgenciesTest {
protected:
    // Finds the column by its name in the result, so the tests do not depend on where the SELECT
    // puts it. Each value is turned into text, which lets names and numeric IDs share the same
    // comparison.
    QStringList run(const Query& q, const char* column)
    {
        db::Connection c;
        c.Open(connectionString());
        const db::ResultTable t = c.Query(q.sql, q.params);
        const int at = t.columnIndex(QString::fromLatin1(column));
        QStringList out;
        for (const auto& row : t.rows)
            out << row[size_t(at)].toString();
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(AgencyQueriesTest);

TEST_P(AgencyQueriesTest, TheListSearch)
{
    // Names and postal codes sort differently on purpose. By name the order is St. Mark, St.
    // Mary's, Stables; by postal code it is Stables (30000), St. Mark (30001), St. Mary's (30002).
    // Park has no postal code.
    agency(QStringLiteral("St. Mary's Kitchen"), QStringLiteral("[Postal Code]"), {QStringLiteral("30002")});
    agency(QStringLiteral("St. Mark Shelter"), QStringLiteral("[Postal Code]"), {QStringLiteral("30001")});
    agency(QStringLiteral("Stables 10% Off"), QStringLiteral("[Postal Code], Inactive"), {QStringLiteral("30000"), true});
    agency(QStringLiteral("Food_Bank"), QStringLiteral("[Postal Code]"), {QStringLiteral("20000")});
    agency(QStringLiteral("Park"));

    // The search is a prefix match that ignores case, and an empty text matches all names. As an
    // unescaped pattern "F__d" would find Food_Bank and "Stables 1_%" would find Stables 10% Off,
    // so their empty lists prove the escaping.
    const struct {
        const char* search;
        bool activeOnly, postal;
        QStringList names;
    } cases[] = {
        {"St. Mary's", true, false, {QStringLiteral("St. Mary's Kitchen")}},
        {"st. mar", true, false, {QStringLiteral("St. Mark Shelter"), QStringLiteral("St. Mary's Kitchen")}},
        {"St", true, true, {QStringLiteral("St. Mark Shelter"), QStringLiteral("St. Mary's Kitchen")}},
        {"St",
         false,
         true,
         {QStringLiteral("Stables 10% Off"), QStringLiteral("St. Mark Shelter"), QStringLiteral("St. Mary's Kitchen")}},
        {"%Bank", true, false, {}}, // "%" and "_" are matched as typed
        {"Food_", true, false, {QStringLiteral("Food_Bank")}},
        {"Food_B", true, false, {QStringLiteral("Food_Bank")}},
        {"F__d", true, false, {}},
        {"Stables 10%", false, false, {QStringLiteral("Stables 10% Off")}},
        {"Stables 1_%", false, false, {}},
        {"",
         true,
         false,
         {QStringLiteral("Food_Bank"), QStringLiteral("Park"), QStringLiteral("St. Mark Shelter"),
          QStringLiteral("St. Mary's Kitchen")}},
        {"",
         false,
         false,
         {QStringLiteral("Food_Bank"), QStringLiteral("Park"), QStringLiteral("St. Mark Shelter"),
          QStringLiteral("St. Mary's Kitchen"), QStringLiteral("Stables 10% Off")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(AgencyListQuery(QString::fromLatin1(c.search), c.activeOnly, c.postal), "Name"), c.names)
            << c.search << " active " << c.activeOnly << " postal " << c.postal;
}

TEST_P(AgencyQueriesTest, TheDisqualifiedClients)
{
    const int a = agency(QStringLiteral("Park"));
    const int ann = client(QStringLiteral("Abel"), QStringLiteral("Ann"), QStringLiteral("GA"), QStringLiteral("Cobb"));
    const int bob = client(QStringLiteral("Baker"), QStringLiteral("Bob"), QStringLiteral("GA"), QStringLiteral("O'Brien"));
    const int cy = client(QStringLiteral("Cole"), QStringLiteral("Cy"), QStringLiteral("AL"), QStringLiteral("Cobb"));
    // Inserted as Cole, Baker, Abel, so the alphabetical result has to come from the query's own
    // ordering. Cole and Abel carry the manual flag, Baker does not.
    disqualification(a, cy, true);
    disqualification(a, bob, false);
    disqualification(a, ann, true);
    // The same client under another agency ID. If the agency filter were lost, Abel would be
    // listed twice.
    disqualification(a + 1, ann, true);

    const QStringList all{QStringLiteral("Abel"), QStringLiteral("Baker"), QStringLiteral("Cole")};
    // The county filter works only with both a state and a county; the alternate then admits a
    // second county of that state. The manual flag narrows further: with GA, Cobb and O'Brien it
    // drops Baker and leaves Abel.
    const struct {
        bool manual;
        const char *state, *county, *alternate;
        QStringList names;
    } cases[] = {
        {false, "", "", "", all},
        {false, "GA", "", "Cobb", all}, // no county: no filter
        {false, "", "Cobb", "", all}, // no state: no filter
        {true, "", "", "", {QStringLiteral("Abel"), QStringLiteral("Cole")}},
        {false, "GA", "Cobb", "", {QStringLiteral("Abel")}},
        {false, "GA", "Cobb", "O'Brien", {QStringLiteral("Abel"), QStringLiteral("Baker")}}, // a quote in a county
        {false, "GA", "O'Brien", "", {QStringLiteral("Baker")}},
        {true, "GA", "Cobb", "O'Brien", {QStringLiteral("Abel")}},
        {false, "AL", "Cobb", "", {QStringLiteral("Cole")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(DisqualifiedClientsQuery(a, c.manual, QString::fromLatin1(c.state), QString::fromLatin1(c.county),
                                               QString::fromLatin1(c.alternate)),
                      "Last Name"),
                  c.names)
            << c.manual << c.state << "/" << c.county << "/" << c.alternate;
}

TEST_P(AgencyQueriesTest, TheSchedulesAndSkills)
{
    const int a = agency(QStringLiteral("Park"));
    const int ann = client(QStringLiteral("Abel"));
    const int open = schedule(a, ann);
    const int done = schedule(a, ann, true);
    // The Active list below expects this ID too, so the query has to keep a schedule whose client
    // row cannot be found.
    const int orphan = schedule(a, 999); // its client is gone
    schedule(a + 1, ann);
    auto ids = [&](ScheduleFilter f) { return run(AgencySchedulesQuery(a, f), "ID"); };
    // The order of the schedules is not part of this check. The IDs are text by now and are
    // compared as numbers, because as text "10" would come before "9".
    auto sorted = [](QStringList l) {
        std::sort(l.begin(), l.end(), [](const QString& x, const QString& y) { return x.toInt() < y.toInt(); });
        return l;
    };
    EXPECT_EQ(sorted(ids(ScheduleFilter::Active)), (QStringList{QString::number(open), QString::number(orphan)}));
    EXPECT_EQ(sorted(ids(ScheduleFilter::Complete)), QStringList{QString::number(done)});
    EXPECT_EQ(sorted(ids(ScheduleFilter::All)).size(), 3);

    // Added with Painting first, yet expected with Carpentry first: the skills come back sorted by
    // description. Welding belongs to the next agency ID and must not appear.
    agencySkill(a, skill(QStringLiteral("Painting")));
    agencySkill(a, skill(QStringLiteral("Carpentry")));
    agencySkill(a + 1, skill(QStringLiteral("Welding")));
    EXPECT_EQ(run(AgencySkillsQuery(a), "Description"), (QStringList{QStringLiteral("Carpentry"), QStringLiteral("Painting")}));
}

} // namespace
