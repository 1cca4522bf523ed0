/*
 * Adds the SQL functions concat, ucase and lcase to a SQLite connection. SQLite keeps functions
 * per connection, so each new handle needs registerJetFunctions before its queries use them. A
 * registration that fails throws, while an error inside a running function is reported through its
 * context.
 */
#include "platform/db/SqliteFunctions.h"

#include "platform/db/Error.h"

#include <QString>
#include <sqlite3.h>
#include <string>

namespace db {

namespace {

// Nulls are skipped, so 'a', NULL, 3 gives 'a3', and nulls alone give an empty text, not null.
void concatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    std::string out;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
        if (!text) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        out.append(text, size_t(sqlite3_value_bytes(argv[i])));
    }
    // SQLite must copy the text, as `out` is gone on return.
    sqlite3_result_text64(ctx, out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

template <bool Upper>
void caseFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const QString s = QString::fromUtf8(text, sqlite3_value_bytes(argv[0]));
    // Qt's case rules go beyond ASCII and may change the length: "ß" becomes "SS".
    const QByteArray folded = (Upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text64(ctx, folded.constData(), sqlite3_uint64(folded.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void add(sqlite3* db, const char* name, int args,
         void (*fn)(sqlite3_context*, int, sqlite3_value**))
{
    const int rc = sqlite3_create_function_v2(db, name, args,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                              nullptr, fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(err::Busy, QString::fromUtf8(sqlite3_errmsg(db)), rc);
}

} // namespace

void registerJetFunctions(sqlite3* db)
{
    // -1 accepts any number of arguments.
    add(db, "concat", -1, concatFunction);
    add(db, "ucase", 1, caseFunction<true>);
    add(db, "lcase", 1, caseFunction<false>);
}

} // namespace db
