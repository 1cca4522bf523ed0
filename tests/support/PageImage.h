#pragma once
// A page of a run report painted on a white picture at a resolution, to
// look at what is drawn where.
#include "platform/report/Document.h"
#include "platform/report/Render.h"

#include <QImage>
#include <QPainter>

namespace testenv {

inline QImage pageImage(const report::Document& doc, int page, double dpi)
{
    QImage image(qRound(doc.def->page.width * dpi / 72), qRound(doc.def->page.height * dpi / 72), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    report::renderPage(p, doc, page, dpi);
    p.end();
    return image;
}

} // namespace testenv
