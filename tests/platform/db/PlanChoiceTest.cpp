// Which prepared texts may keep one plan on PostgreSQL, and what the server
// does with them: a read compared only for equality keeps one plan, a range
// is planned for its values at each run, and the session always ends up
// planning each run again, also after a failed read.
#include "LayerFixture.h"

#include "platform/db/Backend.h"
#include "platform/db/ConnectionHold.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/PgPlanChoice.h"
#include "platform/db/ReadAfterCommit.h"

#include <QSet>

#include <functional>
#include <optional>

using namespace layertest;

TEST(PlanChoice, OnlyTextsWhoseParametersAreComparedForEqualityFitOnePlan)
{
    struct Case {
        const char* text;
        bool fits;
    };
    const Case cases[] = {
        {R"(SELECT * FROM "Cases" WHERE "ID" = $1)", true},
        {R"(SELECT "ID" FROM "Probation_Officers" WHERE "Inactive" <> $1 OR "ID" = $2)", true},
        {R"(SELECT "ID" FROM "T" WHERE "A" != $1 AND "B"=$2)", true},
        {R"(SELECT SUM(CASE WHEN "Completed" = $1 THEN "Hours" END) FROM "W" WHERE "Case ID" = $2::int4)", true},
        {R"(SELECT "ID" FROM "T" WHERE "A$1" = $1 AND "B" = 'x > $2')", true}, // quoted names and strings skipped
        {R"(SELECT "ID" FROM "T" WHERE "ID" > $1)", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" >= $1)", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" <= $1)", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" < $1)", false},
        // a list of keys: every plan reads those rows by the key
        {R"(SELECT "ID" FROM "T" WHERE "Case ID" = $1 AND "ID" IN ($2, $3))", true},
        {R"(SELECT "T"."ID", "T".* FROM "T" LEFT JOIN "U" ON "T"."U" = "U"."ID" WHERE ("P" = $1) AND "T"."ID" IN ($2,$3 , $4))", true},
        {R"(SELECT "ID" FROM "T" WHERE "ID" IN ($1))", true},
        {R"(SELECT "ID" FROM "T" WHERE "Case ID" IN ($1, $2))", false}, // not the key
        {R"(SELECT "ID" FROM "T" WHERE "Case ID" = $1 AND NOT "ID" IN ($2, $3))", false},
        {R"(SELECT "ID" FROM "T" WHERE NOT "T"."ID" IN ($1))", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" IN ($1, $2 + 1))", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" IN ($1, 7))", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" IN (SELECT "A" FROM "U" WHERE "B" > $1))", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" IN ($1, $2) AND "D" < $3)", false},
        {R"(SELECT "ID" FROM "T" WHERE "ID" IN ($1, $2)", false}, // the list never ends
        {R"(SELECT "ID" FROM "T" WHERE "A" = 'x "ID" IN ($1)' AND "B" > $1)", false},
        {R"(SELECT "ID" FROM "T" WHERE "Name" LIKE $1)", false},
        {R"(SELECT "ID" FROM "T" WHERE "D" BETWEEN $1 AND $2)", false},
        {R"(SELECT "ID" FROM "T" WHERE "A" = $1 LIMIT $2)", false},
        {R"(SELECT "ID" FROM "T" WHERE "A" = $1 + 1)", true}, // the parameter itself is compared for equality
        {R"(SELECT "ID" FROM "T" WHERE "A" = 1 + $1)", false},
        {R"(SELECT "ID" FROM "T" ORDER BY "ID")", false}, // no parameter: nothing to choose
        {R"(SELECT "ID" FROM "T" WHERE "Name" = 'it''s = $1' AND "ID" > $1)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::detail::genericPlanFits(QByteArray(c.text)), c.fits) << c.text;
}

TEST(PlanChoice, OnlyWritesOfOneRowByItsKeyComparedForEqualityAreKeyedWrites)
{
    struct Case {
        const char* text;
        bool fits;
    };
    const Case cases[] = {
        {R"(UPDATE "Cases" SET "A" = $1 WHERE "ID" = $2)", true},
        {R"(DELETE FROM "CV_Lock_Queue" WHERE "ID" = $1 AND "Table_Name" = $2 AND "Table_ID" = $3)", true},
        {R"(WITH corvane_written AS (UPDATE "T" SET "A" = $1, "B" = $2 WHERE "ID" = $3 AND "A" IS NOT DISTINCT FROM $4 )"
         R"(AND "B"::text IS NOT DISTINCT FROM $5::text RETURNING 1) SELECT CASE WHEN COUNT(*) > 0 THEN COUNT(*) )"
         R"(ELSE ('corvane: no row matched ' || COUNT(*))::int8 END FROM corvane_written)",
         true},
        {R"(UPDATE "Cases" SET "Fee" = $1 - COALESCE((SELECT SUM("P"."Amount") FROM "P" WHERE "P"."Case ID" = "Cases"."ID"), 0), )"
         R"("A" = $2 WHERE "ID" = $3)",
         true}, // the subquery's WHERE is not the row's
        {R"(UPDATE "T" SET "A" = 'x WHERE "ID" = $9' WHERE "ID" = $1)", true},
        {R"(UPDATE "T" SET "A" = $1 + 1 WHERE "ID" = $2)", true},
        {R"(UPDATE "T" SET "A" = 1 + $1 WHERE "ID" = $2)", false},
        {R"(DELETE FROM "CV_Lock_Queue" WHERE "Table_Name" = $1 AND "Table_ID" = $2)", false}, // not by its key
        {R"(UPDATE "T" SET "A" = $1 WHERE "ID" > $2)", false},
        {R"(UPDATE "T" SET "A" = $1 WHERE "ID" = $2 AND "D" < $3)", false},
        {R"(UPDATE "T" SET "A" = $1 WHERE "ID" IN ($2, $3))", false},
        {R"(UPDATE "T" SET "A" = $1)", false},
        {R"(SELECT * FROM "T" WHERE "ID" = $1)", false},
        {R"(INSERT INTO "T" ("A") VALUES ($1))", false},
        {R"(UPDATE "T" SET "A" = (SELECT MAX("B") FROM "U" WHERE "C" > $1) WHERE "ID" = $2)", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::detail::keyedWriteFits(QByteArray(c.text)), c.fits) << c.text;
}

class PlanChoiceTest : public testenv::EngineTest {
protected:
    // The server's prepared statements of this session: text -> generic plans made.
    static QHash<QString, qint64> genericPlans(db::Connection& c)
    {
        QHash<QString, qint64> out;
        const db::detail::StatementResult r =
            c.backend().run(QStringLiteral("SELECT statement, generic_plans FROM pg_prepared_statements"), {}, 0);
        for (const auto& row : r.rows)
            out.insert(row[0].toString(), row[1].toLong());
        return out;
    }
    static QString planSetting(db::Connection& c)
    {
        return c.backend().run(QStringLiteral("SELECT current_setting('plan_cache_mode')"), {}, 0).rows.at(0).at(0).toString();
    }
    static QString names(const db::ResultTable& t, size_t column = 0)
    {
        QStringList out;
        for (const auto& row : t.rows)
            out << row.at(column).toString();
        return out.join(u',');
    }
};
INSTANTIATE_ENGINE_TESTS(PlanChoiceTest);

// Keyed and range reads run again and again, alone and sent ahead together,
// with a keyed read that fails on the server among them: each gives its
// rows or its error as before; on PostgreSQL the keyed read has come to one
// plan, the range read never has, and the session plans each run again.
TEST_P(PlanChoiceTest, AKeyedReadKeepsOnePlanARangeNeverAndTheSessionPlansEachRunAfter)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    const QString keyed = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Count] = ?");
    const QString range = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Count] > ? ORDER BY [Count]");
    const QString failing = QStringLiteral("SELECT 10 / ([Count] - [Count]) FROM [Things Table] WHERE [Count] = ?");
    // a grid's page: the rows of a list of keys (the last repeated to fill it)
    const QString page = QStringLiteral("SELECT [Things Table].[ID], [Last Name] FROM [Things Table] WHERE ([Count] > 0) "
                                        "AND [Things Table].[ID] IN (?, ?, ?) ORDER BY [Last Name]");
    const db::ResultTable all = c.Query(QStringLiteral("SELECT [ID] FROM [Things Table] ORDER BY [Count]"));
    ASSERT_EQ(all.rows.size(), 3u);
    const auto key = [&all](size_t i) { return all.rows[i][0]; };
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(names(c.Query(page, {key(0), key(2), key(2)}), 1), QStringLiteral("O'Brien,Smith"));
        EXPECT_EQ(names(c.Query(page, {key(1), key(1), key(1)}), 1), QStringLiteral("jones"));
        EXPECT_EQ(names(c.Query(keyed, {db::Value(2)})), QStringLiteral("jones"));
        EXPECT_EQ(names(c.Query(range, {db::Value(1)})), QStringLiteral("jones,O'Brien"));
        c.ReadAhead({{keyed, {db::Value(3)}}, {failing, {db::Value(1)}}, {range, {db::Value(2)}}, {keyed, {db::Value(1)}}});
        EXPECT_EQ(names(c.Query(range, {db::Value(2)})), QStringLiteral("O'Brien"));
        EXPECT_EQ(names(c.Query(keyed, {db::Value(1)})), QStringLiteral("Smith"));
        EXPECT_EQ(names(c.Query(keyed, {db::Value(3)})), QStringLiteral("O'Brien"));
        if (isSqlite()) {
            EXPECT_TRUE(c.Query(failing, {db::Value(1)}).rows.at(0).at(0).isNull());
            continue;
        }
        EXPECT_THROW(c.Query(failing, {db::Value(1)}), db::DbError);
        EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan")) << "after a failed keyed read";
    }
    if (isSqlite())
        return;
    const QHash<QString, qint64> plans = genericPlans(c);
    const auto made = [&plans](const char* part) {
        for (auto it = plans.cbegin(); it != plans.cend(); ++it)
            if (it.key().contains(QLatin1String(part)))
                return it.value();
        return qint64(-1);
    };
    EXPECT_GT(made(R"("Last Name" FROM "Things Table" WHERE "Count" = $1)"), 0) << "the keyed read kept one plan";
    EXPECT_GT(made(R"("Things Table"."ID" IN ($1, $2, $3))"), 0) << "the page of keys kept one plan";
    EXPECT_EQ(made(R"(WHERE "Count" > $1)"), 0) << "the range read was planned for its values each time";
    EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan"));
    // inside a transaction every statement is planned for its values
    c.BeginTransaction();
    EXPECT_EQ(names(c.Query(keyed, {db::Value(2)})), QStringLiteral("jones"));
    EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan"));
    c.RollbackTransaction();
}

