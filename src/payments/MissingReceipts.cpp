/*
 * Looks for receipt numbers with no fee or restitution payment behind them, and builds the text of
 * the log that reports them. Both scans hand each missing number to the caller's callback in
 * ascending order and return only totals; the log functions turn those totals and the range into
 * lines. The number scan tests each number of its range against a set of issued ones. The date
 * scan first derives runs of unused numbers from the ordered fee receipts, then strikes out those
 * that restitution payments fill. Progress is reported stage by stage, each begin being paired
 * with an end.
 */
#include "payments/MissingReceipts.h"

#include "core/GeneralDate.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <climits>
#include <set>

namespace payments {

namespace {

// The three helpers let a caller leave callbacks unset: calling an empty std::function would throw
// std::bad_function_call.
void begin(const ScanProgress& p, const QString& caption, long steps)
{
    if (p.begin)
        p.begin(caption, steps);
}
void step(const ScanProgress& p)
{
    if (p.step)
        p.step();
}
void end(const ScanProgress& p)
{
    if (p.end)
        p.end();
}

// The receipt numbers from `low` to `high` that a restitution payment on file carries.
std::set<qint64> restitutionNumbers(db::Connection& c, qint64 low, qint64 high)
{
    std::set<qint64> numbers;
    // The inner join drops receipts whose restitution payment is no longer on file, so their
    // numbers do not count as issued. Both bounds are inclusive.
    const db::ResultTable rows =
        c.Query(QStringLiteral("SELECT DISTINCT Receipts.[Receipt Number] FROM [Restitution Received] INNER JOIN Receipts "
                               "ON Receipts.[Restitution Payment ID] = [Restitution Received].ID "
                               "WHERE Receipts.[Receipt Number] >= ? AND Receipts.[Receipt Number] <= ?"),
                {db::Value(low), db::Value(high)});
    for (const auto& row : rows.rows)
        numbers.insert(row[0].toLong());
    return numbers;
}

} // namespace

// Reads the issued numbers with one query per payment kind and then walks the range in memory, so
// the database is not asked once per number. With first 5 and last 7 there are three steps, and
// counted becomes 3 whether or not the numbers are issued. When first is above last, no query runs
// and the stage begins with 0 steps and ends at once.
ScanResult ScanReceiptsByNumber(db::Connection& c, qint64 first, qint64 last, const MissingNumber& found,
                                const ScanProgress& progress)
{
    ScanResult result;
    begin(progress, QStringLiteral("Progress on Receipts"), std::max<qint64>(0, last - first + 1));
    if (first <= last) {
        // the issued numbers of the range, in one ordered read
        std::set<qint64> issued = restitutionNumbers(c, first, last);
        const db::ResultTable fees =
            c.Query(QStringLiteral("SELECT DISTINCT Receipts.[Receipt Number] FROM [Payments Received] INNER JOIN Receipts "
                                   "ON Receipts.[Fee Payment ID] = [Payments Received].ID "
                                   "WHERE Receipts.[Receipt Number] >= ? AND Receipts.[Receipt Number] <= ?"),
                    {db::Value(first), db::Value(last)});
        // The set merges both kinds, so a number found under a fee and a restitution payment is
        // held once.
        for (const auto& row : fees.rows)
            issued.insert(row[0].toLong());
        for (qint64 n = first; n <= last; ++n) {
            ++result.counted;
            if (!issued.count(n)) {
                ++result.missing;
                found(n);
            }
            step(progress);
        }
    }
    end(progress);
    return result;
}

// Works on gaps: each fee receipt is compared with the number expected after the one before it,
// and what lies between becomes a candidate run. Fee receipts 10 and 13 give the run 11 to 12.
// Restitution receipts dated in the range can stretch the search below the lowest and above the
// highest fee receipt.
ScanResult ScanReceiptsByDate(db::Connection& c, const QDate& start, const QDate& endDate, const MissingNumber& found,
                              const ScanProgress& progress)
{
    ScanResult result;
    // The upper bound is midnight after the last day and is compared with <, so payments with a
    // time of day on that last day are still included.
    const db::Params range{db::Value(QDateTime(start, QTime(0, 0))), db::Value(QDateTime(endDate.addDays(1), QTime(0, 0)))};
    // The left join keeps payments without a receipt, whose number comes back Null and is tallied
    // in withoutNumber. The gap search relies on the ascending order.
    const db::ResultTable fees =
        c.Query(QStringLiteral("SELECT Receipts.[Receipt Number] FROM [Payments Received] LEFT JOIN Receipts "
                               "ON Receipts.[Fee Payment ID] = [Payments Received].ID "
                               "WHERE [Payment Date] >= ? AND [Payment Date] < ? ORDER BY Receipts.[Receipt Number]"),
                range);
    // the candidates as runs of numbers, ascending: never one entry per number
    std::vector<std::pair<qint64, qint64>> candidates;
    qint64 candidateCount = 0;
    // An empty run is dropped here, so callers need not test for one. Neighbours 10 and 11 ask for
    // 11 to 10, and a repeated 10 does the same; neither adds anything.
    const auto candidate = [&](qint64 from, qint64 to) {
        if (from > to)
            return;
        candidates.emplace_back(from, to);
        candidateCount += to - from + 1;
    };
    if (fees.rows.empty()) {
        // The fee stage is skipped altogether, first and last stay -1, and no candidates arise, so
        // the restitution stage below runs with 0 steps.
        result.anyPayment = false;
    } else {
        const auto restitutionEnd = [&](bool highest) {
            return c.QueryValue(
                QStringLiteral("SELECT %1(Receipts.[Receipt Number]) FROM [Restitution Received] INNER JOIN Receipts "
                               "ON Receipts.[Restitution Payment ID] = [Restitution Received].ID "
                               "WHERE [Date Received] >= ? AND [Date Received] < ?")
                    .arg(highest ? QStringLiteral("MAX") : QStringLiteral("MIN")),
                range);
        };
        begin(progress, QStringLiteral("Progress on Fee Payments"), long(fees.rows.size()));
        bool firstNumbered = true;
        qint64 expected = 0;
        for (const auto& row : fees.rows) {
            if (row[0].isNull()) {
                ++result.withoutNumber;
            } else {
                ++result.counted;
                const qint64 number = row[0].toLong();
                if (firstNumbered) {
                    firstNumbered = false;
                    result.first = number;
                    const db::Value lowest = restitutionEnd(false);
                    // If the lowest restitution receipt is 5 and the first fee receipt is 8, the
                    // run is 5 to 7. Without a restitution receipt, or with one that is not lower,
                    // the run is empty.
                    candidate(lowest.isNull() ? number : lowest.toLong(), number - 1);
                } else {
                    candidate(expected, number - 1);
                }
                expected = number + 1;
                result.last = number;
            }
            step(progress);
        }
        // Skipped when each fee row had a Null number, as there is then no highest fee receipt to
        // search upward from.
        if (!firstNumbered) {
            const db::Value highest = restitutionEnd(true);
            if (!highest.isNull())
                candidate(result.last + 1, highest.toLong());
        }
        end(progress);
    }

    // The step count is capped because long can be narrower than qint64 on some platforms.
    begin(progress, QStringLiteral("Progress on Restitution Payments"), long(std::min<qint64>(candidateCount, LONG_MAX)));
    if (!candidates.empty()) {
        // The runs are ascending, so the first start and the last end enclose them all and one
        // query is enough. It has no date condition: a restitution payment from outside the date
        // range also fills a gap.
        const std::set<qint64> filled = restitutionNumbers(c, candidates.front().first, candidates.back().second);
        for (const auto& [from, to] : candidates) {
            for (qint64 n = from; n <= to; ++n) {
                if (!filled.count(n)) {
                    ++result.missing;
                    found(n);
                }
                step(progress);
            }
        }
    }
    end(progress);
    return result;
}

// The time goes down to the minute only, so scans started within the same minute share a name. A
// colon between hour and minute would not be valid in a Windows file name.
QString ReceiptCheckLogName(const QDateTime& started)
{
    return QStringLiteral("Receipt Check Log - ") + started.toString(QStringLiteral("yyyy-MM-dd HH-mm")) + QStringLiteral(".log");
}

QStringList NumberScanLogHead(const QString& firstText, const QString& lastText, const QDateTime& started)
{
    return {QStringLiteral("Scanning receipts by number from ") + firstText + QStringLiteral(" to ") + lastText
                + QStringLiteral(" at ") + core::GeneralDateText(started),
            QString()};
}

QStringList DateScanLogHead(const QDate& start, const QDate& end, const QDateTime& started)
{
    return {QStringLiteral("Scanning receipts by date from ") + core::ShortDateText(start) + QStringLiteral(" to ")
                + core::ShortDateText(end) + QStringLiteral(" at ") + core::GeneralDateText(started),
            QString()};
}

QString MissingReceiptLine(qint64 number) { return QStringLiteral("Missing receipt number ") + QString::number(number); }

namespace {

// The leading empty string sets the totals apart from the list of missing numbers, as the empty
// string at the end of each head does above it.
QStringList logTail(const QString& scanned, const ScanResult& r, bool dateScan)
{
    QStringList lines{QString(), scanned,
                      QStringLiteral("Found ") + QString::number(r.missing) + QStringLiteral(" missing receipt(s).")};
    if (dateScan)
        lines << QStringLiteral("There were ") + QString::number(r.withoutNumber)
                     + QStringLiteral(" receipts with a <NULL> receipt number.");
    lines << QStringLiteral("Counted ") + QString::number(r.counted) + QStringLiteral(" receipts.");
    return lines;
}

} // namespace

QStringList NumberScanLogTail(const QString& firstText, const QString& lastText, const ScanResult& result)
{
    return logTail(QStringLiteral("Scanned receipts numbers from ") + firstText + QStringLiteral(" to ") + lastText, result, false);
}

QStringList DateScanLogTail(const ScanResult& result)
{
    return logTail(QStringLiteral("Scanned receipts numbers from ") + QString::number(result.first) + QStringLiteral(" to ")
                       + QString::number(result.last),
                   result, true);
}

} // namespace payments
