#include "platform/ui/GroupBox.h"

#include <QFont>
#include <QHBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Gives `box` a layout holding a child `width` pixels wide at least.
void hold(QGroupBox& box, int width)
{
    auto* layout = new QHBoxLayout(&box);
    auto* child = new QWidget(&box);
    child->setMinimumSize(width, 20);
    layout->addWidget(child);
}

// A box asks its layout for the least size a QGroupBox with the same title,
// font, use and contents asks, the first time and when a box is made again
// (its title's share then kept from the first), whether the title or the
// contents are the wider.
TEST(GroupBox, AsksForTheLeastSizeOfAGroupBox)
{
    const QString titles[] = {
        QStringLiteral("Client"),
        QStringLiteral("Current Phone Contacts"),
        QStringLiteral("&Search By..."),
        QString::fromUtf8("Café ✓"),
        QString(),
    };
    struct Use {
        const char* what;
        std::function<void(QGroupBox&)> make;
    };
    const Use uses[] = {
        {"plain", [](QGroupBox&) {}},
        {"flat", [](QGroupBox& b) { b.setFlat(true); }},
        {"title at the right", [](QGroupBox& b) { b.setAlignment(Qt::AlignRight); }},
        {"off", [](QGroupBox& b) { b.setEnabled(false); }},
        {"larger",
         [](QGroupBox& b) {
             QFont f = b.font();
             f.setPointSize(15);
             b.setFont(f);
         }},
    };
    QWidget parent;
    for (int round = 0; round < 2; ++round)
        for (const int contents : {0, 8, 600})
            for (const Use& use : uses)
                for (const QString& title : titles) {
                    ui::GroupBox box(title, &parent);
                    QGroupBox plain(title, &parent);
                    for (QGroupBox* b : {static_cast<QGroupBox*>(&box), &plain}) {
                        if (contents)
                            hold(*b, contents);
                        use.make(*b);
                    }
                    SCOPED_TRACE(std::string(use.what) + " \"" + title.toStdString() + "\" contents " + std::to_string(contents)
                                 + " round " + std::to_string(round));
                    EXPECT_EQ(box.minimumSizeHint(), plain.minimumSizeHint());
                    EXPECT_EQ(box.sizeHint(), plain.sizeHint());
                }
}

// A title or font changed is asked anew; a check box in the title or a style
// sheet leave the size to QGroupBox; the box is a QGroupBox by name.
TEST(GroupBox, FollowsItsTitleFontAndUse)
{
    QWidget parent;
    ui::GroupBox box(QStringLiteral("Client"), &parent);
    QGroupBox plain(QStringLiteral("Client"), &parent);
    EXPECT_STREQ(box.metaObject()->className(), "QGroupBox");
    const QSize first = box.minimumSizeHint();
    const std::function<void(QGroupBox&)> changes[] = {
        [](QGroupBox& b) { b.setTitle(QStringLiteral("Current Address and the addresses before it")); },
        [](QGroupBox& b) {
            QFont f = b.font();
            f.setPointSize(f.pointSize() + 6);
            f.setBold(true);
            b.setFont(f);
        },
        [](QGroupBox& b) { b.setCheckable(true); },
        [](QGroupBox& b) { b.setCheckable(false); },
        [](QGroupBox& b) { b.setStyleSheet(QStringLiteral("QGroupBox { padding: 20px; }")); },
        [](QGroupBox& b) { b.setStyleSheet(QString()); },
        [](QGroupBox& b) { b.setTitle(QStringLiteral("Client")); },
    };
    int step = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE("change " + std::to_string(step++));
        change(box);
        change(plain);
        EXPECT_EQ(box.minimumSizeHint(), plain.minimumSizeHint());
    }
    EXPECT_GT(box.minimumSizeHint().height(), first.height()) << "still in the larger font";
}

} // namespace
