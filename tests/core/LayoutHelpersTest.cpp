#include "core/LayoutHelpers.h"

#include "core/SystemMetrics.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using core::TwipsRect;

TEST(LayoutArithmetic, PlacesAWindowInTheWorkAreasBottomRightCorner)
{
    const TwipsRect wa = core::layout::workAreaTwips(QRect(0, 0, 1024, 738), 15, 15);
    EXPECT_EQ(wa.width, 15360);
    EXPECT_EQ(wa.height, 11070);
    EXPECT_EQ(core::layout::bottomRightPosition(wa, 6000, 4000), QPointF(9360, 7070));
    // taller or wider than the work area: never above or left of the screen
    EXPECT_EQ(core::layout::bottomRightPosition(wa, 6000, 12000), QPointF(9360, 1));
    EXPECT_EQ(core::layout::bottomRightPosition(wa, 16000, 4000), QPointF(1, 7070));
    // a task bar on the left or at the top moves the work area
    const TwipsRect shifted = core::layout::workAreaTwips(QRect(40, 30, 984, 708), 15, 15);
    EXPECT_EQ(core::layout::bottomRightPosition(shifted, 6000, 4000), QPointF(9360, 7070));
}

TEST(LayoutArithmetic, CountsRowsOfVisibleTabsAndPlacesTheFrameUnderThem)
{
    EXPECT_EQ(core::layout::tabRows(7, 3), 3);
    EXPECT_EQ(core::layout::tabRows(6, 3), 2);
    EXPECT_EQ(core::layout::tabRows(1, 3), 1);
    EXPECT_EQ(core::layout::tabRows(0, 3), 0);
    const TwipsRect f = core::layout::tabFrameGeometry({0, 0, 9000, 6000}, 2, 300, 15, 15);
    EXPECT_EQ(f.width, 9000 - 240 - 300 - 30);
    EXPECT_EQ(f.top, 600 + 120);
    EXPECT_EQ(f.height, 6000 - 120 - 600 - 15 * 6);
}

TEST(SystemMetrics, ConvertsPixelsWithTheScreensTwipsPerPixel)
{
    const double tpp = core::TwipsPerPixelY();
    EXPECT_EQ(core::GetBorderWidthTwips(), std::lround(tpp));
    EXPECT_EQ(core::GetCaptionHeightTwips(), std::lround(core::captionHeightPixels() * tpp));
    EXPECT_GT(core::GetMenuHeightTwips(), 0);
    EXPECT_GT(core::GetScrollArrowWidthTwips(), 0);
    if (tpp == 15) {
        EXPECT_EQ(core::GetBorderWidthTwips(), 15);
    }
}

// A 600 x 400 pixel list window; its controls sit 4 pixels (60 twips at 96
// dpi) from the edges, so fitted controls keep 4-pixel margins.
class FittingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        grid->setGeometry(4, 4, 100, 100);
        ASSERT_EQ(core::TwipsPerPixelX(&window), 15) << "these cases assume 96 dpi";
    }
    QWidget window;
    QTableView* grid = new QTableView(&window);
};

TEST_F(FittingTest, ListGridFillsTheWindow)
{
    core::FitListForm(grid, &window);
    EXPECT_EQ(grid->geometry(), QRect(4, 4, 592, 392));

    auto* close = new QPushButton(&window);
    close->setGeometry(10, 300, 75, 25);
    window.resize(700, 500);
    core::FitListFormGrid(grid, &window, close);
    EXPECT_EQ(grid->geometry(), QRect(4, 4, 692, 492));
    EXPECT_EQ(close->geometry(), QRect(700 - 75 - 4, 300, 75, 25));
    core::FitListFormGrid(grid, &window, nullptr);
}

TEST_F(FittingTest, AMinimisedWindowLeavesItsControlsAlone)
{
    window.setWindowState(Qt::WindowMinimized);
    core::FitListForm(grid, &window);
    core::FitTabsToForm(grid, &window);
    EXPECT_EQ(grid->geometry(), QRect(4, 4, 100, 100));
}

TEST_F(FittingTest, TabsAndPicturesKeepTheirBorderAllowances)
{
    const int bw = core::GetBorderWidthTwips() / 15;
    const int bh = core::GetBorderHeightTwips() / 15;
    core::FitTabsToForm(grid, &window);
    EXPECT_EQ(grid->geometry(), QRect(4, 4, 600 - 8 - 2 * bw, 400 - 8 - 2 * bh));

    grid->setGeometry(8, 8, 10, 10);
    core::FitPictureToForm(grid, &window);
    EXPECT_EQ(grid->geometry(), QRect(8, 8, 600 - 16 - 2 * bw, 400 - 16 - 4 * bh));
}

