#pragma once
// Pieces of SQL text that the windows build by hand: string literals, LIKE
// prefixes and table or column names written with brackets.
#include <QString>

namespace core {

// The text with every single quote doubled; the caller puts the result
// between single quotes.
QString QuoteSQL(const QString& text);

// The whole LIKE operand that matches values starting with text: a quoted
// literal in which quotes are doubled and "\", "%" and "_" are escaped,
// followed by "%" and the ESCAPE clause, e.g. 'O''B\_%' ESCAPE '\'.
// Use it as: "[Last Name] LIKE " + QuoteSQLLikePrefix(typed).
QString QuoteSQLLikePrefix(const QString& text);

// The name without a leading "[" and without a trailing "]", each dropped
// only when present.
QString StripBrackets(const QString& name);

} // namespace core
