#pragma once
// The texts of a read's columns that come again (a state, a code, a city, a
// name in a read sorted by it), each made once and shared by the rows that
// hold it.
#include "platform/db/ResultRows.h"
#include "platform/db/Value.h"

#include <array>
#include <vector>

namespace db::detail {

// A few of each column's short texts, kept by their bytes. A column whose
// texts seldom come again (an address, a number) stops being looked at after
// its first texts. Used by one thread at a time.
class KeptTexts {
public:
    // The Value of a text as storedValue makes it, kept or made.
    Value text(size_t column, const char* bytes, int size, const ColumnType* declared);

private:
    static constexpr int MaxBytes = 24;
    static constexpr size_t Places = 16;
    static constexpr int TrialTexts = 256; // looked at before a column's worth is judged
    struct Kept {
        int size = -1;
        char bytes[MaxBytes];
        Value value;
    };
    struct Column {
        std::array<Kept, Places> kept;
        int looked = 0;
        int found = 0;
        bool off = false;
    };
    std::vector<Column> columns_;
};

} // namespace db::detail
