// The rewritten texts run on both engines and give the same rows.
#include "platform/db/Error.h"
#include "platform/db/RewriteEngine.h"

#include <gtest/gtest.h>

namespace {

using rewritetest::RewriteEngine;

// Runs each text on an engine opened for the test's parameter and compares the rows that come
// back, so it checks what a rewritten text does, not how it is spelled. Both engines must give the
// one list written in the test.
class RewriteOnEngine : public ::testing::TestWithParam<db::Engine> {
protected:
    static void TearDownTestSuite() { RewriteEngine::dropServerSchema(); }
    // Opens anew for every test, because TopAndDeletes removes rows from Blacklist that
    // DeepTextsChangeNothing expects to find in full.
    void SetUp() override { engine_ = RewriteEngine::open(GetParam()); }
    void TearDown() override { engine_.reset(); }

    struct Query {
        const char* text;
        // One string per row with the columns joined by |. A Null reads Null, so 2|Null has no
        // name while no| ends in an empty text.
        QStringList expected;
        QStringList params = {};
    };
    void expectRows(std::initializer_list<Query> queries)
    {
        // The queries run in order on the same open engine and rows are compared in order too, so
        // a query that can return several rows needs its ORDER BY.
        for (const Query& q : queries)
            EXPECT_EQ(engine_->rows(QString::fromUtf8(q.text), q.params), q.expected) << q.text;
    }

