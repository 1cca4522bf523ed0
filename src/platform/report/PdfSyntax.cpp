#include "platform/report/PdfSyntax.h"

#include <QString>
#include <cmath>
#include <zlib.h>

namespace report {

void appendPdfNumber(QByteArray& out, double v)
{
    qint64 m = std::llround(v * 1000.0);
    if (m < 0) {
        out.append('-');
        m = -m;
    }
    char buf[24];
    int n = 0;
    qint64 whole = m / 1000;
    int frac = int(m % 1000);
    do {
        buf[n++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (n)
        out.append(buf[--n]);
    if (frac) {
        out.append('.');
        int digits = 3;
        while (frac % 10 == 0) {
            frac /= 10;
            --digits;
        }
        char f[3];
        for (int i = digits - 1; i >= 0; --i) {
            f[i] = char('0' + frac % 10);
            frac /= 10;
        }
        out.append(f, digits);
    }
}

struct Deflater::State {
    z_stream z{};
    bool ready = false;
};

Deflater::Deflater() : s_(std::make_unique<State>())
{
    s_->ready = deflateInit(&s_->z, Z_DEFAULT_COMPRESSION) == Z_OK;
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

void appendGlyphString(QByteArray& out, const std::vector<quint16>& glyphs)
{
    out.append('(');
    for (quint16 g : glyphs)
        for (char c : {char(g >> 8), char(g & 0xff)}) {
            switch (c) {
            case '(': case ')': case '\\': out.append('\\'); out.append(c); break;
            case '\r': out.append("\\r", 2); break;
            default: out.append(c);
            }
        }
    out.append(')');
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
