#pragma once
// The pieces of PDF syntax the report's PDF writer puts together: numbers
// written the short way, deflated streams (one compressor and its buffers
// kept for the whole file) and string literals of glyph ids.
#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace report {

// Makes room for n more bytes at the end of out (growing by doubling, so a
// buffer reused page after page stops allocating) and answers where they go;
// the caller fills them and sets the size.
inline char* reserveTail(QByteArray& out, qsizetype n)
{
    const qsizetype at = out.size();
    if (out.capacity() - at < n || !out.isDetached())
        out.reserve(std::max<qsizetype>(2 * out.capacity(), at + n));
    return out.data() + at;
}

// Appends n bytes.
inline void appendBytes(QByteArray& out, const char* s, qsizetype n)
{
    char* p = reserveTail(out, n);
    std::memcpy(p, s, size_t(n));
    out.resize(out.size() + n);
}

template <qsizetype N> inline void appendBytes(QByteArray& out, const char (&s)[N]) { appendBytes(out, s, N - 1); }

// The most bytes a number is written in.
constexpr qsizetype PdfNumberRoom = 32;

// Writes v with at most three decimals and no trailing zeros at out (room
// for PdfNumberRoom bytes); answers the end of what it wrote.
char* writePdfNumber(char* out, double v);
// Writes m thousandths as writePdfNumber writes m / 1000.0.
char* writePdfThousandths(char* out, qint64 m);

// Appends v as writePdfNumber writes it.
void appendPdfNumber(QByteArray& out, double v);

// A deflate compressor kept for a whole file.
class Deflater {
public:
    Deflater();
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    // The zlib stream of data; the answer is valid until the next call.
    const QByteArray& compress(const QByteArray& data);

private:
    struct State;
    std::unique_ptr<State> s_;
    QByteArray out_;
};

// A whole stream object: the dictionary (extra entries, if any, written
// inside it), the data deflated.
QByteArray pdfStream(const QByteArray& data, const QByteArray& extraEntries, Deflater* deflater = nullptr);

// The most bytes a string of count glyph ids is written in.
constexpr qsizetype glyphStringRoom(size_t count) { return qsizetype(count) * 4 + 2; }

// Writes (…) holding two bytes per glyph id, escaped as a literal string, at
// p (room for glyphStringRoom(count) bytes); answers the end of what it wrote.
char* writeGlyphString(char* p, const quint16* glyphs, size_t count);

// Appends the glyph string writeGlyphString writes.
void appendGlyphString(QByteArray& out, const std::vector<quint16>& glyphs);

// Appends (…) of a text for the document information (UTF-16 with its mark).
QByteArray pdfTextString(const QString& text);

} // namespace report
