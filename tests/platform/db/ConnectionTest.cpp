#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/Backend.h"
#include "platform/db/ConnectionHold.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

using namespace layertest;

class ConnectionTest : public testenv::EngineTest {};
INSTANTIATE_ENGINE_TESTS(ConnectionTest);

namespace {

// The pooled session a connection was given is the one the last use had.
void expectSameSession(db::Connection& c, qint64& session)
{
    const qint64 pid = c.QueryValue(QStringLiteral("SELECT pg_backend_pid()")).toLong();
    EXPECT_TRUE(session == 0 || pid == session) << "the pool gave another session";
    session = pid;
}

// The table with its rows, made by a connection of its own.
void madeThings(const QString& connectionString)
{
    db::Connection c;
    c.Open(connectionString);
    makeThings(c);
}

// Another program turns [Count] into a text column (left open).
void countBecomesText(Probe& other)
{
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("exec ALTER TABLE [Things Table] DROP COLUMN [Count]")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("exec ALTER TABLE [Things Table] ADD COLUMN [Count] TEXT")), QStringLiteral("ok"));
}

} // namespace

TEST_P(ConnectionTest, RunsStatementsWithBoundValues)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // hostile text stays a value
    const QString hostile = QStringLiteral("x'); DROP TABLE [Things Table]; --");
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES (?)"), {hostile.left(20)});
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 4);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Last Name] = ?"), {hostile.left(20)}).toString(),
              hostile.left(20));
    EXPECT_TRUE(c.TableExists(QStringLiteral("Things Table")));
    EXPECT_FALSE(c.TableExists(QStringLiteral("things table"))) << "presence tests compare exactly";
    EXPECT_TRUE(c.FieldExists(QStringLiteral("Things Table"), QStringLiteral("Last Name")));
    EXPECT_FALSE(c.FieldExists(QStringLiteral("Things Table"), QStringLiteral("last name")));
    EXPECT_TRUE(c.IndexExists(QStringLiteral("Things Table"), QStringLiteral("By Last Name")));
    EXPECT_TRUE(c.IndexExists(QStringLiteral("Things Table"), QStringLiteral("PrimaryKey")));
    EXPECT_FALSE(c.IndexExists(QStringLiteral("Things Table"), QStringLiteral("By Nothing")));
    EXPECT_EQ(c.FieldType(QStringLiteral("Things Table"), QStringLiteral("Active")), db::ColumnType::YesNo);
    EXPECT_EQ(c.FieldType(QStringLiteral("Things Table"), QStringLiteral("Notes")), db::ColumnType::Memo);
}

TEST_P(ConnectionTest, TransactionSurvivesAFailedStatement)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    c.BeginTransaction();
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('one')"));
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO [No Such Table] (x) VALUES (1)")), db::DbError);
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('two')"));
    c.CommitTransaction();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 2);
    EXPECT_FALSE(c.InTransaction());
}

TEST_P(ConnectionTest, TransactionSurvivesAFailedBatch)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    c.BeginTransaction();
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('before')"));
    EXPECT_THROW(c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] ([Last Name], Code) VALUES (?, ?)"),
                                {{QStringLiteral("a"), QStringLiteral("ok")}, {QStringLiteral("b"), QStringLiteral("too long")}}),
                 db::DbError);
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('after')"));
    c.CommitTransaction();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] IN ('before', 'after')")).toInt(), 2);
}

TEST_P(ConnectionTest, ClosingRollsBackAnOpenTransaction)
{
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c, false);
        c.BeginTransaction();
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('lost')"));
    }
    db::Connection d;
    d.Open(connectionString());
    EXPECT_EQ(d.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 0);
}

