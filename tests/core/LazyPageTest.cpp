// A tab page made when first shown or first needed: its controls made once,
// the steps waiting for them run then in their order, and the page shown
// with them.
#include "core/LazyPage.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct LazyPageTest : ::testing::Test {
    // A tab widget with a page made at once and a lazy one holding a label.
    LazyPageTest()
    {
        tabs.addTab(new QLabel(QStringLiteral("first")), QStringLiteral("First"));
        page = new core::LazyPage(&tabs, QStringLiteral("Frame2"), [this](QWidget& p) {
            ++makings;
            made.push_back("controls");
            label = new QLabel(QStringLiteral("made"), &p);
            (new QVBoxLayout(&p))->addWidget(label);
        });
        tabs.addTab(page, QStringLiteral("Second"));
        page->whenMade([this] { made.push_back("first step"); });
        page->whenMade([this] { made.push_back("second step"); });
    }

    QTabWidget tabs;
    core::LazyPage* page = nullptr;
    QLabel* label = nullptr;
    int makings = 0;
    std::vector<std::string> made;
};

TEST_F(LazyPageTest, TheWindowShownMakesNoPageThatIsNotShown)
{
    tabs.show();
    EXPECT_FALSE(page->isMade());
    EXPECT_EQ(label, nullptr);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(page->objectName(), QStringLiteral("Frame2"));
}

TEST_F(LazyPageTest, ShownTheFirstTimeItIsMadeOnceWithItsStepsInOrder)
{
    tabs.show();
    tabs.setCurrentIndex(1);
    ASSERT_TRUE(page->isMade());
    EXPECT_EQ(made, (std::vector<std::string>{"controls", "first step", "second step"}));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isVisible()) << "the controls made show with the page";
    tabs.setCurrentIndex(0);
    tabs.setCurrentIndex(1);
    page->make();
    EXPECT_EQ(makings, 1);
    page->whenMade([this] { made.push_back("later"); });
    EXPECT_EQ(made.back(), "later") << "a step given once the page is made runs at once";
}

TEST_F(LazyPageTest, MadeWhenNeededItStaysBehind)
{
    tabs.show();
    page->make();
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(tabs.currentIndex(), 0);
    EXPECT_FALSE(page->isVisible());
    EXPECT_FALSE(label->isVisible());
    page->setVisible(false); // hidden again (its tab hidden): nothing more
    EXPECT_EQ(makings, 1);
}

// Tab in a multi-line box moves on, in a box of the window made at once and
// in one of a page made after the rule was set (the box keeps its text).
TEST(TabLeavesMultiLineBoxes, BoxesOfPagesMadeLaterPassTabOn)
{
    QWidget window;
    auto* tabs = new QTabWidget(&window);
    auto* now = new QPlainTextEdit(tabs);
    tabs->addTab(now, QStringLiteral("Now"));
    QPlainTextEdit* plain = nullptr;
    QTextEdit* rich = nullptr;
    QLineEdit* after = nullptr;
    auto* later = new core::LazyPage(tabs, QStringLiteral("Frame2"), [&](QWidget& p) {
        auto* layout = new QVBoxLayout(&p);
        layout->addWidget(plain = new QPlainTextEdit(&p));
        layout->addWidget(rich = new QTextEdit(&p));
        layout->addWidget(after = new QLineEdit(&p));
    });
    tabs->addTab(later, QStringLiteral("Later"));
    core::TabLeavesMultiLineBoxes(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // the box loses the focus (to `next` when given) and takes no tab
    const auto tabLeaves = [](QWidget* box, QWidget* next) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus());
        if (next) {
            EXPECT_TRUE(next->hasFocus());
        }
        const QString text = qobject_cast<QTextEdit*>(box) ? static_cast<QTextEdit*>(box)->toPlainText()
                                                          : static_cast<QPlainTextEdit*>(box)->toPlainText();
        EXPECT_EQ(text, QString());
    };
    tabLeaves(now, nullptr);
    tabs->setCurrentIndex(1);
    ASSERT_NE(plain, nullptr);
    tabLeaves(plain, rich);
    tabLeaves(rich, after);
}

