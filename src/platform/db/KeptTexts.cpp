/*
 * Each column has a small table of Values: a text's size and end bytes pick its place, equal bytes
 * return the kept Value, and other bytes overwrite it. The declared type is not compared, so it
 * must stay the same for a column.
 */
#include "platform/db/KeptTexts.h"

#include <cstring>

namespace db::detail {

Value KeptTexts::text(size_t column, const char* bytes, int size, const ColumnType* declared)
{
    if (column >= columns_.size())
        columns_.resize(column + 1);
    Column& c = columns_[column];
    if (size > MaxBytes || c.off)
        return storedValue(StoredRow::Kind::Text, 0, 0, bytes, size, declared);
    const unsigned char first = size > 0 ? static_cast<unsigned char>(bytes[0]) : 0;
    const unsigned char last = size > 0 ? static_cast<unsigned char>(bytes[size - 1]) : 0;
    Kept& k = c.kept[(size_t(size) * 7 + first * 3 + last) % Places];
    ++c.looked;
    if (k.size == size && std::memcmp(k.bytes, bytes, size_t(size)) == 0) {
        ++c.found;
        return k.value;
    }
    // At 256 looks, 63 found turns the column off (252 < 256), 64 keeps it.
    if (c.looked >= TrialTexts && c.found * 4 < c.looked) {
        c.off = true;
        c.kept = {};
    }
    Value v = storedValue(StoredRow::Kind::Text, 0, 0, bytes, size, declared);
    if (!c.off) {
        k.size = size;
        std::memcpy(k.bytes, bytes, size_t(size));
        k.value = v;
    }
    return v;
}

} // namespace db::detail
