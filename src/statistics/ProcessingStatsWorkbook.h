#pragma once
// The "RawData" workbook: the waiting-list processing statistics of a date
// range, one row per visit in check-in order, in eight columns.
#include <QDate>
#include <QString>

#include <functional>

namespace db {
class Connection;
}

namespace statistics {

// The number of visits checked in from the start date at 00:00 through the
// end date at 23:59:00.
qint64 CountProcessingStats(db::Connection& connection, const QDate& start, const QDate& end);

// Writes those visits as the workbook `path`, sheet "RawData": row 1 holds
// the first visit in check-in order; Client_ID, the workstation, purpose,
// extra information, employee, check-in and start times (dates shown with
// date and time) and the seconds waited; an empty value is an empty cell.
// Columns A to H fitted to their content. Each row is written as it is
// read, so that neither the rows nor the sheet are held whole: on SQLite the
// visits are read a page of `pageRows` at a time and `yield`, every 200 rows,
// runs with no statement open (a read there holds every writer off); on a
// server they are one statement streamed, `pageRows` rows a fetch. Answers
// the rows written. Throws db::DbError and
// office::OfficeError (no file is left then).
qint64 WriteRawData(db::Connection& connection, const QDate& start, const QDate& end, const QString& path,
                    const std::function<void()>& yield = {}, int pageRows = 2000);

// The run: reads the range on a connection of its own, says how many visits
// there are (or that there are none) and hands over the workbook. Answers
// its path, empty when none was made.
QString BuildProcessingStatsWorkbook(const QDate& start, const QDate& end, const std::function<void()>& yield = {});

} // namespace statistics
