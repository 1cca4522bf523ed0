// Dates read from their stored text: straight from the bytes as the text
// reader reads them, remembered per thread and forgotten when the time zone
// changes, and the same values through a cursor and a query.
#include "LayerFixture.h"

#include "platform/db/QueryCursor.h"
#include "platform/db/StoredDatesZone.h"
#include "platform/db/Value.h"

#include <ctime>
#include <thread>

using namespace layertest;

namespace {

// Sets TZ for the scope, then puts back what was there.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) : old_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~ZoneScope()
    {
        if (had_)
            qputenv("TZ", old_);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    QByteArray old_;
    bool had_;
};

} // namespace

TEST(StoredDatesTest, TheBytesReaderAgreesWithTheTextReaderOrLeavesTheTextToIt)
{
    const struct {
        const char* bytes;
        bool storedForm; // read from the bytes, else left to parseDateTime
    } cases[] = {
        {"2026-12-13", true},
        {"2026-12-13 14:05:00", true},
        {"2026-1-2 3:04", true},
        {"2026-12-13T14:05:00.125", true},
        {"1899-12-30 00:00:00", true},
        {"2026-13-01", true},          // the form, out of range: no date
        {"2026-02-30 10:00:00", true}, // no such day
        {"2026-12-13 24:00:00", true}, // no such time
        {" 2026-12-13", false},        // spaces: the text reader trims them
        {"2026-12-13 ", false},
        {"12/13/2026", false},
        {"12/13/2026 2:05 PM", false},
        {"2026-12-13 14:05:", false},
        {"2026-12-13 14:05:00.", false},
        {"2026-12-13x", false},
        {"20261213", false},
        {"", false},
        {"2026-12-1\xc3\xa9", false},
    };
    for (const auto& k : cases) {
        const QByteArray bytes(k.bytes);
        const std::optional<QDateTime> read = db::parseStoredDateTime(bytes.constData(), bytes.size());
        const QDateTime expected = db::parseDateTime(QString::fromUtf8(bytes));
        ASSERT_EQ(read.has_value(), k.storedForm) << k.bytes;
        if (!read)
            continue;
        EXPECT_EQ(read->isValid(), expected.isValid()) << k.bytes;
        EXPECT_EQ(*read, expected) << k.bytes;
        EXPECT_EQ(read->timeSpec(), expected.timeSpec()) << k.bytes;
        EXPECT_EQ(db::formatDateTime(*read), db::formatDateTime(expected)) << k.bytes;
        // read twice (the second from what the thread remembers): the same
        EXPECT_EQ(db::parseStoredDateTime(bytes.constData(), bytes.size()), read) << k.bytes;
    }
}

