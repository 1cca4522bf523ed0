/*
 * Manages the memory behind the write cursor: while content is written the array's size is its
 * whole room and only the cursor tells the true length, to which bytes() and take() trim it.
 */
#include "platform/report/PdfContent.h"

#include <algorithm>

namespace report {

namespace {
constexpr qsizetype FirstRoom = 1 << 16;
}

void PdfContent::start(QByteArray&& buffer)
{
    bytes_ = std::move(buffer);
    // A buffer still shared with another holder would be copied at the first write, so an empty
    // one replaces it.
    if (!bytes_.isDetached())
        bytes_ = QByteArray();
    // the whole room is the array's size while writing; its bytes are not cleared
    bytes_.resize(std::max(bytes_.capacity(), FirstRoom));
    begin_ = at_ = bytes_.data();
    end_ = begin_ + bytes_.size();
}

void PdfContent::grow(qsizetype n)
{
    const qsizetype used = size();
    bytes_.resize(std::max(2 * bytes_.size(), used + n));
    bytes_.resize(bytes_.capacity());
    begin_ = bytes_.data();
    at_ = begin_ + used;
    end_ = begin_ + bytes_.size();
}

const QByteArray& PdfContent::bytes()
{
    bytes_.resize(size());
    begin_ = bytes_.data();
    // No room is left behind the content, so the next write goes through grow().
    at_ = end_ = begin_ + bytes_.size();
    return bytes_;
}

QByteArray PdfContent::take()
{
    bytes_.resize(size());
    begin_ = at_ = end_ = nullptr;
    return std::move(bytes_);
}

} // namespace report
