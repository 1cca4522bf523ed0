/*
 * Exercises the recordset layer against a real database, on SQLite and on PostgreSQL, where a few
 * expectations differ. Each test opens a connection, has makeThings build [Things Table] through
 * it, and then drives recordsets by cursor moves, field assignments and Update or CancelUpdate.
 * Results are checked twice where it matters: through the recordset's own buffer, and through a
 * separate query or cellOf, which shows what the table holds. A second connection plays another
 * user in the tests about conflicts, locks and rereading. The order of reads and writes is often
 * the point of a test, so adding an early field read or moving a statement can make it pass
 * without testing anything.
 */
#include "LayerFixture.h"

#include "platform/db/Error.h"

using namespace layertest;

class RecordsetTest : public testenv::EngineTest {};
INSTANTIATE_ENGINE_TESTS(RecordsetTest);

TEST_P(RecordsetTest, NavigatesAndDeletesLikeTheSystemExpects)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] ORDER BY ID"), c, db::CursorType::Keyset, db::LockType::Pessimistic);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.Bof());
    rs.MoveLast();
    // The column is found as COUNT here and as Count below, so field lookup must ignore letter
    // case. MoveLast stands on ID 3, whose Count is 3.
    EXPECT_EQ(rs[u"COUNT"].toInt(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // At Eof there is no current row, so reading a value throws instead of giving Null, and a
    // further MoveNext throws instead of staying put.
    EXPECT_THROW(rs[u"Count"].value(), db::DbError);
    EXPECT_THROW(rs.MoveNext(), db::DbError);
    EXPECT_THROW(rs[u"No Such Field"], db::DbError);
    // delete every row the way the system's loops do
    rs.MoveFirst();
    int visited = 0;
    while (!rs.Eof()) {
        ++visited;
        // Delete must leave the cursor on the deleted row until MoveNext. If it advanced by
        // itself, the MoveNext after it would skip ID 2, and visited would never reach 3.
        rs.Delete();
        rs.MoveNext();
    }
    EXPECT_EQ(visited, 3);
    // The count drops as rows are deleted, without a Requery. The query after it confirms that the
    // table itself is empty too.
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 0);
    rs.Requery();
    EXPECT_TRUE(rs.Eof() && rs.Bof());
}

TEST_P(RecordsetTest, CancelledEditLeavesTheRowAndReadOnlyRefuses)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), c, db::CursorType::Keyset, db::LockType::Pessimistic);
    // Assigning to a field starts the edit; no separate call is needed. The new value stays in the
    // buffer, beside the original 'Smith', until Update or CancelUpdate.
    rs[u"Last Name"] = QStringLiteral("Changed");
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Changed"));
    EXPECT_EQ(rs[u"Last Name"].originalValue().toString(), QStringLiteral("Smith"));
    rs.CancelUpdate();
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Smith"));
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Smith"));
    rs.Close();

    // The same SELECT was editable above with a Keyset cursor and a Pessimistic lock, so it is the
    // defaults of Open, not the SQL, that make this recordset read-only. The refusal must come at
    // the assignment, before any Update.
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), c);
    try {
        rs[u"Last Name"] = QStringLiteral("x");
        ADD_FAILURE() << "a read-only recordset took a change";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::NotUpdatable);
    }
    // a join is read-only too
    db::Recordset joined;
    // An Optimistic lock is asked for and the Open still succeeds; only Updatable tells the caller
    // that edits are impossible. Each ID joins to itself, hence three rows.
    joined.Open(QStringLiteral("SELECT a.ID, b.[Last Name] FROM [Things Table] a INNER JOIN [Things Table] b ON a.ID = b.ID"), c,
                db::CursorType::Keyset, db::LockType::Optimistic);
    EXPECT_EQ(joined.RecordCount(), 3);
    EXPECT_FALSE(joined.Updatable());
}