TEST(StoredDatesTest, ARememberedDateIsReadAgainInANewTimeZone)
{
    const QByteArray noon("2021-01-15 12:00:00");
    const QByteArray gap("2021-03-14 02:30:00"); // no such local time in New York
    qint64 utcNoon = 0;
    {
        const ZoneScope zone("UTC");
        const std::optional<QDateTime> t = db::parseStoredDateTime(noon.constData(), noon.size());
        ASSERT_TRUE(t && t->isValid());
        utcNoon = t->toMSecsSinceEpoch();
        EXPECT_EQ(utcNoon, QDateTime(QDate(2021, 1, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch());
        EXPECT_EQ(db::parseDateTime(QString::fromLatin1(gap)).timeSpec(), Qt::LocalTime);
    }
    {
        const ZoneScope zone("America/New_York");
        const std::optional<QDateTime> t = db::parseStoredDateTime(noon.constData(), noon.size());
        ASSERT_TRUE(t && t->isValid());
        EXPECT_EQ(t->toMSecsSinceEpoch() - utcNoon, 5 * 3600 * 1000) << "noon in New York is five hours after noon in UTC";
        EXPECT_EQ(t->time(), QTime(12, 0));
        // a time the zone skips keeps its fields
        const QDateTime skipped = db::parseDateTime(QString::fromLatin1(gap));
        ASSERT_TRUE(skipped.isValid());
        EXPECT_EQ(skipped.time(), QTime(2, 30));
        EXPECT_EQ(skipped.timeSpec(), Qt::UTC);
    }
    // a thread that ended leaves what it remembered to the next thread, which reads in its own zone
    const auto onAThread = [&noon](const char* zoneName) {
        qint64 read = 0;
        std::thread([&] {
            const ZoneScope zone(zoneName);
            const db::StoredDatesZone datesZone;
            const std::optional<QDateTime> t = db::parseStoredDateTime(noon.constData(), noon.size());
            read = t ? t->toMSecsSinceEpoch() : 0;
        }).join();
        return read;
    };
    EXPECT_EQ(onAThread("UTC"), utcNoon);
    EXPECT_EQ(onAThread("America/New_York") - utcNoon, 5 * 3600 * 1000);
    EXPECT_EQ(onAThread("UTC"), utcNoon);
}

// Dates read in turns whose places in what the thread remembers are the same
// (days 32768 apart, times of one day) or next to each other (a lifetime of
// birthdates): each read is its own date, read again the same.
TEST(StoredDatesTest, DatesThatShareAPlaceAreEachReadAsTheirOwn)
{
    const ZoneScope zone("America/New_York");
    std::vector<QDateTime> expected;
    std::vector<QByteArray> stored;
    const auto add = [&](const QDateTime& t) {
        expected.push_back(t);
        stored.push_back(db::formatDateTime(t).toLatin1());
    };
    const QDate first(1936, 3, 8);
    for (const QDate day : {first, first.addDays(32768), first.addDays(2 * 32768), QDate(2021, 3, 14), QDate(2021, 11, 7)})
        for (const QTime time : {QTime(0, 0), QTime(1, 30), QTime(12, 0), QTime(23, 59, 59)})
            add(QDateTime(day, time));
    for (int i = 0; i < 40000; i += 97)
        add(QDateTime(first.addDays(i), QTime(0, 0)));
    for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < stored.size(); ++i) {
            const std::optional<QDateTime> t = db::parseStoredDateTime(stored[i].constData(), stored[i].size());
            ASSERT_TRUE(t && t->isValid()) << stored[i].constData();
            EXPECT_EQ(*t, expected[i]) << stored[i].constData();
            EXPECT_EQ(t->date(), expected[i].date()) << stored[i].constData();
            EXPECT_EQ(t->time(), expected[i].time()) << stored[i].constData();
        }
}

class StoredDatesEngineTest : public testenv::EngineTest { };
INSTANTIATE_ENGINE_TESTS(StoredDatesEngineTest);

// The dates of many rows, most of them on a few days, read by a cursor and by
// a query: every value a date of its row's fields, Null where nothing is stored.
TEST_P(StoredDatesEngineTest, DatesReadByACursorAreThoseOfTheirRows)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    std::vector<db::Params> rows;
    std::vector<QDateTime> stored;
    for (int i = 1; i <= 300; ++i) {
        const QDateTime t(QDate(2024, 1 + i % 12, 1 + i % 5), i % 4 ? QTime(0, 0) : QTime(i % 24, i % 60, (i * 7) % 60));
        stored.push_back(i % 10 == 0 ? QDateTime() : t);
        rows.push_back({i, i % 10 == 0 ? db::Value() : db::Value(t)});
    }
    c.BeginTransaction();
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] (ID, [When]) VALUES (?, ?)"), rows);
    c.CommitTransaction();

    db::CursorStatement st = c.PrepareCursor(QStringLiteral("SELECT [When] FROM [Things Table] ORDER BY ID"));
    st.columnTypes = {db::ColumnType::DateTime};
    auto cursor = c.OpenCursor(st, {});
    std::vector<std::vector<db::Value>> read;
    while (cursor->Fetch(read, 64) > 0) {
    }
    cursor->Close();
    const db::ResultTable queried = c.Query(QStringLiteral("SELECT [When] FROM [Things Table] ORDER BY ID"));
    ASSERT_EQ(read.size(), stored.size());
    ASSERT_EQ(queried.rows.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!stored[i].isValid()) {
            EXPECT_TRUE(read[i][0].isNull()) << i;
            EXPECT_TRUE(queried.rows[i][0].isNull()) << i;
            continue;
        }
        EXPECT_EQ(read[i][0].kind(), db::Value::Kind::Date) << i;
        EXPECT_EQ(read[i][0].toDateTime(), stored[i]) << i;
        EXPECT_EQ(queried.rows[i][0].toDateTime(), stored[i]) << i;
    }
}

