// A growing text's height measured from its words against the painter's own
// wrapping of the whole text: text by text, style by style, width by width.
#include "platform/report/Render.h"
#include "platform/report/WrappedText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

// Checks the measuring of wrapped text from its words against Qt wrapping the same text whole.
// referenceHeight() asks the font metrics and referenceLines() a text layout; expectSameHeight()
// and expectSameLines() compare these with report::wrappedTextHeight() and report::wrappedLines(),
// allowing no tolerance. The tests differ in the texts they feed to both sides: a fixed list,
// widths at the edge of a fit, short runs of punctuation, random sentences, and many styles in
// turn. Sizes are passed in points and scaled to device pixels here, ten to the point at the 720
// dpi used for heights.
constexpr double Dpi = 720;

// Only the resolution of this image matters; nothing is drawn on it. Qt keeps it in whole dots per
// metre, so 720 / 0.0254 = 28346.46 is stored as 28346 and still reads back as 720 dpi after
// rounding.
QImage measuringDevice(double dpi = Dpi)
{
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    return device;
}

// The height as the painter wraps the whole text, a device and metrics made
// for each call: what the report engine measured before.
double referenceHeight(const QString& text, const report::TextStyle& style, double width)
{
    const QImage device = measuringDevice();
    const QFontMetricsF fm(report::fontFor(style), &device);
    const double scale = Dpi / 72.0;
    // A point is ten pixels here, so a width of 72 points wraps at 720; the height of 1e7 is just
    // more than the texts need. An empty text is measured as one space, so it is expected to take
    // the height of a line.
    const QRectF r = fm.boundingRect(QRectF(0, 0, width * scale, 1e7), Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
    return r.height() / scale;
}

// The lines as a text layout wraps the whole text, each placed the height
// of the one before and the leading below it: what the PDF writer laid out.
std::vector<report::WrappedLine> referenceLines(const QString& text, const report::TextStyle& style, double width, double dpi)
{
    const QImage device = measuringDevice(dpi);
    const double scale = dpi / 72.0;
    QTextLayout layout(text, report::fontFor(style), &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const double leading = std::max(0.0, QFontMetricsF(report::fontFor(style), &device).leading());
    layout.beginLayout();
    double y = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width * scale);
        y = std::ceil(y + leading);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    std::vector<report::WrappedLine> out;
    for (int i = 0; i < layout.lineCount(); ++i)
        out.push_back({layout.lineAt(i).textStart(), layout.lineAt(i).textLength(), layout.lineAt(i).y() / scale});
    return out;
}

// The text on one line, its newlines shown
QString shown(QString text) { return text.replace(u'\n', QStringLiteral("\\n")); }

std::string linesShown(const std::vector<report::WrappedLine>& lines)
{
    std::string out;
    for (const report::WrappedLine& l : lines)
        out += std::to_string(l.start) + "+" + std::to_string(l.length) + "@" + QString::number(l.y, 'g', 17).toStdString() + " ";
    return out;
}

report::TextStyle style(const char* family, double size, bool bold = false, bool italic = false, bool underline = false)
{
    report::TextStyle s;
    s.family = QString::fromUtf8(family);
    s.size = size;
    s.bold = bold;
    s.italic = italic;
    s.underline = underline;
    return s;
}

const std::vector<report::TextStyle>& styles()
{
    // Built on the first call and shared after that, also by the test that runs on a second
    // thread. Each entry is tried with all the texts and widths below, so one more style adds
    // noticeably to the run.
    static const std::vector<report::TextStyle> all = {
        style("", 9),                                // the reports' default face
        style("DejaVu Sans", 9),                     // Skills Listing's notes
        style("DejaVu Sans", 10, true),
        style("DejaVu Serif", 11, false, true),
        style("DejaVu Sans", 8, true, true, true),
        style("Liberation Sans", 14),
        style("DejaVu Sans Mono", 7),
        style("No Such Family", 10),                 // a face that stands in for it
    };
    return all;
}

QString describe(const report::TextStyle& s, double width)
{
    return QStringLiteral("%1 %2%3%4 at %5 pt")
        .arg(s.family.isEmpty() ? QStringLiteral("(default)") : s.family)
        .arg(s.size)
        .arg(s.bold ? QStringLiteral(" bold") : QString())
        .arg(s.italic ? QStringLiteral(" italic") : QString())
        .arg(width);
}

void expectSameHeight(const QString& text, const report::TextStyle& s, double width, const char* name = "")
{
    EXPECT_EQ(report::wrappedTextHeight(text, s, width), referenceHeight(text, s, width))
        << name << " \"" << qPrintable(shown(text)) << "\" in " << qPrintable(describe(s, width));
}

// The PDF writer's resolution and another
const double LayoutDpis[] = {600, 720};

// Where a text layout breaks text, when the lines are measured from words at all.
void expectSameLines(const QString& text, const report::TextStyle& s, double width, const char* name = "")
{
    // wrappedLines() may give no answer for a text, which is passed over here and is no failure.
    // If it declined every text this check would still pass, so the test on generated texts also
    // counts the answers.
    for (const double dpi : LayoutDpis)
        if (const auto lines = report::wrappedLines(text, s, width, dpi)) {
            const std::vector<report::WrappedLine> reference = referenceLines(text, s, width, dpi);
            EXPECT_EQ(linesShown(*lines), linesShown(reference))
                << name << " \"" << qPrintable(shown(text)) << "\" in " << qPrintable(describe(s, width)) << " at " << dpi << " dpi";
        }
}

// Widths 0 and 1 are narrower than the letters of these styles, so a break is taken wherever one
// is allowed; 352.8 and 525.6 points are 4.9 and 7.3 inches.
const double Widths[] = {0, 1, 36, 72, 144, 252, 352.8, 525.6}; // points: nothing to a page's width

QString u(const char16_t* s) { return QString::fromUtf16(s); }

struct WrappedCase {
    const char* name;
    QString text;
};

// The entries cover what can make a sum of word widths differ from Qt's wrapping: blanks at the
// ends of lines, characters that allow or forbid a break, pairs that kern or join, and scripts
// with their own shaping or direction. The name only labels failures. Each text is tried in 64
// combinations, eight styles by eight widths.
std::vector<WrappedCase> texts()
{
    return {
        {"short", QStringLiteral("Painting")},
        {"empty", QString()},
        {"one space", QStringLiteral(" ")},
        {"spaces only", QStringLiteral("        ")},
        {"many spaces", QString(300, u' ')},
        {"spaces wider than the line between words", QStringLiteral("Raking") + QString(120, u' ') + QStringLiteral("leaves")},
        {"trailing spaces", QStringLiteral("Raking leaves          ")},
        {"leading spaces", QStringLiteral("     Raking leaves")},
        {"two spaces between words", QStringLiteral("Raking  leaves  and  mowing  lawns  all  day  long")},
        {"tab", QStringLiteral("Hours\t12")},
        {"soft hyphen", u(u"Commu\u00ADnity ser\u00ADvice")},
        {"no-break spaces", u(u"Room\u00A012\u00A0B and Room\u00A014")},
        {"ampersand", QStringLiteral("Parks & Recreation && more")},
        {"newline", QStringLiteral("First line\nSecond line")},
        {"newlines only", QStringLiteral("\n\n\n")},
        {"empty lines between", QStringLiteral("First\n\n\nLast")},
        {"spaces before a newline", QStringLiteral("First      \n   Second")},
        {"carriage return and newline", QStringLiteral("First line\r\nSecond line")},
        {"trailing newline", QStringLiteral("One line\n")},
        {"two trailing newlines", QStringLiteral("One line\n\n")},
        {"leading newline", QStringLiteral("\nOne line")},
        {"line separator", u(u"First\u2028Second")},
        {"paragraph separator", u(u"First\u2029Second")},
        {"hyphenated", QStringLiteral("Supercalifragilisticexpialidocious-and-then-some-more-letters")},
        {"slashes", QStringLiteral("and/or either/or 12/15/2026")},
        {"long word without breaks", QString(200, u'W')},
        {"long words", QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis Floccinaucinihilipilification "
                                      "Antidisestablishmentarianism")},
        {"numbers and signs", QStringLiteral("$12.50 paid, 10% off, +3 hours (2.5 each) on 2026-12-15; #4 @ 9:30.")},
        {"punctuation joined", QStringLiteral("\"Quoted,\" he said; 'single' (paren) [bracket] {brace} e.g. i.e.: yes! no?")},
        {"punctuation that breaks", QStringLiteral("Hello!World (a)(b) x,(y) f(x) 5%off $x a+b 1+1 x|y")},
        {"several lines",
         QStringLiteral("Notes on skill 17, with enough words to wrap over two lines of the listing's notes "
                        "column when it is printed, and then a good deal more so that a narrow column takes "
                        "several lines and a wide one still more than one.")},
        {"accented Latin", u(u"Cr\u00E8me br\u00FBl\u00E9e, \u0141\u00F3d\u017A, \u00C5ngstr\u00F6m, \u0160koda, "
                             u"Stra\u00DFe, \u0131\u0130 \u01C6 \u0149")},
        {"combining accent", u(u"Cafe\u0301 de\u0301ja\u0300 vu")},
        {"Greek", u(u"\u039A\u03BF\u03B9\u03BD\u03C9\u03C6\u03B5\u03BB\u03AE\u03C2 \u03B5\u03C1\u03B3\u03B1\u03C3\u03AF\u03B1")},
        {"Cyrillic", u(u"\u041E\u0431\u0449\u0435\u0441\u0442\u0432\u0435\u043D\u043D\u044B\u0435 \u0440\u0430\u0431\u043E\u0442\u044B")},
        {"Hebrew", u(u"\u05E2\u05D1\u05D5\u05D3\u05D4 \u05E9\u05D9\u05E8\u05D5\u05EA")},
        {"Arabic", u(u"\u062E\u062F\u0645\u0629 \u0627\u0644\u0645\u062C\u062A\u0645\u0639")},
        {"Latin with Hebrew", u(u"Hours \u05E2\u05D1\u05D5\u05D3\u05D4 12 more words")},
        {"Chinese", u(u"\u793E\u533A\u670D\u52A1\u5DE5\u4F5C\u65F6\u95F4")},
        {"Latin with Chinese", u(u"Hours \u793E\u533A 12")},
        {"emoji", u(u"Done \U0001F44D")},
        {"control character", u(u"Bell\u0007 here")},
        {"hundreds of lines", QStringLiteral("Line one\nand two ").repeated(150)},
        {"ligatures and kerning", QStringLiteral("office affluent fjord WAVY AVAst To. Ty, LT' \"A\" Yo")},
    };
}

