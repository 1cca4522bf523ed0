/*
 * Turns RTF into a QTextDocument and a QTextDocument back into RTF. Reading is one pass over the
 * characters: read() keeps a stack of states for nested groups, control() applies control words to
 * the current state, and text() gathers characters until the format changes, when flush() inserts
 * them. Writing walks the blocks and fragments first and then puts the font and colour tables it
 * collected ahead of the body. The two sides agree on colour 0 as the default colour and on a
 * closing paragraph mark that adds no empty paragraph when read back.
 */
#include "platform/ui/RichText.h"

#include <QColor>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <map>
#include <vector>

namespace ui {

namespace {

// The format and destination in force at one point of the text. A copy is pushed at each opening
// brace and taken back at the closing one, so what a group changes ends with the group.
struct RtfState {
    int font = 0;
    int halfPoints = 0; // 0: the document's default
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // An index into the colour table; 0 leaves the text in the document's default colour.
    int color = 0;
    int skip = 1;        // \ucN: characters that follow a \uN
    bool ignore = false; // an unknown or ignored destination
    enum class Dest { Text, FontTable, ColorTable } dest = Dest::Text;
};

// Reads the text in runs: the characters of one format go into the document
// together, in one edit of the document, so that a paragraph with thousands
// of format changes costs no more than its length.
class RtfReader {
public:
    RtfReader(const QString& rtf, QTextDocument& doc) : s_(rtf), cursor_(&doc) {}

    void run()
    {
        // One edit block makes the whole load a single change of the document. The last run is
        // still waiting in run_ when read() returns, hence the flush before the block ends.
        cursor_.beginEditBlock();
        read();
        flush();
        cursor_.endEditBlock();
    }

private:
    void read()
    {
        std::vector<RtfState> stack;
        RtfState st;
        int pendingSkip = 0;
        for (int i = 0; i < s_.size();) {
            const QChar c = s_[i];
            if (c == u'{') {
                stack.push_back(st);
                ++i;
                // \* marks a destination a reader may pass over. The state was pushed just before,
                // so the ignore flag falls away at this group's closing brace.
                if (i + 1 < s_.size() && s_[i] == u'\\' && s_[i + 1] == u'*') {
                    st.ignore = true;
                    i += 2;
                }
                continue;
            }
            if (c == u'}') {
                // Catches a font name that ends with its group and has no semicolon, as in {\f0
                // Arial}. After a semicolon the name is already stored and fontName_ is empty, so
                // nothing is stored twice.
                if (st.dest == RtfState::Dest::FontTable && !fontName_.trimmed().isEmpty())
                    storeFont();
                // A closing brace without an opening one ends the reading; the text gathered so
                // far still goes into the document.
                if (stack.empty())
                    break;
                st = stack.back();
                stack.pop_back();
                ++i;
                continue;
            }
            // Line ends in the RTF source are not text; paragraphs come from \par.
            if (c == u'\r' || c == u'\n') {
                ++i;
                continue;
            }
            if (c != u'\\') {
                if (pendingSkip > 0) {
                    --pendingSkip;
                } else {
                    text(st, QString(c));
                }
                ++i;
                continue;
            }
            // a control word or symbol
            ++i;
            if (i >= s_.size())
                break;
            const QChar n = s_[i];
            if (n == u'\\' || n == u'{' || n == u'}') {
                if (pendingSkip > 0)
                    --pendingSkip;
                else
                    text(st, QString(n));
                ++i;
                continue;
            }
            // Two hex digits stand for one byte of Windows-1252: \'e9 is 233, which decodes to é.
            // The whole escape counts as one fallback character, and the position moves past the
            // quote and both digits even when they are not hex.
            if (n == u'\'') {
                bool ok = false;
                const int code = s_.mid(i + 1, 2).toInt(&ok, 16);
                i += 3;
                if (pendingSkip > 0) {
                    --pendingSkip;
                    continue;
                }
                if (ok) {
                    const char byte = char(code);
                    text(st, decode_(QByteArrayView(&byte, 1)));
                }
                continue;
            }
            if (!n.isLetter()) {
                if (n == u'~')
                    text(st, QString(QChar(0xA0)));
                else if (n == u'-' || n == u'_')
                    text(st, QStringLiteral("-"));
                ++i;
                continue;
            }
            int j = i;
            while (j < s_.size() && s_[j].isLetter())
                ++j;
            const QString word = s_.mid(i, j - i);
            bool hasArg = false;
            int arg = 0;
            int k = j;
            // Example: \fs24 splits into the word fs and the number 24, and \b0 into b and 0. A
            // word without a number keeps hasArg false, which control() needs to tell \b from \b0.
            if (k < s_.size() && (s_[k] == u'-' || s_[k].isDigit())) {
                ++k;
                while (k < s_.size() && s_[k].isDigit())
                    ++k;
                arg = s_.mid(j, k - j).toInt();
                hasArg = true;
            }
            // One blank after a control word only ends the word; a second blank is text.
            if (k < s_.size() && s_[k] == u' ')
                ++k;
            i = k;
            pendingSkip = 0;
            control(st, word, hasArg, arg, pendingSkip);
        }
    }

