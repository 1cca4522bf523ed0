#pragma once
// The shared placement of windows on the screen, in twips as the windows'
// own layout code reckons (their contents are laid out by Qt's layouts).
#include "core/Twips.h"

class QWidget;

namespace core {

// Puts the window's right and bottom edges on those of the desktop work area
// (neither Left nor Top below 1 twip); its size is kept. A window the
// desktop has not framed yet is placed again with its real frame once it
// has, unless it was moved meanwhile.
void MoveToWorkAreaBottomRight(QWidget* window);
// The same horizontally; its top edge on the work area's top.
void MoveToWorkAreaTopRight(QWidget* window);
// In the normal window state only: Top = the screen's height - H, Left = 1.
void MoveToScreenBottomLeft(QWidget* window);

// A window without a close button whose close requests from the window
// manager are ignored: its own buttons are the only ways out. A ui::Form
// does this itself; any other window gets the same by a filter that drops
// the close events the window manager sends (close() from the code works).
void DisableCloseMenu(QWidget* window);

// Keeps a window that has grown or was placed past the edge of its screen's
// work area inside it: shrunk to the area (no smaller than its minimum size)
// and moved in, its frame included. A window inside the area is left where
// it is.
void KeepInsideWorkArea(QWidget* window);

// The name other windows use for MoveToWorkAreaBottomRight.
inline void FitFormToWorkArea(QWidget* window) { MoveToWorkAreaBottomRight(window); }

namespace layout {

// The work area (pixels) in twips.
TwipsRect workAreaTwips(const QRect& workAreaPixels, double twipsPerPixelX, double twipsPerPixelY);
// Left and top that put a width x height window in the work area's
// bottom-right corner, each at least 1 (whole twips).
QPointF bottomRightPosition(const TwipsRect& workArea, double width, double height);

} // namespace layout

} // namespace core
