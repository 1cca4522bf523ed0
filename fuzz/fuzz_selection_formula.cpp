// The formula reader, and for a formula that reads, its binding as a
// report's record selection and the split of that selection into the
// database's WHERE and the rows' residue.
#include "platform/report/DefinitionFile.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportError.h"
#include "schema/Schema.h"
#include "platform/report/SelectionSql.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const report::NodePtr tree = report::parseFormula(text);
        if (!tree || text.contains(u'\n') || text.contains(u'\r') || text.contains(u'\\'))
            return 0;
    } catch (const report::FormulaError&) {
        return 0;
    }
    // a selection of a report over cases and their clients
    const QString definition = QStringLiteral("table [Cases]\n"
                                              "table [Clients] left join on {Cases.People ID} = {Clients.ID}\n"
                                              "formula RptTitle1 = ''\nformula RptTitle2 = ''\n"
                                              "formula RptTitle3 = ''\nformula RptTitle4 = ''\n"
                                              "select ")
                               + text + u'\n';
    try {
        const auto def = report::parseDefinition(definition, QStringLiteral("fuzz.rpt"), schema::currentMainTable);
        const report::SelectionSplit split = report::splitSelection(
            def->selection.get(), [](const report::Node& f) { return QStringLiteral("t%1.[%2]").arg(f.tableIndex).arg(f.column); });
        // every "?" of the WHERE has its value
        if (split.where.count(u'?') != qsizetype(split.params.size()))
            __builtin_trap();
    } catch (const report::ReportError&) {
    } catch (const report::FormulaError&) {
    }
    return 0;
}