TEST_P(RecordsetTest, AFieldOfAnEarlierSourceIsRefused)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table]"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    // This Field object outlives the source it was taken from: the second Open replaces the
    // columns, and Code is not among the new ones. Using it must throw, not reach into whatever
    // column now has its place.
    db::Field code = rs[u"Code"];
    rs.Open(QStringLiteral("SELECT ID, [Last Name] FROM [Things Table]"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    EXPECT_THROW(code.value(), db::DbError);
    EXPECT_THROW(code.originalValue(), db::DbError);
    EXPECT_THROW(code = db::Value(QStringLiteral("x")), db::DbError);
    // The refused assignment must not leave a half-started edit behind on the new source.
    EXPECT_EQ(rs.editMode(), db::EditMode::None);
}

TEST_P(RecordsetTest, AChangedColumnIsNotOverwritten)
{
    db::Connection a, b;
    a.Open(connectionString());
    makeThings(a);
    b.Open(connectionString());
    db::Recordset ra, rb;
    // Both recordsets read the row before either writes, so each holds Last Name 'Smith' as its
    // original value.
    ra.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), a, db::CursorType::Keyset, db::LockType::Optimistic);
    rb.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), b, db::CursorType::Keyset, db::LockType::Optimistic);

    ra[u"Last Name"] = QStringLiteral("FromA");
    ra.Update();
    // another column of the same row: no conflict
    rb[u"Count"] = 42;
    rb.Update();
    EXPECT_EQ(cellOf(a, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("FromA"));
    EXPECT_EQ(cellOf(a, QStringLiteral("Count"), 1).toInt(), 42);
    // the column A changed, from B's stale read: refused
    rb[u"Last Name"] = QStringLiteral("FromB");
    try {
        rb.Update();
        ADD_FAILURE() << "a stale edit overwrote another's change";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::RowChanged);
    }
    // The refused Update leaves the edit pending, so it is dropped here before the table is
    // checked for A's value.
    rb.CancelUpdate();
    EXPECT_EQ(cellOf(a, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("FromA"));
    // a money column read back exactly compares equal
    ra.Requery();
    // The second Update must find the 0.3 it read still in the table. Neither 0.3 nor 0.1 is exact
    // in binary floating point, so an inexact comparison could report a conflict that never
    // happened. Currency counts ten-thousandths: 0.1 is 1000 units.
    ra[u"Amount"] = *db::Currency::parse(QStringLiteral("0.3"));
    ra.Update();
    ra.Requery();
    ra[u"Amount"] = *db::Currency::parse(QStringLiteral("0.1"));
    ra.Update();
    EXPECT_EQ(cellOf(a, QStringLiteral("Amount"), 1).toCurrency().units(), 1000);
}

TEST_P(RecordsetTest, AddNewGivesTheNewRowItsDefaults)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    db::Recordset rs;
    // No row has ID 0, so this opens an empty recordset that can still take new rows. Several
    // tests below use the same form.
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 0"), c, db::CursorType::Keyset, db::LockType::Pessimistic);
    EXPECT_TRUE(rs.Eof());
    // No field is set between AddNew and Update, so the row consists of defaults alone. Afterwards
    // the recordset stands on it, although it does not match the WHERE clause.
    rs.AddNew();
    rs.Update();
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs[u"ID"].toLong(), 1);
    EXPECT_FALSE(rs[u"Active"].toBool());
    // Checked apart from toBool, so that a Null which merely converts to false cannot pass for a
    // stored false.
    EXPECT_FALSE(rs[u"Active"].isNull());
    EXPECT_EQ(c.LastInsertId(), 1);
    // The new row can be edited at once, without a Requery, because its generated ID is already
    // known to the recordset.
    rs[u"Last Name"] = QStringLiteral("Later");
    rs.Update();
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QStringLiteral("Later"));
}

