/*
 * Lays out the success analysis sheet in the order title block, jurisdiction rows, totals, with
 * the row number handed from one step to the next. Formulas go in together with a result worked
 * out here, so formula text and result have to be changed as a pair. Later steps read earlier
 * cells back: the ratios need the failed and completed counts, and the totals need the finished
 * rows. The wage sits in B2, where the row formulas refer to it.
 */
#include "statistics/SuccessWorkbook.h"

#include "core/GeneralDate.h"
#include "platform/office/Sheet.h"

namespace statistics {

namespace {

using office::FormulaResult;

const QString kDollars = QStringLiteral("$#,###,##0.00");
const QString kPercent = QStringLiteral("##0.0%");

// Counting starts at 1 to match the sheet's column numbers, so the caption of column c is at index
// c - 1.
enum Column { A = 1, B, C, D, E, F, G, H, I, J, K, L, M };

QString cellName(int column, int row) { return office::ColumnName(column) + QString::number(row); }

FormulaResult quotient(double dividend, double divisor)
{
    // A zero divisor gives the error result that the formula itself would show in the spreadsheet.
    return divisor == 0 ? FormulaResult::divisionByZero() : FormulaResult::value(dividend / divisor);
}

// The number a cell shows (a number, or a formula's result).
double numberIn(const office::Sheet& sheet, int row, int column)
{
    // A missing cell, a text or an error result counts as 0, so sums and ratios can be taken over
    // such cells.
    const office::Cell* c = sheet.cell(row, column);
    if (!c)
        return 0;
    if (c->kind == office::Cell::Kind::Number)
        return c->number;
    if (c->kind == office::Cell::Kind::Formula && !c->result.isError())
        return c->result.number;
    return 0;
}

void setTextOrEmpty(office::Sheet& sheet, int row, int column, const db::Value& v)
{
    if (!v.isNull())
        sheet.setText(row, column, v.toString());
}

// F, G and H of a row whose D and E are written.
void writeRatios(office::Sheet& sheet, int r, qint64 totalCases)
{
    const QString row = QString::number(r);
    const double closed = numberIn(sheet, r, D) + numberIn(sheet, r, E);
    // With 2 failed, 6 completed and 40 cases in all, F is 8, G is 6/8 or 75.0%, and H is 8/40 or
    // 20.0%. The 40 includes open cases, F does not.
    sheet.setFormula(r, F, QStringLiteral("=D") + row + QStringLiteral("+E") + row, FormulaResult::value(closed));
    sheet.setFormula(r, G, QStringLiteral("=E") + row + QStringLiteral("/F") + row, quotient(numberIn(sheet, r, E), closed));
    sheet.setFormula(r, H, QStringLiteral("=F") + row + u'/' + QString::number(totalCases), quotient(closed, double(totalCases)));
}

} // namespace

// Filled parts move up so that no gap is left: without a second address line, the city line takes
// the second place and the third stays empty. City, state and postal code share one line, which is
// left out when the city is empty.
PackedAddress PackJurisdictionAddress(const JurisdictionFigures& j)
{
    PackedAddress a;
    int next = 0;
    auto add = [&](const QString& line) {
        if (next < 3)
            a.lines[next++] = line;
    };
    if (!j.addressLine1.isNullOrEmpty())
        add(j.addressLine1.toString());
    if (!j.addressLine2.isNullOrEmpty())
        add(j.addressLine2.toString());
    if (!j.city.isNullOrEmpty())
        add(j.city.toString() + u' ' + j.state.toString() + u' ' + j.postalCode.toString());
    return a;
}

int WriteSuccessTitleBlock(office::Sheet& sheet, const SuccessTitle& title)
{
    sheet.range(QStringLiteral("A1"), QStringLiteral("A1")).setBold(true);
    sheet.setName(QStringLiteral("ByJurisdiction"));
    sheet.setText(1, A, QStringLiteral("Jurisdiction Success Analysis"));
    const char* basis = "";
    switch (title.basis) {
    case CaseDateBasis::Creation:
        basis = "By Creation Date";
        break;
    case CaseDateBasis::Referral:
        basis = "By Referral Date";
        break;
    case CaseDateBasis::Registration:
        basis = "By Registration Date";
        break;
    case CaseDateBasis::Completion:
        basis = "By Completion Date";
        break;
    }
    sheet.setText(2, A, QString::fromLatin1(basis));
    sheet.setText(3, A,
                  QStringLiteral("From ") + core::ShortDateText(title.start) + QStringLiteral(" To ")
                      + core::ShortDateText(title.end));
    sheet.setNumber(2, B, title.wage);
    sheet.range(QStringLiteral("B2"), QStringLiteral("B2")).setNumberFormat(kDollars);
    sheet.setText(2, C, QStringLiteral("Assumed Minimum Wage"));
    sheet.setNumber(3, B, double(title.totalCases));
    sheet.setText(3, C, QStringLiteral("Total Cases"));
    // Without a threshold row 4 stays blank and the header is row 5; with one, row 4 holds its
    // text and the header moves to 6, so a blank row still stands above it. Later steps must use
    // the returned number.
    int header = 5;
    if (title.threshold == ThresholdKind::MinimumPercent) {
        sheet.setText(4, A,
                      QStringLiteral("Jurisdictions with at least ") + title.thresholdText + QStringLiteral("% of total cases"));
        header = 6;
    } else if (title.threshold == ThresholdKind::MinimumNumber) {
        sheet.setText(4, A, QStringLiteral("Jurisdictions with at least ") + title.thresholdText + QStringLiteral(" cases"));
        header = 6;
    }
    const char* captions[] = {"Jurisdiction",   "Contact Title",  "Contact Name",    "Failed Cases",  "Completed Cases",
                              "Total Cases",    "Success Rate",   "Pct of Caseload", "Hours Service", "Value Returned",
                              "Address Line 1", "Address Line 2", "Address Line 3"};
    for (int c = A; c <= M; ++c)
        sheet.setText(header, c, QString::fromLatin1(captions[c - 1]));
    return header;
}

void WriteJurisdictionSuccessRow(office::Sheet& sheet, const JurisdictionFigures& j, int& row, qint64 totalCases, double wage)
{
    const int r = ++row;
    // names go in as texts: a name that starts with "=" is no formula
    setTextOrEmpty(sheet, r, A, j.officeName);
    setTextOrEmpty(sheet, r, B, j.contactTitle);
    setTextOrEmpty(sheet, r, C, j.contactName);
    sheet.setNumber(r, D, double(j.failed));
    sheet.setNumber(r, E, double(j.completed));
    writeRatios(sheet, r, totalCases);
    sheet.setNumber(r, I, double(j.hours));
    // B2 is the wage cell of the title block; 10 hours at 7.50 give 75.00.
    sheet.setFormula(r, J, QStringLiteral("=I") + QString::number(r) + QStringLiteral("*B2"),
                     FormulaResult::value(double(j.hours) * wage));
    const PackedAddress a = PackJurisdictionAddress(j);
    for (int i = 0; i < 3; ++i)
        sheet.setText(r, K + i, a.lines[i]);
}

void FinishSuccessSheet(office::Sheet& sheet, int headerRow, int row, qint64 totalCases)
{
    // With the header in row 5 and jurisdictions in rows 6 to 8, row is 8, the totals go in row 9
    // and D gets =SUM(D6:D8).
    const int t = row + 1;
    sheet.setText(t, A, QString());
    sheet.setText(t, B, QString());
    sheet.setText(t, C, QStringLiteral("Grand Totals"));
    for (int c : {D, E, I, J}) {
        if (t - 1 < headerRow + 1) {
            // no jurisdiction row: a sum over the rows above would take in
            // this row itself
            sheet.setNumber(t, c, 0);
            continue;
        }
        double sum = 0;
        for (int r = headerRow + 1; r < t; ++r)
            sum += numberIn(sheet, r, c);
        const QString letter = office::ColumnName(c);
        sheet.setFormula(t, c,
                         QStringLiteral("=SUM(") + cellName(c, headerRow + 1) + u':' + letter + QString::number(t - 1) + u')',
                         FormulaResult::value(sum));
    }
    // Needs D and E of the totals row, so it runs after the loop. With no jurisdiction rows both
    // are 0 and the success rate shows the division error.
    writeRatios(sheet, t, totalCases);

    sheet.range(headerRow, A, headerRow, M).setBold(true);
    sheet.range(t, A, t, J).setBold(true);
    // The number formats go on before the fit, since they change the width of the shown text.
    for (int c = A; c <= M; ++c) {
        office::Range column = sheet.range(1, c, t, c);
        if (c == G || c == H)
            column.setNumberFormat(kPercent);
        else if (c == J)
            column.setNumberFormat(kDollars);
        column.autoFitColumns();
    }
    sheet.range(headerRow, D, headerRow, J).setHorizontalAlignment(office::HorizontalAlignment::Right);
    sheet.range(1, A, t, M).setFontName(QStringLiteral("Arial")).setFontSize(8);
}

} // namespace statistics
