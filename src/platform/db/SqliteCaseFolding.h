#pragma once
// Text compared without regard to case on SQLite, folding every Unicode
// letter as the server database does: each character is taken to its
// simple lowercase form, and folded texts order by code point. Replaces the
// NOCASE collation (which text columns are declared with) and LIKE, which
// fold ASCII letters only.
struct sqlite3;

namespace db::detail {

// The collation: UTF-8 texts a and b (n1 and n2 bytes) compared by their
// folded characters; negative, zero or positive.
int compareNoCase(void*, int n1, const void* a, int n2, const void* b);

// Registers the collation and LIKE on one connection; call once per handle.
void registerCaseFolding(sqlite3* db);

// The file version (PRAGMA user_version) from which a file's text indexes
// are ordered by this folding; a new file gets it when it is made.
constexpr int FoldedTextVersion = 2;

// Rebuilds, once per file, the indexes a file made before ordered by the
// ASCII-only NOCASE. An index the new folding makes hold duplicates keeps
// its old order. Errors (a read-only file, a busy one) leave it for the next
// connection.
void refoldTextIndexes(sqlite3* db);

} // namespace db::detail
