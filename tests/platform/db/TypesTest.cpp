/*
 * Stores values of the various column kinds in [Things Table] and reads them back, checking that
 * the value, its type and its refusals come out the same whichever engine runs. Each test opens
 * its own connection, lets makeThings build the table, then writes through a Recordset, an SQL
 * text with bound values, or both. With false as second argument makeThings leaves the table
 * empty; without it the tests count on three rows with the IDs 1 to 3 and the names Smith, jones
 * and O'Brien. Refusals arrive as db::DbError, and tests that care about the reason compare its
 * number.
 */
#include "LayerFixture.h"

#include "platform/db/BoundValues.h"
#include "platform/db/Error.h"

#include <ctime>

using namespace layertest;

class TypesTest : public testenv::EngineTest {};
// A TEST_P body runs only for the parameters its suite is instantiated with, so without this line
// none of the tests below would run against an engine.
INSTANTIATE_ENGINE_TESTS(TypesTest);

TEST_P(TypesTest, ValuesRoundTripWithTheirTypes)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table]"), c, db::CursorType::Keyset, db::LockType::Pessimistic);
    rs.AddNew();
    // The field is written as "last name" and read back as "Last Name", so field lookup must
    // ignore case.
    rs[u"last name"] = QStringLiteral("Ñúñez");
    // The leading zeros would be lost if the text were taken for a number on the way, giving 123.
    rs[u"Notes"] = QStringLiteral("00123");
    // parse returns something that may be empty, and the star takes its value, so the text here
    // must be a valid amount.
    rs[u"Amount"] = *db::Currency::parse(QStringLiteral("1234.5678"));
    // This and Small below sit at the ends of their columns' ranges: the top of 32 bits and the
    // bottom of 16 bits.
    rs[u"Count"] = 2147483647;
    rs[u"Small"] = -32768;
    rs[u"Ratio"] = 0.1;
    rs[u"Active"] = true;
    rs[u"When"] = QDateTime(QDate(2026, 12, 13), QTime(14, 5, 0));
    // The length is given because the first byte is zero; without it QByteArray would stop there
    // and hold nothing.
    rs[u"Picture"] = QByteArray("\x00\x01\xff", 3);
    rs[u"Code"] = QStringLiteral("");
    rs.Update();
    // The ID is read from the same recordset after Update, so the key the engine gave the new row
    // must have come back into the current record.
    const qint64 id = rs[u"ID"].toLong();
    EXPECT_GT(id, 0);
    rs.Close();

    // The row is fetched afresh by its key, so the checks below see what was stored and not what
    // the first recordset still held.
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), c, db::CursorType::Keyset, db::LockType::ReadOnly, {db::Value(id)});
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[u"Last Name"].toString(), QStringLiteral("Ñúñez"));
    EXPECT_EQ(rs[u"Notes"].value().kind(), db::Value::Kind::Text) << "a memo of digits stays text";
    EXPECT_EQ(rs[u"Notes"].toString(), QStringLiteral("00123"));
    // A Currency counts in ten-thousandths: 1234.5678 is 12345678 units, so no decimal is rounded
    // away.
    EXPECT_EQ(rs[u"Amount"].toCurrency().units(), 12345678);
    EXPECT_EQ(rs[u"Count"].toLong(), 2147483647);
    EXPECT_EQ(rs[u"Small"].toInt(), -32768);
    EXPECT_DOUBLE_EQ(rs[u"Ratio"].toDouble(), 0.1);
    EXPECT_EQ(rs[u"Active"].value().kind(), db::Value::Kind::Bool);
    EXPECT_TRUE(rs[u"Active"].toBool());
    EXPECT_EQ(rs[u"When"].toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(14, 5, 0)));
    EXPECT_EQ(rs[u"Picture"].toBytes(), QByteArray("\x00\x01\xff", 3));
    EXPECT_FALSE(rs[u"Code"].isNull()) << "an empty text stays distinct from Null";
    EXPECT_EQ(rs[u"Code"].toString(), QString());
    c.Execute(QStringLiteral("UPDATE [Things Table] SET Code = NULL"));
    // The Null is read through the connection and not through rs, which was opened before the
    // update.
    EXPECT_TRUE(c.QueryValue(QStringLiteral("SELECT Code FROM [Things Table]")).isNull());
    EXPECT_EQ(rs[u"Active"].Type(), 11);
    EXPECT_EQ(rs[u"Notes"].Type(), 203);
    EXPECT_EQ(rs[u"Last Name"].DefinedSize(), 20);
}

