// Cursors read a batch at a time (on PostgreSQL the next batch is asked for
// while the caller works on the last; a read to its end outside a
// transaction comes as one statement's rows, taken in a batch at a time):
// two open at once on one connection, read in turns whichever opened first,
// give every row of each in order, and one closed with a batch still on its
// way leaves the connection fit for the next statement; every kind of value
// reads as a whole query reads it, and a read failing part of the way gives
// its rows, then the failure; a long read, whose next batch SQLite steps
// ahead, gives every row in order, and so does one with rows passed over.
#include "LayerFixture.h"

#include "platform/db/QueryCursor.h"

#include <functional>
#include <numeric>

using namespace layertest;

class QueryCursorTest : public testenv::EngineTest {
protected:
    // Opens c on the database and makes the things table holding rows of these columns.
    void makeThingsHolding(db::Connection& c, const QString& columns, const std::vector<db::Params>& rows)
    {
        c.Open(connectionString());
        makeThings(c, false);
        const QStringList marks(qsizetype(rows.front().size()), QStringLiteral("?"));
        c.BeginTransaction();
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] (%1) VALUES (%2)").arg(columns, marks.join(QStringLiteral(", "))),
                       rows);
        c.CommitTransaction();
    }

    // Opens c on the things table holding `count` rows of names (nameOf(i);
    // every nullEvery-th none), dates (every 19th none) and flags, and
    // answers the whole read of them in the order the tests read them.
    // Ends a cursor, closed or let go, and shows that its connection writes
    // and reads after it: row `id`'s Count becomes 1 (closed) or 2.
    template <class Cursor> static void endThenWrite(db::Connection& c, Cursor& cursor, bool close, int id)
    {
        if (close)
            cursor->Close();
        else
            cursor.reset();
        c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = ? WHERE ID = ?"), {close ? 1 : 2, id});
        EXPECT_EQ(cellOf(c, QStringLiteral("Count"), id).toLong(), close ? 1 : 2);
    }

    db::ResultTable makeNamedThings(db::Connection& c, int count, int nullEvery, const std::function<int(int)>& nameOf)
    {
        std::vector<db::Params> rows;
        for (int i = 1; i <= count; ++i)
            rows.push_back({i, i % nullEvery == 0 ? db::Value() : db::Value(QStringLiteral("Näme %1").arg(nameOf(i))),
                            i % 19 == 0 ? db::Value() : db::Value(QDateTime(QDate(1950 + i % 60, 1 + i % 12, 1 + i % 28), QTime(0, 0))),
                            i % 3 == 0});
        makeThingsHolding(c, QStringLiteral("ID, [Last Name], [When], Active"), rows);
        return c.Query(kNamedThingsInOrder);
    }

    // The rows of select, read to the end by one cursor in batches of `batch`.
    std::vector<std::vector<db::Value>> readToTheEnd(db::Connection& c, const QString& select, int batch)
    {
        db::CursorStatement statement = c.PrepareCursor(select);
        statement.allRows = true;
        auto cursor = c.OpenCursor(statement, {});
        std::vector<std::vector<db::Value>> got;
        while (cursor->Fetch(got, batch) > 0) {
        }
        cursor->Close();
        return got;
    }

    // Every value of got of the kind and value the whole query read.
    static void expectRowsOf(const std::vector<std::vector<db::Value>>& got, const db::ResultTable& whole)
    {
        ASSERT_EQ(got.size(), whole.rows.size());
        for (size_t r = 0; r < got.size(); ++r)
            for (size_t k = 0; k < whole.rows[r].size(); ++k) {
                ASSERT_EQ(got[r].size(), whole.rows[r].size());
                EXPECT_EQ(got[r][k].kind(), whole.rows[r][k].kind()) << "row " << r + 1 << " column " << k;
                EXPECT_EQ(got[r][k], whole.rows[r][k]) << "row " << r + 1 << " column " << k << ": "
                                                       << got[r][k].describe().toStdString() << " against "
                                                       << whole.rows[r][k].describe().toStdString();
            }
    }

    static inline const QString kNamedThingsInOrder =
        QStringLiteral("SELECT ID, [Last Name], [When], Active FROM [Things Table] ORDER BY [Last Name], ID");
};
INSTANTIATE_ENGINE_TESTS(QueryCursorTest);

