/*
 * Posts unposted payments, restitution payments and completed work schedules with plain SQL, and
 * clears such postings again. Each posting function builds a SELECT and hands it to forEachChunk
 * with a lambda; the lambda picks the items that qualify, stamps them and writes their sums or
 * balances inside the chunk's transaction. Payments and schedules also keep a map from a folded
 * key to a summary row's ID for the whole call, so later chunks add to rows that earlier ones
 * inserted. Columns are addressed by position, which ties every SELECT to the indexes in its
 * lambda.
 */
#include "RawPosting.h"

#include "posting/HourTotals.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <functional>

namespace benchposting {

namespace {

constexpr int Chunk = 500;

// Gives "IN (?, ?, ?)" for 3. Callers come with at least one value, as an empty list is a syntax
// error on PostgreSQL.
QByteArray inList(size_t n)
{
    QByteArray s("IN (");
    for (size_t i = 0; i < n; ++i)
        s += i ? ", ?" : "?";
    return s + ')';
}

// Makes a key part that ignores ASCII case: "Cash" and "CASH" both become "=cash". Null becomes a
// lone control byte, while an empty text becomes "=", so the two stay different keys. Bytes
// outside A to Z are left alone.
QByteArray fold(const RawCell& c)
{
    if (!c)
        return QByteArray("\x01", 1);
    QByteArray s = "=" + *c;
    for (char& ch : s)
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    return s;
}

// A stored date or time stamp to the second, as text ("2020-03-14 00:00:00").
QByteArray stamp(const RawCell& c) { return c ? c->left(19) : QByteArray(); }
// Null or text that does not start with a four-digit year gives 0, which lies outside any range
// that starts above 0.
int yearOf(const RawCell& c) { return c ? c->left(4).toInt() : 0; }
// Converts an amount to whole ten-thousandths, so "12.34" becomes 123400 and sums stay exact.
// Rounding matters because a product that lands just below the integer would lose a unit if cut
// off.
qint64 units(const RawCell& c) { return c ? qint64(std::llround(c->toDouble() * 10000.0)) : 0; }
// Keeps Null as Null when a cell that was read is bound again, instead of turning it into an empty
// text.
RawValue cellValue(const RawCell& c) { return c ? RawValue(*c) : RawValue(); }
RawValue now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1(); }

// The unposted items as found before the first chunk: how many there are, and the lowest and
// highest ID.
struct Pending {
    qint64 count = 0;
    qint64 from = 0;
    qint64 to = 0;
};
Pending pending(RawDb& db, const char* table, const char* condition)
{
    const RawRows r = db.query(QByteArray("SELECT COUNT(*), MIN(\"ID\"), MAX(\"ID\") FROM \"") + table + "\" WHERE " + condition);
    // With nothing unposted MIN and MAX are Null and become 0; the zero count then keeps the
    // caller's loop from starting.
    return {r[0][0]->toLongLong(), r[0][1].value_or("0").toLongLong(), r[0][2].value_or("0").toLongLong()};
}

// Reads the unposted items a chunk at a time in ID order, each chunk in one
// transaction with what `post` writes for it (which answers the items posted).
RawCounts forEachChunk(RawDb& db, const char* table, const char* condition, const QByteArray& read,
                       const std::function<qint64(const RawRows&)>& post)
{
    RawCounts counts;
    // The upper ID is fixed here, so items added with higher IDs during the run are left for a
    // later one.
    Pending p = pending(db, table, condition);
    while (p.count && p.from <= p.to) {
        db.exec("BEGIN");
        const RawRows rows = db.query(read, {p.from, p.to});
        // Nothing is left in the range, for instance because the remaining items were posted or
        // deleted since the count. The transaction just opened still has to be ended.
        if (rows.empty()) {
            db.exec("ROLLBACK");
            break;
        }
        // Moves past the last item read, whether it was posted or not. Items that post skips stay
        // unposted and would otherwise be read again without end. With IDs 1 to 1200 the chunks
        // start at 1, 501 and 1001, and 1201 ends the loop. This relies on the ID being the first
        // column and on the ascending order.
        p.from = rows.back()[0]->toLongLong() + 1;
        // Counts every item read, including those post leaves out, so processed can exceed posted.
        counts.processed += qint64(rows.size());
        counts.posted += post(rows);
        db.exec("COMMIT");
    }
    return counts;
}

// Stamps the IDs; true when every one of them was still unposted.
bool stampAll(RawDb& db, const QByteArray& sql, const RawParams& head, const std::vector<qint64>& ids)
{
    // The head values come first because their placeholders stand in the SET part, ahead of the ID
    // list. The text passed in has to end right where "IN (...)" can follow.
    RawParams p = head;
    for (qint64 id : ids)
        p.emplace_back(std::in_place_type<qint64>, id);
    return db.run(sql + inList(ids.size()), p) == qint64(ids.size());
}

// Works the balance out anew as the total minus all items of the case, stamped or not, so
// repeating it changes nothing: a total of 100 with payments of 30 and 20 gives 50. The COALESCE
// covers a sum over nothing but Nulls. Table and column names go into the text as they are, so
// they must be fixed names, not input.
void updateBalances(RawDb& db, const char* balance, const char* total, const char* table, const char* amount,
                    const QSet<qint64>& cases)
{
    // The set holds each case once, and a chunk's 500 items limit the number of parameters.
    RawParams p;
    for (qint64 id : cases)
        p.emplace_back(std::in_place_type<qint64>, id);
    db.run(QByteArray("UPDATE \"Cases\" SET \"") + balance + "\" = \"" + total + "\" - COALESCE((SELECT SUM(\"" + table + "\".\""
               + amount + "\") FROM \"" + table + "\" WHERE \"" + table + "\".\"Case ID\" = \"Cases\".\"ID\"), 0) WHERE \"ID\" "
               + inList(size_t(p.size())),
           p);
}

// Eight columns appended to an item's own, hence the leading comma. If the item has n columns, the
// case ID is at n, "People ID" at n + 1 and "Case Type" at n + 2. A column added in front shifts
// all of these indexes in the lambdas.
const char* const kCaseColumns = ", c.\"ID\", c.\"People ID\", c.\"Case Type\", c.\"Date Completed\", c.\"Docket Number\", "
                                 "k.\"ID\", k.\"First Name\", k.\"Last Name\"";
// Left joins keep items whose case or client is absent, so they are still read, counted and passed
// over by the chunk loop.
QByteArray caseJoin(const char* items) // items aliased i
{
    return QByteArray(" FROM (") + items + " LEFT JOIN \"Cases\" c ON i.\"Case ID\" = c.\"ID\") LEFT JOIN \"Clients\" k ON c.\"People ID\" = k.\"ID\"";
}
// Expects the index of the joined case ID. The case must exist and its "People ID" must not be 0;
// a Null "People ID" passes, and the client's own row is not looked at.
bool hasClient(const std::vector<RawCell>& row, size_t caseColumn)
{
    return row[caseColumn] && (!row[caseColumn + 1] || row[caseColumn + 1]->toLongLong() != 0);
}

} // namespace

