/*
 * Checks how user text is turned into pieces of SQL, first by comparing the returned strings and
 * then by running the prefix pattern on real engines. The two engine tests share one list of
 * stored names and one list of typed prefixes. Both insert the names as bound parameters and
 * splice only the generated pattern into the SELECT, so a wrong result points at the pattern and
 * not at the stored data. SQLite runs in memory, while PostgreSQL runs only where a cluster is
 * configured.
 */
#include "core/SqlText.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <QStringList>

namespace {

TEST(QuoteSQL, DoublesEverySingleQuote)
{
    // The result carries no enclosing quotes, so the caller must put them around it.
    EXPECT_EQ(core::QuoteSQL(QStringLiteral("O'Brien")), "O''Brien");
    EXPECT_EQ(core::QuoteSQL(QStringLiteral("Smith")), "Smith");
    // Quotes that are already doubled are doubled again, two becoming four, so text must pass
    // through here exactly once.
    EXPECT_EQ(core::QuoteSQL(QStringLiteral("a''b")), "a''''b");
    EXPECT_EQ(core::QuoteSQL(QStringLiteral("'; DROP TABLE Clients; --")), "''; DROP TABLE Clients; --");
}

TEST(StripBrackets, DropsEachBracketOnItsOwn)
{
    EXPECT_EQ(core::StripBrackets(QStringLiteral("[Case ID]")), "Case ID");
    // A bracket without its partner goes too; the two ends are not matched as a pair. A null
    // string gives an empty one.
    EXPECT_EQ(core::StripBrackets(QStringLiteral("[Name")), "Name");
    EXPECT_EQ(core::StripBrackets(QStringLiteral("Name]")), "Name");
    EXPECT_EQ(core::StripBrackets(QStringLiteral("Name")), "Name");
    EXPECT_EQ(core::StripBrackets(QString()), "");
    EXPECT_EQ(core::StripBrackets(QStringLiteral("[]")), "");
}

TEST(QuoteSQLLikePrefix, EscapesQuotesAndWildcards)
{
    // Unlike QuoteSQL, this returns the whole right side of LIKE: enclosing quotes, the closing %
    // and the ESCAPE clause.
    EXPECT_EQ(core::QuoteSQLLikePrefix(QStringLiteral("Smith")), "'Smith%' ESCAPE '\\'");
    EXPECT_EQ(core::QuoteSQLLikePrefix(QStringLiteral("O'B_1%\\")), "'O''B\\_1\\%\\\\%' ESCAPE '\\'");
}

// Names stored, typed prefixes and what each prefix must find, on both engines.
const QStringList kStored = {QStringLiteral("Smith"),     QStringLiteral("Smi%th"),   QStringLiteral("Smi_th"),
                             QStringLiteral("Smixth"),    QStringLiteral("O'Brien"),  QStringLiteral("Back\\slash"),
                             QStringLiteral("Backslash"), QStringLiteral("50% off")};
// The found lists stand in the order that ORDER BY name returns, by byte value: % before _ before
// the lower-case letters. A lone "%" finds nothing because no stored name begins with it;
// unescaped, it would match every name.
const struct {
    const char* typed;
    QStringList found;
} kPrefixes[] = {
    {"Smi", {QStringLiteral("Smi%th"), QStringLiteral("Smi_th"), QStringLiteral("Smith"), QStringLiteral("Smixth")}},
    {"Smi%", {QStringLiteral("Smi%th")}},
    {"Smi_", {QStringLiteral("Smi_th")}},
    {"smi_", {QStringLiteral("Smi_th")}}, // without regard to case, as texts compare
    {"O'B", {QStringLiteral("O'Brien")}},
    {"Back\\", {QStringLiteral("Back\\slash")}},
    {"50%", {QStringLiteral("50% off")}},
    {"%", {}},
};

TEST(QuoteSQLLikePrefix, MatchesLiterallyOnSqlite)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (name TEXT)", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const QString& s : kStored) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?)", -1, &st, nullptr), SQLITE_OK);
        const QByteArray u = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the statement does not
        // depend on the life of u.
        sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    for (const auto& p : kPrefixes) {
        const QByteArray sql = (QStringLiteral("SELECT name FROM t WHERE name LIKE ")
                                + core::QuoteSQLLikePrefix(QString::fromUtf8(p.typed)) + QStringLiteral(" ORDER BY name"))
                                   .toUtf8();
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sql.constData();
        QStringList found;
        while (sqlite3_step(st) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        // The lists are compared in order, so a row too many, a missing row and a wrong sort all
        // fail.
        EXPECT_EQ(found, p.found) << p.typed;
    }
    sqlite3_close(db);
}

TEST(QuoteSQLLikePrefix, MatchesLiterallyOnPostgres)
{
    if (testenv::pgConnInfo().isEmpty())
        GTEST_SKIP() << "no PostgreSQL cluster (CORVANE_TEST_PG)";
    // a database of its own with citext, the type that holds texts on the server
    {
        // CREATE DATABASE has to be sent from a connection to some other database, here the
        // server's own "postgres".
        const QByteArray admin = (testenv::pgConnInfo() + QStringLiteral(" dbname=postgres")).toUtf8();
        PGconn* pg = PQconnectdb(admin.constData());
        ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
        // template0 allows a locale other than the template's, and the C collation sorts by byte,
        // so the same expected lists serve both engines. The result is not checked: a database
        // already there is used again, and the connection below decides.
        PQclear(PQexec(pg, "CREATE DATABASE corvane_core_sqltext TEMPLATE template0 LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'"));
        PQfinish(pg);
    }
    const QByteArray info = (testenv::pgConnInfo() + QStringLiteral(" dbname=corvane_core_sqltext")).toUtf8();
    PGconn* pg = PQconnectdb(info.constData());
    ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
    // Uses EXPECT because ASSERT cannot stand in a lambda that returns a value. The caller owns
    // the result and must PQclear it.
    auto exec = [pg](const QByteArray& sql) {
        PGresult* r = PQexec(pg, sql.constData());
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << sql.constData() << ": " << PQerrorMessage(pg);
        return r;
    };
    PQclear(exec("CREATE EXTENSION IF NOT EXISTS citext"));
    // A temporary table goes with its connection, so a database used again still starts without
    // rows.
    PQclear(exec("CREATE TEMP TABLE t (name citext)"));
    for (const QString& s : kStored) {
        const QByteArray u = s.toUtf8();
        const char* values[] = {u.constData()};
        // With no parameter types given, the server infers citext from the column; the value is
        // passed as zero-terminated text.
        PGresult* r = PQexecParams(pg, "INSERT INTO t VALUES ($1)", 1, nullptr, values, nullptr, nullptr, 0);
        ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(pg);
        PQclear(r);
    }
    for (const auto& p : kPrefixes) {
        PGresult* r = exec((QStringLiteral("SELECT name FROM t WHERE name LIKE ")
                            + core::QuoteSQLLikePrefix(QString::fromUtf8(p.typed))
                            + QStringLiteral(" ORDER BY name"))
                               .toUtf8());
        QStringList found;
        for (int i = 0; i < PQntuples(r); ++i)
            found << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        EXPECT_EQ(found, p.found) << p.typed;
    }
    PQfinish(pg);
}

} // namespace
