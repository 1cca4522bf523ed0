#include "platform/report/WrappedText.h"

#include "platform/report/Render.h"

#include <QFontMetricsF>
#include <QImage>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace report {

namespace {

constexpr double MeasureDpi = 720; // the resolution heights are measured at
// Characters classed here: Basic Latin to the end of Latin Extended-B.
constexpr char16_t ClassedEnd = 0x250;
// A line decided this close (device pixels) to the width is left to the painter.
constexpr double Hair = 1.0 / 16;
constexpr size_t WordsKept = 16384;
constexpr size_t StylesKept = 8;

QImage measuringDevice(double dpi)
{
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    return device;
}

// How a character takes part in line breaking (the line breaking classes of
// the characters classed here; anything else is left to the painter).
enum class Kind : unsigned char {
    Other,
    Space,
    Newline,
    Letter,   // letters and symbols joining on both sides (AL)
    Digit,    // NU
    Infix,    // , . : ; (IS)
    Quote,    // ' " (QU)
    Stop,     // ! ? (EX)
    Open,     // ( [ { (OP)
    Close,    // ) ] } (CP, CL)
    Prefix,   // $ + \ (PR)
    Postfix,  // % (PO)
    Joiner,   // - / (HY, SY)
};

Kind classOf(char16_t c)
{
    switch (c) {
    case u' ': return Kind::Space;
    case u'\n': return Kind::Newline;
    case u',': case u'.': case u':': case u';': return Kind::Infix;
    case u'\'': case u'"': return Kind::Quote;
    case u'!': case u'?': return Kind::Stop;
    case u'(': case u'[': case u'{': return Kind::Open;
    case u')': case u']': case u'}': return Kind::Close;
    case u'$': case u'+': case u'\\': return Kind::Prefix;
    case u'%': return Kind::Postfix;
    case u'-': case u'/': return Kind::Joiner;
    case u'&': case u'#': case u'*': case u'@': case u'=': case u'<': case u'>': case u'_': case u'~': case u'^':
    case u'`': case 0xA0: // the no-break space joins as a letter does
        return Kind::Letter;
    default:
        break;
    }
    if (c >= u'0' && c <= u'9')
        return Kind::Digit;
    if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return Kind::Letter;
    if (c >= 0xC0 && c < ClassedEnd && QChar(c).isLetter() && QChar(c).decompositionTag() != QChar::Compat)
        return Kind::Letter;
    return Kind::Other;
}

// True when no line may break between two neighbouring characters that are
// not spaces, whatever stands around them; false when a break may (or the
// case is not plainly settled: it is left to the painter).
bool joined(Kind before, Kind after)
{
    // no break before a quote, an infix, a stop, a closing bracket, a
    // hyphen or slash, nor after a quote or an opening bracket
    switch (after) {
    case Kind::Quote: case Kind::Infix: case Kind::Stop: case Kind::Close: case Kind::Joiner:
        return true;
    default:
        break;
    }
    if (before == Kind::Quote || before == Kind::Open)
        return true;
    switch (before) {
    case Kind::Letter:
        return after == Kind::Letter || after == Kind::Digit;
    case Kind::Digit:
        return after == Kind::Letter || after == Kind::Digit || after == Kind::Prefix || after == Kind::Postfix;
    case Kind::Infix:
        return after == Kind::Letter;
    case Kind::Prefix: case Kind::Postfix:
        return after == Kind::Digit;
    default:
        return false;
    }
}

struct WordHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view s) const { return std::hash<std::u16string_view>()(s); }
};