// A column added inside a transaction that is then rolled back (or closed
// with the connection) is gone for every session of the program, whether
// the layer made it or a statement's text did; the session that added it saw
// it meanwhile, and another program never meets it.
TEST_P(ConnectionTest, ARolledBackSchemaChangeIsGoneForEverySession)
{
    madeThings(connectionString());
    struct Case {
        const char* name;
        bool byText;  // the statement's text, not AddColumn
        bool byClose; // the transaction ends with the connection
    };
    const Case cases[] = {
        {"AddColumn, rolled back", false, false},
        {"ALTER TABLE text, rolled back", true, false},
        {"AddColumn, connection closed", false, true},
        {"ALTER TABLE text, connection closed", true, true},
    };
    const QString table = QStringLiteral("Things Table");
    const QString extra = QStringLiteral("Extra");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        db::Connection other;
        other.Open(connectionString());
        ASSERT_FALSE(other.FieldExists(table, extra));
        {
            db::Connection c;
            c.Open(connectionString());
            c.BeginTransaction();
            if (k.byText)
                c.Execute(QStringLiteral("ALTER TABLE [Things Table] ADD COLUMN [Extra] INTEGER"));
            else
                c.AddColumn(table, testenv::column("Extra", db::ColumnType::Long));
            EXPECT_TRUE(c.FieldExists(table, extra)) << "the session that added it sees it";
            if (!k.byClose)
                c.RollbackTransaction();
        }
        EXPECT_FALSE(other.FieldExists(table, extra));
        EXPECT_FALSE(other.Query(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1")).columns.contains(extra));
        db::Connection fresh;
        fresh.Open(connectionString());
        EXPECT_FALSE(fresh.FieldExists(table, extra));
        EXPECT_EQ(fresh.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 3);
    }
    // another program meets the table as it was
    {
        Probe probe(connectionString());
        ASSERT_EQ(probe.send(QStringLiteral("open")), QStringLiteral("ok"));
        EXPECT_TRUE(probe.send(QStringLiteral("exec UPDATE [Things Table] SET [Extra] = 1")).startsWith(QStringLiteral("err")));
        EXPECT_EQ(probe.send(QStringLiteral("exec UPDATE [Things Table] SET [Count] = [Count]")), QStringLiteral("ok"));
        ASSERT_EQ(probe.send(QStringLiteral("close")), QStringLiteral("ok"));
    }

    // one that commits is there for every session at once
    db::Connection other;
    other.Open(connectionString());
    ASSERT_FALSE(other.FieldExists(table, extra));
    db::Connection c;
    c.Open(connectionString());
    c.Execute(QStringLiteral("ALTER TABLE [Things Table] ADD COLUMN [Extra] INTEGER"));
    EXPECT_TRUE(other.FieldExists(table, extra));
}

// A transaction of writes only that is rolled back (or closed with the
// connection) leaves the catalog and every session's prepared texts as they
// were: another session's read runs by its prepared name again, in one
// round trip on the server.
TEST_P(ConnectionTest, ARolledBackWriteKeepsEverySessionsPreparedTexts)
{
    madeThings(connectionString());
    struct Case {
        const char* name;
        const char* sql;
        bool refused; // the statement fails; the transaction goes on
        bool byClose;
    };
    const Case cases[] = {
        {"insert, rolled back", "INSERT INTO [Things Table] ([Last Name]) VALUES ('gone')", false, false},
        {"update, connection closed", "UPDATE [Things Table] SET [Count] = 9 WHERE ID = 1", false, true},
        {"refused insert, rolled back", "INSERT INTO [Things Table] ([Last Name], Code) VALUES ('x', 'too long')", true, false},
        {"refused statement, connection closed", "UPDATE [No Such Table] SET x = 1", true, true},
    };
    const QString read = QStringLiteral("SELECT [Count] FROM [Things Table] WHERE [Last Name] = ?");
    db::Connection other;
    other.Open(connectionString());
    EXPECT_EQ(other.QueryValue(read, {QStringLiteral("smith")}).toInt(), 1);
    const quint64 generation = other.backend().shared().generation;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            db::Connection c;
            c.Open(connectionString());
            c.BeginTransaction();
            if (k.refused)
                EXPECT_THROW(c.Execute(QLatin1String(k.sql)), db::DbError);
            else
                EXPECT_EQ(c.Execute(QLatin1String(k.sql)), 1);
            if (!k.byClose)
                c.RollbackTransaction();
        }
        EXPECT_EQ(other.backend().shared().generation, generation) << "the catalog kept";
        EXPECT_TRUE(other.backend().shared().catalogLoaded);
        const quint64 trips = db::layerCounters().roundTrips;
        EXPECT_EQ(other.QueryValue(read, {QStringLiteral("smith")}).toInt(), 1);
        if (!isSqlite())
            EXPECT_EQ(db::layerCounters().roundTrips - trips, 1u) << "run by its prepared name, nothing read again";
    }
    EXPECT_EQ(other.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 3);
    if (!isSqlite())
        EXPECT_EQ(other.QueryValue(QStringLiteral("SELECT generic_plans + custom_plans FROM pg_prepared_statements WHERE "
                                                  "statement LIKE '%Count%Last Name%' AND statement NOT LIKE '%pg_prepared%'"))
                      .toInt(),
                  int(std::size(cases)) + 1)
            << "prepared once, run before and after each rollback";
}

