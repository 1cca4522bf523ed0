#pragma once
// The shared placement and fitting of windows and their contents, in twips as
// the windows' own layout code reckons. The fitting helpers size a control to
// its parent's client area with the window's border and caption allowances;
// they change nothing while the window is minimised (FitPictureToForm
// excepted, whose callers test that themselves).
#include "core/Twips.h"

class QTabWidget;
class QWidget;

namespace core {

// Grid Width = W - 2 Left - 2 BW, Height = H - Top - Left - 2 BH - CH.
void FitListForm(QWidget* grid, QWidget* window);
// The grid as FitListForm; the button's right edge in line with the grid's.
void FitListFormGrid(QWidget* grid, QWidget* window, QWidget* button);
// Frame Width = W - 2 Left - 2 BW, Height = H - Top - Left - 2 BH - CH.
void FitFrameToForm(QWidget* frame, QWidget* window);
// Tab control Width = W - 2 Left - 4 BW, Height = H - Top - Left - CH - 4 BH.
void FitTabsToForm(QWidget* tabs, QWidget* window);
// The frame of a tab page under the rows of visible tabs; its Left is kept.
void FitTabFrame(QTabWidget* tabs, QWidget* frame, QWidget* window);
// Fills the frame: Top = top, or the control's Left + 120 when top is 0;
// Width = frame Width - 2 Left - margin; Height = frame Height - Top - Left.
// The frame is repainted, minimised or not.
void FitControlToFrame(QWidget* control, QWidget* frame, QWidget* window, int margin, int top);
// Top = 180; Width = frame Width - 2 Left - margin; Height = frame Height - 360.
void FitTextBoxToFrame(QWidget* textBox, QWidget* frame, QWidget* window, int margin);
// Image Width = W - 2 Left - 4 BW, Height = H - 2 Top - 6 BH - CH.
void FitPictureToForm(QWidget* image, QWidget* window);

// Puts the window's right and bottom edges on those of the desktop work area
// (neither Left nor Top below 1 twip); its size is kept.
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

// The names that other windows use for the same helpers.
inline void FitFormToWorkArea(QWidget* window) { MoveToWorkAreaBottomRight(window); }
inline void FitDocumentFormToWorkArea(QWidget* window) { MoveToWorkAreaTopRight(window); }
inline void CenterOverParent(QWidget* window) { MoveToScreenBottomLeft(window); }
inline void PlaceAtScreenBottomLeft(QWidget* window) { MoveToScreenBottomLeft(window); }
inline void PlaceAtBottomLeft(QWidget* window) { MoveToScreenBottomLeft(window); }
inline void FitControlToForm(QWidget* control, QWidget* frame, QWidget* window, int margin, int top)
{
    FitControlToFrame(control, frame, window, margin, top);
}
inline void FitTabControlToForm(QWidget* textBox, QWidget* frame, QWidget* window, int margin)
{
    FitTextBoxToFrame(textBox, frame, window, margin);
}
inline void FitFormAndGrid(QWidget* frame, QWidget* window) { FitFrameToForm(frame, window); }
inline void FitTabGrid(QWidget* tabs, QWidget* window) { FitTabsToForm(tabs, window); }
inline void FitTabControls(QTabWidget* tabs, QWidget* frame, QWidget* window) { FitTabFrame(tabs, frame, window); }

namespace layout {

// The work area (pixels) in twips.
TwipsRect workAreaTwips(const QRect& workAreaPixels, double twipsPerPixelX, double twipsPerPixelY);
// Left and top that put a width x height window in the work area's
// bottom-right corner, each at least 1 (whole twips).
QPointF bottomRightPosition(const TwipsRect& workArea, double width, double height);
// Rows of tabs that the visible tabs fill.
int tabRows(int visibleTabs, int tabsPerRow);
// The frame's Top, Width and Height (Left is left as it is) under the rows
// of tabs of a tab control of the given size; M = 120.
TwipsRect tabFrameGeometry(const TwipsRect& tabs, int rows, double tabHeight, double borderWidth,
                           double borderHeight);

} // namespace layout

} // namespace core
