/*
 * Holds ui::LineEdit to the size hints of a stock QLineEdit by putting both through the same
 * changes and comparing after each. The first test makes a new pair for each mix of font size and
 * use, and goes through all the mixes twice. The second keeps a single pair alive and changes it
 * step by step, so a hint that went stale after a change would show up as a difference.
 */
#include "platform/ui/LineEdit.h"

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Takes the change as a function on QLineEdit&, so both widgets go through the same base class
// setters, and a non-virtual setter redeclared in ui::LineEdit would not be called.
void bothWays(ui::LineEdit& box, QLineEdit& plain, const std::function<void(QLineEdit&)>& change)
{
    change(box);
    change(plain);
}

// A box asks its layout for what a QLineEdit with the same font, frame,
// margins and state asks, the first time and when a box is made again (its
// sizes then kept from the first).
TEST(LineEdit, AsksForTheSizesOfALineEdit)
{
    struct Use {
        const char* what;
        std::function<void(QLineEdit&)> make;
    };
    const Use uses[] = {
        {"plain", [](QLineEdit&) {}},
        {"with text", [](QLineEdit& b) { b.setText(QStringLiteral("30 Sep 2026")); }},
        {"no frame", [](QLineEdit& b) { b.setFrame(false); }},
        {"read only", [](QLineEdit& b) { b.setReadOnly(true); }},
        {"off", [](QLineEdit& b) { b.setEnabled(false); }},
        {"text margins", [](QLineEdit& b) { b.setTextMargins(3, 1, 5, 2); }},
        {"contents margins", [](QLineEdit& b) { b.setContentsMargins(4, 2, 6, 3); }},
        {"limited, fixed width",
         [](QLineEdit& b) {
             b.setMaxLength(8);
             b.setFixedWidth(80);
         }},
        {"password", [](QLineEdit& b) { b.setEchoMode(QLineEdit::Password); }},
    };
    // Declared before the boxes so that it is destroyed after them; they leave their parent when
    // they go out of scope, and it never deletes objects on the stack.
    QWidget parent;
    // Round 1 repeats the 27 mixes of round 0 (3 sizes by 9 uses) with new widgets, which is where
    // sizes kept from earlier boxes come into play.
    for (int round = 0; round < 2; ++round)
        for (const int pointSize : {0, 7, 14})
            for (const Use& use : uses) {
                ui::LineEdit box(&parent);
                QLineEdit plain(&parent);
                // 0 stands for the default font and is not passed on, since a point size must be
                // above zero.
                if (pointSize)
                    bothWays(box, plain, [pointSize](QLineEdit& b) {
                        QFont f = b.font();
                        f.setPointSize(pointSize);
                        b.setFont(f);
                    });
                bothWays(box, plain, use.make);
                SCOPED_TRACE(std::string(use.what) + " size " + std::to_string(pointSize) + " round " + std::to_string(round));
                EXPECT_EQ(box.sizeHint(), plain.sizeHint());
                EXPECT_EQ(box.minimumSizeHint(), plain.minimumSizeHint());
            }
}

// A font, frame or margin changed is asked anew; actions, a clear button or a
// style sheet leave the sizes to QLineEdit; the box is a QLineEdit by name.
TEST(LineEdit, FollowsItsFontFrameAndMargins)
{
    QWidget parent;
    ui::LineEdit box(QStringLiteral("Ellis"), &parent);
    QLineEdit plain(QStringLiteral("Ellis"), &parent);
    EXPECT_STREQ(box.metaObject()->className(), "QLineEdit");
    // Taken before any change, as the base for the last check.
    const int first = box.sizeHint().height();
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    // The steps build on each other, so their order matters: the action is removed before the
    // clear button is tried, and the style sheet is cleared before the frame returns. The larger
    // font and both kinds of margin stay set to the end.
    const std::function<void(QLineEdit&)> changes[] = {
        [](QLineEdit& b) {
            QFont f = b.font();
            f.setPointSize(f.pointSize() + 6);
            f.setBold(true);
            b.setFont(f);
        },
        [](QLineEdit& b) { b.setFrame(false); },
        [](QLineEdit& b) { b.setTextMargins(10, 10, 10, 10); },
        [](QLineEdit& b) { b.setContentsMargins(2, 8, 2, 8); },
        [&picture](QLineEdit& b) { b.addAction(QIcon(picture), QLineEdit::TrailingPosition); },
        [](QLineEdit& b) {
            // actions() returns a list by value, so removing from the widget does not disturb the
            // loop.
            for (QAction* a : b.actions())
                b.removeAction(a);
        },
        [](QLineEdit& b) { b.setClearButtonEnabled(true); },
        [](QLineEdit& b) { b.setClearButtonEnabled(false); },
        [](QLineEdit& b) { b.setStyleSheet(QStringLiteral("padding: 20px;")); },
        [](QLineEdit& b) { b.setStyleSheet(QString()); },
        [](QLineEdit& b) { b.setFrame(true); },
    };
    int step = 0;
    for (const auto& change : changes) {
        // The number is the index in the list above: "change 4" is the added action.
        SCOPED_TRACE("change " + std::to_string(step++));
        bothWays(box, plain, change);
        EXPECT_EQ(box.sizeHint(), plain.sizeHint());
        EXPECT_EQ(box.minimumSizeHint(), plain.minimumSizeHint());
    }
    // Guards against both widgets agreeing merely because the changes had no effect.
    EXPECT_GT(box.sizeHint().height(), first) << "still in the larger font";
}

} // namespace