// An insert of one row or several gives back the columns asked for of the
// rows it added (not those there before), in the order it added them, as
// they were stored; in a transaction or on its own; on the server in one
// round trip (a transaction's BEGIN with it). A rolled-back one leaves
// nothing.
TEST_P(ConnectionTest, AnInsertReadsBackTheRowsItAdded)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    struct Case {
        const char* name;
        QStringList names;
        bool inTransaction;
        bool rolledBack;
    };
    const Case cases[] = {
        {"one row on its own", {QStringLiteral("ann")}, false, false},
        {"three rows in a transaction", {QStringLiteral("bob"), QStringLiteral("CAL"), QStringLiteral("dee")}, true, false},
        {"two rows, rolled back", {QStringLiteral("eve"), QStringLiteral("fay")}, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QString sql = QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES (?, ?)");
        db::Params params;
        for (int i = 0; i < k.names.size(); ++i) {
            if (i)
                sql += QStringLiteral(", (?, ?)");
            params.insert(params.end(), {db::Value(k.names[i]), db::Value(10 + i)});
        }
        const qint64 highest = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Things Table]")).toLong();
        if (k.inTransaction)
            c.BeginTransaction();
        const quint64 trips = db::layerCounters().roundTrips;
        // named in another letter case than the table's
        const db::ResultTable added = c.InsertReadingBack(sql, params, {QStringLiteral("id"), QStringLiteral("last name"), QStringLiteral("Count")});
        if (!isSqlite())
            EXPECT_EQ(db::layerCounters().roundTrips - trips, 1u) << "the rows come back with the insert";
        ASSERT_EQ(added.columns, (QStringList{QStringLiteral("ID"), QStringLiteral("Last Name"), QStringLiteral("Count")}));
        ASSERT_EQ(added.rows.size(), size_t(k.names.size()));
        for (int i = 0; i < k.names.size(); ++i) {
            const auto& row = added.rows[size_t(i)];
            EXPECT_GT(row[0].toLong(), highest);
            EXPECT_EQ(row[1].toString(), k.names[i]);
            EXPECT_EQ(row[2].toInt(), 10 + i);
            if (i)
                EXPECT_GT(row[0].toLong(), added.rows[size_t(i) - 1][0].toLong());
        }
        if (k.rolledBack)
            c.RollbackTransaction();
        else if (k.inTransaction)
            c.CommitTransaction();
        for (const auto& row : added.rows)
            EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), row[0].toLong()).toString(),
                      k.rolledBack ? QString() : row[1].toString());
    }
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 7);
}