TEST_F(FittingTest, ControlsFillTheirFrame)
{
    auto* frame = new QGroupBox(&window);
    frame->setGeometry(10, 10, 300, 200);
    auto* control = new QTableView(frame);
    control->setGeometry(4, 50, 20, 20);
    control->hide();

    // top 0: the control's Left + 120 twips (60 + 120 = 180 twips = 12 px)
    core::FitControlToFrame(control, frame, &window, 0, 0);
    EXPECT_EQ(control->geometry(), QRect(4, 12, 292, 200 - 12 - 4));
    EXPECT_TRUE(control->isVisibleTo(frame));

    core::FitControlToFrame(control, frame, &window, 150, 300);
    EXPECT_EQ(control->geometry(), QRect(4, 20, 282, 200 - 20 - 4));

    core::FitTextBoxToFrame(control, frame, &window, 150);
    EXPECT_EQ(control->geometry(), QRect(4, 12, 282, 200 - 24));
}

TEST_F(FittingTest, TheTabFrameLiesUnderTheVisibleTabs)
{
    auto* tabs = new QTabWidget(&window);
    tabs->setGeometry(4, 4, 590, 390);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("&Dates"));
    tabs->addTab(new QWidget, QStringLiteral("&Notes"));
    tabs->addTab(new QWidget, QStringLiteral("&Documents"));
    tabs->setTabVisible(2, false);
    auto* frame = new QGroupBox(page);
    frame->setGeometry(8, 8, 10, 10);
    window.show();
    QApplication::processEvents();

    core::FitTabFrame(tabs, frame, &window);
    const int t = tabs->tabBar()->height();
    const int bw = core::GetBorderWidthTwips() / 15;
    const int bh = core::GetBorderHeightTwips() / 15;
    EXPECT_EQ(frame->mapTo(tabs, QPoint(0, 0)).y(), t + 8);
    EXPECT_EQ(frame->width(), 590 - 16 - bw);
    EXPECT_EQ(frame->height(), 390 - 8 - t - 5 * bh);
    EXPECT_EQ(frame->x(), 8);
}

class PlacementTest : public ::testing::Test {
protected:
    void SetUp() override { window.resize(200, 100); }
    QRect workArea() const { return window.screen()->availableGeometry(); }
    QWidget window;
};

TEST_F(PlacementTest, DetailWindowsGoToTheWorkAreasCorners)
{
    const QSize outer = core::WindowOuterSize(&window);
    core::MoveToWorkAreaBottomRight(&window);
    EXPECT_EQ(window.pos(), QPoint(workArea().x() + workArea().width() - outer.width(),
                                   workArea().y() + workArea().height() - outer.height()));
    EXPECT_EQ(window.size(), QSize(200, 100));

    core::MoveToWorkAreaTopRight(&window);
    EXPECT_EQ(window.pos(), QPoint(workArea().x() + workArea().width() - outer.width(), workArea().y()));

    window.resize(200, workArea().height() + 50);
    core::MoveToWorkAreaBottomRight(&window);
    EXPECT_EQ(window.y(), 0) << "a window taller than the work area goes to the top, not above it";
}

TEST_F(PlacementTest, CombineWindowsGoToTheScreensBottomLeftInTheNormalStateOnly)
{
    const int screenHeight = window.screen()->geometry().height();
    core::MoveToScreenBottomLeft(&window);
    EXPECT_EQ(window.pos(), QPoint(0, screenHeight - core::WindowOuterSize(&window).height()));

    window.move(50, 60);
    window.setWindowState(Qt::WindowMaximized);
    core::PlaceAtBottomLeft(&window);
    EXPECT_EQ(window.pos(), QPoint(50, 60));
}

TEST(DisableCloseMenu, OnlyTheWindowsOwnButtonsCloseIt)
{
    auto* window = new ui::Form(QStringLiteral("frmTestMaint"));
    window->resize(200, 100);
    window->show();
    core::DisableCloseMenu(window);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window->isVisible()) << "the window stays shown";

    // a close request of the window manager is ignored
    window->windowHandle()->close();
    QApplication::processEvents();
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmTestMaint")));
    EXPECT_TRUE(window->isVisible());

    // the window's own code still closes it
    EXPECT_TRUE(window->unload());
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmTestMaint")));
}

TEST(DisableCloseMenu, APlainWindowLosesItsCloseButton)
{
    QWidget window;
    window.show();
    core::DisableCloseMenu(&window);
    core::DisableCloseMenu(&window);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
}

} // namespace