// The session's prepared texts dropped (the catalog changed through this
// program) and the session reset in full by the pool (a setting changed):
// after each, keyed reads, alone and sent ahead, give their rows (once
// prepared again) in as many round trips as on a session as made, keep one
// plan again, and the session
// plans each run after them.
TEST_P(PlanChoiceTest, AKeyedReadKeepsOnePlanAgainAfterTheSessionsTextsWereDroppedOrItWasReset)
{
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c);
    }
    const QString keyed = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Count] = ?");
    const std::pair<const char*, std::function<void(db::Connection&)>> drops[] = {
        {"as made", [](db::Connection&) {}},
        {"the catalog changed", [](db::Connection& c) { c.Execute(QStringLiteral("CREATE TABLE [Other Things] (ID INTEGER)")); }},
        {"a setting changed, reset by the pool",
         [this](db::Connection& c) {
             if (!isSqlite())
                 c.backend().run(QStringLiteral("SET work_mem = '77kB'"), {}, 0);
             c.Close();
             c.Open(connectionString());
         }},
    };
    db::Connection c;
    c.Open(connectionString());
    quint64 madeTrips = 0;
    for (const auto& [what, drop] : drops) {
        SCOPED_TRACE(what);
        drop(c);
        quint64 start = 0;
        for (int run = 0; run < 8; ++run) {
            if (run == 1)
                start = db::layerCounters().roundTrips; // the texts prepared again (and the catalog read) before
            c.ReadAhead({{keyed, {db::Value(3)}}});
            EXPECT_EQ(names(c.Query(keyed, {db::Value(3)})), QStringLiteral("O'Brien"));
            EXPECT_EQ(names(c.Query(keyed, {db::Value(2)})), QStringLiteral("jones"));
        }
        const quint64 trips = db::layerCounters().roundTrips - start;
        if (madeTrips == 0)
            madeTrips = trips;
        EXPECT_EQ(trips, madeTrips);
        if (isSqlite())
            continue;
        qint64 generic = -1;
        for (auto [text, plans] : genericPlans(c).asKeyValueRange())
            if (text.contains(QLatin1String(R"("Last Name" FROM "Things Table" WHERE "Count" = $1)")))
                generic = plans;
        EXPECT_GT(generic, 0) << "the keyed read kept one plan";
        EXPECT_EQ(planSetting(c), QStringLiteral("force_custom_plan"));
    }
}