// Tabs added with a later page shown: the titles in their order, the shown
// page current, a lazy page before it not made until Ctrl+Tab comes round
// to it.
TEST(AddTabs, TheShownPageGoesFirstAndALazyPageBeforeItWaits)
{
    QTabWidget window;
    int makings = 0;
    auto* history = new core::LazyPage(&window, QStringLiteral("Frame8"), [&makings](QWidget& p) {
        ++makings;
        (new QVBoxLayout(&p))->addWidget(new QLabel(QStringLiteral("log"), &p));
    });
    auto* cases = new QLabel(QStringLiteral("cases"));
    auto* notes = new QLabel(QStringLiteral("notes"));
    core::AddTabs(&window, {{history, QStringLiteral("History")}, {cases, QStringLiteral("Cases")}, {notes, QStringLiteral("Notes")}},
                  1);
    ASSERT_EQ(window.count(), 3);
    const QWidget* pages[] = {history, cases, notes};
    const char* titles[] = {"History", "Cases", "Notes"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(window.widget(i), pages[i]);
        EXPECT_EQ(window.tabText(i), QString::fromLatin1(titles[i]));
        EXPECT_EQ(window.tabBar()->tabText(i), QString::fromLatin1(titles[i]));
    }
    EXPECT_EQ(window.currentIndex(), 1);
    window.show();
    EXPECT_TRUE(cases->isVisible());
    EXPECT_FALSE(history->isMade());
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.currentIndex(), 2);
    EXPECT_FALSE(history->isMade());
    QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.currentIndex(), 0);
    EXPECT_TRUE(history->isMade());
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(makings, 1);

    // the first page shown when none is named
    QTabWidget plain;
    core::AddTabs(&plain, {{new QLabel(QStringLiteral("a")), QStringLiteral("A")}, {new QLabel(QStringLiteral("b")), QStringLiteral("B")}});
    EXPECT_EQ(plain.currentIndex(), 0);
    EXPECT_EQ(plain.tabText(1), QStringLiteral("B"));
}

// A bar filled without measuring its tabs lays them out, once shown, as a
// plain tab widget's bar does: each tab's place, the bar's size, the access
// keys of the titles.
TEST(AddTabs, MadeTabsLayOutAsPlainTabsOnceShown)
{
    const QString titles[] = {QStringLiteral("&Dates"), QStringLiteral("Document History"), QStringLiteral("Fee &Payments")};
    QWidget window;
    QTabWidget plain(&window);
    QTabWidget* made = core::MakeTabs(&window, QStringLiteral("SSIndexTab1"));
    for (QTabWidget* tabs : {&plain, made})
        core::AddTabs(tabs, {{new QLabel(QStringLiteral("a")), titles[0]},
                             {new QLabel(QStringLiteral("b")), titles[1]},
                             {new QLabel(QStringLiteral("c")), titles[2]}},
                      1);
    EXPECT_EQ(made->objectName(), QStringLiteral("SSIndexTab1"));
    EXPECT_EQ(made->tabBar()->objectName(), plain.tabBar()->objectName());
    window.show();
    EXPECT_EQ(made->tabBar()->sizeHint(), plain.tabBar()->sizeHint());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(made->tabText(i), titles[i]);
        EXPECT_GT(made->tabBar()->tabRect(i).width(), 0);
        EXPECT_EQ(made->tabBar()->tabRect(i).size(), plain.tabBar()->tabRect(i).size());
    }
    EXPECT_EQ(made->currentIndex(), 1);
    plain.hide(); // its access keys are the same
    QApplication::setActiveWindow(&window);
    QTest::keyClick(made, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(made->currentIndex(), 2);
}

} // namespace
