/*
 * Checks what a text box has selected after it is clicked into, by typing and looking at what the
 * typing replaced. Each test builds a window with two boxes, the focus resting on the other one,
 * and sends real mouse and key events. The click that brings the focus has to keep the whole text
 * selected, a later click places the caret, and a drag keeps its own selection.
 */
#include "core/FocusEvents.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A box that tells where its caret is drawn.
class Box : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    using QLineEdit::cursorRect;
};

// A window with a box and another box that has the focus first.
struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        window.show();
        // Keyboard focus goes to the active window only, so the window is made active before the
        // other box takes the focus.
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }
    ~Window() { QApplication::setActiveWindow(nullptr); }
    // Declared first because both boxes are made with it as their parent; it also deletes them.
    QWidget window;
    QLineEdit* other = new QLineEdit(&window);
    Box* box = new Box(&window);
};

// A point at the box's left end: a click there puts the caret before the text.
QPoint leftEnd(const QLineEdit* box) { return QPoint(3, box->height() / 2); }

TEST(SelectAllOnFocus, TheFocusingClickKeepsTheWholeTextAndALaterClickPlacesTheCaret)
{
    const struct {
        const char* what;
        bool selectOnFocus; // or only keeping what the focus-in selected
        bool focusedBefore;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"a click into the box", true, false, "4", "4"},
        {"a click into the box that has the focus", true, true, "4", "401"},
        {"a box that selects nothing on entry", false, false, "4", "401"},
    };
    for (const auto& c : cases) {
        Window w;
        w.box->setText(QStringLiteral("01"));
        if (c.selectOnFocus)
            core::SelectAllOnFocus(w.box);
        else
            core::KeepSelectionOnClick(w.box);
        if (c.focusedBefore)
            w.box->setFocus();
        QTest::mouseClick(w.box, Qt::LeftButton, Qt::NoModifier, leftEnd(w.box));
        ASSERT_TRUE(w.box->hasFocus()) << c.what;
        // Typing shows the selection: with all of "01" selected the "4" replaces it, while a caret
        // at the left end gives "401".
        QTest::keyClicks(w.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.box->text(), QString::fromLatin1(c.shown)) << c.what;
    }
}

TEST(SelectAllOnFocus, TheBoxSelectsAgainEachTimeItIsClickedInto)
{
    Window w;
    w.box->setText(QStringLiteral("12"));
    core::SelectAllOnFocus(w.box);
    QTest::mouseClick(w.box, Qt::LeftButton, Qt::NoModifier, leftEnd(w.box));
    QTest::keyClicks(w.box, QStringLiteral("3"));
    QTest::mouseClick(w.box, Qt::LeftButton, Qt::NoModifier, leftEnd(w.box));
    QTest::keyClicks(w.box, QStringLiteral("4"));
    // The first click selected "12", which the "3" replaced. The box kept the focus, so the second
    // click only put the caret before the "3".
    EXPECT_EQ(w.box->text(), "43") << "the second click places the caret";

    // Losing the focus is what makes the next click select the whole text again, so "5" replaces
    // "43".
    w.other->setFocus();
    QTest::mouseClick(w.box, Qt::LeftButton, Qt::NoModifier, leftEnd(w.box));
    QTest::keyClicks(w.box, QStringLiteral("5"));
    EXPECT_EQ(w.box->text(), "5") << "back from another box";
}

TEST(SelectAllOnFocus, ADragAfterTheFocusingPressKeepsWhatItSelected)
{
    Window w;
    w.box->setText(QStringLiteral("1234"));
    core::SelectAllOnFocus(w.box);
    // The box tells only where its present caret is, so the caret goes behind the "2" to find the
    // point to drag to, and then back to the start.
    w.box->setCursorPosition(2);
    const QPoint middle = w.box->cursorRect().center();
    w.box->setCursorPosition(0);
    QTest::mousePress(w.box, Qt::LeftButton, Qt::NoModifier, leftEnd(w.box));
    QTest::mouseMove(w.box, middle);
    QTest::mouseRelease(w.box, Qt::LeftButton, Qt::NoModifier, middle);
    // The drag runs from before the "1" to behind the "2". Its selection must win over the whole
    // text, so the "9" replaces "12" only and leaves "34".
    EXPECT_EQ(w.box->selectedText(), "12");
    QTest::keyClicks(w.box, QStringLiteral("9"));
    EXPECT_EQ(w.box->text(), "934");
}

} // namespace
