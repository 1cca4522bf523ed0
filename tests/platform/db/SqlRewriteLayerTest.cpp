// Jet and T-SQL texts through the data layer: the catalog read from the
// engine, bound values and the engine functions the rewrite calls.
#include "LayerFixture.h"

using namespace layertest;

class SqlRewriteLayerTest : public testenv::EngineTest {};
INSTANTIATE_ENGINE_TESTS(SqlRewriteLayerTest);

// One table serves the whole test and each step sees the writes before it: the UPDATE sets the
// date that the next SELECT looks for, and the INSERT of Count 4 comes after TOP 1 has found
// O'Brien with the highest Count, 3.
TEST_P(SqlRewriteLayerTest, RunsTheSystemsTextsOnBothEngines)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // names in other spellings find the table and its columns
    EXPECT_EQ(c.Execute(QStringLiteral("UPDATE [things TABLE] SET [When] = #3/15/2006 11:59PM#, Active = TRUE "
                                       "WHERE [last name] = 'SMITH'")),
              1);
    // The bounds are midnight at the start of the day and 23:59, which is what '23:59PM' reads as,
    // so the updated row sits exactly on the upper one.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE [When] <= '3/15/2006 23:59PM' "
                                          "AND [When] > #3/15/2006# AND Active IS TRUE"))
                  .toString(),
              QStringLiteral("Smith"));
    // + propagates Null, & does not
    const auto texts = c.Query(QStringLiteral("SELECT [Last Name] + ' #' + Code, [Last Name] & ' #' & Code "
                                              "FROM [Things Table] WHERE [Count] = 1"));
    ASSERT_EQ(texts.rows.size(), 1u);
    EXPECT_TRUE(texts.rows[0][0].isNull());
    EXPECT_EQ(texts.rows[0][1].toString(), QStringLiteral("Smith #"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT TOP 1 [Last Name] FROM [Things Table] ORDER BY [Count] DESC")).toString(),
              QStringLiteral("O'Brien"));
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name], [Count]) VALUES (?, 4)"), {QStringLiteral("Renée")});
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Count] FROM [Things Table] WHERE UCASE([Last Name]) = 'RENÉE'")).toInt(), 4);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Count] FROM [Things Table] WHERE UCASE([Last Name]) = ?"),
                           {QStringLiteral("O'BRIEN")})
                  .toInt(),
              3);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] LIKE 'JO*'")).toInt(), 1);
    // The bound JONES has to match the stored jones, and the returned count of 1 shows that the
    // row was found and deleted.
    EXPECT_EQ(c.Execute(QStringLiteral("DELETE * FROM [Things Table] WHERE [Last Name] = ?"), {QStringLiteral("JONES")}), 1);
}

TEST_P(SqlRewriteLayerTest, EditSessionPutsBackRewrittenWrites)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    c.BeginTrans();
    c.Execute(QStringLiteral("DELETE * FROM [Things Table] WHERE [Last Name] = ?"), {QStringLiteral("jones")});
    // one value before the WHERE, two in it
    c.Execute(QStringLiteral("UPDATE [Things Table] SET Notes = ? WHERE [Count] = ? AND ([Last Name] = ? OR Code IS NULL)"),
              {QStringLiteral("changed"), 1, QStringLiteral("smith")});
    // Shows that the UPDATE took effect inside the transaction; without this, the checks after the
    // rollback would also pass if nothing had been written.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT Notes FROM [Things Table] WHERE ID = 1")).toString(), QStringLiteral("changed"));
    c.RollbackTrans();
    // Back to the state before BeginTrans: three rows, the deleted jones second again by ID, and
    // Notes of the first row Null as before the UPDATE.
    const auto rows = c.Query(QStringLiteral("SELECT [Last Name], Notes FROM [Things Table] ORDER BY ID"));
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[1][0].toString(), QStringLiteral("jones"));
    EXPECT_TRUE(rows.rows[0][1].isNull());
}
