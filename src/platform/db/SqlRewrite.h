#pragma once
// The one rewrite of the system's Jet and T-SQL texts into the SQL of the
// engine at hand: bracketed names, DELETE * FROM, TOP n, #date# literals,
// TRUE/FALSE, & and + between texts, the Jet functions the texts use, and,
// on PostgreSQL, every identifier that names a schema object quoted in its
// canonical spelling and "?" placeholders numbered $1, $2, ...
#include "platform/db/Catalog.h"

#include <QString>

namespace db {

enum class Engine { Sqlite, Postgres };

struct RewrittenSql {
    QString sql;
    int parameterCount = 0;  // the "?" placeholders of the text
};

// Throws DbError(err::Command) for a text it cannot read (an unclosed quote
// or bracket).
RewrittenSql rewriteSql(QStringView text, Engine engine, const Catalog& catalog);

// What a write statement touches, for the edit session's before-images.
struct StatementShape {
    enum class Kind { Select, Insert, Update, Delete, Other } kind = Kind::Other;
    QString table;             // target table as written, without brackets
    QString whereClause;       // the text after WHERE (Update, Delete), "" when none
    int parametersBeforeWhere = 0; // "?" placeholders before the WHERE
    bool simple = false;       // single table, no joins: the shape can be used
};
StatementShape analyzeStatement(QStringView text);

// Quotes an identifier for the engine ("Last Name" -> "Last Name" on
// PostgreSQL, [Last Name] on SQLite); embedded quotes are doubled.
QString quoteIdentifier(QStringView name, Engine engine);

} // namespace db
