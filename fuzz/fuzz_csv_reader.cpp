// The reader of comma-separated files: every record of the input, and the
// line numbers it reports.
#include "platform/base/CsvReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    platform::CsvReader reader(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    QStringList row;
    int last = 0;
    while (reader.readRow(row)) {
        if (reader.recordLine() < last)
            __builtin_trap(); // records come in line order
        last = reader.recordLine();
    }
    if (reader.hasError() && !reader.errorString().startsWith(QStringLiteral("line ")))
        __builtin_trap();
    return 0;
}
