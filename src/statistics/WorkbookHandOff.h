#pragma once
// Hands a finished workbook to the person: written as a new .xlsx in the
// user's private workbook folder and opened in the desktop's spreadsheet
// program, left open and unsaved there. When it cannot be written, or
// nothing opens it (at once, or once the desktop's opener gives up), a
// message says so, naming the file and its folder.
#include <QString>

#include <functional>

namespace office {
class Workbook;
}

namespace statistics {

// `stem` begins the file's name ("ByJurisdiction"). Answers the file's path,
// empty when it could not be written.
QString HandOverWorkbook(const office::Workbook& workbook, const QString& stem);
// The same for a workbook that `write` writes to the path it is given,
// throwing office::OfficeError when it cannot.
QString HandOverWorkbook(const QString& stem, const std::function<void(const QString& path)>& write);

} // namespace statistics