    void control(RtfState& st, const QString& w, bool hasArg, int arg, int& pendingSkip)
    {
        // \b and \b1 switch bold on, \b0 switches it off; italic and underline follow the same
        // rule.
        const bool on = !hasArg || arg != 0;
        if (w == u"fonttbl") {
            st.dest = RtfState::Dest::FontTable;
        } else if (w == u"colortbl") {
            st.dest = RtfState::Dest::ColorTable;
            // A colour table starts from nothing, so that its first entry has index 0.
            colors_.clear();
            color_ = QColor(0, 0, 0);
            colorSet_ = false;
        } else if (w == u"red" || w == u"green" || w == u"blue") {
            (w == u"red" ? red_ : w == u"green" ? green_ : blue_) = arg;
            colorSet_ = true;
        } else if (w == u"stylesheet" || w == u"info" || w == u"pict" || w == u"header" || w == u"footer" || w == u"object") {
            // The text of these groups is not part of the note. Their control words are still
            // read, but text() drops their characters until the group closes.
            st.ignore = true;
        } else if (w == u"f") {
            // Inside the font table \f gives the number of the font being defined; elsewhere it
            // chooses the font of the text that follows.
            if (st.dest == RtfState::Dest::FontTable)
                fontIndex_ = arg;
            else
                st.font = arg;
        } else if (w == u"fs") {
            st.halfPoints = arg;
        } else if (w == u"b") {
            st.bold = on;
        } else if (w == u"i") {
            st.italic = on;
        } else if (w == u"ul") {
            st.underline = on;
        } else if (w == u"ulnone") {
            st.underline = false;
        } else if (w == u"cf") {
            st.color = arg;
        } else if (w == u"plain") {
            st.bold = st.italic = st.underline = false;
            st.halfPoints = 0;
            st.color = 0;
            st.font = 0;
        } else if (w == u"par") {
            if (!st.ignore && st.dest == RtfState::Dest::Text)
                paragraph();
        } else if (w == u"line") {
            text(st, QString(QChar(0x2028)));
        } else if (w == u"tab") {
            text(st, QStringLiteral("\t"));
        } else if (w == u"uc") {
            st.skip = arg;
        } else if (w == u"u") {
            // The number is a signed 16-bit one, so code units from 0x8000 up come as negatives:
            // -3913 + 65536 = 61623, which is U+F0B7. A character beyond 16 bits arrives as two
            // such words whose halves meet again in run_.
            text(st, QString(QChar(char16_t(arg < 0 ? arg + 65536 : arg))));
            pendingSkip = st.skip;
        }
    }

    void storeFont()
    {
        QString name = fontName_.trimmed();
        // The semicolon that ends an entry was added to the name before this call: "Arial;" is
        // stored as "Arial".
        if (name.endsWith(u';'))
            name.chop(1);
        fonts_[fontIndex_] = name.trimmed();
        fontName_.clear();
    }

    // Sends characters where the current destination wants them: into a font's name, into the
    // colour table as entry ends, or into the run of body text.
    void text(const RtfState& st, const QString& t)
    {
        if (st.ignore)
            return;
        if (st.dest == RtfState::Dest::FontTable) {
            fontName_ += t;
            if (t == u";")
                storeFont();
            return;
        }
        if (st.dest == RtfState::Dest::ColorTable) {
            if (t == u";") {
                // An entry without components, such as the first one in {\colortbl ;, is kept as
                // an invalid colour. That holds the later indexes in place, and flush() sets no
                // colour for it.
                colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
                red_ = green_ = blue_ = 0;
                colorSet_ = false;
            }
            return;
        }
        // The break held by paragraph() is made only now that text follows it. The run gathered so
        // far belongs to the paragraph before, so it goes in first.
        if (pendingParagraph_) {
            flush();
            cursor_.insertBlock();
            pendingParagraph_ = false;
        }
        const Format f{st.font, st.halfPoints, st.bold, st.italic, st.underline, st.color};
        // flush() reads runFormat_, so the old run has to go out before the new format replaces
        // it.
        if (!(f == runFormat_))
            flush();
        runFormat_ = f;
        run_ += t;
    }

    // The characters gathered in one format go into the document.
    void flush()
    {
        if (run_.isEmpty())
            return;
        const Format& r = runFormat_;
        QTextCharFormat f;
        const auto font = fonts_.find(r.font);
        if (font != fonts_.end() && !font->second.isEmpty())
            f.setFontFamilies({font->second});
        // RTF sizes are in half points: 17 gives 8.5 points. With 0 no size is set and the
        // document's default holds.
        if (r.halfPoints > 0)
            f.setFontPointSize(r.halfPoints / 2.0);
        f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(r.italic);
        f.setFontUnderline(r.underline);
        // Index 0, an index past the end of the table and an invalid entry all leave the colour
        // unset.
        if (r.color > 0 && r.color < int(colors_.size()) && colors_[size_t(r.color)].isValid())
            f.setForeground(colors_[size_t(r.color)]);
        cursor_.insertText(run_, f);
        run_.clear();
    }

