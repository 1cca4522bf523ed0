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

// The evaluation surroundings of a band on page pageNumber (1-based).
EvalEnv bandEnv(const Document& doc, const Band& band, int pageNumber);

// The texts that page pageIndex prints, band by band, element by element
// (empty ones left out). Reads the page's rows when they are not read yet
// (see Document::ensurePage): throws ReportError.
QStringList pageTexts(const Document& doc, int pageIndex);

// Paints page pageIndex (0-based) with its top left corner at the painter's
// origin, dpi device pixels to the inch. Font sizes are in points of the
// painter's device, so its logical resolution must be dpi. Reads the page's
// rows when they are not read yet: throws ReportError.
void renderPage(QPainter& painter, const Document& doc, int pageIndex, double dpi);

} // namespace report