RawCounts rawProcessPayments(RawDb& db, int startYear, int endYear, const QByteArray& user)
{
    // Maps date, payment type and user to the ID of a receipts row. Because rows arrive in ID
    // order and insert replaces, the highest ID wins among duplicates. The separator byte keeps
    // "ab" + "c" apart from "a" + "bc".
    QHash<QByteArray, qint64> receipts;
    for (const auto& r : db.query("SELECT \"ID\", \"Date\", \"Payment Type\", \"User\" FROM \"Daily Receipts\" ORDER BY \"ID\""))
        receipts.insert(stamp(r[1]) + '\x02' + fold(r[2]) + '\x02' + fold(r[3]), r[0]->toLongLong());
    const QByteArray read = QByteArray("SELECT i.\"ID\", i.\"Case ID\", i.\"Payment Date\", i.\"Payment Amount\", i.\"Created By\"")
                            + kCaseColumns + caseJoin("\"Payments Received\" i")
                            + " WHERE i.\"When Posted\" IS NULL AND i.\"ID\" >= ? AND i.\"ID\" <= ? ORDER BY i.\"ID\" LIMIT 500";
    const RawCounts counts = forEachChunk(db, "Payments Received", "\"When Posted\" IS NULL", read, [&](const RawRows& rows) -> qint64 {
        std::vector<qint64> ids;
        QSet<qint64> cases;
        // One receipts line of this chunk. The row pointer reaches into the chunk's rows and is
        // valid only during this call; an id of -1 means that no receipts row exists yet.
        struct Total { const std::vector<RawCell>* row; QByteArray caseType; QByteArray user; qint64 units; qint64 id; };
        std::vector<Total> totals;
        // Holds positions in totals rather than pointers, since the vector may move its elements
        // as it grows.
        QHash<QByteArray, size_t> byKey;
        for (const auto& row : rows) {
            const int year = yearOf(row[2]);
            // Items failing here stay unstamped and will be read again by a later run. Both years
            // are inclusive. The joined case also guarantees that "Case ID" is not Null, which the
            // insert into cases below depends on.
            if (!hasClient(row, 5) || !row[2] || year < startYear || year > endYear || !row[3])
                continue;
            ids.push_back(row[0]->toLongLong());
            cases.insert(row[1]->toLongLong());
            // Null and empty users both count as "Unknown" and so share one receipts line.
            const RawCell userCell = row[4] && !row[4]->isEmpty() ? row[4] : RawCell("Unknown");
            // Must be put together exactly like the keys of receipts, or existing rows would not
            // be found and would be inserted a second time.
            const QByteArray key = stamp(row[2]) + '\x02' + fold(row[7]) + '\x02' + fold(userCell);
            auto it = byKey.constFind(key);
            if (it == byKey.constEnd()) {
                it = byKey.insert(key, totals.size());
                // The first item of a key supplies the spelling of type and user that is stored.
                // The amount starts at 0 because the line after the block adds every item, this
                // first one included.
                totals.push_back({&row, row[7].value_or(QByteArray()), *userCell, 0, receipts.value(key, -1)});
            }
            totals[*it].units += units(row[3]);
        }
        if (!ids.empty()) {
            // Besides the stamp, this copies the case's "People ID" to the payment. The condition
            // on "When Posted" leaves alone items that were stamped in the meantime.
            stampAll(db,
                     "UPDATE \"Payments Received\" SET \"When Posted\" = ?, \"Posted By\" = ?, \"Client ID\" = (SELECT \"People ID\" "
                     "FROM \"Cases\" WHERE \"Cases\".\"ID\" = \"Payments Received\".\"Case ID\") WHERE \"When Posted\" IS NULL AND \"ID\" ",
                     {now(), user}, ids);
            std::vector<RawParams> updates, inserts;
            RawParams known;
            for (const Total& t : totals) {
                if (t.id >= 0) {
                    updates.push_back({db.money(t.units), t.id});
                    known.push_back(t.id);
                } else {
                    // A Null type was stored as an empty text in Total, so the row is consulted
                    // again to insert Null.
                    inserts.push_back({stamp((*t.row)[2]), (*t.row)[7] ? RawValue(t.caseType) : RawValue(), t.user, db.money(t.units)});
                }
            }
            if (!updates.empty()) {
                db.batch("UPDATE \"Daily Receipts\" SET \"Amount\" = \"Amount\" + ? WHERE \"ID\" = ?", updates);
                db.query("SELECT COUNT(*) FROM \"Daily Receipts\" WHERE \"ID\" " + inList(known.size()), known);
            }
            if (!inserts.empty()) {
                // Rows with an ID above this one are taken as those the batch inserts, which
                // relies on new IDs being higher than the existing ones. An empty table gives 0.
                const qint64 before = db.query("SELECT MAX(\"ID\") FROM \"Daily Receipts\"")[0][0].value_or("0").toLongLong();
                db.batch("INSERT INTO \"Daily Receipts\" (\"Date\", \"Payment Type\", \"User\", \"Amount\") VALUES (?, ?, ?, ?)", inserts);
                // Reads back the new IDs for the chunks that follow. If this chunk inserts a line
                // for 2020-03-14 and "Cash", the next chunk with that key adds to it.
                for (const auto& r : db.query("SELECT \"ID\", \"Date\", \"Payment Type\", \"User\" FROM \"Daily Receipts\" WHERE \"ID\" > ? "
                                              "ORDER BY \"ID\"",
                                              {before}))
                    receipts.insert(stamp(r[1]) + '\x02' + fold(r[2]) + '\x02' + fold(r[3]), r[0]->toLongLong());
            }
            updateBalances(db, "Fee Balance Due", "Total Fee", "Payments Received", "Payment Amount", cases);
        }
        return qint64(ids.size());
    });
    return counts;
}

