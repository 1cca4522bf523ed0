#pragma once
// Where report files are: the reports folder installed beside the program.
#include <QString>

namespace report {

// The reports folder: <program data folder>/reports.
QString ReportsFolder();

// The full path of a report file in the reports folder ("cvr001.rpt"), found
// without regard to letter case. A name holding a folder ("/", "\") names no
// report file: the answer is then empty.
QString ReportFilePath(const QString& fileName);

} // namespace report
