/*
 * Converts between twips and pixels for controls and windows. The factor is looked up at each call
 * from the widget's screen, separately for the two directions, so it follows a window that moves
 * to a screen with another DPI. Twips stay fractional; only the conversion to pixels rounds.
 */
#include "core/Twips.h"

#include "core/SystemMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace core {

namespace {

// Can still return null when there is no primary screen; the callers then count with 96 dpi.
QScreen* screenOfWidget(const QWidget* widget)
{
    if (widget)
        if (QScreen* s = widget->screen())
            return s;
    return QGuiApplication::primaryScreen();
}

// 96 dpi gives 15 and 144 dpi gives 10; a DPI of 0 or less falls back to 15.
double twipsPerPixel(double dpi) { return dpi > 0 ? 1440.0 / dpi : 15.0; }

} // namespace

double TwipsPerPixelX(const QWidget* widget)
{
    const QScreen* s = screenOfWidget(widget);
    return twipsPerPixel(s ? s->logicalDotsPerInchX() : 96.0);
}

double TwipsPerPixelY(const QWidget* widget)
{
    const QScreen* s = screenOfWidget(widget);
    return twipsPerPixel(s ? s->logicalDotsPerInchY() : 96.0);
}

int TwipsToPixelsX(double twips, const QWidget* widget)
{
    // Rounds to the nearest pixel, halves away from zero: at 96 dpi 100 twips are 6.67 and become
    // 7.
    return static_cast<int>(std::lround(twips / TwipsPerPixelX(widget)));
}

int TwipsToPixelsY(double twips, const QWidget* widget)
{
    return static_cast<int>(std::lround(twips / TwipsPerPixelY(widget)));
}

TwipsRect ControlGeometry(const QWidget* control)
{
    const double tx = TwipsPerPixelX(control);
    const double ty = TwipsPerPixelY(control);
    const QRect g = control->geometry();
    return {g.x() * tx, g.y() * ty, g.width() * tx, g.height() * ty};
}

void SetControlGeometry(QWidget* control, const TwipsRect& r)
{
    control->setGeometry(TwipsToPixelsX(r.left, control), TwipsToPixelsY(r.top, control),
                         std::max(0, TwipsToPixelsX(r.width, control)),
                         std::max(0, TwipsToPixelsY(r.height, control)));
}

QSize WindowOuterSize(const QWidget* window)
{
    const QRect g = window->geometry();
    const QRect f = window->frameGeometry();
    // Until the window has a frame both rectangles are equal, and the sizes are added by hand
    // below.
    if (f.width() > g.width() || f.height() > g.height())
        return f.size();
    return {g.width() + 2 * borderWidthPixels(), g.height() + 2 * borderHeightPixels() + captionHeightPixels()};
}

TwipsRect WindowGeometry(const QWidget* window)
{
    const double tx = TwipsPerPixelX(window);
    const double ty = TwipsPerPixelY(window);
    const QPoint p = window->frameGeometry().topLeft();
    const QSize s = WindowOuterSize(window);
    return {p.x() * tx, p.y() * ty, s.width() * tx, s.height() * ty};
}

} // namespace core
