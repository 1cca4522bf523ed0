#pragma once
// The "ByJurisdiction" sheet of the jurisdiction success analysis: the title
// block with the run's criteria, the header row, one row per qualifying
// jurisdiction with its counts and formulas, the grand totals and the
// formatting. Every formula carries the result it shows.
#include "statistics/SuccessAnalysis.h"

#include <QDate>
#include <QString>

namespace office {
class Sheet;
}

namespace statistics {

struct SuccessTitle {
    CaseDateBasis basis = CaseDateBasis::Completion;
    QDate start, end;
    double wage = 0; // the minimum wage typed, as a number
    ThresholdKind threshold = ThresholdKind::None;
    QString thresholdText; // the percent or the minimum number, as typed
    qint64 totalCases = 0;
};

// Names the sheet "ByJurisdiction", makes A1 bold, writes the title block and
// the header row; answers the header row (5, or 6 with a threshold).
int WriteSuccessTitleBlock(office::Sheet& sheet, const SuccessTitle& title);

// Advances `row` by 1 and writes the jurisdiction's row there.
void WriteJurisdictionSuccessRow(office::Sheet& sheet, const JurisdictionFigures& j, int& row, qint64 totalCases, double wage);

// The totals row below `row`, then the formatting: bold header and totals,
// percent and dollar formats, columns fitted, the header's figures right
// aligned, everything in Arial 8.
void FinishSuccessSheet(office::Sheet& sheet, int headerRow, int row, qint64 totalCases);

// The three address lines of a jurisdiction, packed upwards.
struct PackedAddress {
    QString lines[3];
};
PackedAddress PackJurisdictionAddress(const JurisdictionFigures& j);

} // namespace statistics
