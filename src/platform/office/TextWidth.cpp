#include "platform/office/TextWidth.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

#include <array>
#include <cmath>

namespace office {

namespace {

// The workbook's default font, in which widths are measured.
const QString kDefaultFont = QStringLiteral("Calibri");
constexpr double kDefaultPoints = 11;
// The width of a digit of the default font at 96 dots per inch, the unit of
// column widths (the file adds the column's own padding), and a little room
// beside the text.
constexpr double kDigitPixels = 7;
constexpr double kSlackPixels = 2;
// Texts are measured large and scaled, so that hinting does not count.
constexpr int kMeasurePixels = 1000;
// Whole texts kept per font; past that the kept ones are let go.
constexpr qsizetype kKeptTexts = 1000;

// The characters of numbers, money, percentages and dates in the formats
// the sheets use, whose widths are summed.
constexpr char16_t kSummed[] = u"0123456789 /:.,-+$%()#";

constexpr bool summed(char16_t c)
{
    for (const char16_t s : kSummed)
        if (s == c && s != 0)
            return true;
    return false;
}

} // namespace

struct TextWidths::Font {
    Font(const QString& name, bool bold) : name(name), bold(bold), font(name.isEmpty() ? kDefaultFont : name), metrics(font)
    {
        font.setPixelSize(kMeasurePixels);
        font.setBold(bold);
        font.setKerning(false);
        font.setHintingPreference(QFont::PreferNoHinting);
        metrics = QFontMetricsF(font);
        advance.fill(0);
        for (const char16_t c : kSummed)
            if (c != 0)
                advance[c] = metrics.horizontalAdvance(QString(QChar(c)));
        // a pair measured whole that is not the sum of its two (a ligature,
        // a contextual form) leaves every text to be measured whole
        for (const char16_t a : kSummed)
            for (const char16_t b : kSummed) {
                const QChar pair[] = {QChar(a), QChar(b)};
                if (a != 0 && b != 0 && metrics.horizontalAdvance(QString(pair, 2)) != advance[a] + advance[b])
                    sums = false;
            }
    }

    double measure(const QString& text)
    {
        if (sums) {
            double total = 0;
            bool plain = true;
            for (const QChar ch : text) {
                if (!summed(ch.unicode())) {
                    plain = false;
                    break;
                }
                total += advance[ch.unicode()];
            }
            if (plain)
                return total;
        }
        if (const auto it = texts.constFind(text); it != texts.cend())
            return *it;
        if (texts.size() >= kKeptTexts)
            texts.clear();
        const double width = metrics.horizontalAdvance(text);
        texts.insert(text, width);
        return width;
    }

    QString name;
    bool bold;
    QFont font;
    QFontMetricsF metrics;
    bool sums = true;
    std::array<double, 128> advance{};
    QHash<QString, double> texts;
};

TextWidths::TextWidths() = default;
TextWidths::~TextWidths() = default;

TextWidths::Font& TextWidths::font(const CellStyle& style)
{
    for (const auto& f : fonts_)
        if (f->bold == style.bold && f->name == style.fontName)
            return *f;
    fonts_.push_back(std::make_unique<Font>(style.fontName, style.bold));
    return *fonts_.back();
}

double TextWidths::pixels(const QString& text, const CellStyle& style)
{
    if (text.isEmpty())
        return 0;
    const double points = style.fontSize > 0 ? style.fontSize : kDefaultPoints;
    return font(style).measure(text) * (points * 96.0 / 72.0) / kMeasurePixels;
}

double FittedColumnWidth(double pixels) { return std::ceil((pixels + kSlackPixels) / kDigitPixels * 256) / 256; }

} // namespace office
