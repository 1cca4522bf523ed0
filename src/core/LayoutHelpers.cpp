#include "core/LayoutHelpers.h"

#include "core/SystemMetrics.h"
#include "platform/ui/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace core {

namespace layout {

TwipsRect workAreaTwips(const QRect& px, double tx, double ty)
{
    return {std::round(px.left() * tx), std::round(px.top() * ty), std::round(px.width() * tx),
            std::round(px.height() * ty)};
}

QPointF bottomRightPosition(const TwipsRect& wa, double width, double height)
{
    const double left = std::max(1.0, std::round(wa.width - width + wa.left));
    const double top = std::max(1.0, std::round(wa.height - height + wa.top));
    return {left, top};
}

int tabRows(int visibleTabs, int tabsPerRow)
{
    if (tabsPerRow < 1)
        return 0;
    return (tabsPerRow - 1 + visibleTabs) / tabsPerRow;
}

TwipsRect tabFrameGeometry(const TwipsRect& tabs, int rows, double t, double bw, double bh)
{
    constexpr double M = 120;
    TwipsRect r;
    r.width = tabs.width - 2 * M - t * (rows - 1) - bw * rows;
    r.top = t * rows + M;
    r.height = tabs.height - M - t * rows - bh * (rows + 4);
    return r;
}

} // namespace layout

