// Reads sent ahead: each goes to the reader that asks for its text and
// values, a failing one ends as it would have alone, and none outlives a
// write of this program or the connection's return to the pool.
#include "LayerFixture.h"
#include "Probe.h"

#include "platform/db/ConnectionHold.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/ReadAfterCommit.h"

#include <functional>
#include <memory>
#include <optional>

using namespace layertest;

class ReadAheadTest : public testenv::EngineTest {
protected:
    static quint64 roundTrips() { return db::layerCounters().roundTrips; }

    // What a read gave: its rows as text, or its error number.
    static QString outcome(const std::function<db::ResultTable()>& read)
    {
        try {
            const db::ResultTable t = read();
            QStringList rows;
            for (const auto& row : t.rows) {
                QStringList values;
                for (const db::Value& v : row)
                    values << (v.isNull() ? QStringLiteral("null") : v.toString());
                rows << values.join(u',');
            }
            return QStringLiteral("rows ") + rows.join(u';');
        } catch (const db::DbError& e) {
            return QStringLiteral("error %1").arg(e.number());
        }
    }

    static db::ResultTable viaRecordset(db::Connection& c, const db::ReadAheadStatement& read)
    {
        db::Recordset rs;
        rs.Open(read.sql, c, db::CursorType::ForwardOnly, db::LockType::ReadOnly, read.params);
        db::ResultTable t;
        while (!rs.Eof()) {
            t.rows.emplace_back();
            for (int i = 0; i < rs.FieldCount(); ++i)
                t.rows.back().push_back(rs.Fields(i).value());
            rs.MoveNext();
        }
        rs.Close();
        return t;
    }

    int count(db::Connection& c) { return c.QueryValue(countSql).toInt(); }

    // The table with its three rows, and another workstation on it.
    std::unique_ptr<Probe> thingsAndAnotherWorkstation()
    {
        {
            db::Connection c;
            c.Open(connectionString());
            makeThings(c);
        }
        auto other = std::make_unique<Probe>(connectionString());
        EXPECT_EQ(other->send(QStringLiteral("open")), QStringLiteral("ok"));
        return other;
    }

    const QString countSql = QStringLiteral("SELECT COUNT(*) FROM [Things Table]");
    const QString nameSql = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Count] = ?");
};
INSTANTIATE_ENGINE_TESTS(ReadAheadTest);

// Reads sent together, asked for in another order, through queries and a
// recordset, one with a run-time failure and one naming a missing column in
// the middle: each reader gets what the read alone gives, the rows sent
// ahead cost no exchange of their own, and the connection goes on fit.
TEST_P(ReadAheadTest, EachReadGoesToItsOwnReaderAndAFailingOneEndsAsItWouldAlone)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    const QString byCount = QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [Count] = ?");
    struct Read {
        const char* name;
        db::ReadAheadStatement statement;
        bool recordset;
        bool fails; // on the server
    };
    const Read reads[] = {
        {"a row by its count", {byCount, {db::Value(2)}}, false, false},
        {"a division by zero", {QStringLiteral("SELECT [Count] / ? FROM [Things Table] WHERE [Count] = 1"), {db::Value(0)}}, false, !isSqlite()},
        {"a missing column", {QStringLiteral("SELECT [No Such Column] FROM [Things Table]"), {}}, false, true},
        {"the same text with another value", {byCount, {db::Value(3)}}, true, false},
        {"a count", {QStringLiteral("SELECT COUNT(*) FROM [Things Table]"), {}}, true, false},
        {"a value with a quote", {QStringLiteral("SELECT [Count] FROM [Things Table] WHERE [Last Name] = ?"), {QStringLiteral("O'Brien")}}, false, false},
    };
    auto run = [this](db::Connection& on, const Read& r) {
        return outcome([&] { return r.recordset ? viaRecordset(on, r.statement) : on.Query(r.statement.sql, r.statement.params); });
    };
    // each alone, on a connection of its own
    std::vector<QString> alone;
    {
        db::Connection other;
        other.Open(connectionString());
        for (const Read& r : reads)
            alone.push_back(run(other, r));
    }
    EXPECT_EQ(count(c), 3); // the session settled after the table was made
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "texts new to the session" : "texts prepared already");
        std::vector<db::ReadAheadStatement> ahead;
        for (const Read& r : reads)
            ahead.push_back(r.statement);
        const quint64 beforeSend = roundTrips();
        c.ReadAhead(ahead);
        EXPECT_EQ(roundTrips() - beforeSend, isSqlite() ? 0u : 1u) << "sent in one exchange";
        for (const size_t i : {size_t(4), size_t(3), size_t(1), size_t(2), size_t(5), size_t(0)}) {
            const Read& r = reads[i];
            SCOPED_TRACE(r.name);
            const quint64 before = roundTrips();
            EXPECT_EQ(run(c, r), alone[i]);
            if (!r.fails) {
                EXPECT_EQ(roundTrips() - before, 0u) << "its rows came with the others";
            }
        }
        // fit after: a write in a transaction, a read of it
        c.BeginTransaction();
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES ('added', 9)"));
        c.CommitTransaction();
        EXPECT_EQ(count(c), 4);
        c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Count] = 9"));
        EXPECT_EQ(count(c), 3);
    }
}

