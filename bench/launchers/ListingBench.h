#pragma once
// Two of the launchers' listings at the large-office size: the time to the
// first preview page (the request applied as the report window's Proceed
// does, the rows read and laid out, page 1 painted) and to a whole PDF,
// against the raw engine running the report's query and reading every value.
#include "reports/ReportRequest.h"

#include <QString>

namespace benchlaunchers {

struct ListingFigure {
    QString engine, name;
    qint64 rows = 0;
    int pages = 0;
    double firstPageMs = 0, pdfMs = 0, rawMs = 0;
};

// Runs the case `runs` times on the database (a SQLite file, or the server
// database whose libpq conninfo is given) and answers the medians.
ListingFigure measureListing(const QString& engine, const QString& name, const reports::ReportRequest& request,
                             const QString& sqliteFile, const QByteArray& pgConninfo, int runs);

} // namespace benchlaunchers
