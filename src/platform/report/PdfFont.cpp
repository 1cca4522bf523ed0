/*
 * Turns text into glyph ids and advances and, at the end, writes the used part of a TrueType face
 * as PDF objects. Each PdfFont holds a shared Face, found by key in a process-wide map. glyphsOf()
 * looks a character up in the document's own Latin-1 table, then in the copy taken from the face,
 * then in the font itself, and marks the glyph as used. objects() builds the subset, widths and
 * Unicode map from those marks, so it belongs after the last text. The destructor gives newly
 * learnt Latin-1 entries back to the face, under its mutex.
 */
#include "platform/report/PdfFont.h"

#include "platform/report/PdfSyntax.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>

namespace report {

namespace {

// Big-endian, as TrueType tables are. A read outside the table gives 0, so a short or missing
// table reads as zeros and callers need no size check of their own.
quint16 be16(const QByteArray& b, int at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return quint16((quint8(b[at]) << 8) | quint8(b[at + 1]));
}

quint32 be32(const QByteArray& b, int at)
{
    return (quint32(be16(b, at)) << 16) | be16(b, at + 2);
}

// Unlike be16() this checks no range: b must already hold at + 2 bytes. Writing through the
// non-const operator detaches b, so a copy of a face's table can be changed without touching the
// face.
void put16(QByteArray& b, int at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}

void append16(QByteArray& b, quint16 v)
{
    b.append(char(v >> 8));
    b.append(char(v));
}

void append32(QByteArray& b, quint32 v)
{
    append16(b, quint16(v >> 16));
    append16(b, quint16(v));
}

// Sums the table as big-endian 32-bit words, wrapping on overflow, with a short last word filled
// up with zeros: the bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304.
quint32 tableChecksum(const QByteArray& t)
{
    quint32 sum = 0;
    for (int i = 0; i < t.size(); i += 4) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < t.size() ? quint8(t[i + k]) : 0);
        sum += v;
    }
    return sum;
}

// Four capital hex digits of a 16-bit value.
void appendHex4(QByteArray& out, quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    const char hex[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
    out.append(hex, 4);
}

// The UTF-16 code units of c in hex.
void appendUtf16Hex(QByteArray& out, char32_t c)
{
    // A character above U+FFFF takes two units: U+1F600 becomes D83DDE00.
    if (QChar::requiresSurrogates(c)) {
        appendHex4(out, QChar::highSurrogate(c));
        appendHex4(out, QChar::lowSurrogate(c));
    } else {
        appendHex4(out, quint32(c));
    }
}

} // namespace

// The tables and metrics are filled in by sharedFace() before another thread can get the face, and
// are read without a lock afterwards. Only latin and files change later.
struct PdfFont::Face {
    bool valid = false;
    double upem = 2048, ascent = 0, descent = 0, underlinePos = 0, lineThickness = 0;
    int glyphs = 0;
    QString family, style;
    QFont::Style slant = QFont::StyleNormal;
    int weight = QFont::Normal;
    // the tables a subset is made of
    QByteArray head, hhea, maxp, hmtx, loca, glyf, cvt, fpgm, prep;
    std::mutex mutex; // guards latin and files
    Latin latin[256];
    // the embedded files of the last glyph sets used, deflated
    std::deque<std::pair<std::vector<bool>, QByteArray>> files;
};

