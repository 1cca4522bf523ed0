// Cursors read a batch at a time (on PostgreSQL the next batch is asked for
// while the caller works on the last): two open at once on one connection,
// read in turns, give every row of each in order, and one closed with a batch
// still on its way leaves the connection fit for the next statement.
#include "LayerFixture.h"

#include "platform/db/QueryCursor.h"

#include <numeric>

using namespace layertest;

class QueryCursorTest : public testenv::EngineTest { };
INSTANTIATE_ENGINE_TESTS(QueryCursorTest);

TEST_P(QueryCursorTest, CursorsReadInTurnsGiveEveryRowOfEachAndACloseLeavesTheConnectionFit)
{
    constexpr int Rows = 500;
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    std::vector<db::Params> rows;
    for (int i = 1; i <= Rows; ++i)
        rows.push_back({i, QStringLiteral("Name %1").arg(i)});
    c.BeginTransaction();
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] (ID, [Last Name]) VALUES (?, ?)"), rows);
    c.CommitTransaction();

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
    reads[0].cursor = c.OpenCursor(reads[0].statement, {});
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
    std::vector<qint64> up(Rows), down(Rows - 100);
    std::iota(up.begin(), up.end(), 1);
    std::iota(down.rbegin(), down.rend(), 101);
    EXPECT_EQ(reads[0].ids, up);
    EXPECT_EQ(reads[1].ids, down);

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