TEST_P(QueryCursorTest, CursorsReadInTurnsGiveEveryRowOfEachAndACloseLeavesTheConnectionFit)
{
    constexpr int Rows = 500;
    std::vector<db::Params> rows;
    for (int i = 1; i <= Rows; ++i)
        rows.push_back({i, QStringLiteral("Name %1").arg(i)});
    db::Connection c;
    makeThingsHolding(c, QStringLiteral("ID, [Last Name]"), rows);

    struct Read {
        db::CursorStatement statement;
        int batch;
        std::unique_ptr<db::QueryCursor> cursor;
        std::vector<qint64> ids;
        bool done = false;
    };
    Read reads[] = {{c.PrepareCursor(QStringLiteral("SELECT ID, [Last Name] FROM [Things Table] ORDER BY ID")), 7, {}, {}},
                    {c.PrepareCursor(QStringLiteral("SELECT ID FROM [Things Table] WHERE ID > ? ORDER BY ID DESC")), 64, {}, {}}};
    reads[1].statement.allRows = true;
    std::vector<qint64> up(Rows), down(Rows - 100);
    std::iota(up.begin(), up.end(), 1);
    std::iota(down.rbegin(), down.rend(), 101);
    // the read to its end opened second (a server cursor beside the first)
    // and first (its rows on their way when the other is opened)
    for (const bool toTheEndFirst : {false, true}) {
        SCOPED_TRACE(toTheEndFirst ? "the read to its end opened first" : "the read to its end opened second");
        for (Read& r : reads) {
            r.ids.clear();
            r.done = false;
        }
        if (toTheEndFirst)
            reads[1].cursor = c.OpenCursor(reads[1].statement, {100});
        reads[0].cursor = c.OpenCursor(reads[0].statement, {});
        if (!toTheEndFirst)
            reads[1].cursor = c.OpenCursor(reads[1].statement, {100});
        while (!reads[0].done || !reads[1].done)
            for (Read& r : reads) {
                if (r.done)
                    continue;
                std::vector<std::vector<db::Value>> batch;
                r.done = r.cursor->Fetch(batch, r.batch) == 0;
                for (const auto& row : batch)
                    r.ids.push_back(row.at(0).toLong());
            }
        for (Read& r : reads)
            r.cursor->Close();
        EXPECT_EQ(reads[0].ids, up);
        EXPECT_EQ(reads[1].ids, down);
    }
    // a text compared with a number: read again with the type left to the server
    {
        auto cursor = c.OpenCursor(reads[1].statement, {QStringLiteral("100")});
        std::vector<std::vector<db::Value>> got;
        while (cursor->Fetch(got, 64) > 0) {
        }
        cursor->Close();
        std::vector<qint64> ids;
        for (const auto& row : got)
            ids.push_back(row.at(0).toLong());
        EXPECT_EQ(ids, down);
    }

    // closed after one batch of many, the next asked for already
    for (const int batch : {1, 10, 499}) {
        SCOPED_TRACE(batch);
        auto cursor = c.OpenCursor(reads[0].statement, {});
        std::vector<std::vector<db::Value>> got;
        EXPECT_EQ(cursor->Fetch(got, batch), batch);
        cursor->Close();
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toLong(), Rows);
        c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = ? WHERE ID = 1"), {batch});
        EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 1).toLong(), batch);
    }
}

// Every kind of column (Nulls among them) reads through a cursor, whose
// batches after the first are taken in while the caller holds the last one,
// as a whole query reads it; a read stopped with batches on their way, and
// one that was never fetched after its first batch, leave nothing behind.
TEST_P(QueryCursorTest, EveryKindOfValueReadsAsAWholeQueryReadsIt)
{
    constexpr int Rows = 300;
    std::vector<db::Params> rows;
    for (int i = 1; i <= Rows; ++i) {
        const bool null = i % 7 == 0;
        rows.push_back({i, null ? db::Value() : db::Value(QStringLiteral("Näme %1").arg(i)),
                        null ? db::Value() : db::Value(QStringLiteral("notes \"%1\" ✓").arg(i).repeated(i % 5 + 1)),
                        i % 11 == 0 ? db::Value() : db::Value(db::Currency::fromUnits(qint64(i) * 12345 - 700000)),
                        i % 5 == 0 ? db::Value() : db::Value(i * 1000003), i % 3, i / 7.0, i % 2 == 0,
                        i % 13 == 0 ? db::Value() : db::Value(QDateTime(QDate(2020, 1 + i % 12, 1 + i % 28), QTime(i % 24, i % 60, 7))),
                        i % 4 == 0 ? db::Value() : db::Value(QByteArray(i % 9 + 1, char(i))),
                        null ? db::Value() : db::Value(QStringLiteral("C%1").arg(i % 100))});
    }
    db::Connection c;
    makeThingsHolding(c, QStringLiteral("ID, [Last Name], Notes, Amount, [Count], Small, Ratio, Active, [When], Picture, Code"), rows);
    const QString select = QStringLiteral("SELECT ID, [Last Name], Notes, Amount, [Count], Small, Ratio, Active, [When], Picture, "
                                          "Code FROM [Things Table] ORDER BY ID");
    const db::ResultTable whole = c.Query(select);
    ASSERT_EQ(whole.rows.size(), size_t(Rows));

    for (const int batch : {1, 16, 64, 299, 300, 1000}) {
        SCOPED_TRACE(batch);
        expectRowsOf(readToTheEnd(c, select, batch), whole);
    }
    for (const int stopAfter : {1, 3}) {
        SCOPED_TRACE(stopAfter);
        db::CursorStatement statement = c.PrepareCursor(select);
        auto cursor = c.OpenCursor(statement, {});
        std::vector<std::vector<db::Value>> got;
        for (int i = 0; i < stopAfter; ++i)
            EXPECT_EQ(cursor->Fetch(got, 10), 10);
        EXPECT_EQ(got.back().at(0).toLong(), stopAfter * 10);
        cursor.reset(); // closed by its destructor, the next batch on its way
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE Active = ?"), {true}).toLong(), Rows / 2);
    }
}