    void paragraph()
    {
        // Of two breaks in a row the first is carried out and the second held, so a\par\par b
        // gives a, an empty paragraph and b. A break with no text after it is never made.
        if (pendingParagraph_) {
            flush();
            cursor_.insertBlock();
        }
        pendingParagraph_ = true;
    }

    // What a run of text looks like.
    struct Format {
        int font = 0;
        int halfPoints = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int color = 0;
        bool operator==(const Format&) const = default;
    };

    // Held by reference: the caller's string has to outlive run().
    const QString& s_;
    QTextCursor cursor_;
    std::map<int, QString> fonts_;
    int fontIndex_ = 0;
    QString fontName_;
    std::vector<QColor> colors_;
    QColor color_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;
    bool pendingParagraph_ = false;
    QString run_;
    Format runFormat_;
    QStringDecoder decode_{"windows-1252"};
};

QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (u == 0x2028) {
            // U+2028 is Qt's line break within a paragraph. The blank ends the control word, or
            // letters after it would be read as part of the word.
            out += QStringLiteral("\\line ");
        } else if (c == u'\t') {
            out += QStringLiteral("\\tab ");
        } else if (u >= 0x80) {
            out += QStringLiteral("\\u") + QString::number(qint16(u)) + u'?';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

bool IsRtf(const QString& text)
{
    return text.trimmed().startsWith(QLatin1String("{\\rtf"));
}

void LoadRichText(QTextDocument& document, const QString& stored)
{
    document.clear();
    if (!IsRtf(stored)) {
        document.setPlainText(stored);
        return;
    }
    // a fresh load is nothing to undo
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    RtfReader(stored, document).run();
    document.setUndoRedoEnabled(undo);
}

void LoadRichText(QTextEdit& box, const QString& stored)
{
    // a short note, laid out again without the bar, costs little
    const Qt::ScrollBarPolicy policy = box.verticalScrollBarPolicy();
    // A bar that appeared only once the text was in would narrow the box and have the text laid
    // out twice. The other two policies never change the width this way.
    if (policy == Qt::ScrollBarAsNeeded)
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LoadRichText(*box.document(), stored);
    box.setVerticalScrollBarPolicy(policy);
}

QString RichTextToRtf(const QTextDocument& document)
{
    std::vector<QString> fonts;
    std::vector<QColor> colors;
    const auto fontIndex = [&](const QString& family) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == family)
                return int(i);
        fonts.push_back(family);
        return int(fonts.size() - 1);
    };
    // Returns the position plus one, since entry 0 of the written table is the empty default; the
    // first colour met is \cf1.
    const auto colorIndex = [&](const QColor& c) {
        for (size_t i = 0; i < colors.size(); ++i)
            if (colors[i] == c)
                return int(i + 1);
        colors.push_back(c);
        return int(colors.size());
    };
    const QString defaultFamily = document.defaultFont().family();
    // A font sized in pixels has no point size (-1), and 8 points stand in for it.
    const double defaultSize = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 8.0;
    // Entered first so that the default family is font 0, the one \deff0 names.
    fontIndex(defaultFamily);

    QString body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            body += QStringLiteral("\\par\n");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? defaultFamily : families.front();
            const double size = f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize;
            // Each fragment starts from \plain and spells out its whole format, so nothing carries
            // over from the one before. Bold text of 8.5 points in font 1 begins with
            // \plain\f1\fs17\b and a blank.
            QString codes = QStringLiteral("\\plain\\f") + QString::number(fontIndex(family)) + QStringLiteral("\\fs")
                            + QString::number(qRound(size * 2));
            if (f.fontWeight() >= QFont::Bold)
                codes += QStringLiteral("\\b");
            if (f.fontItalic())
                codes += QStringLiteral("\\i");
            if (f.fontUnderline())
                codes += QStringLiteral("\\ul");
            if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
                codes += QStringLiteral("\\cf") + QString::number(colorIndex(f.foreground().color()));
            body += codes + u' ' + escaped(fragment.text());
        }
    }

    // The tables stand before the body in the file but are complete only after the walk above,
    // which is why the body is built apart.
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    for (size_t i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f") + QString::number(i) + u' ' + escaped(fonts[i]) + QStringLiteral(";}");
    out += u'}';
    if (!colors.empty()) {
        out += QStringLiteral("{\\colortbl ;");
        for (const QColor& c : colors)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += u'}';
    }
    out += u'\n' + body + QStringLiteral("\\par\n}");
    return out;
}

QString RichTextToPlain(const QString& stored)
{
    if (!IsRtf(stored))
        return stored;
    // Uses the same reader as the notes box, so the paragraphs here are those the box shows.
    QTextDocument doc;
    LoadRichText(doc, stored);
    return doc.toPlainText().replace(QChar(0x2028), u'\n');
}

} // namespace ui
