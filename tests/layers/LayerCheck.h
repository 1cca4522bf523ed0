#pragma once
// The include rules of the source tree: a table of which folders (or which
// single headers) each folder may include, read from docs/ARCHITECTURE.md,
// and the checks of the tree against it: every include of the tree's own
// headers (quoted or in angle brackets), every include of another
// subsystem's header for a window class, and every library's link
// dependencies.
#include <QString>
#include <QStringList>

#include <map>

namespace layers {

// folder -> what it may include (folders end without "/"; a header names one file; "*" anything)
using AllowedTable = std::map<QString, QStringList>;

// The table between "<!-- allowed includes -->" and the next blank line of
// the Markdown file: rows "| folder | item, item |". Empty when absent.
AllowedTable ReadAllowedTable(const QString& markdownFile);

// Every include of the tree's own headers under `srcRoot` that the table
// does not allow, as "file: include". An include in angle brackets counts
// when its first folder is one of the tree's. A folder may always include
// itself; a file in a folder the table does not name is reported once as
// "file: folder not in the table".
QStringList ForbiddenIncludes(const QString& srcRoot, const AllowedTable& table);

// Every include of another subsystem's header (not of platform, schema or
// core; folders that may include anything are exempt) that declares a
// window class, as "file: include declares a window (Class)", or that
// brings one in through the headers it includes in turn (followed to any
// depth, through headers beside them too), as "file: include includes a
// window (Class, in header)". A window is a class named frm... or one whose
// bases, followed through the tree's classes, reach QWidget, QDialog,
// QMainWindow or QFrame. One subsystem reaches another's windows through
// hooks, never a header.
QStringList WindowIncludes(const QString& srcRoot, const AllowedTable& table);

// Every link dependency between the tree's libraries (corvane_library(NAME
// DEPS ...) and target_link_libraries(NAME ...) in the CMakeLists.txt files
// under `srcRoot`) that the table does not allow for the library's folder,
// as "library: dependency". A dependency is allowed when the row names its
// folder, a folder above it, or a header in it.
QStringList ForbiddenLinks(const QString& srcRoot, const AllowedTable& table);

} // namespace layers