TEST_P(TypesTest, YesNoIsNeverNullAndDefaultsToFalse)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // A Null is not equal to FALSE in SQL, so counting all three rows also proves that none of
    // them holds a Null.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE Active = FALSE")).toInt(), 3);
    EXPECT_THROW(c.Execute(QStringLiteral("UPDATE [Things Table] SET Active = NULL")), db::DbError);
    c.Execute(QStringLiteral("UPDATE [Things Table] SET Active = TRUE WHERE [Count] = 2"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Last Name] FROM [Things Table] WHERE Active = TRUE")).toString(), QStringLiteral("jones"));
}

TEST_P(TypesTest, TextWidthsAreEnforcedAndNulRefused)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    // Code takes five characters: "12345" just fits and the six of the next insert do not.
    c.Execute(QStringLiteral("INSERT INTO [Things Table] (Code) VALUES (?)"), {QStringLiteral("12345")});
    try {
        c.Execute(QStringLiteral("INSERT INTO [Things Table] (Code) VALUES (?)"), {QStringLiteral("123456")});
        ADD_FAILURE() << "a text wider than its column was stored";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.number(), db::err::TooLong);
    }
    // The zero character is put in as a QChar between "a" and "b", so the text really carries it
    // in its middle and has length 3.
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO [Things Table] (Notes) VALUES (?)"), {QString(QStringLiteral("a") + QChar(0) + u'b')}),
                 db::DbError);
    // Only the five-character insert may have left a row; a 2 here would mean that a refused text
    // was stored after all.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table]")).toInt(), 1);
}

TEST_P(TypesTest, IdsAreNeverHandedOutTwice)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // Row 3 holds the highest ID. A counter worked out as the largest ID plus one would hand out 3
    // again, where 4 is expected.
    c.Execute(QStringLiteral("DELETE FROM [Things Table] WHERE ID = 3"));
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('four')"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT ID FROM [Things Table] WHERE [Last Name] = 'four'")).toInt(), 4);
    c.InsertWithId(QStringLiteral("Things Table"), 100);
    // An ID given explicitly must push the counter past itself: after 200 the next row gets 201,
    // not 4 or 101.
    c.Execute(QStringLiteral("INSERT INTO [Things Table] (ID, [Last Name]) VALUES (200, 'explicit')"));
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('next')"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT ID FROM [Things Table] WHERE [Last Name] = 'next'")).toInt(), 201);
    c.Execute(QStringLiteral("DELETE FROM [Things Table]"));
    // The table is emptied first, so starting again at 1 cannot collide with a row that is still
    // there. The number passed is the next ID to be handed out.
    c.ResetCounter(QStringLiteral("Things Table"), 1);
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([Last Name]) VALUES ('again')"));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT ID FROM [Things Table]")).toInt(), 1);
}

TEST_P(TypesTest, MoneySumsAreExact)
{
    db::Connection c;
    c.Open(connectionString());
    c.SetBatchMode(true); // a 10,000-row batch may outlast the time-out on a busy machine
    makeThings(c, false);
    std::vector<db::Params> rows;
    // Even turns add 0.2 and odd ones 0.1, so the sum is 5000 x 0.2 + 5000 x 0.1 = 1500, or
    // 15000000 units. Adding binary fractions that many times would drift from it.
    for (int i = 0; i < 10000; ++i)
        rows.push_back({db::Value(*db::Currency::parse(i % 2 ? QStringLiteral("0.1") : QStringLiteral("0.2")))});
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] (Amount) VALUES (?)"), rows);
    const db::Value sum = c.QueryValue(QStringLiteral("SELECT SUM(Amount) FROM [Things Table]"));
    EXPECT_EQ(sum.toCurrency().units(), 15000000) << sum.describe().toStdString();
    // arithmetic in SQL texts stays exact at four places
    c.Execute(QStringLiteral("UPDATE [Things Table] SET Amount = Amount + 0.2"));
    // 10000 rows x 0.2 adds 2000 to the 1500, which makes 3500, or 35000000 units.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT SUM(Amount) FROM [Things Table]")).toCurrency().units(), 35000000);
    // The rows that held 0.1 must now equal 0.3 exactly. In binary floating point 0.1 + 0.2 is not
    // equal to 0.3, and the comparison would find none of the 5000.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Things Table] WHERE Amount = 0.3")).toInt(), 5000);
}

