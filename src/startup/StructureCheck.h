#pragma once
// The index check of the main database's tables against the index names of
// the current schema: a missing index, an unexpected one (offered for
// removal), a missing primary key (recreated after the rows without an ID
// are removed) and a differing count are each told in a box.
#include <QString>

namespace startup {

// Checks one table; true when nothing marked a problem. With
// keyMessagesMarkProblems false (the agencies check), the primary-key and
// count messages are shown without marking a problem.
bool CheckTableStructure(const QString& table, bool keyMessagesMarkProblems);

// Deletes the leading rows without an ID, then creates the primary key
// "PrimaryKey" on ID, unless an index of that name exists.
void RecreatePrimaryKey(const QString& table);

} // namespace startup
