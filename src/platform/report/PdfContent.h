#pragma once
// A page's content stream written through a cursor: room is made ahead in
// the buffer and its size set once, when the content is taken, so that each
// operator and number costs a few stores.
#include "platform/report/PdfSyntax.h"

#include <QByteArray>

#include <cstring>
#include <vector>

namespace report {

class PdfContent {
public:
    // Starts an empty content in buffer, whose room is kept.
    void start(QByteArray&& buffer);
    // Starts an empty content again in the buffer it has.
    void restart() { start(std::move(bytes_)); }

    // Room for n more bytes at the cursor; advance() past what was written.
    char* room(qsizetype n)
    {
        if (end_ - at_ < n)
            grow(n);
        return at_;
    }
    void advance(char* to) { at_ = to; }

    void put(const char* s, qsizetype n)
    {
        std::memcpy(room(n), s, size_t(n));
        at_ += n;
    }
    template <qsizetype N> void put(const char (&s)[N]) { put(s, N - 1); }
    void put(char c)
    {
        *room(1) = c;
        ++at_;
    }
    void put(const QByteArray& bytes) { put(bytes.constData(), bytes.size()); }
    void number(double v) { at_ = writePdfNumber(room(PdfNumberRoom), v); }
    void thousandths(qint64 m) { at_ = writePdfThousandths(room(PdfNumberRoom), m); }
    void glyphs(const std::vector<quint16>& ids)
    {
        at_ = writeGlyphString(room(glyphStringRoom(ids.size())), ids.data(), ids.size());
    }

    qsizetype size() const { return at_ - begin_; }
    // The content written, kept (writing on adds to it; restart() starts anew).
    const QByteArray& bytes();
    // The content written, handed over; start() before writing again.
    QByteArray take();

private:
    void grow(qsizetype n);

    QByteArray bytes_;
    char* begin_ = nullptr;
    char* at_ = nullptr;
    char* end_ = nullptr;
};

} // namespace report
