/*
 * Draws text and lines on a paged Qt device for callers that think in twips. The base class keeps
 * a print position and advances it; PaintedCanvas converts twips to device units and paints.
 * Painting starts in the constructor and stops with end() or the destructor, and drawing outside
 * that span throws PrinterError.
 */
#include "payments/ReceiptCanvas.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace payments {

// Afterwards the position is at the left edge one line down, so an indented row needs CurrentX set
// anew.
void ReceiptCanvas::Print(const QString& text)
{
    drawText(CurrentX, CurrentY, text);
    CurrentY += TextHeight(text);
    CurrentX = 0;
}

// A failed begin does not throw here; active() tells whether painting started. The device is held
// by reference and must outlive the canvas.
PaintedCanvas::PaintedCanvas(QPagedPaintDevice& device) : device_(device), painter_(new QPainter) { painter_->begin(&device_); }

PaintedCanvas::~PaintedCanvas()
{
    if (painter_->isActive())
        painter_->end();
    delete painter_;
}

bool PaintedCanvas::active() const { return painter_->isActive(); }

// Returns false when painting has already ended, so a second call does not report success.
bool PaintedCanvas::end() { return painter_->isActive() && painter_->end(); }

double PaintedCanvas::toDevice(double twips, bool vertical) const
{
    // An inch has 1440 twips: at 600 dpi, 720 twips become 300 device units.
    return twips * (vertical ? device_.logicalDpiY() : device_.logicalDpiX()) / 1440.0;
}

double PaintedCanvas::fromDevice(double device, bool vertical) const
{
    return device * 1440.0 / (vertical ? device_.logicalDpiY() : device_.logicalDpiX());
}

double PaintedCanvas::ScaleWidth() const { return fromDevice(device_.width(), false); }

double PaintedCanvas::ScaleHeight() const { return fromDevice(device_.height(), true); }

void PaintedCanvas::Line(double x1, double y1, double x2, double y2)
{
    if (!painter_->isActive())
        throw PrinterError{482, QStringLiteral("The printer is not printing.")};
    QPen pen(Qt::black);
    // The pen width is in device units, unlike the coordinates.
    pen.setWidth(DrawWidth());
    pen.setCapStyle(Qt::SquareCap);
    painter_->setPen(pen);
    painter_->drawLine(QPointF(toDevice(x1, false), toDevice(y1, true)), QPointF(toDevice(x2, false), toDevice(y2, true)));
}

void PaintedCanvas::setFont(const QString& name, double points, bool bold)
{
    QFont font(name);
    font.setPointSizeF(points);
    font.setBold(bold);
    // Binding the font to the device makes its point size follow the device's resolution.
    painter_->setFont(QFont(font, &device_));
}

void PaintedCanvas::setBold(bool bold)
{
    QFont font = painter_->font();
    font.setBold(bold);
    painter_->setFont(font);
}

double PaintedCanvas::TextWidth(const QString& text)
{
    return fromDevice(QFontMetricsF(painter_->font(), &device_).horizontalAdvance(text), false);
}

double PaintedCanvas::TextHeight(const QString&) { return fromDevice(QFontMetricsF(painter_->font(), &device_).height(), true); }

void PaintedCanvas::drawText(double x, double y, const QString& text)
{
    if (!painter_->isActive())
        throw PrinterError{482, QStringLiteral("The printer is not printing.")};
    painter_->setPen(Qt::black);
    const QFontMetricsF metrics(painter_->font(), &device_);
    // Qt places text by its baseline, while y is the top of the line, hence the added ascent.
    painter_->drawText(QPointF(toDevice(x, false), toDevice(y, true) + metrics.ascent()), text);
}

} // namespace payments