    std::unique_ptr<RewriteEngine> engine_;
};

TEST_P(RewriteOnEngine, TextsAndCase)
{
    expectRows({
        // + propagates Null, & counts it as ""
        {"SELECT ID, [Last Name] + ', ' + [First Name] AS Full_Name FROM Clients ORDER BY ID",
         {"1|José, bob", "2|Null", "3|O'Brien, Pat", "4|  , Blank"}},
        {"SELECT [Last Name] & ', ' & [First Name], ID & '' FROM Clients WHERE ID < 3 ORDER BY ID",
         {"José, bob|1", ", Ann|2"}},
        {"SELECT [Contact's Name] + ' (' + [Office Name] + ')' AS [Display Name] FROM [Jurisdictions]",
         {"Judge's Clerk (Court)"}},
        // text compares without regard to case, also LIKE and bound values; UCASE on every letter
        {"SELECT ID FROM Clients WHERE [Last Name] LIKE 'JO*' OR [First Name] LIKE 'p_t' ORDER BY ID", {"1", "3"}},
        {"SELECT ID FROM Clients WHERE UCASE([Last Name]) = 'JOSÉ' AND LCASE([Last Name]) = 'josé'", {"1"}},
        {"SELECT [User] FROM [Agency Hours Summary] WHERE Year = 2006 AND User = 'BOB'", {"bob"}},
        {"SELECT ID FROM Clients WHERE [First Name] = ? AND ID > ?", {"1"}, {"BOB", "0"}},
        {"SELECT ID FROM Clients WHERE LEN(RTRIM([Last Name] + '')) = 0", {"4"}},
        {"SELECT ucase('straße'), lcase('ÉCOLE'), concat(NULL, 'a', 1, NULL), ucase(NULL)", {"STRASSE|école|a1|Null"}},
    });
}

TEST_P(RewriteOnEngine, HostileLiteralsStayLiterals)
{
    expectRows({
        {"SELECT ID FROM Clients WHERE [Last Name] = 'O''Brien'", {"3"}},
        {"SELECT ID FROM Clients WHERE Notes = 'x''; DELETE FROM Clients; --'", {}},
        {"SELECT ID FROM Clients WHERE Notes = 'x'' OR ''1''=''1' OR [Last Name] = \"O'Brien\"", {"3"}},
        {"SELECT COUNT(*) FROM Clients", {"4"}},
    });
}

TEST_P(RewriteOnEngine, DatesAndYesNo)
{
    // Client 2 has Null in Notes and client 4 an empty text: Nz gives - only for client 2, and
    // IsNull finds that one alone. The docket number is a text column, so '3/15/2006' must match
    // there as written.
    expectRows({
        {"SELECT ID FROM Clients WHERE Birthdate <= #12/31/1980 11:59PM# ORDER BY ID", {"1", "3"}},
        {"SELECT ID FROM Clients WHERE Birthdate = '3/15/1975' OR Birthdate = #1980-12-31#", {"1", "3"}},
        {"SELECT ID FROM Cases WHERE [Docket Number] = '3/15/2006'", {"2"}},
        {"SELECT ID FROM Cases WHERE [Date Completed] >= '3/15/2006' AND [Date Completed] < #3/16/2006#", {"1"}},
        {"SELECT ID FROM Clients WHERE Archived = TRUE", {"1"}},
        {"SELECT ID FROM Clients WHERE Archived IS NOT TRUE AND Archived = FALSE ORDER BY ID", {"2", "3", "4"}},
        {"SELECT IIF(Archived, 'yes', 'no'), Nz(Notes, '-') FROM Clients ORDER BY ID",
         {"yes|n", "no|-", "no|x", "no|"}},
        {"SELECT ID FROM Clients WHERE IsNull(Notes)", {"2"}},
    });
}

TEST_P(RewriteOnEngine, TopAndDeletes)
{
    expectRows({
        {"SELECT TOP 2 ID FROM Clients ORDER BY ID DESC", {"4", "3"}},
        {"SELECT ID FROM [Agency/Skills Cross Reference] WHERE [Agency ID] = 3", {"2"}},
    });
    // Picks the two lowest IDs not entered manually, here 1 and 3, and leaves row 2 between them
    // in place.
    engine_->exec(QStringLiteral("DELETE Blacklist FROM (SELECT TOP 2 * FROM Blacklist WHERE Manually_Entered = "
                                 "FALSE ORDER BY ID) AS t1 Where t1.ID = Blacklist.ID"));
    expectRows({{"SELECT ID FROM Blacklist ORDER BY ID", {"2", "4", "5", "6"}}});
    // The extra condition applies after TOP 2 has chosen its rows, so only row 4 goes: a row it
    // rejects is not replaced by a later one.
    engine_->exec(QStringLiteral("DELETE Blacklist FROM (SELECT TOP 2 * FROM Blacklist WHERE Manually_Entered = 0 "
                                 "ORDER BY ID) AS t1 WHERE t1.ID = Blacklist.ID AND t1.Client_ID = 1"));
    expectRows({{"SELECT ID FROM Blacklist ORDER BY ID", {"2", "5", "6"}}});
    engine_->exec(QStringLiteral("DELETE * FROM Blacklist WHERE Client_ID = 3"));
    expectRows({{"SELECT ID FROM Blacklist ORDER BY ID", {"2", "5"}}});
}

// A text nested beyond reason is refused before it reaches the engine.
TEST_P(RewriteOnEngine, DeepTextsChangeNothing)
{
    // The CASEs and ENDs pair up and the value is 2: had this reached the engine, row 2 would be
    // gone from the list read below.
    const QString deepCase = QStringLiteral("DELETE FROM Blacklist WHERE ID = ")
                             + QStringLiteral("CASE WHEN 1 = 1 THEN ").repeated(300) + QStringLiteral("2")
                             + QStringLiteral(" END").repeated(300);
    EXPECT_THROW(engine_->exec(deepCase), db::DbError);
    expectRows({{"SELECT ID FROM Blacklist ORDER BY ID", {"1", "2", "3", "4", "5", "6"}}});
}

// Any engine other than SQLite is named PostgreSQL here, so one added to the values needs a name
// of its own: gtest does not accept two instances with the same name.
INSTANTIATE_TEST_SUITE_P(Engines, RewriteOnEngine, ::testing::Values(db::Engine::Sqlite, db::Engine::Postgres),
                         [](const auto& info) { return info.param == db::Engine::Sqlite ? "SQLite" : "PostgreSQL"; });

} // namespace
