#include "core/LayoutHelpers.h"

#include "core/SystemMetrics.h"
#include "platform/ui/Form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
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

} // namespace layout

namespace {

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

// Whether the desktop has put its frame (title bar, borders) around the
// window: until then the frame is a guess (WindowOuterSize).
bool framed(const QWidget* window) { return window->frameGeometry() != window->geometry(); }

void moveToWorkAreaRight(QWidget* window, bool atTop);

// Places a window again once the desktop has framed it, with the frame it
// really has: a frame taller than the guess would put the window's bottom
// below the work area. Only while the window stands where it was put.
class PlaceAgainWhenFramed : public QObject {
public:
    static void watch(QWidget* window, bool atTop)
    {
        auto* watcher = dynamic_cast<PlaceAgainWhenFramed*>(window->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly));
        if (!watcher) {
            watcher = new PlaceAgainWhenFramed(window);
            window->installEventFilter(watcher);
        }
        watcher->atTop_ = atTop;
        watcher->placed_ = window->pos();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show && type != QEvent::Paint)
            return false;
        // the desktop frames a window before it is first drawn: one without
        // a frame then has none
        auto* window = static_cast<QWidget*>(watched);
        const bool hasFrame = framed(window);
        if (!hasFrame && type != QEvent::Paint)
            return false;
        window->removeEventFilter(this);
        deleteLater();
        // where it was put: its frame there, or its own area before the
        // toolkit has moved it in by the frame
        if (hasFrame && (window->frameGeometry().topLeft() == placed_ || window->geometry().topLeft() == placed_))
            moveToWorkAreaRight(window, atTop_);
        return false;
    }

private:
    static constexpr QLatin1StringView kName{"core_PlaceAgainWhenFramed"};
    explicit PlaceAgainWhenFramed(QWidget* window) : QObject(window) { setObjectName(kName); }
    bool atTop_ = false;
    QPoint placed_;
};

// Puts the window at the right of its screen's work area, its bottom on the
// area's bottom or (`atTop`) its top on the area's top.
void moveToWorkAreaRight(QWidget* window, bool atTop)
{
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const TwipsRect wa = layout::workAreaTwips(screen->availableGeometry(), TwipsPerPixelX(window),
                                               TwipsPerPixelY(window));
    const TwipsRect w = WindowGeometry(window);
    const QPointF p = layout::bottomRightPosition(wa, w.width, w.height);
    moveTwips(window, p.x(), atTop ? std::max(1.0, wa.top) : p.y());
    if (!framed(window))
        PlaceAgainWhenFramed::watch(window, atTop);
}

} // namespace

void MoveToWorkAreaBottomRight(QWidget* window) { moveToWorkAreaRight(window, false); }

void KeepInsideWorkArea(QWidget* window)
{
    if (window->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return;
    // the frame (title bar, borders) around the window's own area
    const QMargins decoration(window->geometry().left() - frame.left(), window->geometry().top() - frame.top(),
                              frame.right() - window->geometry().right(), frame.bottom() - window->geometry().bottom());
    const QSize room = area.size().shrunkBy(decoration);
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    if (size != window->size())
        window->resize(size);
    frame = QRect(window->frameGeometry().topLeft(), size.grownBy(decoration));
    const int left = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1));
    const int top = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1));
    window->move(left, top);
}

void MoveToWorkAreaTopRight(QWidget* window) { moveToWorkAreaRight(window, true); }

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
