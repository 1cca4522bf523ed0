#pragma once
// What a person does to a window's controls, as events: keys, typed text,
// and the focus coming to or leaving a box within its window.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QString>
#include <QStyle>
#include <QStyleOptionComboBox>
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

// Presses keys as the keyboard does: each goes to the widget that has the
// keyboard focus (a list that dropped down has it while it is open).
inline void pressKey(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target =
        QApplication::activePopupWidget() ? QApplication::activePopupWidget()->focusWidget() : QApplication::focusWidget();
    if (!target)
        target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, Qt::Key(k), modifiers);
}
inline void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget();
        if (target)
            QTest::keyClicks(target, QString(c));
    }
}

// Clicks the arrow of a combo box with the mouse: its list drops down.
inline void clickComboArrow(QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

// Moves the mouse onto an item of the combo box's open list and clicks it.
inline void clickListItem(QComboBox* box, const QString& text)
{
    const QModelIndex item = box->model()->index(box->findText(text, Qt::MatchExactly), box->modelColumn());
    QAbstractItemView* view = box->view();
    view->scrollTo(item); // as the wheel brings a long list's item into sight
    const QPoint at = view->visualRect(item).center();
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace testenv
