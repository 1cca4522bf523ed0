#pragma once
// The report requests that the menu makes itself (R1 to R8).
#include "mainwindow/MenuTargets.h"

#include <QDate>

namespace mainwindow {

// The request of "R1" .. "R8" as it stands now: R7's title follows the
// current agency wording, R4's selection is the given date's. The
// connection string is the main database's. Empty title for an unknown id.
ReportRequest menuReportRequest(const QString& id, const QDate& receiptsDate = QDate());

// R4's selection: {Daily_Receipts.Date} = Date(2024,3,7).
QString dailyReceiptsSelection(const QDate& date);

// The full path of a report file of the reports folder.
QString reportSource(const QString& fileName);

// Whether request "R1" .. "R8" can run now: a command of that name is
// registered (a report's own launcher), or the report window is registered
// and the request's report file is installed.
bool menuReportAvailable(const QString& id);

} // namespace mainwindow