// A connection given back to the pool keeps what it prepared: the same
// INSERT over three uses of the pooled session (in a transaction or not) is
// prepared once on PostgreSQL and run three times; each use reads back its
// own row. A column changed by another program meanwhile is met by running
// the text unprepared.
TEST_P(ConnectionTest, APooledSessionKeepsItsPreparedInserts)
{
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c, false);
    }
    const QString insert = QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES (?, ?)");
    auto prepared = [](db::Connection& c) {
        std::vector<int> runs;
        for (const auto& row : c.Query(QStringLiteral("SELECT generic_plans + custom_plans FROM pg_prepared_statements WHERE statement LIKE 'INSERT%'")).rows)
            runs.push_back(row[0].toInt());
        return runs;
    };
    qint64 session = 0;
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        db::Connection c;
        c.Open(connectionString());
        if (!isSqlite())
            expectSameSession(c, session);
        const bool inTransaction = use == 2;
        if (inTransaction)
            c.BeginTransaction();
        c.Execute(insert, {QStringLiteral("use %1").arg(use), use});
        const qint64 id = c.LastInsertId();
        if (inTransaction)
            c.CommitTransaction();
        EXPECT_EQ(cellOf(c, QStringLiteral("Count"), id).toInt(), use);
        EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), id).toString(), QStringLiteral("use %1").arg(use));
    }
    db::Connection c;
    c.Open(connectionString());
    if (!isSqlite())
        EXPECT_EQ(prepared(c), std::vector<int>{3}) << "prepared once, run three times";

    // another program turns [Count] into a text column; the kept statement
    // no longer fits it
    c.Close();
    Probe other(connectionString());
    ASSERT_NO_FATAL_FAILURE(countBecomesText(other));
    ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
    c.Open(connectionString());
    c.Execute(insert, {QStringLiteral("after"), QStringLiteral("four")});
    EXPECT_EQ(cellOf(c, QStringLiteral("Count"), c.LastInsertId()).toString(), QStringLiteral("four"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 4);
}

