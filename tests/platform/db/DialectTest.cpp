// Each engine's dialect pieces run on that engine against a small table,
// with what the layer reads from their rows.
#include "LayerFixture.h"

#include "platform/db/Backend.h"
#include "platform/db/LayerSettings.h"

using namespace layertest;

namespace {

// One piece of a dialect: its statements, run in order with the same
// values; when `column` >= 0 a row of the last one holds `expected` there
// (an empty `expected`: it gives no rows).
struct Piece {
    const char* name;
    QStringList statements;
    db::Params params;
    int column = -1;
    QString expected;
};

// The space in the name makes a statement that forgets to quote it fail.
const QString Table = QStringLiteral("Things Table");

// The catalogs hold index names derived from the table and the index together, so expected names
// go through the same function as the layer's.
QString physical(const char* index) { return db::physicalIndexName(Table, QString::fromUtf8(index)); }

} // namespace

class DialectTest : public testenv::EngineTest { };
INSTANTIATE_ENGINE_TESTS(DialectTest);

TEST_P(DialectTest, EachPieceRunsOnItsEngineAndGivesWhatTheLayerReads)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    db::detail::Backend& b = c.backend();
    const db::detail::Dialect& d = b.dialect();
    const auto& q = d.queries();
    // The quoted form is pasted into SQL text, while the plain name is bound as a value to the
    // catalog queries.
    const QString quoted = d.quote(Table);
    const db::Value table(Table);
    const bool pg = !isSqlite();

    // Session setup must stay first, because the loop knows it by its position. Expected values
    // branch on pg where the engines' catalogs answer differently.
    const std::vector<Piece> pieces = {
        {"session setup", d.sessionSetup(), {}}, // first
        {"table columns", {q.tableColumns}, {}, 3, QStringLiteral("Last Name")},
        {"index names", {q.indexNames}, {table}, 0, physical("By Last Name")},
        {"primary key index", {q.primaryKeyIndex}, {table}, 0, pg ? physical("PrimaryKey") : QString()},
        {"index columns", {q.indexColumns}, {table}, 3, QStringLiteral("Last Name")},
        {"rowid key", {q.rowidKey}, {table}, 1, QStringLiteral("INTEGER")},
        {"what a column's change keeps",
         {q.alterColumn},
         {table},
         0,
         pg ? QStringLiteral("w20:Last Name") : physical("By Last Name")},
        {"indexes a dropped column leaves",
         {q.columnIndexes},
         {table, db::Value(QStringLiteral("Last Name"))},
         0,
         physical("By Last Name")},
        {"own types", {q.ownTypes}, {}, 1, QStringLiteral("currency")},
        {"width checks", {q.widthChecks}, {}, 1, QStringLiteral("w20:Last Name")},
        {"sessions",
         {q.sessions},
         {db::Value(db::layerSettings().applicationName + u'@')},
         0,
         db::layerSettings().applicationName},
        {"row lock", {QStringLiteral("SELECT * FROM ") + quoted + d.rowLockSuffix()}, {}, 1, QStringLiteral("Smith")},
        {"held tables", d.holdTables({quoted}, 1000), {}},
        {"key lock", {d.keyLock()}, {db::Value(42)}},
        {"lock wait", {d.lockWait(2000)}, {}},
        {"counter past explicit IDs", d.counterPastExplicitIds(Table), {table}},
    };
    int ran = 0;
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.name);
        QStringList statements = p.statements;
        // A dialect gives an empty string for a piece its engine does not need. With those
        // removed, such a piece is skipped and not counted.
        statements.removeAll(QString());
        if (statements.isEmpty())
            continue;
        ++ran;
        // a session's settings are made outside any transaction
        const bool inTransaction = &p != &pieces.front();
        if (inTransaction)
            b.begin();
        // Overwritten by each statement, so only the rows of the last one are judged.
        db::detail::StatementResult last;
        for (const QString& sql : statements)
            ASSERT_NO_THROW(last = b.run(sql, p.params, int(p.params.size()))) << sql.toStdString();
        // Comes before the checks and their early continues, so each path to the next piece leaves
        // no transaction open for its begin.
        if (inTransaction)
            b.rollback();
        if (p.column < 0)
            continue;
        if (p.expected.isEmpty()) {
            EXPECT_TRUE(last.rows.empty());
            continue;
        }
        QStringList found;
        for (const auto& row : last.rows)
            found << row.at(size_t(p.column)).toString();
        // One row containing the text is enough. Queries such as the table columns or width checks
        // take no table name, so their rows may also describe other tables.
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const QString& v) { return v.contains(p.expected); }))
            << found.join(QStringLiteral(" | ")).toStdString();
    }
    // Of the 16 pieces, 13 must run on PostgreSQL and 9 on SQLite. Without this count, a piece
    // that became empty by mistake would be skipped and the test would still pass.
    EXPECT_EQ(ran, pg ? 13 : 9) << "pieces left empty";
}

TEST_P(DialectTest, CountersAndColumnChangesTakeEffect)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);

    // a reset below the highest ID on file still follows it; above, it holds
    for (const auto& [next, expected] : std::vector<std::pair<qint64, qint64>>{{2, 4}, {41, 41}, {1, 42}}) {
        // The table starts with IDs 1 to 3. A reset to 2 therefore gives 4, a reset to 41 gives
        // 41, and a reset to 1 then gives 42, one past the highest.
        c.ResetCounter(Table, next);
        c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('next')"));
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT max(ID) FROM [Things Table]")).toLong(), expected) << next;
    }
    // an ID written explicitly is never handed out again
    c.Execute(QStringLiteral("INSERT INTO [Things Table] (ID, [Last Name]) VALUES (100, 'explicit')"));
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('after')"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT ID FROM [Things Table] WHERE [Last Name] = 'after'")).toLong(), 101);

    // a wider text keeps its rows, its index and its new width
    c.AlterColumn(Table, testenv::column("Last Name", db::ColumnType::Text, 30));
    // Three rows from the start, three from the counter loop, the explicit one and the one after
    // it.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT count(*) FROM [Things Table]")).toLong(), 8);
    EXPECT_TRUE(c.IndexExists(Table, QStringLiteral("By Last Name")));
    // Exactly the new width, and longer than the former 20, so it fits only if the change took
    // effect; one more character must be refused.
    const QString thirty(30, u'x');
    EXPECT_NO_THROW(c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = ? WHERE ID = 1"), {db::Value(thirty)}));
    try {
        c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = ? WHERE ID = 1"), {db::Value(thirty + u'x')});
        ADD_FAILURE() << "31 characters were taken";
    } catch (const db::DbError& e) {
        // Both engines must report the same layer error number, and the text must name the column,
        // whatever the engine's own message looks like.
        EXPECT_EQ(e.number(), db::err::TooLong);
        EXPECT_TRUE(e.description().contains(QStringLiteral("'Last Name'"))) << e.description().toStdString();
    }
}
