/*
 * Checks what SetGridCommands adds to a data grid, in a window that also holds a text box to take
 * the focus away. Each test moves the focus between the two and lets the pending events run before
 * it looks at the heading font, the count of Insert keys or the widget holding the focus.
 */
#include "core/GridCommands.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct GridWindow {
    QWidget window;
    ui::DataGrid* grid = new ui::DataGrid(&window);
    QLineEdit* other = new QLineEdit(&window);
    int added = 0;

    GridWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        // Only the first command is given, and the Insert key runs it; the two others stay empty.
        core::SetGridCommands(grid, {[this] { ++added; }, {}, {}});
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
};

TEST(GridCommandsTest, TheHeadingsAreBoldWhileTheGridHasTheFocus)
{
    GridWindow w;
    w.grid->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(w.grid->horizontalHeader()->font().bold());
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(w.grid, &insert);
    EXPECT_EQ(w.added, 1);
    w.other->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.grid->horizontalHeader()->font().bold());
}

// Closing a list while its grid has the focus used to treat the half-destroyed
// grid as a grid.
TEST(GridCommandsTest, AGridDestroyedWithTheFocusGoesQuietly)
{
    GridWindow w;
    w.grid->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w.grid);
    // The assertion before makes sure that the grid is deleted while it really has the focus.
    delete w.grid;
    w.other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.other);
}

} // namespace