// Every text, and every beginning of a sentence as it grows past a width
// (from a few characters to several lines), in every style.
void expectSameAsPainter()
{
    const QString sentence = u(u"Th\u00E9 caf\u00E9's volunteers raked 12 lots; WAVY AVAst, fi fl ffi ... "
                               u"and then more words, to fill a page's wide column at the smallest "
                               u"size well past its right edge: \u0141\u00F3d\u017A \u00C6sir.");
    for (const report::TextStyle& s : styles())
        for (const double w : Widths) {
            for (const WrappedCase& c : texts()) {
                expectSameHeight(c.text, s, w, c.name);
                expectSameLines(c.text, s, w, c.name);
            }
            // Lengths 1, 4, 7 and so on stop inside words as well as after them, so the last word
            // is seen both just fitting on a line and pushed to the next.
            for (qsizetype n = 1; n <= sentence.size(); n += 3) {
                expectSameHeight(sentence.left(n), s, w, "the beginning of a sentence");
                expectSameLines(sentence.left(n), s, w, "the beginning of a sentence");
            }
        }
}

TEST(WrappedTextHeight, IsThePaintersHeightForEveryTextStyleAndWidth) { expectSameAsPainter(); }

TEST(WrappedTextHeight, IsThePaintersHeightOnAnotherThread)
{
    // The thread is joined at once, so the two threads do not measure at the same time; what is
    // tested is that the answers do not depend on which thread asks.
    std::thread other([] { expectSameAsPainter(); });
    other.join();
}