// A read that fails part of the way (a division by zero at row 150, which
// PostgreSQL refuses and SQLite reads as Null; the table read in the order
// its rows were written) gives the rows before it in order, then the
// failure, whichever batch it comes in, read to its end or not; the
// connection is fit for the next statement after it.
TEST_P(QueryCursorTest, AReadFailingPartOfTheWayGivesItsRowsThenTheFailure)
{
    constexpr int Rows = 300;
    std::vector<db::Params> rows;
    for (int i = 1; i <= Rows; ++i)
        rows.push_back({i, i});
    db::Connection c;
    makeThingsHolding(c, QStringLiteral("ID, [Count]"), rows);
    for (const bool allRows : {false, true})
        for (const int batch : {1, 16, 149, 150, 151, 400}) {
            SCOPED_TRACE(batch);
            SCOPED_TRACE(allRows ? "to its end" : "planned for its first rows");
            db::CursorStatement statement =
                c.PrepareCursor(QStringLiteral("SELECT ID, 1000 / ([Count] - 150) FROM [Things Table]"));
            statement.allRows = allRows;
            auto cursor = c.OpenCursor(statement, {});
            std::vector<std::vector<db::Value>> got;
            bool failed = false;
            try {
                while (cursor->Fetch(got, batch) > 0) {
                }
            } catch (const db::DbError&) {
                failed = true;
            }
            cursor->Close();
            EXPECT_EQ(failed, !isSqlite());
            // PostgreSQL: the whole batches before the one holding row 150
            ASSERT_EQ(got.size(), size_t(isSqlite() ? Rows : 149 / batch * batch));
            if (isSqlite()) {
                EXPECT_TRUE(got[149].at(1).isNull());
            }
            for (size_t r = 0; r < got.size(); ++r)
                ASSERT_EQ(got[r].at(0).toLong(), qint64(r) + 1);
            EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toLong(), Rows);
            c.Execute(QStringLiteral("UPDATE [Things Table] SET Small = ? WHERE ID = ?"), {batch, Rows});
            EXPECT_EQ(cellOf(c, QStringLiteral("Small"), Rows).toLong(), batch);
        }
    // failing at its first row: the open or the first fetch fails, and the
    // statements after it (some sent in one exchange) read and write as before
    for (const bool allRows : {false, true}) {
        SCOPED_TRACE(allRows ? "to its end" : "planned for its first rows");
        db::CursorStatement statement =
            c.PrepareCursor(QStringLiteral("SELECT ID, 1000 / ([Count] - [Count]) FROM [Things Table]"));
        statement.allRows = allRows;
        std::vector<std::vector<db::Value>> got;
        try {
            auto cursor = c.OpenCursor(statement, {});
            while (cursor->Fetch(got, 64) > 0) {
            }
            EXPECT_TRUE(isSqlite());
        } catch (const db::DbError&) {
            EXPECT_FALSE(isSqlite());
        }
        EXPECT_EQ(got.size(), size_t(isSqlite() ? Rows : 0));
        c.Execute(QStringLiteral("UPDATE [Things Table] SET Small = ? WHERE ID = ?"), {allRows ? 7 : 8, Rows});
        EXPECT_EQ(cellOf(c, QStringLiteral("Small"), Rows).toLong(), allRows ? 7 : 8);
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE ID > ?"), {Rows - 10}).toLong(), 10);
    }
}