TEST_P(RecordsetTest, AnAddedRowShowsWhatWasStoredAndARefusedOneLeavesNothing)
{
    db::Connection c, other;
    c.Open(connectionString());
    makeThings(c, false);
    other.Open(connectionString());
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 0"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    // fields by any letter case, and by their table's name
    rs.AddNew();
    rs[u"last name"] = QStringLiteral("Ødegård");
    // Text given to a number column is converted on the way in: ' 7 ' must come back as the
    // integer 7, its spaces dropped.
    rs[u"Things Table.Count"] = QStringLiteral(" 7 ");
    // Amount keeps four decimals: 12.34567 is 123456.7 units, which rounds to 123457, the value
    // checked below.
    rs[u"AMOUNT"] = 12.34567;
    rs[u"Ratio"] = 0.1;
    // The test does not fix what becomes of the milliseconds, only that rs and the fresh read
    // agree on it.
    rs[u"When"] = QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15, 678));
    rs.Update();
    const qint64 id = rs[u"ID"].toLong();
    EXPECT_EQ(id, 1);
    // what the recordset shows is what a fresh read gives
    db::Recordset fresh;
    fresh.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), other, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
               {db::Value(id)});
    // These two are ASSERTs because the loop below indexes both recordsets by the same column
    // number, which needs a row and equal column counts.
    ASSERT_FALSE(fresh.Eof());
    ASSERT_EQ(rs.FieldCount(), fresh.FieldCount());
    for (int i = 0; i < rs.FieldCount(); ++i) {
        SCOPED_TRACE(rs[i].Name().toStdString());
        // The kind is compared as well as the value, so a number shown as text, for example, is
        // caught even if the two would compare equal.
        EXPECT_EQ(rs[i].value().kind(), fresh[i].value().kind());
        EXPECT_TRUE(rs[i].value() == fresh[i].value()) << rs[i].value().describe().toStdString() << " against "
                                                       << fresh[i].value().describe().toStdString();
    }
    EXPECT_EQ(rs[u"Count"].toInt(), 7);
    EXPECT_EQ(rs[u"Amount"].toCurrency().units(), 123457);

    // a refused row (its ID taken) is not stored, and the write lock of its
    // statement is gone: another connection writes at once
    rs.AddNew();
    rs[u"ID"] = id;
    rs[u"Last Name"] = QStringLiteral("Twice");
    try {
        rs.Update();
        ADD_FAILURE() << "a second row with the same ID was stored";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::Integrity);
    }
    rs.CancelUpdate();
    other.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('Other')"));
    // The two rows are the first one added and 'Other'; 'Twice' must not be among them.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 2);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'Twice'")).toInt(), 0);
}

// Another user's correction of letter case is a change like any other: the
// optimistic check and the rollback compare exactly, while searches still
// ignore case.
TEST_P(RecordsetTest, ALetterCaseCorrectionByAnotherIsNeverOverwritten)
{
    db::Connection c, other;
    c.Open(connectionString());
    makeThings(c);
    other.Open(connectionString());
    db::Recordset rs;
    // The row is read as 'jones' before the other connection corrects it to 'Jones'. Opened after
    // that UPDATE, the recordset would hold the new spelling and there would be no conflict to
    // detect.
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 2"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    other.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Jones' WHERE ID = 2"));
    rs[u"Last Name"] = QStringLiteral("Jonas");
    try {
        rs.Update();
        ADD_FAILURE() << "overwrote another's change";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::RowChanged);
    }
    rs.CancelUpdate();
    EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 2).toString(), QStringLiteral("Jones"));
    // Exact comparison belongs to the conflict check alone: a WHERE on 'JONES' still has to find
    // 'Jones'.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'JONES'")).toInt(), 1);

    // a rollback keeps a correction made after the session's write
    c.BeginTrans();
    c.Execute(QStringLiteral("UPDATE [Things Table] SET Notes = 'anne' WHERE ID = 1"));
    // The other connection writes the same row while the BeginTrans is still open. The rollback
    // may undo only what still reads 'anne'; a comparison that ignored case would take 'Anne' for
    // the session's own write and undo the correction.
    other.Execute(QStringLiteral("UPDATE [Things Table] SET Notes = 'Anne' WHERE ID = 1"));
    c.RollbackTrans();
    EXPECT_EQ(cellOf(c, QStringLiteral("Notes"), 1).toString(), QStringLiteral("Anne"));
}

TEST_P(RecordsetTest, RowsAddedEarlierAreReadAgainWhenReached)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 0"), c, db::CursorType::Keyset, db::LockType::Pessimistic);
    const QStringList names = {QStringLiteral("Ann"), QStringLiteral("Bo"), QStringLiteral("Cy"), QStringLiteral("Di")};
    for (const QString& n : names) {
        rs.AddNew();
        rs[u"Last Name"] = n;
        // a second column set differently: the INSERT text changes between rows
        if (n != names[1])
            rs[u"Active"] = true;
        rs.Update();
    }
    // All four rows belong to the recordset though none has ID 0, and the cursor stands on the
    // last one added.
    EXPECT_EQ(rs.RecordCount(), 4);
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Di"));
    // one added row changed and one removed by another connection meanwhile
    db::Connection other;
    other.Open(connectionString());
    other.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Cyd' WHERE [Last Name] = 'Cy'"));
    other.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE [Last Name] = 'Bo'"));
    other.Close();
    // The changes above were made behind the recordset's back. Moving onto an added row must
    // therefore fetch it again by its ID instead of showing the values typed in.
    rs.MoveFirst();
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Ann"));
    EXPECT_TRUE(rs[u"Active"].toBool());
    rs.MoveNext();
    EXPECT_TRUE(rs[u"Last Name"].isNull());   // gone: only its ID is left
    EXPECT_GT(rs[u"ID"].toLong(), 0);
    rs.MoveNext();
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Cyd"));
    // The edit starts from the reread 'Cyd', not the 'Cy' first typed, so its Update meets no
    // conflict.
    rs[u"Last Name"] = QStringLiteral("Cy again");
    rs.Update();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE [Last Name] = 'Cy again'")).toInt(), 1);
    rs.MoveLast();
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Di"));
    // Positions count from 1, so this is the first row added.
    rs.SetAbsolutePosition(1);
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Ann"));
}

