#include "platform/db/SqliteCaseFolding.h"

#include <QChar>
#include <QtEndian>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace db::detail {

namespace {

// The simple lowercase form of one character. U+0130 (capital I with dot)
// has no one-letter lowercase in Qt's table; the server's is "i".
char32_t fold(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 32 : c;
    if (c == 0x130)
        return U'i';
    return QChar::toLower(c);
}

// Reads one UTF-8 character and moves past it; a byte that starts no valid
// sequence is read as itself.
char32_t next(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (more == 0 || end - p < more)
        return b;
    char32_t c = b & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return b;
        c = (c << 6) | (p[i] & 0x3F);
    }
    p += more;
    return c;
}

// The eight ASCII bytes of w with their capitals made small.
std::uint64_t foldedAscii(std::uint64_t w)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    // each byte is below 0x80: adding to it never carries into the next
    const std::uint64_t fromA = w + Ones * (0x80 - 'A'), pastZ = w + Ones * (0x80 - 'Z' - 1);
    return w | ((fromA & ~pastZ & (Ones * 0x80)) >> 2);
}

} // namespace

int compareNoCase(void*, int n1, const void* a, int n2, const void* b)
{
    auto* p = static_cast<const unsigned char*>(a);
    auto* q = static_cast<const unsigned char*>(b);
    const unsigned char* pe = p + n1;
    const unsigned char* qe = q + n2;
    // sorted rows compare equal texts most (a name against the same name)
    if (n1 == n2 && (n1 == 0 || std::memcmp(p, q, size_t(n1)) == 0))
        return 0;
    // Eight bytes of each at a time: equal bytes fold alike, and ASCII
    // bytes fold together (names share long starts, and differ in case).
    const unsigned char* const start = p;
    while (pe - p >= 8 && qe - q >= 8) {
        std::uint64_t x, y;
        std::memcpy(&x, p, 8);
        std::memcpy(&y, q, 8);
        if (x != y) {
            if (((x | y) & 0x8080808080808080ULL) != 0)
                break;
            x = foldedAscii(x);
            y = foldedAscii(y);
            if (x != y) {
#if Q_BYTE_ORDER == Q_BIG_ENDIAN
                x = qbswap(x);
                y = qbswap(y);
#endif
                // the first byte that differs, the lowest in memory
                const int shift = __builtin_ctzll(x ^ y) & ~7;
                return ((x >> shift) & 0xFF) < ((y >> shift) & 0xFF) ? -1 : 1;
            }
        }
        p += 8;
        q += 8;
    }
    // read on from the start of the character p is in (the bytes passed
    // over are equal, so both texts split their characters alike)
    while (p < pe && p > start && (*p & 0xC0) == 0x80) {
        --p;
        --q;
    }
    while (p < pe && q < qe) {
        // ASCII, the common case, without the UTF-8 reading
        if ((*p | *q) < 0x80) {
            unsigned char x = *p++, y = *q++;
            if (x != y) {
                x = x >= 'A' && x <= 'Z' ? x + 32 : x;
                y = y >= 'A' && y <= 'Z' ? y + 32 : y;
                if (x != y)
                    return x < y ? -1 : 1;
            }
            continue;
        }
        const char32_t x = fold(next(p, pe));
        const char32_t y = fold(next(q, qe));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return (p < pe) - (q < qe);
}

namespace {

std::u32string folded(const unsigned char* s, int n)
{
    std::u32string out;
    out.reserve(size_t(n));
    for (const unsigned char* e = s + n; s < e;)
        out.push_back(fold(next(s, e)));
    return out;
}

// A LIKE pattern: literal characters, _ (one character) and % (any run).
struct Pattern {
    enum Kind : char { Literal, One, Any };
    std::vector<Kind> kinds;
    std::u32string chars;
};

std::unique_ptr<Pattern> parse(const std::u32string& text, bool hasEscape, char32_t escape)
{
    auto pattern = std::make_unique<Pattern>();
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        Pattern::Kind k = c == U'%' ? Pattern::Any : c == U'_' ? Pattern::One : Pattern::Literal;
        if (hasEscape && c == escape) {
            if (++i == text.size())
                return nullptr; // an escape with nothing after it matches nothing
            c = text[i];
            k = Pattern::Literal;
        }
        pattern->kinds.push_back(k);
        pattern->chars.push_back(c);
    }
    return pattern;
}

bool matches(const Pattern& p, const std::u32string& t)
{
    size_t i = 0, j = 0;
    size_t star = std::u32string::npos, resume = 0;
    const size_t n = p.kinds.size();
    while (j < t.size()) {
        if (i < n && (p.kinds[i] == Pattern::One || (p.kinds[i] == Pattern::Literal && p.chars[i] == t[j]))) {
            ++i;
            ++j;
        } else if (i < n && p.kinds[i] == Pattern::Any) {
            star = i++;
            resume = j;
        } else if (star != std::u32string::npos) {
            i = star + 1;
            j = ++resume;
        } else {
            return false;
        }
    }
    while (i < n && p.kinds[i] == Pattern::Any)
        ++i;
    return i == n;
}

// like(pattern, text [, escape]), as SQLite calls it for "text LIKE pattern".
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const std::u32string esc = e ? folded(e, sqlite3_value_bytes(argv[2])) : std::u32string();
        if (esc.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        hasEscape = true;
        escape = esc[0];
    }
    const auto* ts = sqlite3_value_text(argv[1]);
    if (!ts) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const std::u32string text = folded(ts, sqlite3_value_bytes(argv[1]));
    const bool cache = argc == 2;
    if (const auto* cached = cache ? static_cast<const Pattern*>(sqlite3_get_auxdata(ctx, 0)) : nullptr) {
        sqlite3_result_int(ctx, matches(*cached, text));
        return;
    }
    const auto* ps = sqlite3_value_text(argv[0]);
    if (!ps) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    std::unique_ptr<Pattern> pattern = parse(folded(ps, sqlite3_value_bytes(argv[0])), hasEscape, escape);
    sqlite3_result_int(ctx, pattern && matches(*pattern, text));
    // kept while the pattern stays the same (a constant or a bound value)
    if (pattern && cache)
        sqlite3_set_auxdata(ctx, 0, pattern.release(), [](void* p) { delete static_cast<Pattern*>(p); });
}