// A style's font on a device of a resolution, with what was measured in
// it, kept per thread (fonts load per thread).
class Measuring {
public:
    Measuring(const TextStyle& style, double dpi)
        : family_(style.family), size_(style.size), bold_(style.bold), italic_(style.italic),
          underline_(style.underline), dpi_(dpi), device_(measuringDevice(dpi)), font_(fontFor(style)),
          fm_(font_, &device_)
    {
        // the face is not kept: it would hold its font engine past the font cache of the thread
        const QRawFont face = QRawFont::fromFont(font_);
        for (char16_t c = 0; c < ClassedEnd; ++c) {
            const Kind k = classOf(c);
            kinds_[c] = k == Kind::Space || k == Kind::Newline || (k != Kind::Other && face.supportsCharacter(QChar(c)))
                            ? k
                            : Kind::Other;
        }
        reach_ = std::max(0.0, -fm_.minRightBearing());
        spaceKern_.fill(NAN);
    }

    bool sameFont(const TextStyle& s, double dpi) const
    {
        return size_ == s.size && dpi_ == dpi && bold_ == s.bold && italic_ == s.italic && underline_ == s.underline
            && family_ == s.family;
    }

    Kind kind(QChar c) const { return c.unicode() < ClassedEnd ? kinds_[c.unicode()] : Kind::Other; }

    // the most a glyph reaches past its advance (device pixels)
    double reach() const { return reach_; }

    // the advance of a word with the spaces after it, shaped alone
    double advance(QStringView s) { return measured(s).advance; }

    // how far the last glyph of the first length characters of s (a word
    // with the spaces after it) reaches past its advance; NAN when that glyph
    // is not the last character's own (a ligature)
    double overhang(QStringView s, qsizetype length)
    {
        Measured& m = measured(s);
        if (m.overhang == Unmeasured)
            m.overhang = lastGlyphOverhang(s.left(length));
        return m.overhang;
    }

    // how much a space's advance changes before c (kerning)
    double spaceKern(QChar c)
    {
        double& k = spaceKern_[c.unicode()];
        if (std::isnan(k)) {
            const QString pair = QString(QChar(u' ')) + c;
            k = fm_.horizontalAdvance(pair) - advance(pair.left(1)) - advance(pair.right(1));
        }
        return k;
    }

    // n spaces, n below the size of Spaces
    double spacesAdvance(qsizetype n) { return advance(QStringView(Spaces).left(n)); }

    // the painter's height of lines lines (device pixels), lines > 0
    double linesHeight(int lines)
    {
        if (heights_.size() < size_t(lines))
            heights_.resize(size_t(lines), -1);
        double& h = heights_[size_t(lines) - 1];
        if (h < 0) {
            const QString text = QStringLiteral("x") + QStringLiteral("\nx").repeated(lines - 1);
            h = fm_.boundingRect(QRectF(0, 0, 1e7, 1e7), Qt::TextWordWrap, text).height();
        }
        return h;
    }

    // a laid out line's height and the leading above it (device pixels)
    std::pair<double, double> layoutLine()
    {
        if (layoutLine_.first < 0) {
            QTextLayout layout(QStringLiteral("x"), font_, &device_);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLineWidth(1e6);
            layout.endLayout();
            layoutLine_ = {line.height(), std::max(0.0, fm_.leading())};
        }
        return layoutLine_;
    }

    static constexpr char16_t Spaces[] = u"                                ";

private:
    static constexpr double Unmeasured = -1;

    struct Measured {
        double advance;
        double overhang = Unmeasured;
    };

