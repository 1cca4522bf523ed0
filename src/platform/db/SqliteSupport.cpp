#include "platform/db/SqliteSupport.h"

#include "platform/db/SqliteCaseFolding.h"
#include "platform/db/SqliteFunctions.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>

namespace db::detail {

namespace {

// Sums integers exactly, and reals exactly at four decimals whenever every
// real is a four-decimal amount (money is stored as REAL rounded to four
// places); otherwise falls back to compensated summation.
struct ExactSum {
    std::int64_t ints = 0;      // sum of integer values
    std::int64_t units = 0;     // sum of real values in 1/10000
    double kahan = 0, comp = 0; // compensated sum of every real value
    bool anyReal = false;
    bool exactReals = true;
    bool overflow = false;
    bool any = false;
};

bool addUnits(std::int64_t& acc, std::int64_t v)
{
    return !__builtin_add_overflow(acc, v, &acc);
}

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!s)
        return;
    const int t = sqlite3_value_numeric_type(argv[0]);
    if (t == SQLITE_NULL)
        return;
    s->any = true;
    if (t == SQLITE_INTEGER) {
        if (!addUnits(s->ints, sqlite3_value_int64(argv[0])))
            s->overflow = true;
        return;
    }
    double d = sqlite3_value_double(argv[0]);
    if (t != SQLITE_FLOAT) // text or blob that reads as no number
        d = 0.0;
    s->anyReal = true;
    // compensated (Neumaier) sum
    const double y = s->kahan + d;
    if (std::fabs(s->kahan) >= std::fabs(d))
        s->comp += (s->kahan - y) + d;
    else
        s->comp += (d - y) + s->kahan;
    s->kahan = y;
    if (s->exactReals) {
        const double scaled = d * 10000.0;
        const double r = std::nearbyint(scaled);
        if (std::fabs(r) > 9.0e17 || std::fabs(scaled - r) > 1e-6 * std::max(1.0, std::fabs(r)) + 1e-7
            || !addUnits(s->units, std::int64_t(r)))
            s->exactReals = false;
    }
}

double realTotal(const ExactSum& s)
{
    if (s.exactReals) {
        // ints * 10000 + units, exactly when it fits
        std::int64_t scaled = 0;
        if (!__builtin_mul_overflow(s.ints, std::int64_t(10000), &scaled) && addUnits(scaled, s.units)) {
            const std::int64_t whole = scaled / 10000, frac = scaled % 10000;
            return double(whole) + double(frac) / 10000.0;
        }
    }
    return double(s.ints) + s.kahan + s.comp;
}

void sumFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!s->anyReal) {
        if (s->overflow)
            sqlite3_result_error(ctx, "integer overflow", -1);
        else
            sqlite3_result_int64(ctx, s->ints);
        return;
    }
    sqlite3_result_double(ctx, realTotal(*s));
}

void totalFinal(sqlite3_context* ctx)
{
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) {
        sqlite3_result_double(ctx, 0.0);
        return;
    }
    sqlite3_result_double(ctx, s->anyReal ? realTotal(*s) : double(s->ints));
}

} // namespace

void registerSqliteFunctions(sqlite3* db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(db, "sum", 1, flags, nullptr, nullptr, sumStep, sumFinal, nullptr);
    sqlite3_create_function_v2(db, "total", 1, flags, nullptr, nullptr, sumStep, totalFinal, nullptr);
    registerJetFunctions(db);
    registerCaseFolding(db);
}

} // namespace db::detail
