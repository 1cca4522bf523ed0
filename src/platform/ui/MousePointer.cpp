/*
 * Holds one pointer value for the program and mirrors it onto a single entry of Qt's
 * override-cursor stack. The value is stored before the check for a GUI application, so it can be
 * set and read back without one. WaitCursor saves and restores through the same two functions, so
 * nested objects unwind in order.
 */
#include "platform/ui/MousePointer.h"

#include "platform/base/AppContext.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {

bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// One entry of the application's override-cursor stack at most, owned here.
struct ScreenPointer {
    int value = vbDefault;
    bool overridden = false;
    ~ScreenPointer()
    {
        if (overridden && haveGui())
            QGuiApplication::restoreOverrideCursor();
    }
};

ScreenPointer& state() { return platform::AppContext::instance().get<ScreenPointer>(); }

Qt::CursorShape shapeOf(int pointer)
{
    switch (pointer) {
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbHourglass: return Qt::WaitCursor;
    case vbArrowHourglass: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

int mousePointer() { return state().value; }

void setMousePointer(int pointer)
{
    ScreenPointer& s = state();
    s.value = pointer;
    if (!haveGui())
        return;
    if (pointer == vbDefault) {
        if (s.overridden)
            QGuiApplication::restoreOverrideCursor();
        s.overridden = false;
    } else if (s.overridden) {
        // Replaces the entry in place; a second setOverrideCursor would push another one, which
        // the single restore for vbDefault would leave behind.
        QGuiApplication::changeOverrideCursor(QCursor(shapeOf(pointer)));
    } else {
        QGuiApplication::setOverrideCursor(QCursor(shapeOf(pointer)));
        s.overridden = true;
    }
}

WaitCursor::WaitCursor()
    : saved_(mousePointer())
{
    setMousePointer(vbHourglass);
}

WaitCursor::~WaitCursor() { setMousePointer(saved_); }

} // namespace ui