namespace {

struct Faces {
    std::mutex mutex;
    std::unordered_map<QByteArray, std::shared_ptr<PdfFont::Face>> byKey;
};

Faces& faces()
{
    static Faces f;
    return f;
}

// The face of font, read once per process. The key holds the face's own
// header, so a font file replaced under the same name is another face.
std::shared_ptr<PdfFont::Face> sharedFace(const QRawFont& font, const QByteArray& head, const QByteArray& maxp)
{
    const QByteArray key = font.familyName().toUtf8() + '|' + font.styleName().toUtf8() + '|' + QByteArray::number(font.weight())
                           + '|' + QByteArray::number(int(font.style())) + '|' + head + maxp;
    Faces& all = faces();
    // Held while the tables are read as well, so a second thread asking for the same face waits
    // and gets it complete.
    std::lock_guard<std::mutex> lock(all.mutex);
    std::shared_ptr<PdfFont::Face>& face = all.byKey[key];
    if (face)
        return face;
    // The entry is in the map from here on even if the face turns out unusable; later calls then
    // get it with valid still false and do not read the tables again.
    face = std::make_shared<PdfFont::Face>();
    face->head = head;
    face->maxp = maxp;
    face->glyf = font.fontTable("glyf");
    const double upem = be16(head, 18);
    if (face->glyf.isEmpty() || upem <= 0)
        return face; // not a TrueType outline font
    face->hhea = font.fontTable("hhea");
    face->hmtx = font.fontTable("hmtx");
    face->loca = font.fontTable("loca");
    face->cvt = font.fontTable("cvt ");
    face->fpgm = font.fontTable("fpgm");
    face->prep = font.fontTable("prep");
    QRawFont sized = font;
    // At a pixel size equal to the units per em one pixel is one font unit, so the metrics below
    // come out in font units.
    sized.setPixelSize(upem);
    face->upem = upem;
    face->ascent = sized.ascent();
    face->descent = sized.descent();
    face->underlinePos = sized.underlinePosition();
    face->lineThickness = sized.lineThickness();
    face->glyphs = be16(maxp, 4);
    face->family = font.familyName();
    face->style = font.styleName();
    face->slant = font.style();
    face->weight = font.weight();
    face->valid = face->glyphs > 0;
    return face;
}

} // namespace

PdfFont::PdfFont(const QRawFont& font) : font_(font)
{
    if (!font_.isValid())
        return;
    const QByteArray head = font_.fontTable("head");
    const QByteArray maxp = font_.fontTable("maxp");
    // These sizes cover the fixed offsets used later: subsetFile() writes into head up to byte 51
    // and into maxp at bytes 4 and 5.
    if (head.size() < 54 || maxp.size() < 6)
        return;
    face_ = sharedFace(font_, head, maxp);
    if (!face_->valid)
        return;
    upem_ = face_->upem;
    font_.setPixelSize(upem_);
    ascent_ = face_->ascent;
    descent_ = face_->descent;
    underlinePos_ = face_->underlinePos;
    lineThickness_ = face_->lineThickness;
    const int glyphs = face_->glyphs;
    // The three arrays are indexed by glyph id and have the same length, at least 1 as a valid
    // face has glyphs; a negative advance means not measured yet.
    advances_.assign(size_t(glyphs), -1.f);
    unicode_.assign(size_t(glyphs), 0);
    used_.assign(size_t(glyphs), false);
    {
        // Copied once under the lock, so that glyphsOf() can read its own table without locking
        // for each character.
        std::lock_guard<std::mutex> lock(face_->mutex);
        std::copy(std::begin(face_->latin), std::end(face_->latin), std::begin(faceLatin_));
    }
    valid_ = true;
}

PdfFont::PdfFont(const PdfFont& original, const QFont& source, bool canMakeFace)
    : source_(source), canMakeFace_(canMakeFace), face_(original.face_), valid_(original.valid_)
{
    // font_ is left invalid on purpose. Characters found in faceLatin_ need no font, and glyphOf()
    // or advanceOf() calls makeFont() for the others.
    if (!valid_)
        return;
    upem_ = original.upem_;
    ascent_ = original.ascent_;
    descent_ = original.descent_;
    underlinePos_ = original.underlinePos_;
    lineThickness_ = original.lineThickness_;
    const size_t glyphs = size_t(face_->glyphs);
    advances_.assign(glyphs, -1.f);
    unicode_.assign(glyphs, 0);
    used_.assign(glyphs, false);
    std::lock_guard<std::mutex> lock(face_->mutex);
    std::copy(std::begin(face_->latin), std::end(face_->latin), std::begin(faceLatin_));
}

