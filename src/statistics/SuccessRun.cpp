/*
 * Carries one analysis from the user's criteria to a finished workbook. It opens its own
 * connection, reads the figures into memory, closes the connection and then builds the sheet:
 * title block, a row for each jurisdiction that qualifies, totals. The reading reports back
 * through callbacks that drive the status line and the progress bars. An empty path tells the
 * caller that no workbook was made.
 */
#include "statistics/SuccessRun.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/office/Workbook.h"
#include "platform/ui/MsgBox.h"
#include "statistics/NumericText.h"
#include "statistics/SuccessWorkbook.h"
#include "statistics/WorkbookHandOff.h"

namespace statistics {

QString BuildJurisdictionSuccessWorkbook(const SuccessCriteria& criteria, const SuccessRunDisplay& display)
{
    auto status = [&display](const QString& text, bool bold) {
        if (display.status)
            display.status(text, bold);
    };
    auto showProgress = [&display](bool shown) {
        if (display.showProgress)
            display.showProgress(shown);
    };
    status(QStringLiteral("Counting total cases. Please wait..."), true);
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return QString(); // OpenConnection has said why
    // a read over the whole period may take longer than the command time-out
    connection.SetBatchMode(true);
    const PeriodCondition period = CaseDateCondition(criteria.basis, criteria.start, criteria.end);
    // A copy, because counted and emptyHours are replaced here; handlers the caller set for these
    // two are not called.
    AnalysisProgress progress = display.progress;
    progress.counted = [&](qint64 total) {
        status(QString::number(total) + QStringLiteral(" possible case(s) for jurisdictions."), false);
        showProgress(true);
    };
    progress.emptyHours = [](qint64 caseId) { ui::MsgBox(EmptyHoursMessage(caseId), ui::vbOKOnly); };
    SuccessAnalysis analysis;
    try {
        analysis = AnalyseJurisdictions(connection, period, progress);
    } catch (const db::DbError& e) {
        // Closed before the message, so that the connection is not held while the box waits for
        // the user.
        core::CloseConnection(connection);
        showProgress(false);
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" reading the cases:\r")
                       + e.description() + QStringLiteral("\r\rSpreadsheet will not be created."),
                   ui::vbCritical);
        return QString();
    }
    core::CloseConnection(connection);
    if (analysis.jurisdictions.empty()) {
        ui::MsgBox(QStringLiteral("No Jurisdictions selected. Spreadsheet will not be created."), ui::vbInformation);
        showProgress(false);
        return QString();
    }

    SuccessTitle title;
    title.basis = criteria.basis;
    title.start = criteria.start;
    title.end = criteria.end;
    // A wage text that gives no number counts as 0, and the Value Returned column then shows 0 for
    // the rows.
    title.wage = NumericValue(criteria.wageText).value_or(0);
    title.threshold = criteria.threshold;
    title.thresholdText = criteria.thresholdText;
    title.totalCases = analysis.totalCases;
    office::Workbook workbook;
    office::Sheet& sheet = workbook.ActiveSheet();
    const int header = WriteSuccessTitleBlock(sheet, title);
    // row is the last row written: the row writer moves it on before writing, so it starts at the
    // header. When nothing qualifies it still equals header, which is how FinishSuccessSheet sees
    // an empty list.
    int row = header;
    for (const JurisdictionFigures& j : analysis.jurisdictions)
        if (Qualifies(j, analysis.totalCases, criteria.threshold, criteria.thresholdText))
            WriteJurisdictionSuccessRow(sheet, j, row, analysis.totalCases, title.wage);
    FinishSuccessSheet(sheet, header, row, analysis.totalCases);
    const QString path = HandOverWorkbook(workbook, QStringLiteral("ByJurisdiction"));
    showProgress(false);
    return path;
}

} // namespace statistics
