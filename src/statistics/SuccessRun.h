#pragma once
// The run of the jurisdiction success analysis: counts the period's cases,
// works through the jurisdictions and hands the "ByJurisdiction" workbook to
// the spreadsheet program.
#include "statistics/SuccessAnalysis.h"

#include <QDate>
#include <QString>

#include <functional>

namespace statistics {

struct SuccessCriteria {
    CaseDateBasis basis = CaseDateBasis::Completion;
    QDate start, end;
    QString wageText = QStringLiteral("7.50");
    ThresholdKind threshold = ThresholdKind::None;
    QString thresholdText; // the percent or the minimum number of cases
};

// What the window shows of the run: the status line and its boldness, the
// progress bars (shown or hidden, and their values through `progress`).
struct SuccessRunDisplay {
    std::function<void(const QString& text, bool bold)> status;
    std::function<void(bool shown)> showProgress;
    AnalysisProgress progress;
};

// Reads the analysis on a connection of its own and hands over the workbook;
// answers its path (empty when none was made: no jurisdiction on file, or a
// failure, each said in a message).
QString BuildJurisdictionSuccessWorkbook(const SuccessCriteria& criteria, const SuccessRunDisplay& display);

} // namespace statistics