// Another connection of the program changes the schema; this session's next
// call is a read sent ahead: alone, behind the answers of its own checkout
// still on their way, or in the exchange of its transaction's COMMIT. Its
// rows come as sent (no exchange of their own), on the same session, and the
// texts it had prepared before are gone from the server, not left beside
// those prepared anew.
TEST_P(PlanChoiceTest, ASchemaChangeDropsTheSessionsTextsAlsoBeforeReadsSentAhead)
{
    if (isSqlite())
        GTEST_SKIP() << "SQLite keeps no prepared texts on a server";
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c);
    }
    const QString keyed = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Count] = ?");
    const std::vector<db::ReadAheadStatement> reads = {{keyed, {db::Value(2)}}};
    int tables = 0;
    // another connection of this program adds a table and reads the catalog again
    const auto changeSchema = [&](db::Connection& other) {
        other.Execute(QStringLiteral("CREATE TABLE [Other Things %1] (ID INTEGER)").arg(++tables));
        other.Query(QStringLiteral("SELECT [ID] FROM [Things Table] WHERE [ID] = 0"));
    };
    struct Way {
        const char* name;
        bool hold;
        std::function<void(db::Connection&)> send; // changes the schema, sends the read
    };
    const Way ways[] = {
        {"alone", false,
         [&](db::Connection& c) {
             db::Connection other;
             other.Open(connectionString());
             changeSchema(other);
             c.ReadAhead(reads);
         }},
        {"behind the checkout's answers", false,
         [&](db::Connection& c) {
             db::Connection other; // a session of its own: c's goes back to the pool
             other.Open(connectionString());
             c.Close();
             changeSchema(other);
             c.Open(connectionString()); // c's session again, its checkout not waited for
             c.ReadAhead(reads);
         }},
        {"in the COMMIT's exchange", true,
         [&](db::Connection& c) {
             db::Connection other;
             other.Open(connectionString());
             c.BeginTransaction();
             EXPECT_EQ(names(c.Query(keyed, {db::Value(1)})), QStringLiteral("Smith"));
             changeSchema(other);
             db::ReadAheadAfterCommit(c, reads);
             c.CommitTransaction();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        std::optional<db::ConnectionHold> hold;
        if (way.hold)
            hold.emplace();
        db::Connection c;
        c.Open(connectionString());
        const auto preparedNames = [&c] {
            QSet<QString> out;
            for (const auto& row :
                 c.backend()
                     .run(QStringLiteral("SELECT name FROM pg_prepared_statements WHERE name LIKE 'corvane_p%'"), {}, 0)
                     .rows)
                if (!row[0].toString().startsWith(QLatin1String("corvane_plans_"))) // prepared again under their names
                    out.insert(row[0].toString());
            return out;
        };
        const auto session = [&c] { return c.backend().run(QStringLiteral("SELECT pg_backend_pid()"), {}, 0).rows.at(0).at(0); };
        EXPECT_EQ(names(c.Query(keyed, {db::Value(3)})), QStringLiteral("O'Brien"));
        const QSet<QString> before = preparedNames();
        ASSERT_FALSE(before.isEmpty());
        const db::Value pid = session();
        way.send(c);
        const quint64 start = db::layerCounters().roundTrips;
        EXPECT_EQ(names(c.Query(keyed, {db::Value(2)})), QStringLiteral("jones"));
        EXPECT_EQ(db::layerCounters().roundTrips - start, 0u) << "the read was taken as it was sent";
        EXPECT_EQ(session(), pid);
        const QSet<QString> after = preparedNames();
        EXPECT_FALSE(after.isEmpty());
        EXPECT_FALSE(after.intersects(before)) << "texts prepared before the schema change are still on the server";
    }
}
