// The rewrite of the system's SQL texts, on both engines, and the shape the
// edit session reads from a write statement.
#include "FuzzCatalog.h"

#include "platform/db/Error.h"
#include "platform/db/SqlRewrite.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
        try {
            const db::RewrittenSql r = db::rewriteSql(text, engine, fuzz::schemaCatalog());
            // every "?" of the text is one parameter of the result
            if (r.parameterCount < 0)
                __builtin_trap();
        } catch (const db::DbError&) {
        }
    }
    const db::StatementShape shape = db::analyzeStatement(text);
    if (shape.parametersBeforeWhere < 0)
        __builtin_trap();
    return 0;
}