// Reads and writes run again and again are prepared once a session and give
// what they gave unprepared: a text value still compares as before (case
// insensitive), a null or a number past int4 is bound as itself, a value the
// server refuses to compare still runs, and a read whose column another
// program changed meanwhile still answers.
TEST_P(ConnectionTest, APooledSessionKeepsItsPreparedReadsAndWrites)
{
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c);
    }
    struct Case {
        const char* sql;
        db::Params params;
        qint64 expected; // the value read, or the rows written
        bool write;
    };
    const std::vector<Case> cases = {
        {"SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = ?", {QStringLiteral("SMITH")}, 1, false},
        {"SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = ?", {db::Value()}, 0, false},
        {"SELECT COUNT(*) FROM [Things Table] WHERE [Count] < ?", {Q_INT64_C(5000000000)}, 3, false},
        {"SELECT COUNT(*) FROM [Things Table] WHERE [Count] = ?", {QStringLiteral("2")}, 1, false},
        {"UPDATE [Things Table] SET Amount = ? WHERE [Last Name] = ?", {db::Currency::fromUnits(7), QStringLiteral("JONES")}, 1, true},
        {"DELETE FROM [Things Table] WHERE [Last Name] = ?", {QStringLiteral("nobody")}, 0, true},
    };
    qint64 session = 0;
    for (int use = 1; use <= 3; ++use) {
        db::Connection c;
        c.Open(connectionString());
        if (!isSqlite())
            expectSameSession(c, session);
        for (const Case& k : cases) {
            SCOPED_TRACE(QStringLiteral("use %1: %2").arg(use).arg(QLatin1String(k.sql)).toStdString());
            const bool inTransaction = use == 2 && k.write;
            if (inTransaction)
                c.BeginTransaction();
            const qint64 got = k.write ? c.Execute(QLatin1String(k.sql), k.params)
                                       : c.QueryValue(QLatin1String(k.sql), k.params).toLong();
            if (inTransaction)
                c.CommitTransaction();
            EXPECT_EQ(got, k.expected);
        }
    }
    db::Connection c;
    c.Open(connectionString());
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT Amount FROM [Things Table] WHERE [Last Name] = ?"), {QStringLiteral("jones")})
                  .toCurrency(),
              db::Currency::fromUnits(7));
    if (!isSqlite()) {
        const db::ResultTable runs = c.Query(QStringLiteral(
            "SELECT generic_plans + custom_plans FROM pg_prepared_statements WHERE statement LIKE '%Last Name%' "
            "AND statement NOT LIKE '%pg_prepared_statements%' ORDER BY 1"));
        std::vector<int> counts;
        for (const auto& row : runs.rows)
            counts.push_back(row[0].toInt());
        // the read of Amount just above; the fixture's insert, the name read
        // with a text and with a null, the update, the delete
        EXPECT_EQ(counts, (std::vector<int>{1, 3, 3, 3, 3, 3})) << "each prepared once a session, run on each use";
    }

    // another program turns [Count] into a text column under the kept read
    const QString read = QStringLiteral("SELECT [Count] FROM [Things Table] WHERE [Last Name] = ?");
    EXPECT_EQ(c.QueryValue(read, {QStringLiteral("smith")}).toLong(), 1);
    c.Close();
    Probe other(connectionString());
    ASSERT_NO_FATAL_FAILURE(countBecomesText(other));
    ASSERT_EQ(other.send(QStringLiteral("exec UPDATE [Things Table] SET [Count] = 'one'")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
    c.Open(connectionString());
    EXPECT_EQ(c.QueryValue(read, {QStringLiteral("smith")}).toString(), QStringLiteral("one"));
}

TEST_P(ConnectionTest, ListsConnectedComputersAndRefusesExclusiveUse)
{
    db::layerSettings().computerName = QStringLiteral("FRONTDESK");
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    Probe other(connectionString(), QStringLiteral("BACKOFFICE"));
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    const QStringList who = c.ConnectedComputers();
    EXPECT_TRUE(who.contains(QStringLiteral("FRONTDESK")));
    EXPECT_TRUE(who.contains(QStringLiteral("BACKOFFICE")));

    db::Connection x;
    try {
        x.Open(connectionString(), true);
        ADD_FAILURE() << "exclusive open must be refused while others are connected";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::InUse);
    }
    c.Close();
    ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
    x.Open(connectionString(), true);
    // while it is held, everybody else is turned away
    EXPECT_TRUE(other.send(QStringLiteral("open")).startsWith(QStringLiteral("err %1").arg(db::err::InUse)));
    x.Close();
    EXPECT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
}

// Inside a hold a closed connection's session serves the next open as it
// stands; one closed with a claim or an unfinished write is released as
// ever, and what the hold keeps never keeps an exclusive open out.
TEST_P(ConnectionTest, AHoldPassesACleanSessionOnAndReleasesEverythingElse)
{
    {
        db::Connection c;
        c.Open(connectionString());
        makeThings(c);
    }
    const QString count = QStringLiteral("SELECT COUNT(*) FROM [Things Table]");
    const QString pid = QStringLiteral("SELECT pg_backend_pid()");
    Probe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    {
        const db::ConnectionHold hold;
        db::Connection a;
        a.Open(connectionString());
        const qint64 session = isSqlite() ? 0 : a.QueryValue(pid).toLong();
        a.Close();
        const quint64 trips = db::layerCounters().roundTrips;
        a.Open(connectionString());
        EXPECT_EQ(db::layerCounters().roundTrips, trips) << "taken back without a checkout";
        if (!isSqlite())
            EXPECT_EQ(a.QueryValue(pid).toLong(), session);

        ASSERT_TRUE(a.TryClaim(QStringLiteral("Things Table"), 1));
        a.BeginTransaction();
        a.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('lost')"));
        a.Close();
        EXPECT_EQ(other.send(QStringLiteral("claimkey Things Table 1")), QStringLiteral("ok")) << "the claim went with the close";
        db::Connection b;
        b.Open(connectionString());
        EXPECT_FALSE(b.InTransaction());
        EXPECT_EQ(b.QueryValue(count).toInt(), 3) << "the unfinished write was rolled back";
        b.Close();

        ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
        db::Connection x;
        EXPECT_NO_THROW(x.Open(connectionString(), true)) << "the session the hold kept was given back first";
        x.Close();
        ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
        b.Open(connectionString());
        b.Close();
    }
    ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
    db::Connection x;
    EXPECT_NO_THROW(x.Open(connectionString(), true)) << "the hold gave its session back when it ended";
}