// Has no summary table to feed: items are stamped and the balances of their cases recalculated.
// Unlike a fee payment, an item with a Null amount is posted too.
RawCounts rawProcessRestitution(RawDb& db, int startYear, int endYear, const QByteArray& user)
{
    const QByteArray read = QByteArray("SELECT i.\"ID\", i.\"Case ID\", i.\"Date Received\", i.\"Amount Received\"") + kCaseColumns
                            + caseJoin("\"Restitution Received\" i")
                            + " WHERE i.\"When Posted\" IS NULL AND i.\"ID\" >= ? AND i.\"ID\" <= ? ORDER BY i.\"ID\" LIMIT 500";
    const RawCounts counts = forEachChunk(db, "Restitution Received", "\"When Posted\" IS NULL", read, [&](const RawRows& rows) -> qint64 {
        std::vector<qint64> ids;
        QSet<qint64> cases;
        for (const auto& row : rows) {
            const int year = yearOf(row[2]);
            if (!row[1] || !hasClient(row, 4) || !row[2] || year < startYear || year > endYear)
                continue;
            ids.push_back(row[0]->toLongLong());
            cases.insert(row[1]->toLongLong());
        }
        if (!ids.empty()) {
            stampAll(db,
                     "UPDATE \"Restitution Received\" SET \"When Posted\" = ?, \"Posted By\" = ?, \"Client ID\" = (SELECT \"People ID\" "
                     "FROM \"Cases\" WHERE \"Cases\".\"ID\" = \"Restitution Received\".\"Case ID\") WHERE \"When Posted\" IS NULL AND \"ID\" ",
                     {now(), user}, ids);
            updateBalances(db, "Restitution Balance Due", "Total Restitution", "Restitution Received", "Amount Received", cases);
        }
        return qint64(ids.size());
    });
    return counts;
}

