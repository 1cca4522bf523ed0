#pragma once
// The report's own PDF writer: the pages of a laid-out report as PDF text,
// lines, boxes and pictures, each face used embedded once as a subset, the
// page contents deflated. It draws what renderPage paints (the same places,
// fonts and clipping), at a fraction of a painter's cost per element: fonts
// and line widths are set only when they change, and only text that may not
// fit its box is clipped.
#include "platform/report/Document.h"

class QIODevice;

namespace report {

// Writes pages [0, pageCount) of doc. Throws ReportError.
void writeReportPdf(const Document& doc, QIODevice& device);

// Reads what a report's default faces need of the system's font database
// (its set-up, the faces' tables and Latin-1 glyphs), kept for the process,
// so that the first report does not wait for it. Safe on any thread.
void prepareFonts();
// The same on the application's thread pool, then (quickly, from what that
// read) on the application's thread once its event loop runs; a program
// that shows reports calls it once at its start.
void prepareFontsInBackground();

} // namespace report
