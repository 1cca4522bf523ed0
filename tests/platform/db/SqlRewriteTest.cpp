/*
 * Checks the SQL rewriter as text in, text out. No engine is opened, so a change in spacing,
 * quoting or letter case fails here even when the SQL would mean the same. Most tests hand a table
 * of texts to expectRows, which rewrites each one for SQLite and PostgreSQL against one catalog,
 * since known names and column types decide the result. The others call rewriteSql directly for
 * placeholders, refused texts and nesting, or try analyzeStatement and quoteIdentifier, which work
 * without a catalog.
 */
#include "platform/db/Error.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/RewriteCatalog.h"

#include <gtest/gtest.h>

namespace {

using db::Engine;

struct Row {
    const char* text;
    const char* sqlite; // nullptr: unchanged
    // Written out for every row, as expectRows has no unchanged case for it: a nullptr would be
    // read as an empty text and the comparison would fail.
    const char* postgres;
};

// Compares only the sql of each result; parameter counts have a test of their own. EXPECT_EQ lets
// the loop go on after a mismatch, so one run shows every row that fails.
void expectRows(std::initializer_list<Row> rows)
{
    const db::Catalog catalog = rewritetest::rewriteCatalog();
    for (const Row& r : rows) {
        const QString in = QString::fromUtf8(r.text);
        const QString sqlite = r.sqlite ? QString::fromUtf8(r.sqlite) : in;
        EXPECT_EQ(db::rewriteSql(in, Engine::Sqlite, catalog).sql, sqlite) << r.text;
        EXPECT_EQ(db::rewriteSql(in, Engine::Postgres, catalog).sql, QString::fromUtf8(r.postgres)) << r.text;
    }
}

// SQLite takes bracketed names and ignores their case, so most texts pass through unchanged there.
// PostgreSQL folds an unquoted name to lower case and compares a quoted one exactly, so a known
// name is quoted in the catalog's spelling: [Restitution ORDERS] becomes "Restitution Orders" and
// Date_COmpleted becomes "Date_Completed".
TEST(SqlRewrite, Names)
{
    // Position counts as well as spelling: LEFT before a parenthesis stays a function and LEFT
    // before JOIN a keyword. A double quote within a name is doubled on PostgreSQL.
    expectRows({
        // blanks, "/" and "'" in bracketed names; the catalog's spelling on PostgreSQL
        {"SELECT * FROM [Agency/Skills Cross Reference] WHERE [Agency ID] = 7", nullptr,
         "SELECT * FROM \"Agency/Skills Cross Reference\" WHERE \"Agency ID\" = 7"},
        {"SELECT * FROM [Restitution ORDERS] WHERE [case id] = 1", nullptr,
         "SELECT * FROM \"Restitution Orders\" WHERE \"Case ID\" = 1"},
        {"SELECT SUM(Time_Completed) AS TotalHours, MAX(Date_COmpleted) AS LastDate FROM [Work Schedules]", nullptr,
         "SELECT SUM(\"Time_Completed\") AS TotalHours, MAX(\"Date_Completed\") AS LastDate FROM \"Work Schedules\""},
        // an alias in brackets is quoted as written; a bare alias is left to fold
        {"SELECT ID, Name AS [Display Name], City AS Town FROM Agencies AS a", nullptr,
         "SELECT \"ID\", \"Name\" AS \"Display Name\", \"City\" AS Town FROM \"Agencies\" AS a"},
        // column names that are also words of SQL
        {"SELECT * FROM [Agency Hours Summary] WHERE Year = 2006 AND [User] = 'bob' AND User = 'x' ORDER BY Year",
         nullptr,
         "SELECT * FROM \"Agency Hours Summary\" WHERE \"Year\" = 2006 AND \"User\" = 'bob' AND \"User\" = 'x' "
         "ORDER BY \"Year\""},
        // qualified names part by part; a function name is not a column
        {"SELECT Jurisdictions.Type, t.Type, Count(*) AS n FROM Jurisdictions AS t", nullptr,
         "SELECT \"Jurisdictions\".\"Type\", t.\"Type\", Count(*) AS n FROM \"Jurisdictions\" AS t"},
        {"SELECT LEFT([Last Name], 2) FROM Clients LEFT JOIN Cases ON Cases.[People ID] = Clients.ID", nullptr,
         "SELECT LEFT(\"Last Name\", 2) FROM \"Clients\" LEFT JOIN \"Cases\" ON \"Cases\".\"People ID\" = \"Clients\".\"ID\""},
        {"INSERT INTO [Restitution Orders] (ID) VALUES (5)", nullptr,
         "INSERT INTO \"Restitution Orders\" (\"ID\") VALUES (5)"},
        // "..." is a name when the schema knows it, else Jet's text literal
        {"SELECT \"Renée\" AS x, \"Last Name\", [Renée's \"name\"] FROM Clients",
         "SELECT 'Renée' AS x, \"Last Name\", [Renée's \"name\"] FROM Clients",
         "SELECT 'Renée' AS x, \"Last Name\", \"Renée's \"\"name\"\"\" FROM \"Clients\""},
    });
}

// The first text packs a comment sign, brackets, a date, operators and a ? into one literal, where
// they are plain characters and must come out untouched. An N prefix is dropped, and a
// double-quoted text becomes a single-quoted one with its apostrophe doubled, so "it's" turns into
// 'it''s'.
TEST(SqlRewrite, LiteralsKeepTheirContent)
{
    // In a LIKE pattern * becomes % and ? becomes _, so 'Sm*th?' gives 'Sm%th_'. The added space
    // in 1- -1 keeps two minus signs from opening a comment that would swallow the rest of the
    // line, and the one in E 'x' keeps PostgreSQL from reading an escape string.
    expectRows({
        {"SELECT * FROM Clients WHERE [Last Name] = 'O''Brien -- ; [x] #1/1/2000# & + ?' AND Notes = '''; DROP TABLE Clients; --'",
         nullptr,
         "SELECT * FROM \"Clients\" WHERE \"Last Name\" = 'O''Brien -- ; [x] #1/1/2000# & + ?' AND \"Notes\" = "
         "'''; DROP TABLE Clients; --'"},
        {"SELECT * FROM Clients WHERE [Last Name] = N'Renée' AND Notes = \"it's\"",
         "SELECT * FROM Clients WHERE [Last Name] = 'Renée' AND Notes = 'it''s'",
         "SELECT * FROM \"Clients\" WHERE \"Last Name\" = 'Renée' AND \"Notes\" = 'it''s'"},
        // Jet wildcards in a LIKE pattern; a pattern that already has % or _ is left alone
        {"SELECT ID FROM Clients WHERE [Last Name] LIKE 'Sm*th?' OR [Last Name] LIKE '%a*' OR Notes NOT LIKE \"b?\"",
         "SELECT ID FROM Clients WHERE [Last Name] LIKE 'Sm%th_' OR [Last Name] LIKE '%a*' OR Notes NOT LIKE 'b_'",
         "SELECT \"ID\" FROM \"Clients\" WHERE \"Last Name\" LIKE 'Sm%th_' OR \"Last Name\" LIKE '%a*' OR \"Notes\" NOT LIKE 'b_'"},
        // a LIKE prefix escaped for literal matching is left as it is
        {"SELECT ID FROM Clients WHERE [Last Name] LIKE 'O''B\\_*?%' ESCAPE '\\'", nullptr,
         "SELECT \"ID\" FROM \"Clients\" WHERE \"Last Name\" LIKE 'O''B\\_*?%' ESCAPE '\\'"},
        // no comment, no escape string and no merged literal can come out of the rewrite
        {"SELECT 1--1, 2/*3*/, E'x'", "SELECT 1- -1, 2/ *3*/, E 'x'", "SELECT 1- -1, 2/ *3*/, E 'x'"},
    });
}

// The different ways of naming the target all end as DELETE FROM. A derived table joined only by
// ID becomes ID IN (SELECT ...); with a further condition such as t1.Agency_ID = 1 the whole WHERE
// moves into an EXISTS, which can still refer to the row being deleted.
TEST(SqlRewrite, Statements)
{
    // With TOP 5 outside and TOP 3 in the subquery, LIMIT 3 goes before the closing parenthesis
    // and LIMIT 5 before the semicolon; swapped, they would cut the wrong rows. Trailing blanks
    // stay behind the LIMIT. TOP 10 PERCENT is passed on, as LIMIT counts rows and not shares.
    expectRows({
        {"DELETE * FROM [Restitution ORDERS] WHERE [Case ID] = 5", "DELETE FROM [Restitution ORDERS] WHERE [Case ID] = 5",
         "DELETE FROM \"Restitution Orders\" WHERE \"Case ID\" = 5"},
        {"DELETE Clients.* FROM Clients WHERE ID = 1", "DELETE FROM Clients WHERE ID = 1",
         "DELETE FROM \"Clients\" WHERE \"ID\" = 1"},
        {"DELETE Clients WHERE ID = 1", "DELETE FROM Clients WHERE ID = 1", "DELETE FROM \"Clients\" WHERE \"ID\" = 1"},
        // T-SQL's delete through a derived table
        {"DELETE Blacklist FROM (SELECT TOP 500 * FROM Blacklist WHERE Manually_Entered = 0 ORDER BY ID) AS t1 Where t1.ID = Blacklist.ID",
         "DELETE FROM Blacklist WHERE Blacklist.ID IN (SELECT t1.ID FROM (SELECT * FROM Blacklist WHERE "
         "Manually_Entered = 0 ORDER BY ID LIMIT 500) AS t1)",
         "DELETE FROM \"Blacklist\" WHERE \"Blacklist\".\"ID\" IN (SELECT t1.\"ID\" FROM (SELECT * FROM \"Blacklist\" "
         "WHERE \"Manually_Entered\" = 0 ORDER BY \"ID\" LIMIT 500) AS t1)"},
        {"DELETE Blacklist FROM (SELECT TOP 2 * FROM Blacklist ORDER BY ID) AS t1 WHERE t1.ID = Blacklist.ID AND t1.Agency_ID = 1",
         "DELETE FROM Blacklist WHERE EXISTS (SELECT 1 FROM (SELECT * FROM Blacklist ORDER BY ID LIMIT 2) AS t1 "
         "WHERE t1.ID = Blacklist.ID AND t1.Agency_ID = 1)",
         "DELETE FROM \"Blacklist\" WHERE EXISTS (SELECT 1 FROM (SELECT * FROM \"Blacklist\" ORDER BY \"ID\" LIMIT 2) "
         "AS t1 WHERE t1.\"ID\" = \"Blacklist\".\"ID\" AND t1.\"Agency_ID\" = 1)"},
        // TOP n goes to the end of its own SELECT, after ORDER BY, at every depth
        {"SELECT TOP 1 [File Number] FROM CASES WHERE [Case Type] = 'A' ORDER BY [File Number] DESC",
         "SELECT [File Number] FROM CASES WHERE [Case Type] = 'A' ORDER BY [File Number] DESC LIMIT 1",
         "SELECT \"File Number\" FROM \"Cases\" WHERE \"Case Type\" = 'A' ORDER BY \"File Number\" DESC LIMIT 1"},
        {"SELECT DISTINCT TOP 10 [Case Type] FROM Cases ORDER BY [Case Type]",
         "SELECT DISTINCT [Case Type] FROM Cases ORDER BY [Case Type] LIMIT 10",
         "SELECT DISTINCT \"Case Type\" FROM \"Cases\" ORDER BY \"Case Type\" LIMIT 10"},
        {"SELECT TOP 5 * FROM Clients WHERE ID IN (SELECT TOP 3 [People ID] FROM Cases ORDER BY ID) ORDER BY ID;",
         "SELECT * FROM Clients WHERE ID IN (SELECT [People ID] FROM Cases ORDER BY ID LIMIT 3) ORDER BY ID LIMIT 5;",
         "SELECT * FROM \"Clients\" WHERE \"ID\" IN (SELECT \"People ID\" FROM \"Cases\" ORDER BY \"ID\" LIMIT 3) "
         "ORDER BY \"ID\" LIMIT 5;"},
        {"  SELECT   TOP 3   ID   FROM Clients   ", "  SELECT   ID   FROM Clients LIMIT 3   ",
         "  SELECT   \"ID\"   FROM \"Clients\" LIMIT 3   "},
        {"SELECT TOP 10 PERCENT * FROM Clients", nullptr, "SELECT TOP 10 PERCENT * FROM \"Clients\""},
    });
}

// The date forms end as year-month-day with a full time, because dates kept as text compare
// character by character and '2006-03-15' would not equal '2006-03-15 00:00:00'. A date between #
// signs becomes a TIMESTAMP literal on PostgreSQL, while a quoted one stays a quoted text.
TEST(SqlRewrite, Dates)
{
    // 11:59PM gives 23:59:00, 12:00AM gives 00:00:00 and a missing time is midnight; the year 06
    // is read as 2006 and a time alone gets the day 1899-12-30. The column on the other side of
    // the comparison matters: '3/15/2006' stays as it is beside [Docket Number].
    expectRows({
        {"SELECT * FROM Cases WHERE [Date Completed] <= #3/15/2006 11:59PM# AND [Date Completed] >= #2006-03-01#",
         "SELECT * FROM Cases WHERE [Date Completed] <= '2006-03-15 23:59:00' AND [Date Completed] >= '2006-03-01 00:00:00'",
         "SELECT * FROM \"Cases\" WHERE \"Date Completed\" <= TIMESTAMP '2006-03-15 23:59:00' AND \"Date Completed\" >= "
         "TIMESTAMP '2006-03-01 00:00:00'"},
        // quoted month/day/year texts as SQL Server texts write them; "23:59PM" is 23:59
        {"SELECT * FROM Clients WHERE Birthdate >= '3/1/2006 12:00AM' AND Birthdate <= '3/15/2006 23:59PM'",
         "SELECT * FROM Clients WHERE Birthdate >= '2006-03-01 00:00:00' AND Birthdate <= '2006-03-15 23:59:00'",
         "SELECT * FROM \"Clients\" WHERE \"Birthdate\" >= '2006-03-01 00:00:00' AND \"Birthdate\" <= '2006-03-15 23:59:00'"},
        // a text compared with a text column stays a text; an ISO text is completed only against a date column
        {"SELECT * FROM Cases WHERE [Docket Number] = '3/15/2006' AND [Docket Number] = '2006-03-15' AND [Date Completed] = '2006-03-15'",
         "SELECT * FROM Cases WHERE [Docket Number] = '3/15/2006' AND [Docket Number] = '2006-03-15' AND "
         "[Date Completed] = '2006-03-15 00:00:00'",
         "SELECT * FROM \"Cases\" WHERE \"Docket Number\" = '3/15/2006' AND \"Docket Number\" = '2006-03-15' AND "
         "\"Date Completed\" = '2006-03-15 00:00:00'"},
        // the date column on the right, qualified; BETWEEN; a time alone; a two-digit year
        {"SELECT * FROM [Case Notice Dates] WHERE '3/15/2006' >= [Case Notice Dates].[Date] AND [Date] BETWEEN '3/1/06' AND #11:59 PM#",
         "SELECT * FROM [Case Notice Dates] WHERE '2006-03-15 00:00:00' >= [Case Notice Dates].[Date] AND [Date] BETWEEN "
         "'2006-03-01 00:00:00' AND '1899-12-30 23:59:00'",
         "SELECT * FROM \"Case Notice Dates\" WHERE '2006-03-15 00:00:00' >= \"Case Notice Dates\".\"Date\" AND \"Date\" "
         "BETWEEN '2006-03-01 00:00:00' AND TIMESTAMP '1899-12-30 23:59:00'"},
    });
}

// TRUE and FALSE become 1 and 0. SQLite takes IS 1, but PostgreSQL does not accept a number after
// IS, so the comparison is spelled out there and the NOT changes sides: IS TRUE turns into IS NOT
// DISTINCT FROM 1, and IS NOT TRUE into IS DISTINCT FROM 1, which also holds for Null.
TEST(SqlRewrite, YesNoValues)
{
    expectRows({
        {"SELECT * FROM Clients WHERE Archived = TRUE AND Archived <> False",
         "SELECT * FROM Clients WHERE Archived = 1 AND Archived <> 0",
         "SELECT * FROM \"Clients\" WHERE \"Archived\" = 1 AND \"Archived\" <> 0"},
        {"SELECT * FROM Clients WHERE Archived IS TRUE AND Archived IS NOT TRUE AND Archived IS FALSE",
         "SELECT * FROM Clients WHERE Archived IS 1 AND Archived IS NOT 1 AND Archived IS 0",
         "SELECT * FROM \"Clients\" WHERE \"Archived\" IS NOT DISTINCT FROM 1 AND \"Archived\" IS DISTINCT FROM 1 AND "
         "\"Archived\" IS NOT DISTINCT FROM 0"},
    });
}

// The operands decide whether + adds or joins: ', ' makes it ||, while [Total Fee] + [People ID]
// stays a sum. & becomes concat and not ||, because || gives Null as soon as one side is Null and
// & must count that side as empty.
TEST(SqlRewrite, Concatenation)
{
    // A chain of & makes a single concat: the name, (ID + 1) * 2 and UCASE(Notes) become its three
    // arguments, and a following = 'ax' stays outside. Parentheses in the text are kept, so a
    // bracketed & gives a concat within a concat.
    expectRows({
        // + between texts; the literal or the schema tells
        {"SELECT ID, [Last Name] + ', ' + [First Name] AS Full_Name FROM Clients",
         "SELECT ID, [Last Name] || ', ' || [First Name] AS Full_Name FROM Clients",
         "SELECT \"ID\", \"Last Name\" || ', ' || \"First Name\" AS Full_Name FROM \"Clients\""},
        {"SELECT [ID],[Contact's Name] + ' (' + [Office Name] + ')' AS [Display Name] FROM [Jurisdictions]",
         "SELECT [ID],[Contact's Name] || ' (' || [Office Name] || ')' AS [Display Name] FROM [Jurisdictions]",
         "SELECT \"ID\",\"Contact's Name\" || ' (' || \"Office Name\" || ')' AS \"Display Name\" FROM \"Jurisdictions\""},
        {"SELECT * FROM Clients WHERE LEN(RTRIM([Last Name] + '')) = 0",
         "SELECT * FROM Clients WHERE length(RTRIM([Last Name] || '')) = 0",
         "SELECT * FROM \"Clients\" WHERE length(RTRIM(\"Last Name\" || '')) = 0"},
        {"SELECT * FROM Cases WHERE [Total Fee] + [People ID] > 3 AND Cases.[Case Type] + [Docket Number] = 'Ax'",
         "SELECT * FROM Cases WHERE [Total Fee] + [People ID] > 3 AND Cases.[Case Type] || [Docket Number] = 'Ax'",
         "SELECT * FROM \"Cases\" WHERE \"Total Fee\" + \"People ID\" > 3 AND \"Cases\".\"Case Type\" || \"Docket Number\" = 'Ax'"},
        // an operand that is not one term is bracketed (|| binds tighter than * on SQLite); with - it stays arithmetic
        {"SELECT [Total Fee] * 2 + 'x', -ID + 'y', [Case Type] + [Total Fee] - 1 FROM Cases",
         "SELECT ([Total Fee] * 2) || 'x', (-ID) || 'y', [Case Type] + [Total Fee] - 1 FROM Cases",
         "SELECT (\"Total Fee\" * 2) || 'x', (-\"ID\") || 'y', \"Case Type\" + \"Total Fee\" - 1 FROM \"Cases\""},
        // Jet's &: looser than arithmetic, tighter than comparison
        {"SELECT Clients.[Last Name] & (ID + 1) * 2 & UCASE(Notes) FROM Clients WHERE [Last Name] & 'x' = 'ax'",
         "SELECT concat(Clients.[Last Name], (ID + 1) * 2, ucase(Notes)) FROM Clients WHERE concat([Last Name], 'x') = 'ax'",
         "SELECT concat(\"Clients\".\"Last Name\", (\"ID\" + 1) * 2, ucase(\"Notes\")) FROM \"Clients\" WHERE "
         "concat(\"Last Name\", 'x') = 'ax'"},
        {"SELECT (([Last Name] & 'x') & ([First Name] + 'y')), [Last Name] & (SELECT Name FROM Agencies WHERE ID = 1) FROM Clients",
         "SELECT (concat((concat([Last Name], 'x')), ([First Name] || 'y'))), concat([Last Name], (SELECT Name FROM "
         "Agencies WHERE ID = 1)) FROM Clients",
         "SELECT (concat((concat(\"Last Name\", 'x')), (\"First Name\" || 'y'))), concat(\"Last Name\", (SELECT \"Name\" "
         "FROM \"Agencies\" WHERE \"ID\" = 1)) FROM \"Clients\""},
    });
}

// IIF becomes CASE WHEN. A bare yes/no column as its condition gets <> 0, since PostgreSQL wants a
// truth value after WHEN, while a comparison is used as it is. The number of arguments decides for
// IsNull: one makes the test (Notes IS NULL), two make COALESCE(Notes, 'z').
TEST(SqlRewrite, Functions)
{
    expectRows({
        {"SELECT * FROM [Probation_Officers] WHERE LEN([First_Name]) = 0 AND UCASE([Organization]) = 'X' AND LCase(a) = 'x'",
         "SELECT * FROM [Probation_Officers] WHERE length([First_Name]) = 0 AND ucase([Organization]) = 'X' AND lcase(a) = 'x'",
         "SELECT * FROM \"Probation_Officers\" WHERE length(\"First_Name\") = 0 AND ucase(\"Organization\") = 'X' AND "
         "lcase(a) = 'x'"},
        {"SELECT IIF(Archived, [Last Name], 'none') + '!', Nz(Notes, '') + 'y', ISNULL(Notes, 'z') FROM Clients WHERE IsNull(Notes)",
         "SELECT CASE WHEN Archived <> 0 THEN [Last Name] ELSE 'none' END || '!', COALESCE(Notes, '') || 'y', "
         "COALESCE(Notes, 'z') FROM Clients WHERE (Notes IS NULL)",
         "SELECT CASE WHEN \"Archived\" <> 0 THEN \"Last Name\" ELSE 'none' END || '!', COALESCE(\"Notes\", '') || 'y', "
         "COALESCE(\"Notes\", 'z') FROM \"Clients\" WHERE (\"Notes\" IS NULL)"},
        {"SELECT IIF([Last Name] & 'x' = 'ax', 1, 0), CASE WHEN ID = 1 THEN 'a' ELSE 'b' END & 'c' FROM Clients",
         "SELECT CASE WHEN concat([Last Name], 'x') = 'ax' THEN 1 ELSE 0 END, concat(CASE WHEN ID = 1 THEN 'a' ELSE 'b' END, 'c') "
         "FROM Clients",
         "SELECT CASE WHEN concat(\"Last Name\", 'x') = 'ax' THEN 1 ELSE 0 END, concat(CASE WHEN \"ID\" = 1 THEN 'a' ELSE "
         "'b' END, 'c') FROM \"Clients\""},
    });
}

TEST(SqlRewrite, PlaceholdersAreNumberedOnPostgres)
{
    const db::Catalog catalog = rewritetest::rewriteCatalog();
    // Holds four placeholders and one ? inside a literal, which must be neither numbered nor
    // counted.
    const QString text = QStringLiteral("UPDATE Clients SET [Last Name] = ?, Notes = '?' WHERE ID = ? AND ([Type]=? OR Notes=?)");
    const auto lite = db::rewriteSql(text, Engine::Sqlite, catalog);
    EXPECT_EQ(lite.sql, text);
    EXPECT_EQ(lite.parameterCount, 4);
    const auto pg = db::rewriteSql(text, Engine::Postgres, catalog);
    // Numbers run from left to right in the order of the question marks, so values listed in that
    // order still meet their places.
    EXPECT_EQ(pg.sql, QStringLiteral("UPDATE \"Clients\" SET \"Last Name\" = $1, \"Notes\" = '?' WHERE \"ID\" = $2 AND "
                                     "(\"Type\"=$3 OR \"Notes\"=$4)"));
    EXPECT_EQ(pg.parameterCount, 4);
    EXPECT_EQ(db::rewriteSql(u"", Engine::Postgres, catalog).sql, QString());
}

TEST(SqlRewrite, UnreadableTextsAreCommandErrors)
{
    const db::Catalog catalog = rewritetest::rewriteCatalog();
    // Each text breaks one rule: an unclosed bracket, literal or date, an impossible date, or
    // parentheses that do not pair. In the second the doubled quote after O is part of the name
    // and closes nothing, so the literal runs to the end of the text.
    const char* const texts[] = {
        "SELECT * FROM [Clients WHERE ID = 1",
        "SELECT * FROM Clients WHERE [Last Name] = 'O''Brien",
        "SELECT * FROM Clients WHERE Notes = \"abc",
        "SELECT * FROM Clients WHERE Birthdate = #3/15/2006",
        "SELECT * FROM Clients WHERE Birthdate = #13/45/2006#",
        "SELECT * FROM Clients WHERE (ID = 1",
        "SELECT * FROM Clients WHERE ID = 1)",
    };
    for (const char* text : texts) {
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            try {
                db::rewriteSql(QString::fromUtf8(text), engine, catalog);
                ADD_FAILURE() << "no error for " << text;
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), db::err::Command) << text;
            }
        }
    }
    // The parentheses pair up, so depth alone is the reason for refusing this text.
    const QString deep = QString(5000, u'(') + QStringLiteral("1") + QString(5000, u')');
    EXPECT_THROW(db::rewriteSql(deep, Engine::Sqlite, catalog), db::DbError);
    // CASE inside CASE, and CASE and parentheses in turn, nested beyond reason
    const QString deepCase = QStringLiteral("SELECT ") + QStringLiteral("CASE WHEN ID = 1 THEN ").repeated(300)
                             + QStringLiteral("1") + QStringLiteral(" END").repeated(300) + QStringLiteral(" FROM Clients");
    // Each of the 150 rounds opens one parenthesis and two CASEs, which makes 450 levels with the
    // two kinds of nesting mixed.
    const QString deepMixed = QStringLiteral("SELECT ")
                              + QStringLiteral("(CASE WHEN ID = 1 THEN CASE WHEN ID = 2 THEN ").repeated(150)
                              + QStringLiteral("1") + QStringLiteral(" END END)").repeated(150) + QStringLiteral(" FROM Clients");
    for (const QString& text : {deepCase, deepMixed}) {
        for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
            try {
                db::rewriteSql(text, engine, catalog);
                ADD_FAILURE() << "no error for " << text.left(60).toStdString();
            } catch (const db::DbError& e) {
                EXPECT_EQ(e.number(), db::err::Command);
                // The number alone would not tell this refusal from another command error, so the
                // description is checked for the cause too.
                EXPECT_TRUE(e.description().contains(QStringLiteral("nested too deeply"))) << e.what();
            }
        }
    }
    // a NUL, even inside a literal, would cut the text short in the engines' C interfaces
    const QString withNul = QStringLiteral("DELETE FROM Clients WHERE ID = 5") + QChar(u'\0') + QStringLiteral(" AND 1 = 0");
    // Cut at the NUL, this would be a plain DELETE of client 5, without the AND 1 = 0 that keeps
    // it from matching anything.
    EXPECT_THROW(db::rewriteSql(withNul, Engine::Postgres, catalog), db::DbError);
    const QString nulInLiteral = QStringLiteral("SELECT 'a") + QChar(u'\0') + QStringLiteral("'");
    EXPECT_THROW(db::rewriteSql(nulInLiteral, Engine::Sqlite, catalog), db::DbError);
}

