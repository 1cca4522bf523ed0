// bench_richtext: loading a case's notes into the notes box: notes of one
// paragraph whose words turn bold and plain by turns (the worst case of the
// RTF reader), of 36 KB and 200 KB, and a 200 KB note of short paragraphs;
// the median of several loads into a shown rich-text box, and the plain text
// and the RTF written back of the largest.
//   bench_richtext [--runs N]
#include "platform/base/Process.h"
#include "platform/ui/RichText.h"

#include "support/Timing.h"

#include <QApplication>
#include <QTextEdit>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// About `bytes` of RTF: words bold and plain by turns, a paragraph every
// `wordsPerParagraph` words (0: one paragraph).
QString note(int bytes, int wordsPerParagraph)
{
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\n\\viewkind4\\uc1\\pard\\f0\\fs17 ");
    for (int i = 0; rtf.size() < bytes; ++i) {
        rtf += (i % 2 ? QStringLiteral("\\b0 ") : QStringLiteral("\\b ")) + QStringLiteral("word%1 ").arg(i);
        if (wordsPerParagraph > 0 && i % wordsPerParagraph == wordsPerParagraph - 1)
            rtf += QStringLiteral("\\par\n");
    }
    return rtf + QStringLiteral("\\par\n}");
}

} // namespace

int main(int argc, char** argv)
{
    platform::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 5;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));

    QTextEdit box; // as the case window's notes box
    box.resize(600, 300);
    box.show();
    struct Case {
        const char* name;
        QString rtf;
    };
    const Case cases[] = {
        {"36 KB, one paragraph, 4,000 bold toggles", note(36 * 1024, 0)},
        {"200 KB, one paragraph", note(200 * 1024, 0)},
        {"200 KB, paragraphs of 20 words", note(200 * 1024, 20)},
    };
    std::printf("%-45s %10s %12s\n", "note", "toggles", "load (ms)");
    for (const Case& c : cases) {
        std::vector<double> times;
        for (int r = 0; r < runs; ++r)
            times.push_back(benchsupport::timed([&] {
                ui::LoadRichText(box, c.rtf);
                QApplication::processEvents(); // the box lays the note out
            }));
        std::printf("%-45s %10lld %12.1f\n", c.name, static_cast<long long>(c.rtf.count(QStringLiteral("\\b")) ),
                    benchsupport::median(times));
    }
    const QString& largest = cases[1].rtf;
    std::vector<double> plain, written;
    for (int r = 0; r < runs; ++r) {
        plain.push_back(benchsupport::timed([&] { ui::RichTextToPlain(largest); }));
        written.push_back(benchsupport::timed([&] { ui::RichTextToRtf(*box.document()); }));
    }
    std::printf("%-45s %10s %12.1f\n", "200 KB as plain text", "", benchsupport::median(plain));
    std::printf("%-45s %10s %12.1f\n", "200 KB written back as RTF", "", benchsupport::median(written));
    return 0;
}
