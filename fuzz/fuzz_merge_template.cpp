// The reader of word-processor templates (.docx and .odt archives) and the
// merge into them: every input read as both formats, merged with values
// that hold what XML cannot, and a merged document read again.
#include "platform/office/DocumentMerge.h"

#include <cstddef>
#include <cstdint>

namespace {

const QHash<QString, QString>& values()
{
    static const QHash<QString, QString> v{{QStringLiteral("Name"), QStringLiteral("Ann <Lee> & \"Co\"\x01") + QChar(0xFFFF)},
                                           {QStringLiteral("Address_Line_1"), QStringLiteral("12 Oak St\vApt 4\r\n\f")},
                                           {QStringLiteral("Office_Name"), QString()}};
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray archive(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool word : {true, false}) {
        const office::MergeTemplate templ(archive, word);
        QByteArray document;
        const office::MergeOutcome outcome = templ.merge(values(), document);
        // an unreadable template is not merged, and an outcome that is not ok
        // says why (a template whose other parts are damaged may read and
        // still fail when they are copied)
        if ((!templ.ok() && outcome.ok) || outcome.ok == document.isEmpty() || outcome.ok == !outcome.error.isEmpty())
            __builtin_trap();
        if (!outcome.ok)
            continue;
        const office::MergeTemplate again(document, word);
        if (!again.ok())
            __builtin_trap(); // a merged document is a template that reads again
    }
    return 0;
}
