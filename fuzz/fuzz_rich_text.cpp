// The reader of the notes columns' rich text (RTF read into a document, and
// the document written back and read again).
#include "platform/ui/RichText.h"

#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // a document needs the fonts of a GUI application (offscreen: run-fuzz.sh)
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!ui::IsRtf(text))
        text.prepend(QStringLiteral("{\\rtf1 "));
    QTextDocument doc;
    ui::LoadRichText(doc, text);
    QTextDocument again;
    ui::LoadRichText(again, ui::RichTextToRtf(doc));
    if (again.toPlainText() != doc.toPlainText())
        __builtin_trap(); // what the reader read, the writer writes back
    ui::RichTextToPlain(text);
    return 0;
}