RawCounts rawProcessWorkSchedules(RawDb& db, int startYear, int endYear, const QByteArray& user)
{
    QHash<QByteArray, qint64> summaries;
    // Agency, type and year identify a summary row, with a Null agency written as 0. Only the type
    // is folded.
    auto summaryKey = [](const RawCell& agency, const RawCell& type, int year) -> QByteArray {
        return agency.value_or("0") + '\x02' + fold(type) + '\x02' + QByteArray::number(year);
    };
    for (const auto& r : db.query("SELECT \"ID\", \"Agency ID\", \"Type\", \"Year\" FROM \"Agency Hours Summary\" ORDER BY \"ID\""))
        if (r[2])
            summaries.insert(summaryKey(r[1], r[2], r[3]->toInt()), r[0]->toLongLong());
    // The agency join travels inside the items argument and ends up within caseJoin's brackets.
    // Ten columns stand before the case's, which puts the case ID at 10 and "Case Type" at 12.
    const QByteArray read =
        QByteArray("SELECT i.\"ID\", i.\"Case ID\", i.\"Client ID\", i.\"Agency ID\", i.\"Date Starting\", i.\"Date Ending\", "
                   "i.\"Total Hours\", i.\"Total_Minutes\", a.\"ID\", a.\"Name\"")
        + kCaseColumns + caseJoin("\"Work Schedules\" i LEFT JOIN \"Agencies\" a ON i.\"Agency ID\" = a.\"ID\"")
        + " WHERE i.\"Completed\" = 1 AND i.\"When Posted\" IS NULL AND i.\"ID\" >= ? AND i.\"ID\" <= ? ORDER BY i.\"ID\" LIMIT 500";
    // The nine placeholders follow the order in which the values are pushed into inserts further
    // down.
    const QByteArray insert = "INSERT INTO \"Agency Hours Summary\" (\"Agency ID\", \"Type\", \"Year\", \"Hours Assigned\", "
                              "\"Minutes_Assigned\", \"Time_Assigned\", \"Hours Completed\", \"Minutes_Completed\", \"Time_Completed\") "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const RawCounts counts = forEachChunk(db, "Work Schedules", "\"Completed\" = 1 AND \"When Posted\" IS NULL", read, [&](const RawRows& rows) -> qint64 {
        std::vector<qint64> ids;
        // What totals means depends on id: with an existing row (0 or above) it holds plain
        // amounts to add, and with -1 it holds the complete totals of a row to insert.
        struct Sum { RawCell agency; RawCell type; int year; qint64 id; posting::HourTotals totals; };
        std::vector<Sum> sums;
        QHash<QByteArray, size_t> byKey;
        for (const auto& row : rows) {
            // Requires an agency ID other than 0 whose agency exists, a case that passes
            // hasClient, and at least one of the two dates.
            if (!row[3] || !row[8] || !hasClient(row, 10) || row[3]->toLongLong() == 0 || (!row[4] && !row[5]))
                continue;
            // Compares the date parts as text, which sorts correctly for year-month-day. A
            // schedule from 2024-03-10 to 2024-03-09 is skipped; one that starts and ends on the
            // same day passes.
            if (row[4] && row[5] && row[5]->left(10) < row[4]->left(10))
                continue;
            // The ending date decides the year if there is one: 2023-12-28 to 2024-01-05 counts
            // for 2024.
            const int year = yearOf(row[5] ? row[5] : row[4]);
            if (year < startYear || year > endYear)
                continue;
            ids.push_back(row[0]->toLongLong());
            const qint64 h = row[6].value_or("0").toLongLong(), m = row[7].value_or("0").toLongLong();
            const QByteArray key = summaryKey(row[3], row[12], year);
            // A schedule without a type is never looked up or entered in byKey, so each one gets a
            // summary row of its own.
            auto it = row[12] ? byKey.constFind(key) : byKey.constEnd();
            if (it == byKey.constEnd()) {
                const qint64 id = row[12] ? summaries.value(key, -1) : -1;
                if (row[12])
                    it = byKey.insert(key, sums.size());
                // Only completed schedules are read, so the same hours and minutes count as both
                // assigned and completed.
                sums.push_back({row[3], row[12], year, id,
                                id >= 0 ? posting::HourTotals{h, m, h, m} : posting::HourTotals::firstSchedule(h, m, true)});
                // This schedule is already in the new entry's totals; going on would count it
                // twice.
                continue;
            }
            Sum& s = sums[*it];
            // Minutes are summed without a carry here, so 50 and 40 give 90. The SQL below carries
            // them once they are added to the stored row.
            if (s.id >= 0)
                s.totals = {s.totals.hoursAssigned + h, s.totals.minutesAssigned + m, s.totals.hoursCompleted + h,
                            s.totals.minutesCompleted + m};
            else
                s.totals.addSchedule(h, m, true);
        }
        if (!ids.empty()) {
            // Dividing by 60.0 avoids integer division: 2 hours 45 minutes become 2.75, not 2.
            // "Time_Completed" has no COALESCE and is Null when either part is Null.
            stampAll(db,
                     "UPDATE \"Work Schedules\" SET \"When Posted\" = ?, \"Posted By\" = ?, \"Time_Assigned\" = COALESCE(\"Total Hours\", 0) "
                     "+ COALESCE(\"Total_Minutes\", 0) / 60.0, \"Time_Completed\" = \"Total Hours\" + \"Total_Minutes\" / 60.0 "
                     "WHERE \"Completed\" = 1 AND \"When Posted\" IS NULL AND \"ID\" ",
                     {now(), user}, ids);
            std::vector<RawParams> adds, inserts;
            RawParams known;
            for (const Sum& s : sums) {
                const auto& t = s.totals;
                if (s.id >= 0) {
                    adds.push_back({t.hoursAssigned, t.minutesAssigned, t.hoursCompleted, t.minutesCompleted, s.id});
                    known.push_back(s.id);
                } else {
                    inserts.push_back({cellValue(s.agency), cellValue(s.type), qint64(s.year), t.hoursAssigned, t.minutesAssigned,
                                       t.timeAssigned(), t.hoursCompleted, t.minutesCompleted, t.timeCompleted()});
                }
            }
            if (!adds.empty()) {
                // COALESCE makes a Null column count as 0, since Null plus a number would stay
                // Null.
                db.batch("UPDATE \"Agency Hours Summary\" SET \"Hours Assigned\" = COALESCE(\"Hours Assigned\", 0) + ?, "
                         "\"Minutes_Assigned\" = COALESCE(\"Minutes_Assigned\", 0) + ?, \"Hours Completed\" = "
                         "COALESCE(\"Hours Completed\", 0) + ?, \"Minutes_Completed\" = COALESCE(\"Minutes_Completed\", 0) + ? WHERE \"ID\" = ?",
                         adds);
                const QByteArray in = inList(known.size());
                // Carries full hours out of the minutes. With integer columns, 5 h 50 min plus 1 h
                // 40 min stands at 6 h 90 min after the batch and becomes 7 h 30 min here. Both
                // assignments see the old minutes, because SET reads the row as it was before the
                // statement.
                db.run("UPDATE \"Agency Hours Summary\" SET "
                       "\"Hours Assigned\" = \"Hours Assigned\" + CASE WHEN \"Minutes_Assigned\" >= 60 THEN \"Minutes_Assigned\" / 60 ELSE 0 END, "
                       "\"Minutes_Assigned\" = CASE WHEN \"Minutes_Assigned\" >= 60 THEN \"Minutes_Assigned\" % 60 ELSE \"Minutes_Assigned\" END, "
                       "\"Hours Completed\" = \"Hours Completed\" + CASE WHEN \"Minutes_Completed\" >= 60 THEN \"Minutes_Completed\" / 60 ELSE 0 END, "
                       "\"Minutes_Completed\" = CASE WHEN \"Minutes_Completed\" >= 60 THEN \"Minutes_Completed\" % 60 ELSE \"Minutes_Completed\" END "
                       "WHERE \"ID\" " + in,
                       known);
                // Needs the added hours and minutes already stored, so it cannot be part of the
                // batch's own SET. 7 h 30 min gives 7.5.
                db.run("UPDATE \"Agency Hours Summary\" SET \"Time_Assigned\" = \"Hours Assigned\" + \"Minutes_Assigned\" / 60.0, "
                       "\"Time_Completed\" = \"Hours Completed\" + \"Minutes_Completed\" / 60.0 WHERE \"ID\" " + in,
                       known);
            }
            if (!inserts.empty()) {
                const qint64 before = db.query("SELECT MAX(\"ID\") FROM \"Agency Hours Summary\"")[0][0].value_or("0").toLongLong();
                db.batch(insert, inserts);
                // Later chunks find the new rows through these IDs; rows without a type are left
                // out again, as at the start.
                for (const auto& r : db.query("SELECT \"ID\", \"Agency ID\", \"Type\", \"Year\" FROM \"Agency Hours Summary\" WHERE \"ID\" > ? "
                                              "ORDER BY \"ID\"",
                                              {before}))
                    if (r[2])
                        summaries.insert(summaryKey(r[1], r[2], r[3]->toInt()), r[0]->toLongLong());
            }
        }
        return qint64(ids.size());
    });
    return counts;
}

