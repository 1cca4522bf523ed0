/*
 * Checks the placing of windows, first as plain arithmetic in twips on made-up work areas, then
 * with real widgets on the screen the tests run on. The expected positions are worked out from
 * that screen's own geometry and from WindowOuterSize, so they hold for different screen sizes.
 * The last tests take the close button from a window and check that its own code can still close
 * it.
 */
#include "core/LayoutHelpers.h"

#include "core/SystemMetrics.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using core::TwipsRect;

TEST(LayoutArithmetic, PlacesAWindowInTheWorkAreasBottomRightCorner)
{
    // At 15 twips to the pixel, 1024 by 738 pixels make 15360 by 11070 twips. A window of 6000 by
    // 4000 then starts at 15360 - 6000 = 9360 and 11070 - 4000 = 7070.
    const TwipsRect wa = core::layout::workAreaTwips(QRect(0, 0, 1024, 738), 15, 15);
    EXPECT_EQ(wa.width, 15360);
    EXPECT_EQ(wa.height, 11070);
    EXPECT_EQ(core::layout::bottomRightPosition(wa, 6000, 4000), QPointF(9360, 7070));
    // taller or wider than the work area: never above or left of the screen
    EXPECT_EQ(core::layout::bottomRightPosition(wa, 6000, 12000), QPointF(9360, 1));
    // 15360 - 16000 would be -640, so the left edge is held at 1.
    EXPECT_EQ(core::layout::bottomRightPosition(wa, 16000, 4000), QPointF(1, 7070));
    // a task bar on the left or at the top moves the work area
    const TwipsRect shifted = core::layout::workAreaTwips(QRect(40, 30, 984, 708), 15, 15);
    // The corner is the same as before: (40 + 984) * 15 = 15360 and (30 + 708) * 15 = 11070. The
    // origin has to be added to the size for this to come out.
    EXPECT_EQ(core::layout::bottomRightPosition(shifted, 6000, 4000), QPointF(9360, 7070));
}

TEST(SystemMetrics, ConvertsPixelsWithTheScreensTwipsPerPixel)
{
    const double tpp = core::TwipsPerPixelY();
    // The border is one pixel wide, so its width in twips is the rounded factor itself.
    EXPECT_EQ(core::GetBorderWidthTwips(), std::lround(tpp));
    EXPECT_EQ(core::GetCaptionHeightTwips(), std::lround(core::captionHeightPixels() * tpp));
    EXPECT_GT(core::GetMenuHeightTwips(), 0);
    EXPECT_GT(core::GetScrollArrowWidthTwips(), 0);
    if (tpp == 15) {
        EXPECT_EQ(core::GetBorderWidthTwips(), 15);
    }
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

// Placed before the desktop framed it, a window is placed again with the
// frame it got: its frame's bottom right on the work area's, whatever the
// guess of its title bar was; a window moved meanwhile stays where it is.
TEST_F(PlacementTest, AWindowIsPlacedAgainWithTheFrameTheDesktopGaveIt)
{
    core::MoveToWorkAreaBottomRight(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The frame can arrive after the window is exposed, so this waits until the outer and inner
    // rectangles differ.
    QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); });
    ASSERT_NE(window.frameGeometry(), window.geometry()) << "the desktop gives no frame";
    EXPECT_EQ(window.frameGeometry().bottomRight(), workArea().bottomRight());

    QWidget moved;
    moved.resize(200, 100);
    core::MoveToWorkAreaBottomRight(&moved);
    moved.move(10, 20);
    moved.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&moved));
    QCoreApplication::processEvents();
    EXPECT_EQ(moved.frameGeometry().topLeft(), QPoint(10, 20));
}

TEST_F(PlacementTest, CombineWindowsGoToTheScreensBottomLeftInTheNormalStateOnly)
{
    // This placement uses the height of the whole screen, not of the work area.
    const int screenHeight = window.screen()->geometry().height();
    core::MoveToScreenBottomLeft(&window);
    EXPECT_EQ(window.pos(), QPoint(0, screenHeight - core::WindowOuterSize(&window).height()));

    window.move(50, 60);
    window.setWindowState(Qt::WindowMaximized);
    core::MoveToScreenBottomLeft(&window);
    EXPECT_EQ(window.pos(), QPoint(50, 60));
}

TEST(DisableCloseMenu, OnlyTheWindowsOwnButtonsCloseIt)
{
    auto* window = new ui::Form(QStringLiteral("frmTestMaint"));
    window->resize(200, 100);
    window->show();
    core::DisableCloseMenu(window);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // Qt hides a shown widget when setWindowFlags changes its flags, so staying visible has to be
    // checked.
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
    // A second call must leave the window as the first one did.
    core::DisableCloseMenu(&window);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinMaxButtonsHint);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.close());
}

} // namespace
