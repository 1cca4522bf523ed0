/*
 * Reads the menu, caption and scroll-bar sizes from the application's widget style on each call
 * and keeps none of them; without a QApplication, fixed pixel values stand in.
 */
#include "core/SystemMetrics.h"

#include "core/Twips.h"

#include <QApplication>
#include <QMenuBar>
#include <QStyle>

#include <cmath>

namespace core {

namespace {

// The cast fails for a missing application as well as for a plain QCoreApplication, so callers
// test for null first.
QStyle* style() { return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::style() : nullptr; }

int toTwips(int pixels) { return static_cast<int>(std::lround(pixels * TwipsPerPixelY())); }

} // namespace

int borderWidthPixels() { return 1; }
int borderHeightPixels() { return 1; }

int menuHeightPixels()
{
    if (!style())
        return 19;
    // The bar is never shown: one dummy entry gives its size hint a text line to measure.
    QMenuBar bar;
    bar.addAction(QStringLiteral("X"));
    return bar.sizeHint().height();
}

int captionHeightPixels() { return style() ? style()->pixelMetric(QStyle::PM_TitleBarHeight) : 19; }

int scrollArrowWidthPixels() { return style() ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 17; }

int GetBorderWidthTwips() { return toTwips(borderWidthPixels()); }
int GetBorderHeightTwips() { return toTwips(borderHeightPixels()); }
int GetMenuHeightTwips() { return toTwips(menuHeightPixels()); }
int GetCaptionHeightTwips() { return toTwips(captionHeightPixels()); }
int GetScrollArrowWidthTwips() { return toTwips(scrollArrowWidthPixels()); }

} // namespace core
