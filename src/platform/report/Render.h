#pragma once
// Painting report pages and what layout and painting share: the fonts, the
// height of a growing text, and the evaluation of an element on its band.
#include "platform/report/Document.h"
#include "platform/report/Eval.h"

#include <QFont>

class QPainter;

namespace report {

QFont fontFor(const TextStyle& style);
// The height (points) that text takes when wrapped to width (points).
double wrappedTextHeight(const QString& text, const TextStyle& style, double width);

// The evaluation surroundings of a band of a page numbered pageNumber
// (1-based): its row, its summaries, the page fields. A late value not known
// yet, and the number of pages before it is known, evaluate as Null and 0.
EvalEnv bandEnv(const Document& doc, const Page& page, const Band& band, int pageNumber);

// True when every value that the band's element (an index into its
// section's elements) needs is known; with env, the page count as env took
// it (the layout may end on another thread between the two).
bool elementKnown(const Document& doc, const Band& band, int element, const EvalEnv* env = nullptr);

// The texts that page pageIndex prints, band by band, element by element
// (empty ones left out), every value filled in: the report is laid out
// further when the page waits for values known later. Throws ReportError.
QStringList pageTexts(const Document& doc, int pageIndex);

// Paints page pageIndex (0-based) with its top left corner at the painter's
// origin, dpi device pixels to the inch. Font sizes are in points of the
// painter's device, so its logical resolution must be dpi. An element that
// waits for a value known later is left out: answers false when one was.
// Lays the page out when it is not yet: throws ReportError.
bool renderPage(QPainter& painter, const Document& doc, int pageIndex, double dpi);

} // namespace report
