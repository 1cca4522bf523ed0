#pragma once
// Window and control geometry in twips (1440 to the inch), converted with the
// logical DPI of the screen the widget is on (15 twips per pixel at 96 dpi).
#include <QRect>

class QWidget;

namespace core {

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Twips per pixel of the widget's screen (the primary screen when none).
double TwipsPerPixelX(const QWidget* widget = nullptr);
double TwipsPerPixelY(const QWidget* widget = nullptr);

int TwipsToPixelsX(double twips, const QWidget* widget = nullptr);
int TwipsToPixelsY(double twips, const QWidget* widget = nullptr);

// A control's Left, Top, Width and Height, relative to its parent.
TwipsRect ControlGeometry(const QWidget* control);
// Sets them (negative sizes count as 0).
void SetControlGeometry(QWidget* control, const TwipsRect& geometry);

// A window's outer size in pixels, frame and caption included: the frame the
// window manager drew when there is one, else the system's border and
// caption sizes around the client area.
QSize WindowOuterSize(const QWidget* window);

// A window's Left, Top (its frame's corner) and outer Width and Height.
TwipsRect WindowGeometry(const QWidget* window);

} // namespace core
