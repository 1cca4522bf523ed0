#pragma once
// The include rules of the source tree: a table of which folders (or which
// single headers) each folder may include, read from docs/ARCHITECTURE.md,
// and the check of every quoted include against it.
#include <QString>
#include <QStringList>

#include <map>

namespace layers {

// folder -> what it may include (folders end without "/"; a header names one file; "*" anything)
using AllowedTable = std::map<QString, QStringList>;

// The table between "<!-- allowed includes -->" and the next blank line of
// the Markdown file: rows "| folder | item, item |". Empty when absent.
AllowedTable ReadAllowedTable(const QString& markdownFile);

// Every quoted include under `srcRoot` that the table does not allow, as
// "file: include". A folder may always include itself; a file in a folder
// the table does not name is reported once as "file: folder not in the table".
QStringList ForbiddenIncludes(const QString& srcRoot, const AllowedTable& table);

} // namespace layers
