#include "platform/ui/PushButton.h"

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A button asks its layout for what a QPushButton with the same text, font
// and kind asks, the first time and when a button is made again (its size
// then kept from the first), in a window and in a dialog.
TEST(PushButton, AsksForTheSizesOfAPushButton)
{
    const QString texts[] = {
        QStringLiteral("&OK"),     QStringLiteral("Cancel"), QStringLiteral("X"), QStringLiteral("&Waiting..."),
        QStringLiteral("A rather long caption for a button"), QString::fromUtf8("Café ✓"), QString(),
    };
    struct Kind {
        const char* what;
        std::function<void(QPushButton&)> make;
    };
    const Kind kinds[] = {
        {"plain", [](QPushButton&) {}},
        {"default", [](QPushButton& b) { b.setDefault(true); }},
        {"auto-default", [](QPushButton& b) { b.setAutoDefault(true); }},
        {"not auto-default", [](QPushButton& b) { b.setAutoDefault(false); }},
        {"flat", [](QPushButton& b) { b.setFlat(true); }},
    };
    QWidget window;
    QDialog dialog; // its buttons are auto-default unless told otherwise
    for (int round = 0; round < 2; ++round) {
        for (QWidget* parent : {&window, static_cast<QWidget*>(&dialog)}) {
            for (const int pointSize : {0, 7, 14}) {
                for (const Kind& kind : kinds) {
                    for (const QString& text : texts) {
                        ui::PushButton button(text, parent);
                        QPushButton plain(text, parent);
                        for (QPushButton* b : {static_cast<QPushButton*>(&button), &plain}) {
                            if (pointSize) {
                                QFont f = b->font();
                                f.setPointSize(pointSize);
                                b->setFont(f);
                            }
                            kind.make(*b);
                        }
                        SCOPED_TRACE(text.toStdString() + " " + kind.what + " size " + std::to_string(pointSize) + " round "
                                     + std::to_string(round) + (parent == &dialog ? " in a dialog" : ""));
                        EXPECT_EQ(button.sizeHint(), plain.sizeHint());
                        EXPECT_EQ(button.minimumSizeHint(), plain.minimumSizeHint());
                    }
                }
            }
        }
    }
}

// A new text, font or kind is asked anew; an icon, a menu or a style sheet
// leave the size to QPushButton; the button is a QPushButton by name.
TEST(PushButton, FollowsItsTextFontAndUse)
{
    QWidget parent;
    ui::PushButton button(QStringLiteral("&Print"), &parent);
    QPushButton plain(QStringLiteral("&Print"), &parent);
    EXPECT_STREQ(button.metaObject()->className(), "QPushButton");
    EXPECT_EQ(button.sizeHint(), plain.sizeHint());
    const int first = button.sizeHint().height();
    QMenu menu;
    QPixmap picture(24, 24);
    picture.fill(Qt::red);
    const std::function<void(QPushButton&)> changes[] = {
        [](QPushButton& b) { b.setText(QStringLiteral("Print the whole case with its notes")); },
        [](QPushButton& b) {
            QFont f = b.font();
            f.setPointSize(f.pointSize() + 6);
            f.setBold(true);
            b.setFont(f);
        },
        [](QPushButton& b) { b.setDefault(true); },
        [](QPushButton& b) { b.setFlat(true); },
        [&picture](QPushButton& b) {
            b.setIcon(QIcon(picture));
            b.setIconSize(QSize(24, 24));
        },
        [](QPushButton& b) { b.setIcon(QIcon()); },
        [&menu](QPushButton& b) { b.setMenu(&menu); },
        [](QPushButton& b) { b.setMenu(nullptr); },
        [](QPushButton& b) { b.setStyleSheet(QStringLiteral("padding: 20px;")); },
        [](QPushButton& b) { b.setStyleSheet(QString()); },
        [](QPushButton& b) { b.setText(QStringLiteral("&Print")); },
    };
    int step = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE("change " + std::to_string(step++));
        change(button);
        change(plain);
        EXPECT_EQ(button.sizeHint(), plain.sizeHint());
        EXPECT_EQ(button.minimumSizeHint(), plain.minimumSizeHint());
    }
    EXPECT_GT(button.sizeHint().height(), first) << "still in the larger font";
}

} // namespace
