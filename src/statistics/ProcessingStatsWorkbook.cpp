#include "statistics/ProcessingStatsWorkbook.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/office/Workbook.h"
#include "platform/ui/MsgBox.h"
#include "statistics/WorkbookHandOff.h"

namespace statistics {

namespace {

constexpr int kRowsPerYield = 200;

} // namespace

db::ResultTable ReadProcessingStats(db::Connection& connection, const QDate& start, const QDate& end)
{
    return connection.Query(QStringLiteral("SELECT Client_ID, Workstation_Name, Purpose, Extra_Info, Employee_Name, "
                                           "Check_In_Time, Start_Time, Seconds_Waiting FROM Clients_Processed_Stats "
                                           "WHERE Check_In_Time >= ? AND Check_In_Time <= ? ORDER BY Check_In_Time, ID"),
                            {db::Value(start.startOfDay()), db::Value(QDateTime(end, QTime(23, 59)))});
}

void LayOutRawData(office::Sheet& sheet, const db::ResultTable& visits, const std::function<void()>& yield)
{
    sheet.setName(QStringLiteral("RawData"));
    int row = 0;
    for (const auto& r : visits.rows) {
        ++row;
        for (int c = 0; c < 8; ++c) {
            const db::Value& v = r[size_t(c)];
            switch (v.kind()) {
            case db::Value::Kind::Null:
                break;
            case db::Value::Kind::Date:
                sheet.setDateTime(row, c + 1, v.toDateTime());
                break;
            case db::Value::Kind::Bool:
            case db::Value::Kind::Int:
            case db::Value::Kind::Double:
            case db::Value::Kind::Currency:
                sheet.setNumber(row, c + 1, v.toDouble());
                break;
            default:
                sheet.setText(row, c + 1, v.toString());
                break;
            }
        }
        if (yield && row % kRowsPerYield == 0)
            yield();
    }
    if (row > 0)
        sheet.range(1, 1, row, 8).autoFitColumns();
}

QString BuildProcessingStatsWorkbook(const QDate& start, const QDate& end, const std::function<void()>& yield)
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return QString();
    db::ResultTable visits;
    try {
        visits = ReadProcessingStats(connection, start, end);
    } catch (const db::DbError& e) {
        core::CloseConnection(connection);
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" reading the statistics:\r")
                       + e.description(),
                   ui::vbCritical);
        return QString();
    }
    core::CloseConnection(connection);
    if (visits.rows.empty()) {
        ui::MsgBox(QStringLiteral("There are no entries for that date range."), ui::vbInformation);
        return QString();
    }
    ui::MsgBox(QStringLiteral("There are ") + QString::number(visits.rows.size()) + QStringLiteral(" entries selected."),
               ui::vbInformation);
    office::Workbook workbook;
    LayOutRawData(workbook.ActiveSheet(), visits, yield);
    return HandOverWorkbook(workbook, QStringLiteral("RawData"));
}

} // namespace statistics