void PdfFont::makeFont()
{
    if (canMakeFace_) {
        QRawFont raw = QRawFont::fromFont(source_);
        if (raw.isValid()) {
            const QByteArray head = raw.fontTable("head");
            const QByteArray maxp = raw.fontTable("maxp");
            // Equal keys give the same Face object, so comparing pointers tells whether this is
            // the same face. With another one the glyph ids would not fit the subset and widths.
            if (head.size() >= 54 && maxp.size() >= 6 && sharedFace(raw, head, maxp) == face_) {
                raw.setPixelSize(upem_);
                font_ = raw;
                return;
            }
        }
    }
    // A failure is remembered, so later look-ups throw at once without trying to make the font
    // again.
    canMakeFace_ = false;
    throw FaceUnavailable();
}

// What this document learnt of the Latin-1 characters stays with the face.
PdfFont::~PdfFont()
{
    // Without a valid face there is nothing to give back, and face_ may be null.
    if (!valid_)
        return;
    std::lock_guard<std::mutex> lock(face_->mutex);
    // An entry the face already has is kept; only characters new to it are added, for documents
    // begun later.
    for (int c = 0; c < 256; ++c)
        if (latin_[c].known && !face_->latin[c].known)
            face_->latin[c] = latin_[c];
}

quint16 PdfFont::glyphOf(char32_t c)
{
    if (!font_.isValid())
        makeFont();
    if (bmp_.empty())
        bmp_.assign(0x10000, 0); // made when a character is first looked up
    // The value is stored one higher than the glyph, so a character the font lacks is remembered
    // too: glyph 0 is stored as 1 and is not looked up again.
    if (c < 0x10000 && bmp_[c])
        return quint16(bmp_[c] - 1);
    QChar units[2];
    int n = 0;
    if (QChar::requiresSurrogates(c)) {
        units[0] = QChar(QChar::highSurrogate(c));
        units[1] = QChar(QChar::lowSurrogate(c));
        n = 2;
    } else {
        units[0] = QChar(char16_t(c));
        n = 1;
    }
    quint32 g[2] = {0, 0};
    int count = 2;
    // A failed look-up or an id past the face's glyph count becomes glyph 0, since callers index
    // advances_, used_ and unicode_ with the result unchecked.
    if (!font_.glyphIndexesForChars(units, n, g, &count) || count < 1 || g[0] >= advances_.size())
        g[0] = 0;
    const quint16 glyph = quint16(g[0]);
    if (c < 0x10000)
        bmp_[c] = quint16(glyph + 1);
    return glyph;
}

double PdfFont::advanceOf(quint16 glyph)
{
    // A reference into the cache, so the measured advance is stored by assigning to it. The glyph
    // must be below the face's glyph count, as glyphOf() ensures.
    float& a = advances_[glyph];
    if (a < 0) {
        if (!font_.isValid())
            makeFont();
        const quint32 g = glyph;
        QPointF adv;
        font_.advancesForGlyphIndexes(&g, &adv, 1, QRawFont::UseDesignMetrics);
        a = float(adv.x());
    }
    return a;
}

double PdfFont::glyphsOf(QStringView text, std::vector<quint16>& glyphs)
{
    double width = 0;
    const size_t start = glyphs.size();
    glyphs.resize(start + size_t(text.size())); // at most a glyph a code unit
    quint16* out = glyphs.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        // The shortest path skips marking the glyph, which is right because latin_ is filled only
        // after the glyph was marked as used in this document.
        if (c < 256 && latin_[c].known) {
            *out++ = latin_[c].glyph;
            width += latin_[c].advance;
            continue;
        }
        // A surrogate pair is joined into one character and its second unit skipped; a lone
        // surrogate is looked up as it stands.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        quint16 g = 0;
        float advance = 0;
        // Known of the face but new to this document: no font is needed, yet the glyph must still
        // go through the marking below.
        if (c < 256 && faceLatin_[c].known) {
            g = faceLatin_[c].glyph;
            advance = faceLatin_[c].advance;
            // widthsArray() reads advances_, which advanceOf() would otherwise have filled.
            advances_[g] = advance; // for the widths
        } else {
            g = glyphOf(c);
            advance = float(advanceOf(g));
        }
        *out++ = g;
        width += advance;
        // Only the first character drawn with a glyph is kept. If two characters share a glyph,
        // copied text gives the first one for both.
        if (!used_[g]) {
            used_[g] = true;
            unicode_[g] = c;
            if (recording_)
                firstUses_.push_back(FirstUse{g, c, advance});
        }
        if (c < 256)
            latin_[c] = Latin{advance, g, true};
    }
    // Each joined surrogate pair left one place unused at the end, which is cut off here.
    glyphs.resize(size_t(out - glyphs.data()));
    return width;
}