    Measured& measured(QStringView s)
    {
        const std::u16string_view key(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
        const auto found = words_.find(key);
        if (found != words_.end())
            return found->second;
        if (words_.size() >= WordsKept)
            words_.clear();
        return words_.emplace(std::u16string(key), Measured{fm_.horizontalAdvance(s.toString())}).first->second;
    }

    double lastGlyphOverhang(QStringView word)
    {
        QTextLayout layout(word.toString(), font_, &device_);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (runs.size() != 1 || runs.front().glyphIndexes().isEmpty())
            return NAN;
        // the face is not kept: it would hold its font engine past the font cache of the thread
        const QList<quint32> own = runs.front().rawFont().glyphIndexesForString(word.right(1).toString());
        if (own.size() != 1 || own.front() != runs.front().glyphIndexes().back())
            return NAN;
        return std::max(0.0, -fm_.rightBearing(word.back()));
    }

    QString family_;
    double size_;
    bool bold_, italic_, underline_;
    double dpi_;
    QImage device_;
    QFont font_;
    QFontMetricsF fm_;
    double reach_ = 0;
    std::array<Kind, ClassedEnd> kinds_{};
    std::array<double, ClassedEnd> spaceKern_{};
    std::vector<double> heights_; // of 1, 2, ... lines (device pixels), -1 not measured yet
    std::pair<double, double> layoutLine_{-1, 0};
    std::unordered_map<std::u16string, Measured, WordHash, std::equal_to<>> words_;
};

Measuring& measuring(const TextStyle& style, double dpi)
{
    thread_local std::vector<std::unique_ptr<Measuring>> kept; // the most recent first
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i]->sameFont(style, dpi)) {
            if (i > 0)
                std::rotate(kept.begin(), kept.begin() + ptrdiff_t(i), kept.begin() + ptrdiff_t(i) + 1);
            return *kept.front();
        }
    if (kept.size() == StylesKept)
        kept.pop_back();
    kept.insert(kept.begin(), std::make_unique<Measuring>(style, dpi));
    return *kept.front();
}

// One line's worth of filling, as the painter's word wrap fills it: a word
// goes on the line when the line's words, the spaces between them and it
// fit the width (the spaces after it do not count); the first word of a line
// goes on it however wide. Answers false when a decision is too close to call.
class LineFiller {
public:
    LineFiller(Measuring& m, double width, std::vector<qsizetype>* starts) : m_(m), width_(width), starts_(starts) {}

    // a word of that advance starting at position at, the first length
    // characters of s (the word with the spaces after it)
    bool word(double advance, qsizetype at, QStringView s, qsizetype length)
    {
        if (!started_) {
            line_ += pending_ + advance;
            started_ = true;
        } else {
            const double candidate = line_ + pending_ + advance;
            if (candidate > width_ + Hair) {
                breakBefore(at, advance);
            } else if (candidate + m_.reach() + Hair < width_) {
                line_ = candidate;
            } else {
                // the last glyph's overhang decides it
                const double overhang = m_.overhang(s, length);
                if (std::isnan(overhang))
                    return false;
                if (candidate + overhang > width_ + Hair) {
                    breakBefore(at, advance);
                } else if (candidate + overhang < width_ - Hair) {
                    line_ = candidate;
                } else {
                    return false;
                }
            }
        }
        pending_ = 0;
        return true;
    }

    // spaces of that advance after the line's last word (or leading it)
    bool spaces(double advance)
    {
        if (advance > width_ - Hair)
            return false; // a run of spaces wider than the line ends it
        pending_ += advance;
        return true;
    }

    void newline()
    {
        ++lines_;
        line_ = pending_ = 0;
        started_ = false;
    }

    int lines() const { return lines_; }

private:
    void breakBefore(qsizetype at, double advance)
    {
        ++lines_;
        line_ = advance;
        if (starts_)
            starts_->push_back(at);
    }

    Measuring& m_;
    double width_;
    std::vector<qsizetype>* starts_;
    double line_ = 0;     // the advance of the line's words and the spaces between them
    double pending_ = 0;  // the spaces after the line's last word, before the next
    bool started_ = false;
    int lines_ = 1;
};

} // namespace

