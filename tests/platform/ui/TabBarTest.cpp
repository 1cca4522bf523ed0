/*
 * Checks ui::TabBar against a plain QTabBar by building both under one parent, giving them the
 * same tabs and settings, and comparing tab rectangles and size hints. The plain bar supplies the
 * expected values, so no pixel sizes are written down and the tests hold under different styles
 * and fonts. The first test builds new bars for each combination of use and chosen tab; the second
 * keeps one pair alive and changes it step by step.
 */
#include "platform/ui/TabBar.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each tab asks for what a QTabBar's tab with the same titles, font and use
// asks, in a new bar and in one made again (its sizes then kept from the
// first), whichever tab is chosen.
TEST(TabBar, AsksForTheSizesOfATabBarsTabs)
{
    // The titles cover an ampersand, which marks a shortcut letter and is not drawn as such,
    // characters outside Latin-1, an empty title and a long one, since each can measure
    // differently.
    const std::vector<QString> titles = {
        QStringLiteral("Dates"), QStringLiteral("Document History"), QStringLiteral("&Fee Payments"),
        QString::fromUtf8("Café ✓"), QString(), QStringLiteral("A rather long title for a tab of a window"),
    };
    struct Use {
        const char* what;
        std::function<void(QTabBar&)> make;
    };
    const Use uses[] = {
        {"plain", [](QTabBar&) {}},
        {"document mode", [](QTabBar& b) { b.setDocumentMode(true); }},
        {"below", [](QTabBar& b) { b.setShape(QTabBar::RoundedSouth); }},
        {"at the side", [](QTabBar& b) { b.setShape(QTabBar::RoundedWest); }},
        {"triangular", [](QTabBar& b) { b.setShape(QTabBar::TriangularNorth); }},
        {"a tab off", [](QTabBar& b) { b.setTabEnabled(1, false); }},
        {"a tab hidden", [](QTabBar& b) { b.setTabVisible(0, false); }},
        {"larger", [](QTabBar& b) {
             QFont f = b.font();
             f.setPointSize(15);
             b.setFont(f);
         }},
    };
    QWidget parent;
    // The second round repeats the same titles, fonts and uses, so it meets whatever sizes the
    // first left behind. The chosen tab steps through 0, 2 and 4.
    for (int round = 0; round < 2; ++round)
        for (const Use& use : uses)
            for (int chosen = 0; chosen < int(titles.size()); chosen += 2) {
                ui::TabBar bar(&parent);
                QTabBar plain(&parent);
                for (QTabBar* b : {static_cast<QTabBar*>(&bar), &plain}) {
                    for (const QString& title : titles)
                        b->addTab(title);
                    // The use comes after the tabs are added, because switching off tab 1 or
                    // hiding tab 0 has an effect only on a tab that exists.
                    use.make(*b);
                    b->setCurrentIndex(chosen);
                }
                for (int i = 0; i < int(titles.size()); ++i) {
                    SCOPED_TRACE(std::string(use.what) + " tab " + std::to_string(i) + " chosen " + std::to_string(chosen)
                                 + " round " + std::to_string(round));
                    EXPECT_EQ(bar.tabRect(i), plain.tabRect(i));
                }
                EXPECT_EQ(bar.sizeHint(), plain.sizeHint());
                EXPECT_EQ(bar.minimumSizeHint(), plain.minimumSizeHint());
            }
}

// A title or font changed is asked anew; a tab with an icon or a button, or a
// bar with a style sheet, leaves the size to QTabBar; the bar is a QTabBar by
// name.
TEST(TabBar, FollowsItsTitlesFontAndUse)
{
    QWidget parent;
    ui::TabBar bar(&parent);
    QTabBar plain(&parent);
    EXPECT_STREQ(bar.metaObject()->className(), "QTabBar");
    QPixmap picture(32, 32);
    picture.fill(Qt::red);
    for (QTabBar* b : {static_cast<QTabBar*>(&bar), &plain}) {
        b->addTab(QStringLiteral("Notes"));
        b->addTab(QStringLiteral("Work Schedules"));
    }
    // Height before any change, kept as the baseline for the last check.
    const int first = bar.tabRect(1).height();
    // The changes build on each other and their order matters: the larger bold font is never set
    // back, so every later step, the last one included, is measured in it.
    const std::function<void(QTabBar&)> changes[] = {
        [](QTabBar& b) { b.setTabText(1, QStringLiteral("Work Schedules and the hours worked")); },
        [](QTabBar& b) {
            QFont f = b.font();
            f.setPointSize(f.pointSize() + 6);
            f.setBold(true);
            b.setFont(f);
        },
        [&picture](QTabBar& b) {
            // The next step takes the icon away but leaves the icon size at 32 by 32.
            b.setTabIcon(0, QIcon(picture));
            b.setIconSize(QSize(32, 32));
        },
        [](QTabBar& b) { b.setTabIcon(0, QIcon()); },
        [](QTabBar& b) { b.setTabButton(1, QTabBar::RightSide, new QPushButton(QStringLiteral("x"))); },
        [](QTabBar& b) { b.setTabButton(1, QTabBar::RightSide, nullptr); },
        [](QTabBar& b) { b.setStyleSheet(QStringLiteral("QTabBar::tab { padding: 20px; }")); },
        [](QTabBar& b) { b.setStyleSheet(QString()); },
        [](QTabBar& b) { b.setTabText(1, QStringLiteral("Work Schedules")); },
    };
    int step = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE("change " + std::to_string(step++));
        // Each bar runs the change itself, so the button step creates one button for each bar; a
        // widget can't sit in two bars.
        change(bar);
        change(plain);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(bar.tabRect(i), plain.tabRect(i)) << "tab " << i;
        EXPECT_EQ(bar.sizeHint(), plain.sizeHint());
    }
    EXPECT_GT(bar.tabRect(1).height(), first) << "still in the larger font";
}

} // namespace
