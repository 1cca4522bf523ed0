#include "platform/ui/FormClosing.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

// A mark on the window object itself: it is read while the window's own
// class is already gone (its children are deleted by QWidget's destructor).
constexpr char kClosing[] = "corvaneClosing";

// Swallows the focus events of the box it watches.
class FocusEventSink : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        return e->type() == QEvent::FocusOut || e->type() == QEvent::FocusAboutToChange || e->type() == QEvent::FocusIn;
    }
};

} // namespace

void markClosing(QWidget& window)
{
    window.setProperty(kClosing, true);
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !(focused == &window || window.isAncestorOf(focused)))
        return;
    FocusEventSink sink;
    focused->installEventFilter(&sink);
    focused->clearFocus();
}

bool isClosing(const QWidget& widget)
{
    const QWidget* window = widget.window();
    return window && window->property(kClosing).toBool();
}

} // namespace ui
