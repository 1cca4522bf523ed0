#pragma once
// The letter codes of the case and client types, and what their windows
// read: the type that already has a letter, the highest file number of a
// case type's cases, and the queries of the type's cases and clients. Codes
// go to the database as bound values.
#include "platform/db/Value.h"

#include <QString>

#include <optional>
#include <utility>

namespace codetables {

// The description of another type of `table` ("Case Types", "Client
// Types") whose code is `code`, other than the type `id`; none when no
// other type has it. An empty code matches a type whose code is the empty
// text, never one whose code is Null. Reads on a connection of its own; a
// read that fails is shown and answers none.
std::optional<QString> CodeTakenBy(const QString& table, const QString& code, int id);
// "That Letter code is already defined as a '<description>' and cannot be
// used again." (information).
void ShowCodeTaken(const QString& description);

// The highest file number of the cases of the case type `code` (by value,
// Null ignored); 0 when there is none, nothing when it cannot be read (shown).
std::optional<int> HighestFileNumber(const QString& code);

// The cases that carry the code of the case type "?" (`withCode`), or that
// have no type while the case type has no code (not `withCode`).
QString CaseTypeInUseSql(bool withCode);
// The clients that carry a client type's code (an empty code: the clients
// with no type or the empty one): the query and its values.
std::pair<QString, db::Params> ClientsOfClientType(const QString& code);

// The case grid of a case type: the case, its client's names and its
// officer's name; the open cases only when `activeOnly`. Its values are
// those of CaseGridParams.
QString CaseGridSql(bool hasCode, bool activeOnly);
QString CaseGridEmptySql();
// The first 1000 clients of a client type, by last and first name.
QString ClientGridSql(bool hasCode);
inline constexpr int kClientGridLimit = 1000;

} // namespace codetables