// A new row read after this connection changed it or rolled it back shows
// what the row's Update stored, as a row read at once would.
TEST_P(RecordsetTest, ANewRowShowsWhatItsUpdateStoredThoughReadLater)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 0"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    rs.AddNew();
    rs[u"Last Name"] = QStringLiteral("Kept");
    rs[u"Count"] = 7;
    rs[u"Amount"] = 1.23456;
    rs.Update();
    // Only the ID is read at this point. Reading Count or Last Name here would fetch them before
    // the UPDATE below changes them, and the late read would go untested.
    const qint64 id = rs[u"ID"].toLong();
    EXPECT_EQ(id, c.LastInsertId());
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = 9, [Last Name] = 'Later' WHERE ID = ?"), {db::Value(id)});
    // The table now holds 9 and 'Later', yet the row keeps showing what its own Update stored.
    // Amount is rounded as stored: 1.23456 becomes 12346 units.
    EXPECT_EQ(rs[u"Count"].toInt(), 7);
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Kept"));
    EXPECT_EQ(rs[u"Amount"].toCurrency().units(), 12346);

    c.BeginTransaction();
    rs.AddNew();
    rs[u"Last Name"] = QStringLiteral("Rolled back");
    rs.Update();
    c.RollbackTransaction();
    // The rollback removed the row from the table, but the recordset still shows it, including the
    // default of Active, which was never assigned. The count of 1 below is the 'Kept' row.
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Rolled back"));
    EXPECT_FALSE(rs[u"Active"].isNull());
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 1);
}