TEST_P(TypesTest, TextComparesWithoutRegardToCase)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    // Case is ignored in three ways of asking: a literal in the text, a bound value, and a bound
    // LIKE pattern.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Count] FROM [Things Table] WHERE [Last Name] = 'SMITH'")).toInt(), 1);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Count] FROM [Things Table] WHERE [Last Name] = ?"), {QStringLiteral("JONES")}).toInt(), 2);
    // The apostrophe needs no doubling here, because the pattern is bound and never becomes part
    // of the SQL text.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT [Count] FROM [Things Table] WHERE [Last Name] LIKE ?"), {QStringLiteral("o'b%")}).toInt(), 3);
    const auto sorted = c.Query(QStringLiteral("SELECT [Last Name] FROM [Things Table] ORDER BY [Last Name]"));
    ASSERT_EQ(sorted.rows.size(), 3u);
    // Sorting by character code would put the capitals first, giving O'Brien, Smith, jones; the
    // order has to ignore case as well.
    EXPECT_EQ(sorted.rows[0][0].toString(), QStringLiteral("jones"));
    EXPECT_EQ(sorted.rows[1][0].toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(sorted.rows[2][0].toString(), QStringLiteral("Smith"));
}

TEST_P(TypesTest, ATimeInADaylightSavingGapCanBeReadAndWrittenBack)
{
    // The old zone is kept for the end of the test, since the environment is shared by the whole
    // process. tzset makes the C library take up the change.
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    ::tzset();
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    // In New York the clocks went from 2:00 straight to 3:00 that night, so 2:30 does not exist as
    // a local time. A conversion through local time would refuse it or move it by an hour.
    c.Execute(QStringLiteral("INSERT INTO [Things Table] ([When]) VALUES (#2021-03-14 02:30:00#)"));
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table]"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    const QDateTime when = rs[u"When"].toDateTime();
    EXPECT_EQ(when.time(), QTime(2, 30));
    rs[u"When"] = when;
    rs[u"Last Name"] = QStringLiteral("gap");
    EXPECT_NO_THROW(rs.Update());
    EXPECT_EQ(db::formatDateTime(c.QueryValue(QStringLiteral("SELECT [When] FROM [Things Table]")).toDateTime()),
              QStringLiteral("2021-03-14 02:30:00"));
    qputenv("TZ", oldTz);
    // qgetenv gives an empty result for a variable that was not set, so an empty old value is
    // turned back into no variable at all.
    if (oldTz.isEmpty())
        qunsetenv("TZ");
    ::tzset();
}

// Values one engine would refuse and the other keep (or change) are refused
// on both, with the same number, before anything is written.
TEST_P(TypesTest, ValuesBeyondTheirRangeAreRefusedAlikeBeforeAnythingIsWritten)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    const QDateTime year10000(QDate(10000, 1, 1), QTime(0, 0));
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800) + u'b';
    // The values lie beyond what their columns take, some by a single step: -32769 is one below 16
    // bits, -2147483649 one below 32 bits. The last two texts hold half of a surrogate pair, which
    // is not valid Unicode, and expect a different number from the range errors.
    const struct {
        const char* column;
        db::Value value;
        std::int32_t number;
    } cases[] = {
        {"Small", db::Value(40000), db::err::TooLong},
        {"Small", db::Value(-32769), db::err::TooLong},
        {"Count", db::Value(qint64(3000000000)), db::err::TooLong},
        {"Count", db::Value(-2147483649.0), db::err::TooLong},
        {"When", db::Value(year10000), db::err::TooLong},
        {"When", db::Value(QDateTime(QDate(99, 12, 31), QTime(0, 0))), db::err::TooLong},
        {"Notes", db::Value(loneSurrogate), db::err::Command},
        {"Notes", db::Value(QString(QChar(0xDC00))), db::err::Command},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.column) + " " + k.value.describe().toStdString());
        const QString column = QString::fromUtf8(k.column);
        // through a recordset
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 1"), c, db::CursorType::Keyset, db::LockType::Optimistic);
        // The refusal may come from the assignment or from Update, so both stand in the try block;
        // either way the number must match.
        try {
            rs[column] = k.value;
            rs.Update();
            ADD_FAILURE() << "stored through the recordset";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), k.number) << e.description().toStdString();
        }
        rs.Close();
        // and through a text with a bound value
        try {
            // The recordset works on row 1 and the statement on row 2, so the check at the end can
            // tell which way let a value through.
            c.Execute(QStringLiteral("UPDATE [Things Table] SET [%1] = ? WHERE ID = 2").arg(column), {k.value});
            ADD_FAILURE() << "stored through a statement";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), k.number) << e.description().toStdString();
        }
    }
    // a refused date is named, whatever its year
    for (const auto& [when, text] : {std::pair{year10000, "10000-01-01"}, std::pair{QDateTime(QDate(99, 12, 31), QTime(0, 0)), "0099-12-31"}}) {
        try {
            c.Execute(QStringLiteral("UPDATE [Things Table] SET [When] = ? WHERE ID = 2"), {db::Value(when)});
            ADD_FAILURE() << "stored";
        } catch (const db::DbError& e) {
            // The year is written with at least four digits, 0099 for the year 99, and with five
            // for 10000.
            EXPECT_EQ(e.description(), QStringLiteral("The date %1 is outside the range of dates (the years 100 to 9999).").arg(QLatin1String(text)));
        }
    }
    // nothing was written
    const auto rows = c.Query(QStringLiteral("SELECT Small, [Count], [When], Notes FROM [Things Table] WHERE ID IN (1, 2) ORDER BY ID"));
    ASSERT_EQ(rows.rows.size(), 2u);
    // Small, When and Notes start out Null in the rows of makeThings and Count holds 1 and 2, so
    // any other content would come from a refused write.
    for (const auto& row : rows.rows) {
        EXPECT_TRUE(row[0].isNull());
        EXPECT_TRUE(row[2].isNull());
        EXPECT_TRUE(row[3].isNull());
    }
    EXPECT_EQ(rows.rows[0][1].toInt(), 1);
    EXPECT_EQ(rows.rows[1][1].toInt(), 2);
    // the ends of the ranges, and a character outside the first plane, are kept
    c.Execute(QStringLiteral("UPDATE [Things Table] SET Small = ?, [Count] = ?, [When] = ?, Notes = ? WHERE ID = 3"),
              {32767, qint64(-2147483648LL), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)), QStringLiteral("tree \U0001F333")});
    EXPECT_EQ(cellOf(c, QStringLiteral("Small"), 3).toInt(), 32767);
    EXPECT_EQ(cellOf(c, QStringLiteral("Count"), 3).toLong(), -2147483648LL);
    EXPECT_EQ(cellOf(c, QStringLiteral("When"), 3).toDateTime(), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)));
    // The tree takes two UTF-16 units, a proper surrogate pair, so the refusal of lone halves must
    // not catch it.
    EXPECT_EQ(cellOf(c, QStringLiteral("Notes"), 3).toString(), QStringLiteral("tree \U0001F333"));
}