// A read sent ahead and not yet asked for is dropped when this program
// writes to the database or begins a transaction: the reader sees the write.
TEST_P(ReadAheadTest, AReadIsNotTakenAfterThisProgramWrote)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    db::Connection other;
    other.Open(connectionString());
    struct Case {
        const char* name;
        std::function<void()> write;
        int count;
    };
    const Case cases[] = {
        {"an insert through another connection",
         [&] { other.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('other')")); }, 4},
        {"an insert through the same connection",
         [&] { c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('same')")); }, 5},
        {"a transaction's delete, not yet committed",
         [&] {
             c.BeginTransaction();
             c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Last Name] = 'same'"));
         },
         4},
        {"a batch of inserts through another connection",
         [&] {
             other.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES (?)"),
                                {{QStringLiteral("b1")}, {QStringLiteral("b2")}});
         },
         6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.ReadAhead({{QStringLiteral("SELECT COUNT(*) FROM [Things Table]"), {}}});
        k.write();
        EXPECT_EQ(count(c), k.count);
        if (c.InTransaction())
            c.CommitTransaction();
    }
}

// Under a hold, the reads go on the connection the next open takes back,
// whatever object opens it; once the hold ends they are gone, and another
// workstation's change made after that is what the next read shows.
TEST_P(ReadAheadTest, AHoldsReadsServeTheNextOpenAndEndWithTheHold)
{
    const std::unique_ptr<Probe> workstation = thingsAndAnotherWorkstation();
    Probe& other = *workstation;
    {
        const db::ConnectionHold hold;
        {
            db::Connection first; // the opening's first checkout: the gate
            first.Open(connectionString());
        }
        db::ReadAhead(connectionString(), {{countSql, {}}, {nameSql, {db::Value(1)}}});
        const quint64 before = roundTrips();
        {
            db::Connection c;
            c.Open(connectionString());
            EXPECT_EQ(c.QueryValue(nameSql, {db::Value(1)}).toString(), QStringLiteral("Smith"));
        }
        EXPECT_EQ(roundTrips() - before, 0u) << "the held connection and its rows, without an exchange";
        // another workstation writes while the count waits unasked
        ASSERT_EQ(other.send(QStringLiteral("exec INSERT INTO [Things Table] ([Last Name]) VALUES ('theirs')")),
                  QStringLiteral("ok"));
    }
    db::Connection c;
    c.Open(connectionString());
    EXPECT_EQ(count(c), 4) << "the read sent under the hold ended with it";
    EXPECT_EQ(c.QueryValue(nameSql, {db::Value(1)}).toString(), QStringLiteral("Smith"));
}

// Reads asked for after a transaction's COMMIT go in the COMMIT's exchange
// and run after it: they see this transaction's rows and another
// workstation's committed before the COMMIT, never an older state. A
// rollback drops them, and without a hold nothing is sent.
TEST_P(ReadAheadTest, ReadsAfterACommitGoWithItAndSeeWhatCameBeforeIt)
{
    const std::unique_ptr<Probe> workstation = thingsAndAnotherWorkstation();
    Probe& other = *workstation;
    struct Case {
        const char* name;
        bool hold;
        bool commit;
        int mark;             // the [Count] of this transaction's row
        int count;            // what the count read afterwards shows
        bool takenWithTheEnd; // its rows came with the COMMIT (PostgreSQL)
    };
    const Case cases[] = {
        {"committed under a hold", true, true, 7, 5, true},
        {"rolled back under a hold", true, false, 8, 6, false},
        {"committed without a hold", false, true, 9, 8, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::optional<db::ConnectionHold> hold;
        if (k.hold)
            hold.emplace();
        quint64 afterEnd = 0;
        {
            // another workstation commits before this COMMIT is sent (on the
            // file database, whose write transaction holds the file, before it begins)
            auto theirs = [&] {
                return other.send(QStringLiteral("exec INSERT INTO [Things Table] ([Last Name]) VALUES ('theirs')"));
            };
            if (isSqlite())
                ASSERT_EQ(theirs(), QStringLiteral("ok"));
            db::Connection c;
            c.Open(connectionString());
            c.BeginTransaction();
            c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES ('ours', ?)"), {db::Value(k.mark)});
            db::ReadAheadAfterCommit(c, {{countSql, {}}, {nameSql, {db::Value(k.mark)}}});
            if (!isSqlite())
                ASSERT_EQ(theirs(), QStringLiteral("ok"));
            const quint64 before = roundTrips();
            if (k.commit)
                c.CommitTransaction();
            else
                c.RollbackTransaction();
            if (!isSqlite())
                EXPECT_EQ(roundTrips() - before, 1u) << "the reads went in the transaction's last exchange";
            afterEnd = roundTrips();
        }
        db::Connection d;
        d.Open(connectionString());
        EXPECT_EQ(count(d), k.count);
        EXPECT_EQ(d.QueryValue(nameSql, {db::Value(k.mark)}).toString(), k.commit ? QStringLiteral("ours") : QString());
        if (!isSqlite() && k.takenWithTheEnd) {
            EXPECT_EQ(roundTrips() - afterEnd, 0u) << "both taken as they came with the COMMIT";
        }
        if (!isSqlite() && !k.takenWithTheEnd) {
            EXPECT_GE(roundTrips() - afterEnd, 2u) << "nothing was sent: each read is an exchange of its own";
        }
    }
}

// Reads sent while others still wait unasked go after them: each set is
// taken without an exchange, unless this program wrote between the two,
// which drops the first (its reader sees the write).
TEST_P(ReadAheadTest, ReadsSentAfterOthersGoBesideThem)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    struct Case {
        const char* name;
        bool write; // an insert between the two sends
        int count;
        quint64 countTrips; // the count's own exchanges (PostgreSQL)
    };
    const Case cases[] = {
        {"nothing between", false, 3, 0},
        {"an insert between", true, 4, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        c.ReadAhead({{countSql, {}}});
        if (k.write)
            c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('between')"));
        c.ReadAhead({{nameSql, {db::Value(2)}}});
        quint64 before = roundTrips();
        EXPECT_EQ(c.QueryValue(nameSql, {db::Value(2)}).toString(), QStringLiteral("jones"));
        if (!isSqlite())
            EXPECT_EQ(roundTrips() - before, 0u) << "the second set's read";
        before = roundTrips();
        EXPECT_EQ(count(c), k.count);
        if (!isSqlite())
            EXPECT_EQ(roundTrips() - before, k.countTrips) << "the first set's read";
    }
}