// A long read (SQLite steps the next batch on a thread of the cursor's own
// once a batch of 1,024 rows or more comes back whole) gives every row in
// order, its texts and dates as a whole query reads them, whatever the
// batches asked for; one closed, or let go, with a batch on its way leaves
// the connection fit for the next statement and the next read.
TEST_P(QueryCursorTest, ALongReadGivesEveryRowInOrderWithItsNextBatchReadAhead)
{
    constexpr int Rows = 5000;
    db::Connection c;
    const db::ResultTable whole = makeNamedThings(c, Rows, 17, [](int i) { return i % 300; });
    const QString& select = kNamedThingsInOrder;
    ASSERT_EQ(whole.rows.size(), size_t(Rows));

    struct Case {
        const char* name;
        std::vector<int> batches; // the last one asked for again to the end
    };
    const Case cases[] = {
        {"batches of 1,024", {1024}},
        {"growing as a report's read grows them", {64, 256, 1024, 4096}},
        {"shrinking after a batch read ahead", {2048, 1024, 10}},
        {"one batch of every row and more", {Rows + 1}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        db::CursorStatement statement = c.PrepareCursor(select);
        statement.allRows = true;
        auto cursor = c.OpenCursor(statement, {});
        std::vector<std::vector<db::Value>> got;
        for (size_t k = 0;; ++k)
            if (cursor->Fetch(got, t.batches[std::min(k, t.batches.size() - 1)]) == 0)
                break;
        EXPECT_EQ(cursor->Fetch(got, 1024), 0);
        cursor->Close();
        ASSERT_EQ(got.size(), whole.rows.size());
        for (size_t r = 0; r < got.size(); ++r)
            for (size_t k = 0; k < whole.rows[r].size(); ++k)
                ASSERT_EQ(got[r][k], whole.rows[r][k]) << "row " << r + 1 << " column " << k << ": "
                                                       << got[r][k].describe().toStdString() << " against "
                                                       << whole.rows[r][k].describe().toStdString();
    }

    for (const bool allRows : {false, true})
        for (const bool close : {true, false}) {
            SCOPED_TRACE(close ? "closed" : "let go");
            SCOPED_TRACE(allRows ? "to its end" : "planned for its first rows");
            db::CursorStatement statement = c.PrepareCursor(select);
            statement.allRows = allRows;
            auto cursor = c.OpenCursor(statement, {});
            std::vector<std::vector<db::Value>> got;
            EXPECT_EQ(cursor->Fetch(got, 1024), 1024);
            EXPECT_EQ(cursor->Fetch(got, 1024), 1024);
            EXPECT_EQ(got[2047], whole.rows[2047]);
            endThenWrite(c, cursor, close, Rows);
            EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE Active = ?"), {true}).toLong(),
                      Rows / 3);
        }

    // a read of 25 million rows to its end, closed after its first batches:
    // the rest is not waited for, and the connection reads and writes after it
    {
        db::CursorStatement statement =
            c.PrepareCursor(QStringLiteral("SELECT a.ID, b.ID FROM [Things Table] AS a CROSS JOIN [Things Table] AS b WHERE a.ID "
                                           "<> b.ID OR a.Active = b.Active"));
        statement.allRows = true;
        auto cursor = c.OpenCursor(statement, {});
        std::vector<std::vector<db::Value>> got;
        EXPECT_EQ(cursor->Fetch(got, 64), 64);
        EXPECT_EQ(cursor->Fetch(got, 4096), 4096);
        cursor->Close();
        c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = ? WHERE ID = ?"), {3, Rows});
        EXPECT_EQ(cellOf(c, QStringLiteral("Count"), Rows).toLong(), 3);
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toLong(), Rows);
    }
}