int userVersion(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    int v = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return v;
}

bool exec(sqlite3* db, const std::string& sql)
{
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Each index on its own; one that fails stays as it was.
void reindexOneByOne(sqlite3* db)
{
    std::vector<std::string> names;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index'", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (std::string name : names) {
        std::string quoted;
        for (char c : name)
            quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        exec(db, "SAVEPOINT refold");
        if (!exec(db, "REINDEX \"" + quoted + '"'))
            exec(db, "ROLLBACK TO refold");
        exec(db, "RELEASE refold");
    }
}

} // namespace

void registerCaseFolding(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr);
}

void refoldTextIndexes(sqlite3* db)
{
    const int v = userVersion(db);
    if (v < 0 || v >= FoldedTextVersion)
        return;
    if (!exec(db, "BEGIN IMMEDIATE"))
        return;
    if (userVersion(db) < FoldedTextVersion) {
        if (!exec(db, "SAVEPOINT refold_all; REINDEX NOCASE; RELEASE refold_all")) {
            exec(db, "ROLLBACK TO refold_all; RELEASE refold_all");
            reindexOneByOne(db);
        }
        if (!exec(db, "PRAGMA user_version = " + std::to_string(FoldedTextVersion))) {
            exec(db, "ROLLBACK");
            return;
        }
    }
    if (!exec(db, "COMMIT"))
        exec(db, "ROLLBACK");
}

} // namespace db::detail
