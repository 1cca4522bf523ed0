/*
 * Exports the client visits of a date range to a workbook sheet. BuildProcessingStatsWorkbook
 * opens a connection, counts the visits, tells the user the number, and has WriteRawData fill the
 * file it is handed. Depending on the engine, the rows come from one streamed cursor or from
 * separate pages, both in order of check-in time and ID and within the same bounds as the count.
 * The connection has to stay open until the hand-off returns, as the rows are read inside it.
 */
#include "statistics/ProcessingStatsWorkbook.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/OpenReads.h"
#include "platform/db/QueryCursor.h"
#include "platform/office/SheetWriter.h"
#include "platform/office/Workbook.h"
#include "platform/ui/MsgBox.h"
#include "statistics/WorkbookHandOff.h"

#include <array>
#include <memory>
#include <vector>

namespace statistics {

namespace {

constexpr int kRowsPerYield = 200;

// The sheet's columns, A to H, by the field each shows.
constexpr std::array<const char*, 8> kSheetColumns = {"Client_ID",     "Workstation_Name", "Purpose",    "Extra_Info",
                                                      "Employee_Name", "Check_In_Time",    "Start_Time", "Seconds_Waiting"};

db::Value rangeStart(const QDate& start) { return db::Value(start.startOfDay()); }
db::Value rangeEnd(const QDate& end) { return db::Value(QDateTime(end, QTime(23, 59))); }

// "ID, <the sheet's columns> FROM ...": a streamed read finds each sheet
// column after the ID, in the order of kSheetColumns.
QString selectList()
{
    // ID is read beside the sheet's columns because the paging goes on from it. The finished text
    // ends in AND, so the caller must add a further condition.
    QString sql = QStringLiteral("ID");
    for (const char* column : kSheetColumns)
        sql += QStringLiteral(", ") + QLatin1String(column);
    return sql + QStringLiteral(" FROM Clients_Processed_Stats WHERE Check_In_Time >= ? AND ");
}
// Skips the ID in front: Client_ID, sheet column 0, is at 1 and Seconds_Waiting, sheet column 7,
// is at 8.
constexpr size_t streamedAt(size_t sheetColumn) { return sheetColumn + 1; }

// The visits of the range in check-in order, a page at a time: the first
// page, then the page after the last check-in time and ID read.
QString pageQuery(int pageRows, bool first)
{
    QString sql = QStringLiteral("SELECT TOP ") + QString::number(pageRows) + u' ' + selectList();
    // Together with the lower bound, now the last time read, this goes on after the last row.
    // After 09:00 with ID 7, the visit at 09:00 with ID 8 qualifies, 09:00 with ID 6 does not, and
    // 09:05 with ID 3 does.
    if (!first)
        sql += QStringLiteral("(Check_In_Time > ? OR ID > ?) AND ");
    return sql + QStringLiteral("Check_In_Time <= ? ORDER BY Check_In_Time, ID");
}

// Every visit of the range in check-in order, in one statement.
QString wholeQuery()
{
    return QStringLiteral("SELECT ") + selectList() + QStringLiteral("Check_In_Time <= ? ORDER BY Check_In_Time, ID");
}

// A null leaves its cell unwritten; booleans go in as numbers, and a kind not named here goes in
// as text.
void writeCell(office::SheetWriter& sheet, int row, int column, const db::Value& v)
{
    switch (v.kind()) {
    case db::Value::Kind::Null:
        break;
    case db::Value::Kind::Date:
        sheet.setDateTime(row, column, v.toDateTime());
        break;
    case db::Value::Kind::Bool:
    case db::Value::Kind::Int:
    case db::Value::Kind::Double:
    case db::Value::Kind::Currency:
        sheet.setNumber(row, column, v.toDouble());
        break;
    default:
        sheet.setText(row, column, v.toString());
        break;
    }
}

} // namespace

qint64 CountProcessingStats(db::Connection& connection, const QDate& start, const QDate& end)
{
    return connection
        .QueryValue(
            QStringLiteral("SELECT COUNT(*) FROM Clients_Processed_Stats WHERE Check_In_Time >= ? AND Check_In_Time <= ?"),
            {rangeStart(start), rangeEnd(end)})
        .toLong();
}

// Answers the number of rows written. row is raised before each write, so visits start at sheet
// row 1 with no heading row above them. pageRows has to be at least 1, since both loops end on a
// batch smaller than it.
qint64 WriteRawData(db::Connection& connection, const QDate& start, const QDate& end, const QString& path,
                    const std::function<void()>& yield, int pageRows)
{
    office::SheetWriter sheet(path, QStringLiteral("RawData"));
    sheet.fitColumns(1, int(kSheetColumns.size()));
    if (!db::ReadsHoldWriters(connection.engine())) {
        // one statement streamed, planned once for every row: on a server an
        // open read holds no writer off while the rows are written
        db::CursorStatement statement = connection.PrepareCursor(wholeQuery());
        statement.allRows = true;
        const std::unique_ptr<db::QueryCursor> cursor = connection.OpenCursor(statement, {rangeStart(start), rangeEnd(end)});
        std::vector<std::vector<db::Value>> rows;
        int row = 0;
        for (;;) {
            rows.clear();
            const int n = cursor->Fetch(rows, pageRows);
            for (const auto& r : rows) {
                ++row;
                for (size_t c = 0; c < kSheetColumns.size(); ++c)
                    writeCell(sheet, row, int(c) + 1, r[streamedAt(c)]);
                if (yield && row % kRowsPerYield == 0)
                    yield();
            }
            // A short batch is the last one. With pageRows at 500 and 1000 visits, a third, empty
            // fetch ends the loop.
            if (n < pageRows)
                break;
        }
        cursor->Close();
        sheet.close();
        return row;
    }
    // Here each page is a query of its own, read in full before its rows are written, so one read
    // does not stay open for the whole export.
    const QString first = pageQuery(pageRows, true);
    const QString next = pageQuery(pageRows, false);
    int row = 0;
    db::Value lastTime;
    db::Value lastId;
    for (;;) {
        // row is 0 only before the first page. The later query takes the last time twice, for its
        // lower bound and for the tie on ID.
        const db::ResultTable page = row == 0 ? connection.Query(first, {rangeStart(start), rangeEnd(end)})
                                              : connection.Query(next, {lastTime, lastTime, lastId, rangeEnd(end)});
        std::array<int, kSheetColumns.size()> at{};
        for (size_t c = 0; c < kSheetColumns.size(); ++c)
            at[c] = page.columnIndex(QString::fromLatin1(kSheetColumns[c]));
        const int idAt = page.columnIndex(u"ID");
        const int timeAt = page.columnIndex(u"Check_In_Time");
        for (const auto& r : page.rows) {
            ++row;
            for (size_t c = 0; c < kSheetColumns.size(); ++c)
                writeCell(sheet, row, int(c) + 1, r[size_t(at[c])]);
            if (yield && row % kRowsPerYield == 0)
                yield();
        }
        // Also guards back() below: when the range ends exactly with a full page, the next page is
        // empty and the loop leaves here.
        if (page.rows.size() < size_t(pageRows))
            break;
        lastTime = page.rows.back()[size_t(timeAt)];
        lastId = page.rows.back()[size_t(idAt)];
    }
    sheet.close();
    return row;
}

// Answers an empty string when the connection or the count fails or the range holds no visits,
// each after a message; otherwise the path the hand-off gives.
QString BuildProcessingStatsWorkbook(const QDate& start, const QDate& end, const std::function<void()>& yield)
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return QString();
    const auto readError = [](const db::DbError& e) {
        return QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" reading the statistics:\r")
               + e.description();
    };
    qint64 visits = 0;
    try {
        visits = CountProcessingStats(connection, start, end);
    } catch (const db::DbError& e) {
        core::CloseConnection(connection);
        ui::MsgBox(readError(e), ui::vbCritical);
        return QString();
    }
    if (visits == 0) {
        core::CloseConnection(connection);
        ui::MsgBox(QStringLiteral("There are no entries for that date range."), ui::vbInformation);
        return QString();
    }
    ui::MsgBox(QStringLiteral("There are ") + QString::number(visits) + QStringLiteral(" entries selected."), ui::vbInformation);
    const QString path = HandOverWorkbook(QStringLiteral("RawData"), [&](const QString& file) {
        try {
            WriteRawData(connection, start, end, file, yield);
        } catch (const db::DbError& e) {
            throw office::OfficeError(readError(e));
        }
    });
    core::CloseConnection(connection);
    return path;
}

} // namespace statistics
