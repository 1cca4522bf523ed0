/*
 * Turns numbers, glyph ids, text and data blocks into PDF syntax. The write functions put bytes at
 * a pointer and return the end, so the caller provides the room; the append functions reserve the
 * worst case with reserveTail, call them, then set the real size. Doubles become whole thousandths
 * first, which leaves the formatting to integer arithmetic. Deflater reuses one compressor and one
 * output buffer, so an instance serves one thread at a time; pdfStream wraps its result in a
 * stream dictionary.
 */
#include "platform/report/PdfSyntax.h"

#include "platform/report/ReportError.h"

#include <QString>
#include <array>
#include <cmath>
#include <new>
#include <libdeflate.h>

namespace report {

namespace {
// bytes a number is copied out in, whatever its length
constexpr size_t NumberCopy = 24;
// writePdfThousandths stores NumberCopy bytes even for a one-digit number, so the room callers
// reserve must cover the whole copy.
static_assert(NumberCopy <= size_t(PdfNumberRoom));

// the bytes a literal string escapes
constexpr std::array<bool, 256> escapedBytes()
{
    std::array<bool, 256> out{};
    // A raw carriage return in a literal string is read back as a line feed, which would change a
    // glyph id.
    out[size_t('(')] = out[size_t(')')] = out[size_t('\\')] = out[size_t('\r')] = true;
    return out;
}
constexpr std::array<bool, 256> Escaped = escapedBytes();
} // namespace

char* writePdfNumber(char* out, double v)
{
    // rounded half away from zero, as llround does
    const double scaled = v * 1000.0;
    // The cast drops the fraction, so half is added to the magnitude; -0.0004 scales to -0.4 and
    // ends as 0, written without a sign.
    return writePdfThousandths(out, scaled >= 0 ? qint64(scaled + 0.5) : -qint64(-scaled + 0.5));
}

char* writePdfThousandths(char* out, qint64 m)
{
    // written backwards to end, two digits at a time; at most 21 characters,
    // so the fixed-size copy below reads within buf
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char buf[2 * NumberCopy];
    char* const end = buf + NumberCopy;
    char* p = end;
    const bool negative = m < 0;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart.
    quint64 u = negative ? quint64(0) - quint64(m) : quint64(m);
    int frac = int(u % 1000);
    quint64 whole = u / 1000;
    if (frac) {
        // digits keeps the zeros after the point: for m = 1050, frac 50 shrinks to 5 with digits
        // 2, and the loop writes 5, then 0, giving 1.05.
        int digits = 3;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        for (int i = 0; i < digits; ++i) {
            *--p = char('0' + frac % 10);
            frac /= 10;
        }
        *--p = '.';
    }
    while (whole >= 100) {
        const size_t pair = size_t(whole % 100) * 2;
        whole /= 100;
        p -= 2;
        p[0] = Pairs[pair];
        p[1] = Pairs[pair + 1];
    }
    if (whole >= 10) {
        p -= 2;
        p[0] = Pairs[whole * 2];
        p[1] = Pairs[whole * 2 + 1];
    } else
        *--p = char('0' + whole);
    if (negative)
        *--p = '-';
    // Bytes past the returned end are leftovers of buf, to be overwritten or cut off by the
    // caller.
    std::memcpy(out, p, NumberCopy);
    return out + (end - p);
}

void appendPdfNumber(QByteArray& out, double v)
{
    char* const start = reserveTail(out, PdfNumberRoom);
    out.resize(out.size() + (writePdfNumber(start, v) - start));
}

struct Deflater::State {
    libdeflate_compressor* compressor = nullptr;
};

Deflater::Deflater() : s_(std::make_unique<State>())
{
    // the fastest level: page contents repeat a few operators and fonts, and
    // squeezing them harder costs more than the bytes it saves
    s_->compressor = libdeflate_alloc_compressor(1);
    if (!s_->compressor)
        throw std::bad_alloc();
}

// Defined here because unique_ptr needs the complete State to delete it.
Deflater::~Deflater() { libdeflate_free_compressor(s_->compressor); }

const QByteArray& Deflater::compress(const QByteArray& data)
{
    const size_t bound = libdeflate_zlib_compress_bound(s_->compressor, size_t(data.size()));
    // The last call shrank out_ to its stream, so it is grown again; a copy a caller still holds
    // keeps its bytes, as out_ detaches before being written.
    if (size_t(out_.size()) < bound)
        out_.resize(qsizetype(bound));
    const size_t written = libdeflate_zlib_compress(s_->compressor, data.constData(), size_t(data.size()), out_.data(),
                                                    size_t(out_.size()));
    if (written == 0) // the bound always holds the stream
        throw ReportError(QStringLiteral("The PDF could not be written: a stream could not be deflated."));
    out_.resize(qsizetype(written));
    return out_;
}

QByteArray pdfStream(const QByteArray& data, const QByteArray& extraEntries, Deflater* deflater)
{
    // a few bytes are not worth a filter
    if (data.size() < 256) {
        QByteArray out = "<< /Length " + QByteArray::number(data.size());
        if (!extraEntries.isEmpty())
            out += ' ' + extraEntries;
        out += " >>\nstream\n";
        out += data;
        out += "\nendstream";
        return out;
    }
    // Must outlive z, which refers to the buffer inside the deflater used.
    Deflater own;
    const QByteArray& z = (deflater ? *deflater : own).compress(data);
    QByteArray out = "<< /Length " + QByteArray::number(z.size()) + " /Filter /FlateDecode";
    if (!extraEntries.isEmpty())
        out += ' ' + extraEntries;
    out += " >>\nstream\n";
    out += z;
    out += "\nendstream";
    return out;
}

char* writeGlyphString(char* p, const quint16* glyphs, size_t count)
{
    *p++ = '(';
    for (const quint16* g = glyphs; g != glyphs + count; ++g) {
        const auto high = quint8(*g >> 8), low = quint8(*g & 0xff);
        // Most ids take this path, with one test for both bytes; id 0x0028 does not, and is
        // written as 00 5C 28.
        if (!(Escaped[high] | Escaped[low])) {
            p[0] = char(high);
            p[1] = char(low);
            p += 2;
            continue;
        }
        for (const quint8 c : {high, low}) {
            if (Escaped[c]) {
                *p++ = '\\';
                *p++ = c == '\r' ? 'r' : char(c);
            } else
                *p++ = char(c);
        }
    }
    *p++ = ')';
    return p;
}

void appendGlyphString(QByteArray& out, const std::vector<quint16>& glyphs)
{
    // Room for four bytes per id, both escaped, plus the parentheses; resize then keeps only what
    // was written.
    char* const start = reserveTail(out, glyphStringRoom(glyphs.size()));
    out.resize(out.size() + (writeGlyphString(start, glyphs.data(), glyphs.size()) - start));
}

QByteArray pdfTextString(const QString& text)
{
    QByteArray bytes("\xFE\xFF", 2);
    for (QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xff));
    }
    QByteArray out = "(";
    // Escaping works on the encoded bytes, since half of a character can equal a delimiter: U+0128
    // ends in 0x28, an opening parenthesis.
    for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out.append('\\');
        if (c == '\r') {
            out.append("\\r");
            continue;
        }
        out.append(c);
    }
    out.append(')');
    return out;
}

} // namespace report