namespace {

bool minimised(const QWidget* window) { return window && window->isMinimized(); }

// W and H of the formulas: the client area of the control's parent with the
// system's border and caption allowances around it, so that a control fitted
// with them fills that client area with its own Left and Top as margins.
struct FormSize {
    double W = 0, H = 0, BW = 0, BH = 0, CH = 0;
};

FormSize formSize(const QWidget* control, const QWidget* window)
{
    const QWidget* client = control->parentWidget() ? control->parentWidget() : window;
    FormSize f;
    f.BW = GetBorderWidthTwips();
    f.BH = GetBorderHeightTwips();
    f.CH = GetCaptionHeightTwips();
    f.W = client->width() * TwipsPerPixelX(client) + 2 * f.BW;
    f.H = client->height() * TwipsPerPixelY(client) + 2 * f.BH + f.CH;
    return f;
}

void fitToForm(QWidget* control, QWidget* window, double widthAllowance, double heightAllowance, bool topTwice)
{
    const FormSize f = formSize(control, window);
    TwipsRect g = ControlGeometry(control);
    g.width = f.W - 2 * g.left - widthAllowance;
    g.height = f.H - (topTwice ? 2 * g.top : g.top + g.left) - heightAllowance;
    SetControlGeometry(control, g);
}

QScreen* screenOf(const QWidget* window)
{
    if (QScreen* s = window->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

void moveTwips(QWidget* window, double left, double top)
{
    window->move(TwipsToPixelsX(left, window), TwipsToPixelsY(top, window));
}

// Ignores the close requests that come from the window manager.
class CloseRequestFilter : public QObject {
public:
    explicit CloseRequestFilter(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("core_CloseRequestFilter"));
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void FitListForm(QWidget* grid, QWidget* window)
{
    if (minimised(window))
        return;
    const FormSize f = formSize(grid, window);
    fitToForm(grid, window, 2 * f.BW, 2 * f.BH + f.CH, false);
}

void FitListFormGrid(QWidget* grid, QWidget* window, QWidget* button)
{
    if (minimised(window))
        return;
    FitListForm(grid, window);
    if (!button)
        return;
    const FormSize f = formSize(button, window);
    TwipsRect b = ControlGeometry(button);
    b.left = f.W - b.width - 2 * f.BW - ControlGeometry(grid).left;
    SetControlGeometry(button, b);
}

void FitFrameToForm(QWidget* frame, QWidget* window)
{
    FitListForm(frame, window);
}

void FitTabsToForm(QWidget* tabs, QWidget* window)
{
    if (minimised(window))
        return;
    const FormSize f = formSize(tabs, window);
    fitToForm(tabs, window, 4 * f.BW, f.CH + 4 * f.BH, false);
}

void FitTabFrame(QTabWidget* tabs, QWidget* frame, QWidget* window)
{
    int visible = 0;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->isTabVisible(i))
            ++visible;
    // Qt lays all tabs out in one row
    const int rows = layout::tabRows(visible, tabs->count());
    if (minimised(window))
        return;

    const QTabBar* bar = tabs->tabBar();
    const int barHeight = bar->height() > 0 ? bar->height() : bar->sizeHint().height();
    const double t = barHeight * TwipsPerPixelY(tabs);
    const TwipsRect inTabs = layout::tabFrameGeometry(ControlGeometry(tabs), rows, t, GetBorderWidthTwips(),
                                                      GetBorderHeightTwips());
    // the frame lies on a page of the tab control: its Top counts from the page
    QWidget* parent = frame->parentWidget();
    const int pageOffset = parent ? parent->mapFromGlobal(tabs->mapToGlobal(QPoint(0, 0))).y() : 0;
    TwipsRect g = ControlGeometry(frame);
    g.top = inTabs.top + pageOffset * TwipsPerPixelY(frame);
    g.width = inTabs.width;
    g.height = inTabs.height;
    SetControlGeometry(frame, g);
}

void FitControlToFrame(QWidget* control, QWidget* frame, QWidget* window, int margin, int top)
{
    if (!minimised(window)) {
        control->setVisible(false);
        const TwipsRect fr = ControlGeometry(frame);
        TwipsRect g = ControlGeometry(control);
        g.top = top != 0 ? top : g.left + 120;
        g.width = fr.width - 2 * g.left - margin;
        g.height = fr.height - g.top - g.left;
        SetControlGeometry(control, g);
        control->setVisible(true);
    }
    frame->update();
}

void FitTextBoxToFrame(QWidget* textBox, QWidget* frame, QWidget* window, int margin)
{
    if (!minimised(window)) {
        textBox->setVisible(false);
        const TwipsRect fr = ControlGeometry(frame);
        TwipsRect g = ControlGeometry(textBox);
        g.top = 180;
        g.width = fr.width - 2 * g.left - margin;
        g.height = fr.height - 2 * g.top;
        SetControlGeometry(textBox, g);
        textBox->setVisible(true);
    }
    frame->update();
}

void FitPictureToForm(QWidget* image, QWidget* window)
{
    const FormSize f = formSize(image, window);
    fitToForm(image, window, 4 * f.BW, 6 * f.BH + f.CH, true);
}

void MoveToWorkAreaBottomRight(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const TwipsRect wa = layout::workAreaTwips(screen->availableGeometry(), TwipsPerPixelX(window),
                                               TwipsPerPixelY(window));
    const TwipsRect w = WindowGeometry(window);
    const QPointF p = layout::bottomRightPosition(wa, w.width, w.height);
    moveTwips(window, p.x(), p.y());
}

void MoveToWorkAreaTopRight(QWidget* window)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const TwipsRect wa = layout::workAreaTwips(screen->availableGeometry(), TwipsPerPixelX(window),
                                               TwipsPerPixelY(window));
    const TwipsRect w = WindowGeometry(window);
    const QPointF p = layout::bottomRightPosition(wa, w.width, w.height);
    moveTwips(window, p.x(), std::max(1.0, wa.top));
}

void MoveToScreenBottomLeft(QWidget* window)
{
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const double screenHeight = screen->geometry().height() * TwipsPerPixelY(window);
    moveTwips(window, 1, screenHeight - WindowGeometry(window).height);
}

void DisableCloseMenu(QWidget* window)
{
    if (auto* form = qobject_cast<ui::Form*>(window)) {
        form->setCloseButtonDisabled(true);
        return;
    }
    if (!window->findChild<CloseRequestFilter*>(QStringLiteral("core_CloseRequestFilter"),
                                                Qt::FindDirectChildrenOnly))
        window->installEventFilter(new CloseRequestFilter(window));

    Qt::WindowFlags flags = window->windowFlags();
    flags |= Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
             | Qt::WindowMinMaxButtonsHint;
    flags &= ~Qt::WindowCloseButtonHint;
    if (flags == window->windowFlags())
        return;
    const bool wasVisible = window->isVisible();
    window->setWindowFlags(flags);
    if (wasVisible)
        window->show();
}

} // namespace core