// Every type, stored and Null, reads as it was stored whenever its field is
// first read: before the row moves, after moving back to it, after the same
// statement ran for another recordset, and as the original an Update checks.
TEST_P(RecordsetTest, EveryTypeReadsAsStoredWhenFirstReadLater)
{
    using Kind = db::Value::Kind;
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    struct Case {
        const char16_t* field;
        db::Value stored;
        Kind kind;
    };
    // The order must match the column list of the INSERT below, and check() addresses fields by
    // their index here. Several values sit on an edge: the largest 32-bit and smallest 16-bit
    // integers, and digits with leading zeros that must stay text. The binary value states its
    // length because it contains a zero byte.
    const std::vector<Case> cases = {
        {u"Last Name", QStringLiteral("Ñúñez"), Kind::Text},
        {u"Notes", QStringLiteral("00123"), Kind::Text},
        {u"Amount", db::Currency::fromUnits(12345678), Kind::Currency},
        {u"Count", 2147483647, Kind::Int},
        {u"Small", -32768, Kind::Int},
        {u"Ratio", 0.1, Kind::Double},
        {u"When", QDateTime(QDate(2026, 12, 13), QTime(14, 5, 7)), Kind::Date},
        {u"Picture", QByteArray("\x00\x01\xff", 3), Kind::Binary},
        {u"Code", QStringLiteral(""), Kind::Text},
    };
    const QString insert =
        QStringLiteral("INSERT INTO [Things Table] ([Last Name], Notes, Amount, [Count], Small, Ratio, [When], "
                       "Picture, Code, Active) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The second list starts as nine default Values, which are Null. With Active added, each list
    // has ten entries for the ten placeholders. Active is true in row 1 and false in row 2, so
    // check() can tell which row it is on.
    db::Params stored, nulls(cases.size());
    for (const Case& k : cases)
        stored.push_back(k.stored);
    stored.emplace_back(true);
    nulls.emplace_back(false);
    c.Execute(insert, stored);
    c.Execute(insert, nulls);

    // fields [from, to) of the current row: as stored, or Null
    auto check = [&cases](db::Recordset& rs, bool isNull, size_t from, size_t to, const char* when) {
        for (size_t i = from; i < to; ++i) {
            const db::Value v = rs[cases[i].field].value();
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QString::fromUtf16(cases[i].field), QLatin1String(when)).toStdString());
            if (isNull) {
                EXPECT_TRUE(v.isNull()) << v.describe().toStdString();
            } else {
                EXPECT_EQ(v.kind(), cases[i].kind);
                EXPECT_EQ(v, cases[i].stored) << v.describe().toStdString();
            }
        }
        EXPECT_EQ(rs[u"Active"].value(), db::Value(!isNull));
    };
    const QString all = QStringLiteral("SELECT * FROM [Things Table] ORDER BY ID");
    db::Recordset rs;
    rs.Open(all, c, db::CursorType::Keyset, db::LockType::Optimistic);
    // Reads only fields 0 to 3. The others, Small to Code, are left unread on purpose, so that
    // their first read comes after the moves below.
    check(rs, false, 0, 4, "before the row moves");
    {
        // Runs the same SQL text and goes to the row of Nulls while rs still stands on row 1; rs
        // must not pick up anything from it.
        db::Recordset again;
        again.Open(all, c);
        again.MoveLast();
        check(again, true, 0, cases.size(), "by a second recordset");
    }
    rs.MoveNext();
    check(rs, true, 0, cases.size(), "on the next row");
    rs.MovePrevious();
    check(rs, false, 0, cases.size(), "after moving back");

    // an edit starts from the stored values, and its Update finds each of
    // them unchanged in the table
    QStringList fields;
    for (const Case& k : cases)
        fields << QString::fromUtf16(k.field);
    // Makes Update compare all nine columns with the table, not just the changed Ratio. A value
    // that came back slightly different from what was stored would be refused as a conflict.
    rs.SetCheckedColumns(fields);
    rs[u"Ratio"] = 0.5;
    // Stops before index 5, Ratio, which already holds the new 0.5.
    check(rs, false, 0, 5, "in the edit");
    EXPECT_EQ(rs[u"Ratio"].originalValue(), db::Value(0.1));
    rs.Update();
    EXPECT_EQ(cellOf(c, QStringLiteral("Ratio"), rs[u"ID"].toLong()).toDouble(), 0.5);

    // a lookup read after the same statement ran for another ID
    const QString byId = QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?");
    db::Recordset first, second;
    // Opened first for the row of Nulls but read last, after the same statement has run for ID 1
    // and been closed. Values leaking between the two would show up as non-Null fields.
    first.Open(byId, c, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {db::Value(2)});
    second.Open(byId, c, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {db::Value(1)});
    check(second, false, 6, cases.size(), "of the second lookup");
    second.Close();
    check(first, true, 0, cases.size(), "of the first lookup");
}

// A column of an expression takes its type from its own read, whatever an
// earlier read of the same text found.
TEST_P(RecordsetTest, AnExpressionColumnTakesItsTypeFromItsOwnRead)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // Gives one row a Null Count, so that its Count * 2 is Null and carries no type of its own.
    c.Execute(QStringLiteral("UPDATE [Things Table] SET [Count] = NULL WHERE [Last Name] = 'jones'"));
    const QString sql = QStringLiteral("SELECT ID, [Count] * 2 AS Twice FROM [Things Table] WHERE [Last Name] = ?");
    struct Case {
        const char* name;
        db::Value twice;
        db::ColumnType type;
    };
    // without a value SQLite knows no type but the text it falls back to
    const db::ColumnType unknown = isSqlite() ? db::ColumnType::Text : db::ColumnType::Long;
    // The jones lookup comes once after Smith and once after O'Brien, whose values (1 * 2 = 2, 3 *
    // 2 = 6) are typed Long. A type remembered from either would surface as a wrong type for jones
    // on SQLite.
    for (const Case& k : {Case{"Smith", 2, db::ColumnType::Long}, Case{"jones", db::Value(), unknown},
                          Case{"O'Brien", 6, db::ColumnType::Long}, Case{"jones", db::Value(), unknown}}) {
        SCOPED_TRACE(k.name);
        db::Recordset rs;
        rs.Open(sql, c, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {QString::fromUtf8(k.name)});
        EXPECT_EQ(rs[u"Twice"].value(), k.twice);
        EXPECT_EQ(rs[u"Twice"].type(), k.type);
    }
}

