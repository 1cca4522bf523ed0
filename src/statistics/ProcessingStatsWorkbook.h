#pragma once
// The "RawData" workbook: the waiting-list processing statistics of a date
// range, one row per visit in check-in order, in eight columns.
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

#include <functional>

namespace office {
class Sheet;
}

namespace statistics {

// The visits checked in from the start date at 00:00 through the end date at
// 23:59:00, in check-in order.
db::ResultTable ReadProcessingStats(db::Connection& connection, const QDate& start, const QDate& end);

// The sheet "RawData": row 1 holds the first visit; Client_ID, the
// workstation, purpose, extra information, employee, check-in and start
// times (dates shown with date and time) and the seconds waited; an empty
// value is an empty cell. Columns A to H fitted to their content.
void LayOutRawData(office::Sheet& sheet, const db::ResultTable& visits, const std::function<void()>& yield = {});

// The run: reads the range on a connection of its own, says how many visits
// there are (or that there are none) and hands over the workbook. Answers
// its path, empty when none was made.
QString BuildProcessingStatsWorkbook(const QDate& start, const QDate& end, const std::function<void()>& yield = {});

} // namespace statistics