void PdfFont::addFirstUses(const std::vector<FirstUse>& uses)
{
    for (const FirstUse& u : uses) {
        // A glyph already used here keeps its character, so the order in which several copies'
        // lists are added decides which character the Unicode map gives.
        if (size_t(u.glyph) >= used_.size() || used_[u.glyph])
            continue;
        used_[u.glyph] = true;
        unicode_[u.glyph] = u.character;
        if (advances_[u.glyph] < 0)
            advances_[u.glyph] = u.advance;
    }
}

namespace {

// A TrueType file of the tables, in the order of their tags.
QByteArray trueTypeFile(const std::map<QByteArray, QByteArray>& tables)
{
    const int n = int(tables.size());
    int power = 1, log2 = 0;
    // Finds the largest power of two not above the table count, for the header's search fields.
    // With 9 tables power is 8 and log2 is 3, and the fields are 128, 3 and 16.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, quint16(n));
    append16(out, quint16(power * 16));
    append16(out, quint16(log2));
    append16(out, quint16(n * 16 - power * 16));
    // Table data begins after the 12-byte header and 16 bytes a table: at 156 for 9 tables.
    int offset = 12 + 16 * n;
    for (const auto& [tag, data] : tables) {
        out += tag;
        append32(out, tableChecksum(data));
        append32(out, quint32(offset));
        append32(out, quint32(data.size()));
        // The directory holds the true length, while the next offset is rounded up to a multiple
        // of 4: a table of 10 bytes takes 12. This must match the padding in the loop below.
        offset += int((data.size() + 3) & ~3);
    }
    for (const auto& [tag, data] : tables) {
        out += data;
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}

} // namespace

// The face with only the used glyphs' outlines (and the parts of composite
// glyphs); glyph ids stay as they are, so the text needs no renumbering.
QByteArray PdfFont::subsetFile() const
{
    QByteArray head = face_->head;
    QByteArray hhea = face_->hhea;
    QByteArray maxp = face_->maxp;
    const QByteArray& hmtx = face_->hmtx;
    const QByteArray& loca = face_->loca;
    const QByteArray& glyf = face_->glyf;
    // The loca table holds byte offsets in 32 bits or half offsets in 16; a short entry of 60
    // means byte 120. Glyph g runs from entry g to entry g + 1.
    const bool longLoca = be16(head, 50) == 1;
    const int glyphCount = int(used_.size());
    const auto glyphRange = [&](int g) -> std::pair<int, int> {
        if (longLoca)
            return {int(be32(loca, g * 4)), int(be32(loca, g * 4 + 4))};
        return {be16(loca, g * 2) * 2, be16(loca, g * 2 + 2) * 2};
    };

    std::vector<bool> keep = used_;
    // Glyph 0 stands in for characters the font lacks and has to be in a TrueType file, used or
    // not.
    keep[0] = true;
    // composite glyphs name their parts
    std::vector<int> todo;
    for (int g = 0; g < glyphCount; ++g)
        if (keep[size_t(g)])
            todo.push_back(g);
    while (!todo.empty()) {
        const int g = todo.back();
        todo.pop_back();
        const auto [from, to] = glyphRange(g);
        // A glyph's 10-byte header begins with its contour count, which is negative for a
        // composite. Empty and simple glyphs have no parts to follow.
        if (to - from < 10 || qint16(be16(glyf, from)) >= 0)
            continue;
        int at = from + 10;
        for (;;) {
            const quint16 flags = be16(glyf, at);
            const quint16 part = be16(glyf, at + 2);
            // Only parts not kept before are queued. This follows nested composites and also ends
            // the walk if glyphs name each other in a circle.
            if (part < glyphCount && !keep[part]) {
                keep[part] = true;
                todo.push_back(part);
            }
            // Steps over one part's record: flags and glyph id, two arguments as words or bytes,
            // then a scale of one, two or four 2-byte values. Flags 0x0029 give 4 + 4 + 2 = 10
            // bytes, with another part following.
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            // Stops at the last part, or at the glyph's end if the flags promise more than it
            // holds.
            if (!(flags & 0x0020) || at >= to)
                break;
        }
    }
    // Glyphs after the last kept one are cut off: if the highest is 68, count is 69. Glyph 0 is
    // kept, so count is at least 1.
    int count = glyphCount;
    while (count > 1 && !keep[size_t(count - 1)])
        --count;

    QByteArray newGlyf, newLoca;
    for (int g = 0; g < count; ++g) {
        // Written for dropped glyphs too. Such a glyph starts where the next one does, which means
        // no outline, and the ids after it do not shift.
        append32(newLoca, quint32(newGlyf.size()));
        if (!keep[size_t(g)])
            continue;
        const auto [from, to] = glyphRange(g);
        if (to > from && to <= glyf.size())
            newGlyf += glyf.mid(from, to - from);
        while (newGlyf.size() % 4)
            newGlyf.append('\0');
    }
    // One entry more than there are glyphs, as the end of the last one.
    append32(newLoca, quint32(newGlyf.size()));

    const int longMetrics = be16(hhea, 34);
    QByteArray newHmtx;
    // The first longMetrics glyphs have 4 bytes each (advance and bearing), the rest 2 bytes with
    // the last advance repeated. For 69 glyphs, 200 long metrics are cut to 276 bytes and the
    // header set to 69; with 3 the table takes 12 + 132 = 144 bytes. As count is at least 1, a
    // short hhea, which reads as 0, never reaches put16().
    if (longMetrics >= count) {
        newHmtx = hmtx.left(count * 4);
        put16(hhea, 34, quint16(count));
    } else
        newHmtx = hmtx.left(longMetrics * 4 + (count - longMetrics) * 2);
    put16(maxp, 4, quint16(count));
    // The new loca was written with 32-bit offsets, whatever the original had.
    put16(head, 50, 1);
    head[8] = head[9] = head[10] = head[11] = 0;   // checkSumAdjustment

    std::map<QByteArray, QByteArray> tables{{"head", head}, {"hhea", hhea}, {"maxp", maxp}, {"hmtx", newHmtx},
                                            {"loca", newLoca}, {"glyf", newGlyf}};
    for (const auto& [tag, t] :
         {std::pair{"cvt ", &face_->cvt}, std::pair{"fpgm", &face_->fpgm}, std::pair{"prep", &face_->prep}})
        if (!t->isEmpty())
            tables[QByteArray(tag)] = *t;
    return trueTypeFile(tables);
}

QByteArray PdfFont::widthsArray() const
{
    // One entry for each used glyph, in thousandths of the em: glyph 36 with advance 1366 of 2048
    // units gives "36 [667] ".
    QByteArray w = "[";
    for (size_t g = 0; g < used_.size(); ++g)
        if (used_[g]) {
            w += QByteArray::number(qulonglong(g));
            w += " [";
            w += QByteArray::number(qRound(advances_[g] * 1000.0 / upem_));
            w += "] ";
        }
    w += ']';
    return w;
}

QByteArray PdfFont::unicodeMap() const
{
    QByteArray entries;
    int inBlock = 0;
    QByteArray block;
    // Each block states its number of entries first, so entries gather in block until it is
    // closed. Nothing is written for an empty block, so the last call may follow a full one.
    const auto flush = [&] {
        if (inBlock)
            entries += QByteArray::number(inBlock) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        inBlock = 0;
    };
    for (size_t g = 0; g < used_.size(); ++g) {
        // A glyph whose character is U+0000 gets no entry. Otherwise glyph 36 drawn for A gives
        // <0024> <0041>.
        if (!used_[g] || !unicode_[g])
            continue;
        block += '<';
        appendHex4(block, quint32(g));
        block += "> <";
        appendUtf16Hex(block, unicode_[g]);
        block += ">\n";
        // A bfchar block may hold at most 100 entries, so 250 glyphs make blocks of 100, 100 and
        // 50.
        if (++inBlock == 100)
            flush();
    }
    flush();
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n"
           + entries + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// The embedded subset's stream object; a document that used the same
// glyphs as one shortly before gets the file made then.
QByteArray PdfFont::fileObject(Deflater& deflater) const
{
    constexpr size_t Kept = 8;
    {
        std::lock_guard<std::mutex> lock(face_->mutex);
        for (const auto& [used, body] : face_->files)
            if (used == used_)
                return body;
    }
    // Made without the lock, so other documents using the face are not held up. Two threads may
    // then build the same file, and both results are stored.
    const QByteArray file = subsetFile();
    QByteArray body = pdfStream(file, "/Length1 " + QByteArray::number(file.size()), &deflater);
    std::lock_guard<std::mutex> lock(face_->mutex);
    // The oldest file goes first, however recently it was reused.
    if (face_->files.size() >= Kept)
        face_->files.pop_front();
    face_->files.emplace_back(used_, body);
    return body;
}

QList<QByteArray> PdfFont::objects(int first, const QByteArray& subsetTag, Deflater& deflater) const
{
    QString ps = face_->family + u'-' + face_->style;
    QByteArray name;
    // Keeps printable ASCII without spaces and the characters PDF syntax reserves, which would end
    // the name early: "Some Sans-Bold" becomes "SomeSans-Bold".
    for (QChar c : ps)
        if (c.unicode() > 32 && c.unicode() < 127 && !QByteArrayView("()<>[]{}/%#").contains(char(c.unicode())))
            name += char(c.unicode());
    name = subsetTag + '+' + name;
    const QByteArray& head = face_->head;
    // PDF font metrics are in thousandths of the em: 1536 of 2048 units gives 750.
    const auto em = [this](double units) { return QByteArray::number(qRound(units * 1000.0 / upem_)); };
    const QByteArray bbox = '[' + em(qint16(be16(head, 36))) + ' ' + em(qint16(be16(head, 38))) + ' ' + em(qint16(be16(head, 40)))
                            + ' ' + em(qint16(be16(head, 42))) + ']';
    const auto r = [](int n) -> QByteArray { return QByteArray::number(n) + " 0 R"; };
    QList<QByteArray> out;
    // The references rely on the order of the list, as writeObjects() numbers it from first. With
    // first 10 the CID font is 11, the descriptor 12, the file 13 and the Unicode map 14. A change
    // in order or number must also reach ObjectCount.
    out << "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" + r(first + 1)
               + "] /ToUnicode " + r(first + 4) + " >>";
    out << "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name
               + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " + r(first + 2)
               + " /CIDToGIDMap /Identity /DW 0 /W " + widthsArray() + " >>";
    // descent_ is positive here but PDF wants it below the baseline, so it is negated. The italic
    // angle and stem width are fixed values picked by slant and weight, not measured from the
    // face.
    out << "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox " + bbox + " /ItalicAngle "
               + QByteArray::number(face_->slant == QFont::StyleNormal ? 0 : -11) + " /Ascent " + em(ascent_) + " /Descent "
               + em(-descent_) + " /CapHeight " + em(ascent_) + " /StemV "
               + QByteArray(face_->weight >= QFont::Bold ? "120" : "80") + " /FontFile2 " + r(first + 3) + " >>";
    out << fileObject(deflater);
    out << pdfStream(unicodeMap(), QByteArray(), &deflater);
    return out;
}

} // namespace report
