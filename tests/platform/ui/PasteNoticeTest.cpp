// A paste that a box's length cuts is told: real pastes through the clipboard
// (Ctrl+V, Shift+Insert, the box's own menu), into line boxes and an editable
// list's box.
#include "platform/ui/PasteNotice.h"
#include "platform/ui/MsgBox.h"
#include "support/ScriptedBoxes.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Longer than both limits below: an empty box leaves out 14 characters at 30 and 29 at 15. The
// non-ASCII letters lie in the part cut off, so the notice has to carry them intact.
const QString kAddress = QStringLiteral("41 N. Detroit Street, Suite 1200 — Łódź Wing"); // 44 characters

struct NoticeWindow {
    NoticeWindow()
    {
        window.resize(400, 120);
        box = new QLineEdit(&window);
        box->setMaxLength(30);
        combo = new QComboBox(&window);
        // Must come before the limit is set: lineEdit() is null until the combo box is editable.
        combo->setEditable(true);
        combo->move(0, 40);
        combo->lineEdit()->setMaxLength(15);
        window.show();
        window.activateWindow();
        QApplication::processEvents();
    }
    QWidget window;
    QLineEdit* box;
    QComboBox* combo;
};

// What a paste left in the box, and what it was told (empty: nothing).
struct Outcome {
    QString text;
    std::string told;
};

// Pastes clip by running how and collects the result. target takes the focus and box is read
// afterwards; they differ for the combo box. told says whether a notice is expected, not whether
// one came.
Outcome paste(QWidget* target, QLineEdit* box, const QString& clip, bool told, const std::function<void()>& how)
{
    QGuiApplication::clipboard()->setText(clip);
    target->setFocus();
    ScriptedBoxes boxes; // a box not expected fails the test
    if (told)
        boxes.answer(ui::vbOK, "the end of the pasted text was left out");
    how();
    // The notice comes from the event loop after the paste. An expected one is waited for up to
    // two seconds; otherwise a round of events gives an unwanted one its chance to fail the test.
    if (told)
        QTest::qWaitFor([&] { return !boxes.shown().empty(); }, 2000);
    else
        QCoreApplication::processEvents(); // the look after the paste
    return {box->text(), boxes.texts().empty() ? std::string() : boxes.texts()[0]};
}

TEST(PasteNotice, APasteTheBoxCutsNamesWhatWasLeftOut)
{
    ui::installPasteNotice();
    struct Case {
        const char* what;
        QString before;
        int caret, selected; // the caret, and the characters selected from it on
        QString clip;
        QString after;
        QString leftOut; // "": nothing told
    };
    // In "into the middle", "Suite 12" fills 8 of 30 places, so 22 characters of the clip fit at
    // the caret: 6 + 22 + 2 = 30, and the notice names mid(22). A selection is replaced and so
    // frees its places.
    const Case cases[] = {
        {"into an empty box", "", 0, 0, kAddress, kAddress.left(30), kAddress.mid(30)},
        {"over the whole text", "Old Street 1", 0, 12, kAddress, kAddress.left(30), kAddress.mid(30)},
        {"into the middle", "Suite 12", 6, 0, kAddress, "Suite 41 N. Detroit Street, 12", kAddress.mid(22)},
        {"what fits", "Suite", 5, 0, " 1200", "Suite 1200", ""},
        {"a box full already", QString(30, u'x'), 30, 0, "y", QString(30, u'x'), "y"},
        {"only blanks left out", "", 0, 0, kAddress.left(30) + "   ", kAddress.left(30), ""},
    };
    NoticeWindow w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one window, so the text is set afresh. The selection comes last, because
        // moving the caret clears it.
        w.box->setText(c.before);
        w.box->setCursorPosition(c.caret);
        if (c.selected)
            w.box->setSelection(c.caret, c.selected);
        const Outcome o =
            paste(w.box, w.box, c.clip, !c.leftOut.isEmpty(), [&] { QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier); });
        EXPECT_EQ(o.text, c.after);
        if (c.leftOut.isEmpty()) {
            EXPECT_EQ(o.told, "");
        } else {
            EXPECT_EQ(o.told, ui::PasteLeftOutMessage(30, c.leftOut).toStdString());
            // What the box would hold without a limit: 6 + 44 + 2 = 52 characters for "into the
            // middle".
            const QString whole = c.before.left(c.caret) + c.clip + c.before.mid(c.caret + c.selected);
            EXPECT_EQ(ui::WholeText(w.box), whole);
        }
    }
    // typed after the paste: the box's own text again
    w.box->setText(QString());
    paste(w.box, w.box, kAddress, true, [&] { QTest::keyClick(w.box, Qt::Key_Insert, Qt::ShiftModifier); });
    EXPECT_EQ(ui::WholeText(w.box), kAddress) << "Shift+Insert pastes too";
    // One edit drops the uncut text: WholeText gives the 29 characters now in the box, not 43 of
    // the 44 pasted.
    QTest::keyClick(w.box, Qt::Key_Backspace);
    EXPECT_EQ(ui::WholeText(w.box), kAddress.left(29));
}

TEST(PasteNotice, TheBoxsMenuAnEditableListAndAPasswordBox)
{
    ui::installPasteNotice();
    NoticeWindow w;
    // Paste in the box's own menu, clicked
    w.box->clear();
    Outcome o = paste(w.box, w.box, kAddress, true, [&] {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), w.box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(w.box, &menuKey);
        QMenu* menu = nullptr;
        // The menu must be visible before the click, which needs the item's place in the laid-out
        // menu.
        QTest::qWaitFor([&] {
            menu = w.box->findChild<QMenu*>();
            return menu && menu->isVisible();
        });
        ASSERT_NE(menu, nullptr);
        QAction* pasteItem = nullptr;
        // Matched by its beginning, as Qt may append the shortcut to the item's text.
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QStringLiteral("&Paste")))
                pasteItem = a;
        ASSERT_NE(pasteItem, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(pasteItem).center());
    });
    EXPECT_EQ(o.text, kAddress.left(30));
    EXPECT_EQ(o.told, ui::PasteLeftOutMessage(30, kAddress.mid(30)).toStdString());

    // the list hands its keys to its box
    o = paste(w.combo, w.combo->lineEdit(), kAddress, true, [&] { QTest::keyClick(w.combo, Qt::Key_V, Qt::ControlModifier); });
    EXPECT_EQ(o.text, kAddress.left(15));
    EXPECT_EQ(o.told, ui::PasteLeftOutMessage(15, kAddress.mid(15)).toStdString());

    // a password is never shown
    w.box->clear();
    // The paste is still cut to 30, but a notice would quote the missing end. This goes last, as
    // the box keeps its echo mode.
    w.box->setEchoMode(QLineEdit::Password);
    o = paste(w.box, w.box, kAddress, false, [&] { QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier); });
    EXPECT_EQ(o.text, kAddress.left(30));
    EXPECT_EQ(o.told, "");
}

} // namespace
