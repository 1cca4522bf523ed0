#pragma once
// The values the layer refuses before anything is written, the same on both
// engines: text holding NUL or a lone UTF-16 surrogate (err::Command), a date
// outside the years 100 to 9999 and, on SQLite, an amount that a REAL cannot
// keep exactly to the fourth decimal (err::TooLong, the number of a value too large for its column).
#include "platform/db/Error.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/Value.h"

#include <cstddef>
#include <cstdint>

namespace db::detail {

// The largest amount (in units of 1/10,000) that a SQLite REAL keeps exactly
// to the fourth decimal: below 2^51 units the round trip through a double
// cannot lose one.
constexpr std::int64_t kExactInRealUnits = (std::int64_t(1) << 51) - 1;

void checkBoundValue(const Value& value, Engine engine);

// The error of a statement run with another number of values than it has
// parameters (err::Command), and the check that throws it.
DbError parameterCountError(int parameters, std::size_t values);
void checkParameterCount(int parameters, std::size_t values);

// The range of a whole-number column type (Integer, Long, Byte): false for
// other types.
bool integerRange(ColumnType type, qint64& low, qint64& high);

} // namespace db::detail
