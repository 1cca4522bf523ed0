#pragma once
// What a person does to a window's controls, as events: keys, typed text,
// and the focus coming to or leaving a box within its window.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testenv {

inline void key(QWidget* target, int k)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Types into a box as the keyboard does.
inline void type(QWidget* box, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

inline void enter(QWidget* box)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(box, &in);
}

inline void leave(QWidget* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Shows the window and makes it the active one, as opening it on a desktop
// does; answers the control that then has the keyboard focus.
inline QWidget* focusOnceShown(QWidget& window)
{
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return nullptr;
    QApplication::processEvents();
    return QApplication::focusWidget();
}

} // namespace testenv