// The rows this connection's transaction has written so far (each version of
// a row counts), read from the engine's own counter.
static long long rowWrites(bool sqlite, db::Connection& c)
{
    // SQLite counts from the opening of the connection, PostgreSQL within the current transaction,
    // so only the difference between two readings means anything. COALESCE turns the Null sum of
    // an empty view into 0.
    return sqlite ? c.QueryValue(QStringLiteral("SELECT total_changes()")).toLong()
                  : c.QueryValue(QStringLiteral("SELECT COALESCE(SUM(n_tup_upd + n_tup_ins + n_tup_del), 0) FROM "
                                                "pg_stat_xact_user_tables"))
                        .toLong();
}

TEST_P(RecordsetTest, AComputedColumnIsWrittenByTheRowsOwnUpdate)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    const auto money = [](const char* text) { return *db::Currency::parse(QString::fromUtf8(text)); };
    const QString plus = QStringLiteral("? + [Amount]"); // row 1's Amount is 1.25 when each case starts
    // Traced from 1.25: adding 100 gives 101.25 in a single write, whether Last Name changes or is
    // retyped as the same 'Smith'. In the third case the expression runs first (1.25 + 0) and the
    // typed 9 then replaces it, two writes in all. In the last, cancelling discards the
    // expression, so Amount stays 1.25.
    const struct {
        const char* name;
        const char* typed;      // the Last Name typed
        const char* added;      // the computed Amount's value: Amount + this
        const char* typedAmount; // the buffer also writes Amount, "" for no
        bool cancelFirst;       // set, cancelled, the edit made again without it
        long long writes;       // row versions written
        const char* lastName;   // stored afterwards
        const char* amount;     // stored afterwards
    } cases[] = {
        {"with a typed column: one write", "Typed", "100", "", false, 1, "Typed", "101.25"},
        {"nothing else changed: its own statement", "Smith", "100", "", false, 1, "Smith", "101.25"},
        {"the buffer writes it too: its own statement first", "Both", "0", "9", false, 2, "Both", "9"},
        {"cancelled: dropped", "Later", "100", "", true, 1, "Later", "1.25"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Resets the row, since the previous case changed it. Count goes back to 1 so that setting
        // it to 2 at the end is a real change.
        c.Execute(QStringLiteral("UPDATE [Things Table] SET [Last Name] = 'Smith', [Count] = 1, Amount = ? WHERE ID = 1"),
                  {db::Value(money("1.25"))});
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), c, db::CursorType::Keyset, db::LockType::Optimistic);
        // An expression attaches to an edit in progress, so without one it is refused.
        EXPECT_THROW(rs.SetOnUpdate(QStringLiteral("Amount"), plus, {db::Value(money("1"))}), db::DbError) << "no edit yet";
        const auto edit = [&] {
            rs[u"Last Name"] = QString::fromUtf8(k.typed);
            if (*k.typedAmount)
                rs[u"Amount"] = money(k.typedAmount);
        };
        edit();
        if (k.cancelFirst) {
            rs.SetOnUpdate(QStringLiteral("Amount"), plus, {db::Value(money(k.added))});
            rs.CancelUpdate();
            edit();
        } else {
            // Setting the same column again, in any letter case, must replace the first
            // expression. Keeping the 7 would give 8.25, and applying both 108.25.
            rs.SetOnUpdate(QStringLiteral("Amount"), plus, {db::Value(money("7"))});
            rs.SetOnUpdate(QStringLiteral("amount"), plus, {db::Value(money(k.added))}); // set again: replaces
        }
        // Both counter readings and the Update share one transaction, because the PostgreSQL
        // counter covers only the current one.
        c.BeginTrans();
        const long long before = rowWrites(isSqlite(), c);
        rs.Update();
        EXPECT_EQ(rowWrites(isSqlite(), c) - before, k.writes);
        c.CommitTrans();
        EXPECT_EQ(cellOf(c, QStringLiteral("Last Name"), 1).toString(), QString::fromUtf8(k.lastName));
        EXPECT_EQ(cellOf(c, QStringLiteral("Amount"), 1).toCurrency(), money(k.amount));
        if (!*k.typedAmount)
            EXPECT_EQ(rs[u"Amount"].toCurrency(), money("1.25")) << "the row held keeps what was read";
        // the next edit does not take it again
        rs[u"Count"] = 2;
        c.BeginTrans();
        rs.Update();
        c.CommitTrans();
        EXPECT_EQ(cellOf(c, QStringLiteral("Amount"), 1).toCurrency(), money(k.amount));
    }
}