// Money keeps its sign and its fourth decimal, or is refused.
TEST_P(TypesTest, AmountsAreKeptExactlyOrRefused)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c);
    const db::Currency largest = db::Currency::fromUnits(INT64_MAX);
    const db::Currency smallest = db::Currency::fromUnits(INT64_MIN);
    const db::Currency exactEnd = db::Currency::fromUnits(db::detail::kExactInRealUnits);
    // what every engine keeps
    for (const db::Currency v : {exactEnd, -exactEnd, *db::Currency::parse(QStringLiteral("900000000.0001"))}) {
        SCOPED_TRACE(v.toString().toStdString());
        c.Execute(QStringLiteral("UPDATE [Things Table] SET Amount = ? WHERE ID = 1"), {v});
        EXPECT_EQ(cellOf(c, QStringLiteral("Amount"), 1).toCurrency(), v);
    }
    // the ends of the range: exact on the server, refused where a REAL would change them
    for (const db::Currency v : {largest, smallest, exactEnd + db::Currency::fromUnits(1)}) {
        SCOPED_TRACE(v.toString().toStdString());
        // Set to zero first, so that after a refusal the zero still in place shows that nothing
        // was written.
        c.Execute(QStringLiteral("UPDATE [Things Table] SET Amount = 0 WHERE ID = 2"));
        try {
            c.Execute(QStringLiteral("UPDATE [Things Table] SET Amount = ? WHERE ID = 2"), {v});
            // Each amount may end in two ways: without an exception the engine must not be SQLite
            // and the amount must be exact; with one it must be SQLite and the row unchanged.
            EXPECT_FALSE(isSqlite()) << "SQLite stored an amount it cannot keep";
            EXPECT_EQ(cellOf(c, QStringLiteral("Amount"), 2).toCurrency(), v);
        } catch (const db::DbError& e) {
            EXPECT_TRUE(isSqlite());
            EXPECT_EQ(e.number(), db::err::TooLong);
            EXPECT_TRUE(cellOf(c, QStringLiteral("Amount"), 2).toCurrency().isZero());
        }
    }
    // a number beyond what a Currency holds is refused, never wrapped round
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = 3"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    // In units these are ten thousand times larger: 1e18 becomes 1e22, while 64 bits end near
    // 9.2e18. The assignment itself must throw, as Update is not called here.
    for (const db::Value& v : {db::Value(1e18), db::Value(qint64(INT64_MAX)), db::Value(-1e300)}) {
        try {
            rs[u"Amount"] = v;
            ADD_FAILURE() << "took " << v.describe().toStdString();
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.number(), db::err::TooLong);
        }
    }
}