// A second DELETE in one statement is not rewritten: the engine reports the
// text, and the rest of the text is not nested once for every DELETE.
TEST(SqlRewrite, ADeleteAfterADeleteIsLeftToTheEngine)
{
    const db::Catalog catalog = rewritetest::rewriteCatalog();
    const QString chain = QStringLiteral("DELETE Clients FROM Cases ").repeated(300) + QStringLiteral("WHERE ID = 1");
    for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
        const QString sql = db::rewriteSql(chain, engine, catalog).sql;
        // An upper bound, because one DELETE of the chain may still be turned into an EXISTS.
        // Equal counts of parentheses show that whatever was opened is closed again.
        EXPECT_LE(sql.count(QStringLiteral("EXISTS")), 1);
        EXPECT_EQ(sql.count(u'('), sql.count(u')'));
    }
    // Looked at for SQLite only, where names keep the spelling of the input and the start of the
    // output can be compared with it directly.
    EXPECT_TRUE(db::rewriteSql(chain, Engine::Sqlite, catalog)
                    .sql.startsWith(QStringLiteral("DELETE Clients FROM Cases DELETE Clients FROM Cases")));
}

TEST(SqlRewrite, AnalyzesWriteStatements)
{
    using Kind = db::StatementShape::Kind;
    struct Case {
        const char* text;
        Kind kind;
        // Without its brackets but in the spelling of the text, so Restitution ORDERS is not
        // turned into the catalog's form.
        const char* table;
        // The condition as written, without a closing semicolon. It is empty when there is none,
        // and also for the DELETE through a derived table, which is not simple.
        const char* where;
        // A ? in a subquery before the statement's own WHERE counts too, so the UPDATE that takes
        // Notes from Agencies has 1. For a simple UPDATE it tells where the values of the WHERE
        // begin: with 1 here, the second value is the first of the WHERE.
        int paramsBeforeWhere;
        // True for a single write to one table. A join, a derived table, an INSERT fed by a SELECT
        // or a second statement makes it false, while a lone closing semicolon does not.
        bool simple;
    };
    const Case cases[] = {
        {"UPDATE [Clients] SET [Last Name] = ?, Notes = '; WHERE x' WHERE ID = ? AND Type = 'A'", Kind::Update, "Clients",
         "ID = ? AND Type = 'A'", 1, true},
        {"update Clients set Notes = (SELECT Name FROM Agencies WHERE ID = ?)", Kind::Update, "Clients", "", 1, true},
        {"UPDATE Clients SET Notes = 'x' FROM Clients INNER JOIN Cases ON Cases.[People ID] = Clients.ID WHERE Cases.ID = 1",
         Kind::Update, "Clients", "Cases.ID = 1", 0, false},
        {"DELETE * FROM [Restitution ORDERS] WHERE [Case ID] = ?;", Kind::Delete, "Restitution ORDERS", "[Case ID] = ?", 0, true},
        {"DELETE FROM Clients", Kind::Delete, "Clients", "", 0, true},
        {"DELETE Clients WHERE ID = 3", Kind::Delete, "Clients", "ID = 3", 0, true},
        {"DELETE Blacklist FROM (SELECT TOP 5 * FROM Blacklist) AS t1 WHERE t1.ID = Blacklist.ID", Kind::Delete,
         "Blacklist", "", 0, false},
        {"DELETE FROM Clients WHERE ID = 1; DELETE FROM Cases", Kind::Delete, "Clients", "ID = 1", 0, false},
        {"INSERT INTO [Agency/Skills Cross Reference] ([Agency ID]) VALUES (?)", Kind::Insert,
         "Agency/Skills Cross Reference", "", 1, true},
        {"INSERT INTO Clients SELECT * FROM Clients WHERE ID = 1", Kind::Insert, "Clients", "", 0, false},
        {"SELECT * FROM Clients WHERE ID = ?", Kind::Select, "", "", 0, false},
        {"SET IDENTITY_INSERT Clients ON", Kind::Other, "", "", 0, false},
        {"UPDATE Clients SET Notes = 'unclosed", Kind::Other, "", "", 0, false},
    };
    for (const Case& c : cases) {
        // Does not throw on a text it cannot read: the unclosed literal in the last case gives
        // Kind::Other with empty fields, where rewriteSql raises an error.
        const db::StatementShape s = db::analyzeStatement(QString::fromUtf8(c.text));
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(s.table, QString::fromUtf8(c.table)) << c.text;
        EXPECT_EQ(s.whereClause, QString::fromUtf8(c.where)) << c.text;
        EXPECT_EQ(s.parametersBeforeWhere, c.paramsBeforeWhere) << c.text;
        EXPECT_EQ(s.simple, c.simple) << c.text;
    }
}

TEST(SqlRewrite, QuotesIdentifiers)
{
    EXPECT_EQ(db::quoteIdentifier(u"Last Name", Engine::Postgres), QStringLiteral("\"Last Name\""));
    EXPECT_EQ(db::quoteIdentifier(u"a\"b", Engine::Postgres), QStringLiteral("\"a\"\"b\""));
    EXPECT_EQ(db::quoteIdentifier(u"Contact's Name", Engine::Sqlite), QStringLiteral("[Contact's Name]"));
    // SQLite has no way to escape ] inside brackets, so a name that holds one goes into double
    // quotes, with its own double quote doubled.
    EXPECT_EQ(db::quoteIdentifier(u"odd]\"name", Engine::Sqlite), QStringLiteral("\"odd]\"\"name\""));
}

} // namespace