// Texts that come again are made once and shared by the rows holding them:
// texts alike in length and in their first and last letters, in case alone,
// empty and missing, long ones (in bytes), and a column whose texts seldom
// come again, read in batches read ahead and not, each read as a whole query
// reads it.
TEST_P(QueryCursorTest, TextsThatComeAgainReadAsTheyAreStored)
{
    const QStringList alike = {QStringLiteral("Ohio"),     QStringLiteral("Oslo"),   QStringLiteral("OHIO"),
                               QStringLiteral("ohio"),     QStringLiteral("Oaio"),   QStringLiteral(""),
                               QStringLiteral("Oh io"),    QStringLiteral("Öhio"),   QStringLiteral("Smith"),
                               QStringLiteral("Smyth"),    QStringLiteral("ÅngströmÅngströmÅÅ")};
    constexpr int Rows = 3000;
    std::vector<db::Params> rows;
    for (int i = 1; i <= Rows; ++i) {
        // runs of one text (as a sorted read gives them), then the texts in turns
        const QString& text = alike[qsizetype(i < 600 ? i / 50 % alike.size() : i * 7 % alike.size())];
        const QString notes = i % 7 == 0 ? QStringLiteral("Anderson, Alexandra Jane Marie") : QStringLiteral("Street %1").arg(i * 31 % 2999);
        rows.push_back({i, i % 13 == 0 ? db::Value() : db::Value(text), notes, i % 5 == 0 ? db::Value() : db::Value(alike[qsizetype(i % 3)])});
    }
    db::Connection c;
    makeThingsHolding(c, QStringLiteral("ID, [Last Name], Notes, Code"), rows);
    const QString select = QStringLiteral("SELECT ID, [Last Name], Notes, Code FROM [Things Table] ORDER BY ID");
    const db::ResultTable whole = c.Query(select);
    ASSERT_EQ(whole.rows.size(), size_t(Rows));
    for (const int batch : {64, 1024, 4096}) {
        SCOPED_TRACE(batch);
        const std::vector<std::vector<db::Value>> got = readToTheEnd(c, select, batch);
        expectRowsOf(got, whole);
        ASSERT_EQ(got.size(), size_t(Rows));
        // a missing text stays missing
        EXPECT_TRUE(got[12][1].isNull());
        EXPECT_EQ(got[4][3].kind(), db::Value::Kind::Null);
    }
}

// Rows passed over before the first fetch (SQLite steps past them without
// making their values; PostgreSQL leaves them to the caller) leave the rows
// after them to the fetches, in order, whatever the batches; a read closed,
// or let go, after rows were passed over leaves the connection fit for the
// next statement; a read failing at its first row fails in the passing over
// or at the first fetch.
TEST_P(QueryCursorTest, RowsPassedOverLeaveTheRowsAfterThemInOrder)
{
    constexpr int Rows = 3000;
    db::Connection c;
    const db::ResultTable whole = makeNamedThings(c, Rows, 23, [](int i) { return (i * 7919) % 500; });
    const QString& select = kNamedThingsInOrder;
    ASSERT_EQ(whole.rows.size(), size_t(Rows));

    struct Case {
        const char* name;
        qint64 passOver;
        int batch;
    };
    const Case cases[] = {
        {"nothing passed over", 0, 64},
        {"one row passed over", 1, 64},
        {"a batch and more passed over", 1500, 1024},
        {"a batch and more passed over, then one batch", 1500, 4096},
        {"all but one passed over", Rows - 1, 10},
        {"every row passed over", Rows, 10},
        {"more than every row passed over", Rows + 7, 10},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        db::CursorStatement statement = c.PrepareCursor(select);
        statement.allRows = true;
        auto cursor = c.OpenCursor(statement, {});
        const qint64 passed = cursor->Skip(t.passOver);
        EXPECT_EQ(passed, isSqlite() ? std::min<qint64>(t.passOver, Rows) : 0);
        std::vector<std::vector<db::Value>> got;
        while (cursor->Fetch(got, t.batch) > 0) {
        }
        cursor->Close();
        got.erase(got.begin(), got.begin() + std::min<qint64>(t.passOver - passed, qint64(got.size())));
        const size_t from = size_t(std::min<qint64>(t.passOver, Rows));
        ASSERT_EQ(got.size(), whole.rows.size() - from);
        for (size_t r = 0; r < got.size(); ++r)
            ASSERT_EQ(got[r], whole.rows[from + r]) << "row " << from + r + 1;
    }

    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "let go");
        db::CursorStatement statement = c.PrepareCursor(select);
        auto cursor = c.OpenCursor(statement, {});
        cursor->Skip(100);
        endThenWrite(c, cursor, close, Rows);
    }

    // an escape of two characters, refused at the first row the selection tests
    bool failed = false;
    try {
        db::CursorStatement statement = c.PrepareCursor(
            QStringLiteral("SELECT ID FROM [Things Table] WHERE [Last Name] LIKE ? ESCAPE ? ORDER BY [Last Name], ID"));
        auto cursor = c.OpenCursor(statement, {QStringLiteral("N%"), QStringLiteral("ab")});
        cursor->Skip(5);
        std::vector<std::vector<db::Value>> got;
        cursor->Fetch(got, 10);
    } catch (const db::DbError&) {
        failed = true;
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toLong(), Rows);
}
