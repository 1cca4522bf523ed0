#pragma once
// One shipped listing measured on one engine: the first preview page (the
// request applied as the report window's Proceed does, page 1 laid out from
// the first rows and painted as the preview paints it), the whole PDF, and
// the raw engine running the report's own query and reading every value;
// then, during one more PDF that is not timed, the heap in use, so that what
// is kept per row shows.
#include "listings/Listings.h"

namespace benchlistings {

struct Figure {
    QString engine, name, file;
    qint64 rows = 0; // the rows of the report's query
    int pages = 0;
    double firstPageMs = 0, pdfMs = 0, rawMs = 0;
    double pdfMinMs = 0, rawMinMs = 0; // the fastest run of each
    double firstPageCpuMs = 0, pdfCpuMs = 0, rawCpuMs = 0; // CPU time of the process, every thread
    double heapPeakMb = 0; // the heap in use during the untimed PDF, above what it was before
    double heapPerRow = 0; // its growth from a quarter of the PDF to its end, per row (bytes)
};

enum class Phase { All, FirstPage, Pdf, Raw };

// Medians of `runs` runs. The raw engine reads the SQLite file or the server
// database of the libpq conninfo.
Figure measure(const QString& engine, const Listing& listing, const QString& sqliteFile, const QByteArray& pgConninfo, int runs,
               Phase phase, const QString& keepPdfAs = QString());

} // namespace benchlistings
