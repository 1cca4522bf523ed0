// A tab page made when first shown or first needed: its controls made once,
// the steps waiting for them run then in their order, and the page shown
// with them; the rooms its controls keep and the state the rules give them
// until then.
#include "core/ControlRoom.h"
#include "core/LazyPage.h"
#include "core/PageButtons.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/ui/PushButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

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

// A row of buttons and a box beside them asks the same room of a page
// whether the controls are made or only their rooms are there, before and
// after the rooms are filled, in pages of two fonts one after the other
// (what is kept for one font is not the other's); filled, the controls are
// in the rooms' places, in their order.
TEST(ControlRoom, ARowOfRoomsAsksWhatItsControlsWill)
{
    const char* const captions[] = {"&New", "&Update", "Re&Build Disqualifications"};
    // `made`: the controls, else their rooms
    const auto row = [&](QWidget* page, bool made) {
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("above"), page));
        auto* buttons = new QHBoxLayout;
        if (made) {
            for (const char* caption : captions)
                buttons->addWidget(new ui::PushButton(QString::fromUtf8(caption), page));
        } else {
            for (QLayoutItem* room : core::ControlRoom::buttons(page, captions))
                buttons->addItem(room);
        }
        buttons->addStretch(1);
        if (made)
            buttons->addWidget(new QCheckBox(QStringLiteral("Manual Only"), page));
        else
            buttons->addItem(core::ControlRoom::checkBox(page, "Manual Only"));
        layout->addLayout(buttons);
    };
    for (int larger : {3, -1}) {
        SCOPED_TRACE(larger);
        QTabWidget tabs;
        QFont font = tabs.font();
        font.setPointSize(font.pointSize() + larger); // the pages' own font, not the application's
        tabs.setFont(font);
        auto* madePage = new QWidget;
        auto* laterPage = new QWidget;
        tabs.addTab(madePage, QStringLiteral("Made"));
        tabs.addTab(laterPage, QStringLiteral("Later"));
        row(madePage, true);
        row(laterPage, false);
        const QSize hint = madePage->sizeHint(), least = madePage->minimumSizeHint();
        EXPECT_EQ(laterPage->sizeHint(), hint);
        EXPECT_EQ(laterPage->minimumSizeHint(), least);
        EXPECT_EQ(laterPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 1) << "only the line above";

        std::vector<QWidget*> controls;
        for (const char* caption : captions)
            controls.push_back(new ui::PushButton(QString::fromUtf8(caption), laterPage));
        controls.push_back(new QCheckBox(QStringLiteral("Manual Only"), laterPage));
        core::FillRooms(*laterPage->layout(), {controls[0], controls[1], controls[2], controls[3]});
        EXPECT_EQ(laterPage->sizeHint(), hint);
        EXPECT_EQ(laterPage->minimumSizeHint(), least);
        QLayout* filled = laterPage->layout()->itemAt(1)->layout();
        ASSERT_NE(filled, nullptr);
        ASSERT_EQ(filled->count(), 5);
        for (int i : {0, 1, 2})
            EXPECT_EQ(filled->itemAt(i)->widget(), controls[size_t(i)]) << i;
        EXPECT_EQ(filled->itemAt(4)->widget(), controls[3]);
        tabs.resize(tabs.sizeHint() + QSize(40, 20));
        tabs.show();
        tabs.setCurrentIndex(1);
        tabs.setCurrentIndex(0);
        const QList<QWidget*> made = madePage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(made.size(), 5);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(controls[size_t(i)]->geometry(), made[i + 1]->geometry()) << i;
    }
}

// What the rules say of a control of a page made later is kept and put on
// it when it is made: the last word of each kind counts; a control made
// takes it at once.
TEST(PageButtons, AControlMadeLaterTakesWhatTheRulesSaidMeanwhile)
{
    struct Said {
        const char* what;
        std::function<void(core::PageButtons&, QPushButton* const&)> rules;
        bool enabled, visible;
    };
    const Said table[] = {
        {"nothing", [](core::PageButtons&, QPushButton* const&) {}, true, true},
        {"disabled", [](core::PageButtons& b, QPushButton* const& c) { b.setEnabled(c, false); }, false, true},
        {"disabled, then enabled",
         [](core::PageButtons& b, QPushButton* const& c) {
             b.setEnabled(c, false);
             b.setEnabled(c, true);
         },
         true, true},
        {"hidden, then disabled",
         [](core::PageButtons& b, QPushButton* const& c) {
             b.setVisible(c, false);
             b.setEnabled(c, false);
         },
         false, false},
        {"hidden, shown, hidden",
         [](core::PageButtons& b, QPushButton* const& c) {
             b.setVisible(c, false);
             b.setVisible(c, true);
             b.setVisible(c, false);
         },
         true, false},
    };
    for (const Said& s : table) {
        SCOPED_TRACE(s.what);
        QWidget page;
        QPushButton* button = nullptr;
        QPushButton* other = nullptr;
        core::PageButtons buttons;
        s.rules(buttons, button);
        buttons.setEnabled(other, false); // another control's word stays its own
        button = new QPushButton(QStringLiteral("&Add"), &page);
        buttons.controlsMade();
        EXPECT_EQ(button->isEnabled(), s.enabled);
        EXPECT_EQ(button->isVisibleTo(&page), s.visible);
        EXPECT_EQ(buttons.waiting(), 1u) << "the other waits for its own";
        other = new QPushButton(QStringLiteral("&Update"), &page);
        buttons.controlsMade();
        EXPECT_FALSE(other->isEnabled());
        EXPECT_EQ(buttons.waiting(), 0u);
        buttons.setEnabled(button, !s.enabled); // made: at once
        EXPECT_EQ(button->isEnabled(), !s.enabled);
        EXPECT_EQ(buttons.waiting(), 0u);
    }
}

} // namespace