// Texts of several words at the width they take, and a little under and over it.
TEST(WrappedTextHeight, AtTheEdgeOfTheWidth)
{
    const QImage device = measuringDevice();
    const QStringList words = {QStringLiteral("Lawn"), QStringLiteral("mowing,"), QStringLiteral("AVATAR"),
                               u(u"\u00E9t\u00E9"), QStringLiteral("office"), QStringLiteral("filing"),
                               QStringLiteral("W."), QStringLiteral("jf"), QStringLiteral("(Tuesday)")};
    for (const report::TextStyle& s : styles()) {
        const QFontMetricsF fm(report::fontFor(s), &device);
        QString text;
        for (const QString& word : words) {
            text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + word;
            // The metrics are in pixels at 720 dpi, so dividing by 10 gives points. The offsets
            // below then run from a hundredth of a pixel (0.001 points) to ten pixels (1 point)
            // either side of the exact fit, where a different rounding would wrap a word earlier
            // or later.
            const double natural = fm.horizontalAdvance(text) / 10.0;
            for (const double w : {natural, natural - 0.001, natural + 0.001, natural - 0.01, natural + 0.01,
                                   natural - 0.1, natural + 0.1, natural - 1, natural + 1}) {
                expectSameHeight(text, s, w);
                expectSameLines(text, s, w);
            }
        }
    }
}

