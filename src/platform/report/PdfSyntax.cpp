#include "platform/report/PdfSyntax.h"

#include <QString>
#include <array>
#include <cmath>
#include <zlib.h>

namespace report {

namespace {
// bytes a number is copied out in, whatever its length
constexpr size_t NumberCopy = 24;
static_assert(NumberCopy <= size_t(PdfNumberRoom));

// the bytes a literal string escapes
constexpr std::array<bool, 256> escapedBytes()
{
    std::array<bool, 256> out{};
    out[size_t('(')] = out[size_t(')')] = out[size_t('\\')] = out[size_t('\r')] = true;
    return out;
}
constexpr std::array<bool, 256> Escaped = escapedBytes();
} // namespace

char* writePdfNumber(char* out, double v)
{
    // rounded half away from zero, as llround does
    const double scaled = v * 1000.0;
    qint64 m = scaled >= 0 ? qint64(scaled + 0.5) : -qint64(-scaled + 0.5);
    // written backwards to end; at most 21 characters, so the fixed-size copy
    // below reads within buf
    char buf[2 * NumberCopy];
    char* const end = buf + NumberCopy;
    char* p = end;
    const bool negative = m < 0;
    if (negative)
        m = -m;
    int frac = int(m % 1000);
    qint64 whole = m / 1000;
    if (frac) {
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
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    if (negative)
        *--p = '-';
    std::memcpy(out, p, NumberCopy);
    return out + (end - p);
}

void appendPdfNumber(QByteArray& out, double v)
{
    char* const start = reserveTail(out, PdfNumberRoom);
    out.resize(out.size() + (writePdfNumber(start, v) - start));
}

struct Deflater::State {
    z_stream z{};
    bool ready = false;
};

Deflater::Deflater() : s_(std::make_unique<State>())
{
    // the fastest level: page contents repeat a few operators and fonts, and
    // squeezing them harder costs more than the bytes it saves
    s_->ready = deflateInit(&s_->z, Z_BEST_SPEED) == Z_OK;
}

Deflater::~Deflater()
{
    if (s_->ready)
        deflateEnd(&s_->z);
}

const QByteArray& Deflater::compress(const QByteArray& data)
{
    z_stream& z = s_->z;
    if (!s_->ready) {
        out_.clear();
        return out_;
    }
    deflateReset(&z);
    const uLong bound = deflateBound(&z, uLong(data.size()));
    if (uLong(out_.size()) < bound)
        out_.resize(qsizetype(bound));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out_.data());
    z.avail_out = uInt(out_.size());
    deflate(&z, Z_FINISH);
    out_.resize(qsizetype(z.total_out));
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
