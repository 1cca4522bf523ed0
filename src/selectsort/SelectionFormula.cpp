/*
 * Turns the stored lines of a query into the two texts a report takes, a selection formula and a
 * sort list. ApplyQuery drives it: it reads all lines, closes the connection, then builds the
 * formula, asking for runtime values on the way, and last the sort list. Typed answers are put
 * into formula form here, while stored values go in unchanged.
 */
#include "selectsort/SelectionFormula.h"

#include "core/Connections.h"
#include "core/DateEntry.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/report/Formula.h"
#include "platform/ui/MsgBox.h"
#include "selectsort/MainFields.h"

namespace selectsort {

namespace {

QString tableOf(const QString& stored, const QString& primaryTable, bool formulaName)
{
    // An empty name means the primary table, which takes its formula name in both texts. A stored
    // "Work Schedules" becomes "Work_Schedules" only when formulaName is true.
    if (stored.isEmpty())
        return report::formulaTableName(primaryTable);
    return formulaName ? report::formulaTableName(stored) : stored;
}

} // namespace

QString SelectionPiece(const SelectionLine& line, const QString& value, const QString& primaryTable)
{
    // With "(" and ")", no table, primary table "Agencies", field "City", operator "=", value
    // 'Reno' and connector "And", the piece is "({Agencies.City} = 'Reno') And ". The closing
    // blank parts it from the next piece.
    return line.open + u'{' + tableOf(line.table, primaryTable, true) + u'.' + line.field + QStringLiteral("} ") + line.op + u' '
           + value + line.close + u' ' + line.connector + u' ';
}

QString BuildSelectionFormula(const std::vector<SelectionLine>& lines, const QString& primaryTable,
                              const std::function<QString(const SelectionLine&)>& runtimeValue)
{
    QString formula;
    // Without a runtimeValue function even a runtime line uses its stored value.
    for (const SelectionLine& line : lines)
        formula += SelectionPiece(line, line.runtime && runtimeValue ? runtimeValue(line) : line.value, primaryTable);
    return formula;
}

QString BuildSortList(const std::vector<SortLine>& lines, const QString& primaryTable)
{
    QString list;
    for (const SortLine& line : lines) {
        if (!list.isEmpty())
            list += QStringLiteral(", ");
        list += u'{' + tableOf(line.table, primaryTable, false) + u'.' + line.field + u'}'
                + (line.direction == u"D" ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return list;
}

QString FormatFormulaValue(const QString& text, int adoType)
{
    switch (adoType) {
    case 202:
    case 203:
        // The length test is for a lone quote, which both begins and ends with one; it is quoted
        // like other text and not taken as already done.
        if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
            return text;
        return report::quoteFormulaString(text);
    case 7:
        // The fifth of March 2024 gives Date(2024,3,5), without leading zeros. Text that does not
        // parse goes on as typed, so the formula gets it unchanged.
        if (const auto d = core::ParseDateEntry(text))
            return QStringLiteral("Date(%1,%2,%3)").arg(d->year()).arg(d->month()).arg(d->day());
        return text;
    default:
        return text;
    }
}

QString PromptRuntimeValue(const SelectionLine& line, const QString& reportTitle)
{
    const QString answer = line.prompt.isEmpty() ? ui::InputBox(QStringLiteral("Enter Value:"),
                                                                reportTitle + QStringLiteral(" Parameters"), line.value)
                                                 : ui::InputBox(line.prompt);
    return FormatFormulaValue(answer, MainFieldType(line.table, line.field));
}

std::optional<AppliedQuery> ApplyQuery(std::int32_t queryId, const QString& primaryTable, const QString& reportTitle)
{
    // The lines are copied out before anything is asked, as a prompt can wait for the user for as
    // long as he likes.
    std::vector<SelectionLine> selection;
    std::vector<SortLine> sort;
    {
        db::Connection c;
        if (!core::OpenConnection(c, core::session().QueryConnectionString))
            return std::nullopt;
        try {
            selection = ReadSelectionLines(c, queryId);
            sort = ReadSortLines(c, queryId);
        } catch (const db::DbError& e) {
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" reading the query's lines.\n")
                           + e.description(),
                       ui::vbCritical);
            return std::nullopt;
        }
        core::CloseConnection(c);
    }
    AppliedQuery q;
    q.selectInfo = BuildSelectionFormula(selection, primaryTable,
                                         [&reportTitle](const SelectionLine& l) { return PromptRuntimeValue(l, reportTitle); });
    q.sortInfo = BuildSortList(sort, primaryTable);
    return q;
}

} // namespace selectsort