namespace {

// Runs the statements in the given order and commits them together, so a summary table is not
// emptied without its items being unstamped. They go through run and must return no rows.
void inTransaction(RawDb& db, std::initializer_list<const char*> statements)
{
    db.exec("BEGIN");
    for (const char* s : statements)
        db.run(s);
    db.exec("COMMIT");
}

} // namespace

void rawClearPayments(RawDb& db)
{
    // Unstamps only rows that carry a stamp, which spares the others a write. The "Client ID" that
    // posting filled in stays. Balances are recalculated for every case, with the same formula as
    // updateBalances.
    inTransaction(db, {"DELETE FROM \"Daily Receipts\"",
                       "UPDATE \"Payments Received\" SET \"When Posted\" = NULL, \"Posted By\" = NULL "
                       "WHERE \"When Posted\" IS NOT NULL OR \"Posted By\" IS NOT NULL",
                       "UPDATE \"Cases\" SET \"Fee Balance Due\" = \"Total Fee\" - COALESCE((SELECT SUM(\"Payments Received\".\"Payment Amount\") "
                       "FROM \"Payments Received\" WHERE \"Payments Received\".\"Case ID\" = \"Cases\".\"ID\"), 0)"});
}

void rawClearRestitution(RawDb& db)
{
    inTransaction(db, {"UPDATE \"Restitution Received\" SET \"When Posted\" = NULL, \"Posted By\" = NULL "
                       "WHERE \"When Posted\" IS NOT NULL OR \"Posted By\" IS NOT NULL",
                       "UPDATE \"Cases\" SET \"Restitution Balance Due\" = \"Total Restitution\" - COALESCE((SELECT "
                       "SUM(\"Restitution Received\".\"Amount Received\") FROM \"Restitution Received\" WHERE "
                       "\"Restitution Received\".\"Case ID\" = \"Cases\".\"ID\"), 0)"});
}