TEST(ConnectionErrors, MissingFileIsReportedAndNotCreated)
{
    testenv::TestFolder folder;
    const QString path = folder.file(QStringLiteral("CV.MDB"));
    db::Connection c;
    try {
        c.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(path));
        FAIL() << "opened a missing file";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::MissingFile);
        EXPECT_EQ(e.number(), -534578963);
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ConnectionErrors, FileNamesAreFoundWithoutRegardToCase)
{
    testenv::TestFolder folder;
    db::CreateDatabaseFile(folder.file(QStringLiteral("cv.mdb")));
    db::Connection c;
    c.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(folder.file(QStringLiteral("CV.MDB"))));
    EXPECT_TRUE(c.IsOpen());
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("CV.MDB"))));
}

// A file removed and made again under another spelling is a new database to
// the pool: no idle connection to the removed one is given for it.
TEST(ConnectionErrors, AFileMadeAgainUnderAnotherSpellingIsANewDatabase)
{
    testenv::TestFolder folder;
    const QString any =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(folder.file(QStringLiteral("CV.MDB")));
    db::CreateDatabaseFile(folder.file(QStringLiteral("cv.mdb")));
    {
        db::Connection c;
        c.Open(any);
        c.Execute(QStringLiteral("CREATE TABLE Removed (ID INTEGER)"));
    }
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("cv.mdb"))));
    db::CreateDatabaseFile(folder.file(QStringLiteral("Cv.Mdb")));
    db::Connection c;
    c.Open(any);
    EXPECT_THROW(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Removed")), db::DbError) << "a connection to the removed file";
}

TEST(ConnectionErrors, MalformedConnectionStrings)
{
    const char* bad[] = {"", "garbage", "Provider=Unknown;Data Source=x", "Provider=Microsoft.Jet.OLEDB.4.0;",
                         "Provider=SQLOLEDB.1;Data Source=;Initial Catalog=Corvane;", "Provider=SQLOLEDB.1;Data Source=h"};
    for (const char* s : bad) {
        db::Connection c;
        try {
            c.Open(QString::fromUtf8(s));
            ADD_FAILURE() << s;
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::BadConnectionString) << s;
        }
    }
}

// Each string gives its own fields however the strings before it went
// (more of them than the parser keeps, in turns, the malformed ones among
// them failing every time).
TEST(ConnectionErrors, EachStringParsesToItsOwnFieldsInAnyOrder)
{
    struct Case {
        const char* text;
        db::Engine engine;
        const char* file;
        const char* server;
        const char* database;
        const char* user;
        const char* password;
        bool trusted;
    };
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\CV\\CV.MDB", db::Engine::Sqlite, "C:/CV/CV.MDB", "", "", "", "", false},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/VTSYS.MDB;", db::Engine::Sqlite, "/data/VTSYS.MDB", "", "", "", "", false},
        {"Provider=SQLOLEDB.1;Data Source=h:5432;Initial Catalog=Corvane;UID=a;Pwd=b;", db::Engine::Postgres, "", "h:5432",
         "Corvane", "a", "b", false},
        {"Provider=SQLOLEDB.1;Data Source=h:5432;Initial Catalog=Corvane;UID=a;Pwd=c;", db::Engine::Postgres, "", "h:5432",
         "Corvane", "a", "c", false},
        {"Provider=SQLOLEDB.1;Data Source=h:5432;Initial Catalog=Other;Integrated Security=SSPI;", db::Engine::Postgres, "",
         "h:5432", "Other", "", "", true},
        {"provider=sqloledb.1; data source = other ;initial catalog=Corvane;User ID=u;Password=p", db::Engine::Postgres, "",
         "other", "Corvane", "u", "p", false},
    };
    const char* bad[] = {"", "Provider=SQLOLEDB.1;Data Source=h:5432;", "Provider=Unknown;Data Source=h:5432"};
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const db::ConnectionInfo info = db::ConnectionInfo::parse(QString::fromUtf8(c.text));
            EXPECT_EQ(info.engine, c.engine);
            EXPECT_EQ(info.file, QString::fromUtf8(c.file));
            EXPECT_EQ(info.server, QString::fromUtf8(c.server));
            EXPECT_EQ(info.database, QString::fromUtf8(c.database));
            EXPECT_EQ(info.user, QString::fromUtf8(c.user));
            EXPECT_EQ(info.password, QString::fromUtf8(c.password));
            EXPECT_EQ(info.trusted, c.trusted);
            const char* wrong = bad[size_t(&c - cases) % std::size(bad)];
            EXPECT_THROW(db::ConnectionInfo::parse(QString::fromUtf8(wrong)), db::DbError) << wrong;
        }
    }
}