namespace {

// Fills lines of width (device pixels) with text as the painter does, a
// newline ending a line when newlines break; the lines after the first start
// where starts says, when given.
std::optional<int> fillLines(const QString& text, Measuring& m, double width, bool newlinesBreak,
                             std::vector<qsizetype>* starts)
{
    LineFiller fill(m, std::max(0.0, width), starts);
    const QChar* const s = text.constData();
    const qsizetype n = text.size();
    // the kerning of the space before position j with what stands there
    const auto kernBefore = [&](qsizetype j) {
        const Kind k = j < n ? m.kind(s[j]) : Kind::Other;
        return k == Kind::Other || k == Kind::Newline || k == Kind::Space ? 0.0 : m.spaceKern(s[j]);
    };
    qsizetype i = 0;
    while (i < n) {
        const Kind k = m.kind(s[i]);
        if (k == Kind::Other)
            return std::nullopt;
        if (k == Kind::Newline) {
            if (!newlinesBreak)
                return std::nullopt;
            fill.newline();
            ++i;
            continue;
        }
        if (k == Kind::Space) {
            // spaces leading a line
            qsizetype j = i;
            while (j < n && s[j] == u' ')
                ++j;
            if (j - i > qsizetype(std::size(Measuring::Spaces)) - 1)
                return std::nullopt;
            if (!fill.spaces(m.spacesAdvance(j - i) + kernBefore(j)))
                return std::nullopt;
            i = j;
            continue;
        }
        // a word: characters that never break between them, then its spaces
        qsizetype j = i + 1;
        Kind before = k;
        for (; j < n; ++j) {
            const Kind after = m.kind(s[j]);
            if (after == Kind::Space || (after == Kind::Newline && newlinesBreak))
                break;
            if (after == Kind::Other || !joined(before, after))
                return std::nullopt;
            before = after;
        }
        qsizetype e = j;
        while (e < n && s[e] == u' ')
            ++e;
        if (e - j > qsizetype(std::size(Measuring::Spaces)) - 1)
            return std::nullopt;
        if (e == j) {
            if (!fill.word(m.advance(QStringView(s + i, j - i)), i, QStringView(s + i, j - i), j - i))
                return std::nullopt;
        } else {
            // the word's advance as it stands before a space, then the spaces'
            const double spaces = m.spacesAdvance(e - j);
            if (!fill.word(m.advance(QStringView(s + i, e - i)) - spaces, i, QStringView(s + i, e - i), j - i)
                || !fill.spaces(spaces + kernBefore(e)))
                return std::nullopt;
        }
        i = e;
    }
    return fill.lines();
}

} // namespace

std::optional<int> wrappedLineCount(const QString& text, const TextStyle& style, double width)
{
    if (text.isEmpty())
        return 1;
    return fillLines(text, measuring(style, MeasureDpi), width * MeasureDpi / 72.0, true, nullptr);
}

std::optional<std::vector<WrappedLine>> wrappedLines(const QString& text, const TextStyle& style, double width, double dpi)
{
    if (text.isEmpty())
        return std::nullopt;
    Measuring& m = measuring(style, dpi);
    std::vector<qsizetype> starts;
    if (!fillLines(text, m, width * dpi / 72.0, false, &starts))
        return std::nullopt;
    const auto [height, leading] = m.layoutLine();
    std::vector<WrappedLine> lines;
    lines.reserve(starts.size() + 1);
    double y = 0;
    for (size_t i = 0; i <= starts.size(); ++i) {
        y = std::ceil(y + leading);
        const qsizetype from = i == 0 ? 0 : starts[i - 1];
        lines.push_back({from, (i < starts.size() ? starts[i] : text.size()) - from, y / (dpi / 72.0)});
        y += height;
    }
    return lines;
}

double linesHeight(int lines, const TextStyle& style)
{
    return measuring(style, MeasureDpi).linesHeight(std::max(lines, 1)) * 72.0 / MeasureDpi;
}

double paintersWrappedHeight(const QString& text, const TextStyle& style, double width)
{
    const QImage device = measuringDevice(MeasureDpi);
    const QFontMetricsF fm(fontFor(style), &device);
    const double scale = MeasureDpi / 72.0;
    const QRectF r = fm.boundingRect(QRectF(0, 0, width * scale, 1e7), Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
    return r.height() / scale;
}

} // namespace report
