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

} // namespace report