TEST(ConnectionErrors, ServerUnreachableAndLogonRefused)
{
    db::Connection c;
    try {
        c.Open(QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1:1;Initial Catalog=Corvane;UID=x;Pwd=y;"));
        ADD_FAILURE() << "connected to nothing";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::ServerUnreachable);
    }
    const QString base = QStringLiteral("Provider=SQLOLEDB.1;Data Source=127.0.0.1:%1;Initial Catalog=postgres;UID=corvane_test;Pwd=%2;")
                             .arg(testenv::pgPort());
    try {
        c.Open(base.arg(QStringLiteral("wrong")));
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::LogonRefused);
        EXPECT_FALSE(e.description().contains(QLatin1String("wrong")));
    }
    c.Open(base.arg(QStringLiteral("corvane-test-pw")));
    EXPECT_TRUE(c.IsOpen());
}

TEST(ConnectionErrors, BusyFileDatabase)
{
    testenv::TestFolder folder;
    const QString path = folder.file(QStringLiteral("CV.MDB"));
    db::CreateDatabaseFile(path);
    const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
    db::layerSettings().busyTimeoutMs = 50;
    db::Connection c;
    c.Open(cs);
    makeThings(c, false);
    c.Close();
    Probe other(cs);
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("begin")), QStringLiteral("ok"));
    ASSERT_EQ(other.send(QStringLiteral("exec INSERT INTO [Things Table] ([Last Name]) VALUES ('held')")), QStringLiteral("ok"));
    c.Open(cs);
    try {
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('mine')"));
        ADD_FAILURE() << "wrote through another's write lock";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Busy);
        EXPECT_TRUE(e.isBusy());
    }
    ASSERT_EQ(other.send(QStringLiteral("commit")), QStringLiteral("ok"));
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('mine')"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 2);
}

// A busy file is waited for up to the command time-out, by readers and
// writers alike; only then is it "busy".
TEST(ConnectionErrors, ABusyFileIsWaitedForUpToTheCommandTimeout)
{
    testenv::TestFolder folder;
    const QString path = folder.file(QStringLiteral("CV.MDB"));
    db::CreateDatabaseFile(path);
    const QString cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
    db::Connection c;
    c.Open(cs);
    makeThings(c);
    c.Close();
    Probe other(cs);
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    for (const bool write : {false, true}) {
        SCOPED_TRACE(write ? "write" : "read");
        // another holds the file exclusively (as while it commits) for a while
        ASSERT_EQ(other.send(QStringLiteral("hold 1500")), QStringLiteral("held"));
        c.Open(cs);
        if (write)
            c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('waited')"));
        else
            EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 3);
        EXPECT_EQ(other.answer(), QStringLiteral("ok"));
        c.Close();
    }
    c.Open(cs);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 4);
}