// A long read's dates (the next batch stepped ahead on SQLite, the batch's
// zone looked at once; read whole, a server's result made on two threads)
// in two time zones one after the other: each read gives the local times of
// the zone it ran in, none of the other's kept, every row in its place. A
// time New York skips keeps its fields as a UTC time there, a local one in
// UTC.
TEST_P(StoredDatesEngineTest, ALongReadAfterTheTimeZoneChangesReadsItsDatesInTheNewZone)
{
    db::Connection c;
    c.Open(connectionString());
    makeThings(c, false);
    constexpr int Rows = 9000;
    std::vector<db::Params> rows;
    for (int i = 1; i <= Rows; ++i)
        rows.push_back({i, i % 3 == 0 ? QStringLiteral("2021-03-14 02:30:00")
                                      : QStringLiteral("%1-%2-%3 12:00:00")
                                            .arg(1950 + i % 70)
                                            .arg(1 + i % 12, 2, 10, QChar(u'0'))
                                            .arg(1 + i % 28, 2, 10, QChar(u'0'))});
    {
        const ZoneScope utc("UTC");
        c.BeginTransaction();
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Things Table] (ID, [When]) VALUES (?, ?)"), rows);
        c.CommitTransaction();
    }

    for (const char* zone : {"UTC", "America/New_York", "UTC"}) {
        SCOPED_TRACE(zone);
        const ZoneScope scope(zone);
        const bool newYork = std::string(zone) != "UTC";
        db::CursorStatement st = c.PrepareCursor(QStringLiteral("SELECT ID, [When] FROM [Things Table] ORDER BY ID"));
        st.columnTypes = {db::ColumnType::Long, db::ColumnType::DateTime};
        st.allRows = true;
        auto cursor = c.OpenCursor(st, {});
        std::vector<std::vector<db::Value>> streamed;
        while (cursor->Fetch(streamed, 1024) > 0) {
        }
        cursor->Close();
        const db::ResultTable whole = c.Query(QStringLiteral("SELECT ID, [When] FROM [Things Table] ORDER BY ID"));
        using Read = const std::vector<std::vector<db::Value>>*;
        for (const Read read : {Read(&streamed), Read(&whole.rows)}) {
            SCOPED_TRACE(read == &streamed ? "cursor" : "query");
            ASSERT_EQ(read->size(), size_t(Rows));
            for (size_t i = 0; i < read->size(); ++i) {
                const auto& row = (*read)[i];
                const qint64 id = row[0].toLong();
                ASSERT_EQ(id, qint64(i) + 1);
                const QDateTime t = row[1].toDateTime();
                ASSERT_TRUE(t.isValid()) << id;
                if (id % 3 == 0) {
                    ASSERT_EQ(t.time(), QTime(2, 30)) << id;
                    ASSERT_EQ(t.timeSpec(), newYork ? Qt::UTC : Qt::LocalTime) << id;
                } else {
                    ASSERT_EQ(t.date(), QDate(1950 + int(id) % 70, 1 + int(id) % 12, 1 + int(id) % 28)) << id;
                    ASSERT_EQ(t.time(), QTime(12, 0)) << id;
                    ASSERT_EQ(t.timeSpec(), Qt::LocalTime) << id;
                }
            }
        }
    }
}