// Every two and three characters of each line-breaking kind, spaces among
// them, at a width where every place a line may break ends a line.
TEST(WrappedTextHeight, BreaksWhereThePainterBreaks)
{
    // Thirty characters, which give 900 pairs and 27000 triples. The escape for the accented e
    // ends after four digits, so the 7 behind it is a character of its own and stands for the
    // digits.
    const QString alphabet = u(u"aZ\u00E97,.:'\"!?([{)]}$+\\%-/&#=\u00A0 |\u2014");
    const report::TextStyle s = style("", 9);
    for (const QChar a : alphabet)
        for (const QChar b : alphabet) {
            // Nothing fits in half a point, so "a a" takes two lines, while the same letters
            // around a no-break space stay on one.
            expectSameHeight(QString(a) + b, s, 0.5);
            expectSameLines(QString(a) + b, s, 0.5);
            for (const QChar c : alphabet) {
                expectSameHeight(QString(a) + b + c, s, 0.5);
                expectSameLines(QString(a) + b + c, s, 0.5);
            }
        }
}

// Texts made of words drawn from a fixed seed, the width drawn too: the
// measuring must take most of them (it does no good otherwise) and agree
// with the painter on every one.
TEST(WrappedTextHeight, IsThePaintersHeightForGeneratedTexts)
{
    const QStringList words = {
        QStringLiteral("the"), QStringLiteral("client"), QStringLiteral("worked"), QStringLiteral("hours"),
        QStringLiteral("at"), QStringLiteral("agency"), QStringLiteral("painting"), QStringLiteral("fences"),
        QStringLiteral("Carpentry"), QStringLiteral("WAVY"), QStringLiteral("office"), QStringLiteral("filing,"),
        QStringLiteral("lawn"), QStringLiteral("mowing."), QStringLiteral("(certified)"), QStringLiteral("12"),
        QStringLiteral("$40"), QStringLiteral("10%"), QStringLiteral("don't"),
        QStringLiteral("\"basic\""), QStringLiteral("yes!"), QStringLiteral("A"), QStringLiteral("jiffy"),
        QStringLiteral("Supercalifragilisticexpialidocious"), u(u"caf\u00E9"), u(u"\u0141\u00F3d\u017A"),
        u(u"na\u00EFve"), QStringLiteral("T.V."),
    };
    // words the painter may break inside: left to it, so drawn seldom
    const QStringList rare = {QStringLiteral("e-mail"), QStringLiteral("and/or"), QStringLiteral("3.5"),
                              QStringLiteral("f(x)"), u(u"\u05E2\u05D1")};
    const std::vector<report::TextStyle> some = {style("", 9), style("DejaVu Sans", 10, true),
                                                 style("DejaVu Serif", 8, false, true)};
    // mt19937 gives the same numbers everywhere for one seed, but the distributions may turn them
    // into other values with another standard library, so the texts repeat exactly only with the
    // same one.
    std::mt19937 random(20261215);
    int answered = 0, laidOut = 0, made = 0;
    for (int k = 0; k < 3000; ++k) {
        const int count = std::uniform_int_distribution<int>(1, 40)(random);
        QString text;
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                const int gap = std::uniform_int_distribution<int>(0, 19)(random);
                text += gap == 0 ? QStringLiteral("\n") : gap == 1 ? QStringLiteral("  ") : QStringLiteral(" ");
            }
            // One word in 200 comes from the rare list. With about 20 words to a text on average,
            // roughly one text in ten holds such a word, which leaves room for the three quarters
            // demanded at the end.
            const QStringList& from = std::uniform_int_distribution<int>(0, 199)(random) == 0 ? rare : words;
            text += from[std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(random)];
        }
        const report::TextStyle& s = some[size_t(k) % some.size()];
        const double w = std::uniform_real_distribution<double>(20, 540)(random);
        const double reference = referenceHeight(text, s, w);
        EXPECT_EQ(report::wrappedTextHeight(text, s, w), reference) << qPrintable(shown(text)) << " in " << qPrintable(describe(s, w));
        if (const std::optional<int> lines = report::wrappedLineCount(text, s, w)) {
            ++answered;
            EXPECT_EQ(report::linesHeight(*lines, s), reference) << qPrintable(shown(text)) << " in " << qPrintable(describe(s, w));
        }
        // With newlines turned into spaces the line positions are compared on a single paragraph.
        // One gap in twenty is drawn as a newline, so a text of 40 words would otherwise hold one
        // about six times in seven.
        const QString oneParagraph = QString(text).replace(u'\n', u' ');
        expectSameLines(oneParagraph, s, w);
        if (report::wrappedLines(oneParagraph, s, w, 600))
            ++laidOut;
        ++made;
    }
    // Guards against agreement that comes only from declining to answer: of the 3000 texts at
    // least 2251 must have been measured from their words, for the heights and for the lines
    // alike.
    EXPECT_GT(answered, made * 3 / 4) << answered << " of " << made << " texts measured from their words";
    EXPECT_GT(laidOut, made * 3 / 4) << laidOut << " of " << made << " texts laid out from their words";
}

// More styles than are kept at once, each measured again after the others.
TEST(WrappedTextHeight, StaysRightAsStylesComeAndGo)
{
    const QString text = QStringLiteral("Weeding the community garden and then the next one over");
    // 19 sizes in regular and bold make 38 styles, the odd sizes in the serif face. In the second
    // and third rounds each style returns after 37 others, so whatever was kept for it may have
    // been dropped and must come out the same when made again.
    for (int round = 0; round < 3; ++round)
        for (int size = 6; size <= 24; ++size)
            for (const bool bold : {false, true}) {
                const report::TextStyle s = style(size % 2 ? "DejaVu Serif" : "DejaVu Sans", size, bold);
                for (const double w : {72.0, 200.0, 1000.0})
                    expectSameHeight(text, s, w);
            }
}

} // namespace