TEST_P(ConnectionTest, HeldTablesKeepOtherWritersOutUntilTheTransactionEnds)
{
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    db::Connection a;
    a.Open(connectionString());
    makeThings(a);
    db::Connection b;
    b.Open(connectionString());
    const QString insert = QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES ('Late', 1)");

    const QString check = QStringLiteral("SELECT ID FROM [Things Table] WHERE [Count] = ?");
    a.BeginTransaction();
    a.HoldTablesOf(check);
    EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Count] = 1")).toInt(), 1);
    try {
        b.Execute(insert);
        ADD_FAILURE() << "a row was added to a held table";
    } catch (const db::DbError& e) {
        // the writer waited for the hold until its lock wait or its command ended
        EXPECT_TRUE(e.number() == db::err::Busy || e.number() == db::err::Timeout) << e.description().toStdString();
    }
    a.CommitTransaction();
    b.Execute(insert);
    EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Count] = 1")).toInt(), 2);

    // a table that another transaction is writing is busy after a short wait
    b.BeginTransaction();
    b.Execute(insert);
    try {
        a.BeginTransaction();
        a.HoldTablesOf(check);
        a.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Count] = 1"));
        ADD_FAILURE() << "held while another transaction writes";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Busy) << e.description().toStdString();
    }
    if (a.InTransaction())
        a.RollbackTransaction();
    b.RollbackTransaction();
}

// A held table waits a little for a lock in its way: an autovacuum of the
// table (which lets go when another waits longer than the server's deadlock
// time-out) no longer makes every guarded removal busy while it runs.
TEST_P(ConnectionTest, HoldingTablesWaitsBrieflyForALockInTheWay)
{
    if (engine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite's write transaction holds the whole file";
    db::Connection a;
    a.Open(connectionString());
    makeThings(a);
    const QString check = QStringLiteral("SELECT ID FROM [Things Table] WHERE [Count] = ?");
    Probe vacuum(connectionString());
    ASSERT_EQ(vacuum.send(QStringLiteral("open")), QStringLiteral("ok"));
    for (const int heldMs : {400, 4000}) {
        SCOPED_TRACE(heldMs);
        ASSERT_EQ(vacuum.send(QStringLiteral("vacuumlock %1").arg(heldMs)), QStringLiteral("held"));
        a.BeginTransaction();
        try {
            a.HoldTablesOf(check);
            EXPECT_EQ(heldMs, 400) << "held while the other kept its lock";
            a.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Count] = 1"));
            a.CommitTransaction();
        } catch (const db::DbError& e) {
            EXPECT_EQ(heldMs, 4000) << e.description().toStdString();
            EXPECT_EQ(e.number(), db::err::Busy) << e.description().toStdString();
            a.RollbackTransaction();
        }
        EXPECT_EQ(vacuum.answer(), QStringLiteral("ok"));
    }
    EXPECT_EQ(a.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Count] = 1")).toInt(), 0);
}

// A page cache set for batch work goes with the connection: the next user of
// the pooled session, with or without a hold, has the engine's default.
TEST_P(ConnectionTest, ABatchPageCacheEndsWithTheConnection)
{
    const auto cacheSize = [](db::Connection& c) {
        return c.backend().run(QStringLiteral("PRAGMA cache_size"), {}, 0).rows.at(0).at(0).toLong();
    };
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "pooled");
        std::optional<db::ConnectionHold> hold;
        if (held)
            hold.emplace();
        db::Connection c;
        c.Open(connectionString());
        const qint64 standard = isSqlite() ? cacheSize(c) : 0;
        c.SetPageCacheKib(64 * 1024);
        if (!isSqlite()) {
            EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT 1")).toInt(), 1) << "nothing to set on the server";
            continue;
        }
        EXPECT_NE(standard, -64 * 1024);
        EXPECT_EQ(cacheSize(c), -64 * 1024);
        c.Close();
        c.Open(connectionString());
        EXPECT_EQ(cacheSize(c), standard);
        c.SetPageCacheKib(0);
        EXPECT_EQ(cacheSize(c), standard);
    }
}
