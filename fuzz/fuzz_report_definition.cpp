// The reader of report definition files (statements, sections, elements and
// every formula in them, bound against the schema description).
#include "platform/report/DefinitionFile.h"
#include "platform/report/Formula.h"
#include "platform/report/ReportError.h"
#include "schema/Schema.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        report::parseDefinition(text, QStringLiteral("fuzz.rpt"), schema::currentMainTable);
    } catch (const report::ReportError&) {
    } catch (const report::FormulaError&) {
    }
    return 0;
}
