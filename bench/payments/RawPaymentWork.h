#pragma once
// The statements the payment windows and functions run, in the program's
// own texts, for the raw engine to run the same row work: each list as the
// engine's own SQL with its values.
#include "support/RawQueries.h"

#include <QDate>

#include <vector>

namespace db {
class Connection;
}

namespace paybench {

using RawList = std::vector<benchsupport::RawStatement>;

// The numbered new row (with `setting`, the setting read first): the
// highest number and the row in one transaction under the numbering lock.
// The raw row's number is kRawReceipt.
constexpr qint32 kRawReceipt = 999999999;
RawList CreatingStatements(db::Connection& c, qint32 caseId, bool setting);
// The fee payment window opened on a new payment (after CreatingStatements)
// and saved with a date and an amount.
RawList FeeOpeningStatements(db::Connection& c, qint32 caseId, qint32 paymentId);
RawList FeeSavingStatements(db::Connection& c, qint32 paymentId);
// Unpost of a posted payment of `date` made by BENCH on a case of `caseType`.
RawList UnpostStatements(db::Connection& c, qint32 caseId, qint32 paymentId, qint64 dailyId, const QDate& date,
                         const db::Value& caseType);
RawList TotalPaidStatements(db::Connection& c, qint32 caseId, const QDate& date);
// A restitution payment of an order: opened new, saved with the order's Paid.
RawList RestitutionOpeningStatements(db::Connection& c, qint32 orderId, qint32 caseId, qint32 paymentId);
RawList RestitutionSavingStatements(db::Connection& c, qint32 orderId, qint32 paymentId);
// The check's statements: the number scan's two reads; the date scan's
// fee read and the restitution ends (its last read, the restitution numbers
// between the gaps' ends, is RestitutionNumbers).
RawList NumberScanStatements(db::Connection& c, qint64 first, qint64 last);
RawList DateScanStatements(db::Connection& c, const QDate& start, const QDate& end);
benchsupport::RawStatement RestitutionNumbers(db::Connection& c, qint64 low, qint64 high);

// Runs a list, every cell read.
void RunAll(benchsupport::Raw& raw, const RawList& statements);

} // namespace paybench
