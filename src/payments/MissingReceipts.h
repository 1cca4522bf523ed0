#pragma once
// The check for receipt numbers that were never issued, over a range of
// numbers or over the fee payments of a date range, and its log. A number
// counts as issued when a [Receipts] row with it belongs to a fee payment or
// a restitution payment that is still on file. The date scan looks at the
// gaps among the fee receipts of the range (and below or above them as far
// as the restitution receipts of the range reach); a gap that a restitution
// payment of any date fills is not missing.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace payments {

// Progress of a scan: a stage begins with its caption and its step count,
// then advances one step at a time, then ends.
struct ScanProgress {
    std::function<void(const QString& caption, long steps)> begin;
    std::function<void()> step;
    std::function<void()> end;
};

// Receives each missing number as the scan finds it, ascending, so that the
// log is written as the scan goes and nothing of it is kept in memory.
using MissingNumber = std::function<void(qint64 number)>;

struct ScanResult {
    long counted = 0;
    long missing = 0; // the numbers handed to MissingNumber
    long withoutNumber = 0; // date scan: fee payments without a receipt
    qint64 first = -1, last = -1; // date scan: the lowest and highest fee receipt of the range
    bool anyPayment = true; // date scan: the range had fee payments
};

// The most numbers a scan by number covers: a log of about 30 MB at most.
constexpr qint64 kMostReceiptNumbersScanned = 1000000;

// Every number from `first` to `last` (none when first is above last).
ScanResult ScanReceiptsByNumber(db::Connection& connection, qint64 first, qint64 last, const MissingNumber& found,
                                const ScanProgress& progress = {});
// The fee payments dated from `start` to `end`, both days included.
ScanResult ScanReceiptsByDate(db::Connection& connection, const QDate& start, const QDate& end, const MissingNumber& found,
                              const ScanProgress& progress = {});

// "Receipt Check Log - 2006-03-15 14-05.log" for a scan started then.
QString ReceiptCheckLogName(const QDateTime& started);
// The log's lines before the missing numbers, the line of one missing
// number, and the lines after them; the number scan writes the boxes'
// texts as typed.
QStringList NumberScanLogHead(const QString& firstText, const QString& lastText, const QDateTime& started);
QStringList DateScanLogHead(const QDate& start, const QDate& end, const QDateTime& started);
QString MissingReceiptLine(qint64 number);
QStringList NumberScanLogTail(const QString& firstText, const QString& lastText, const ScanResult& result);
QStringList DateScanLogTail(const ScanResult& result);

} // namespace payments