void rawClearWorkSchedules(RawDb& db)
{
    // No balance hangs on schedules, so none is recalculated. The "Time_Assigned" and
    // "Time_Completed" values set by posting remain on the schedules.
    inTransaction(db, {"DELETE FROM \"Agency Hours Summary\"", "DELETE FROM \"Agency Hours Report Table\"",
                       "UPDATE \"Work Schedules\" SET \"When Posted\" = NULL, \"Posted By\" = NULL "
                       "WHERE \"When Posted\" IS NOT NULL OR \"Posted By\" IS NOT NULL"});
}

void rawCleanUp(RawDb& db)
{
    // The left join with the test for a Null client ID finds cases whose client row does not
    // exist, including those with a Null "People ID". The rows are fetched in full and then
    // dropped, so the reading is the whole work.
    db.query("SELECT \"Cases\".\"ID\", \"Cases\".\"Docket Number\", \"Cases\".\"Notes\", \"Cases\".\"Date Referred\", "
             "\"Cases\".\"Assigned Completion\", \"Cases\".\"Total Fee\", \"Cases\".\"Total Restitution\", \"Cases\".\"Hours Assigned\", "
             "\"Cases\".\"Court Charge\", \"Cases\".\"Completion Code\" FROM \"Cases\" LEFT JOIN \"Clients\" ON "
             "\"Cases\".\"People ID\" = \"Clients\".\"ID\" WHERE \"Clients\".\"ID\" IS NULL ORDER BY \"Cases\".\"ID\"");
    db.query("SELECT \"Clients/Skills Cross Reference\".\"ID\" FROM \"Clients/Skills Cross Reference\" LEFT JOIN \"Clients\" ON "
             "\"Clients/Skills Cross Reference\".\"Client ID\" = \"Clients\".\"ID\" WHERE \"Clients\".\"ID\" IS NULL");
    // Selects payments with a zero amount and no date, description or notes. A Null amount does
    // not match the comparison with 0.
    db.query("SELECT \"ID\" FROM \"Payments Received\" WHERE \"Payment Amount\" = 0 AND \"Payment Date\" IS NULL "
             "AND \"Description\" IS NULL AND \"Notes\" IS NULL");
}

} // namespace benchposting
