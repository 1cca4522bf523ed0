/*
 * Drives the core helpers that set up, refresh and requery a data source behind a bound grid,
 * using a table of 100 rows. The fixture fills the table, binds and shows the grid, and sets up
 * the source with a query that is not yet run. The tests then refresh or requery the source and
 * read the outcome from the grid's model, its current row and its top row. Rows are changed
 * through a connection of their own, not through the source.
 */
#include "core/DataControls.h"

#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"
#include "support/DbTest.h"
#include "support/PrimaryKey.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>

namespace {

// [Items]: ID and Name, `count` rows "Item 001" ... in ID order.
void makeItems(const QString& cs, int count)
{
    db::Connection c;
    c.Open(cs);
    db::TableDef t;
    t.name = QStringLiteral("Items");
    db::ColumnDef id;
    id.name = QStringLiteral("ID");
    id.type = db::ColumnType::AutoNumber;
    db::ColumnDef name;
    name.name = QStringLiteral("Name");
    name.type = db::ColumnType::Text;
    name.width = 30;
    t.columns = {id, name};
    t.indexes = {testenv::primaryKeyOnId()};
    c.CreateTable(t);
    std::vector<db::Params> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("Item %1").arg(i, 3, 10, QChar(u'0'))});
    // ID is left to the AutoNumber, which counts from 1, while the grid counts rows from 0:
    // ordered by ID, grid row 50 holds ID 51.
    c.ExecuteBatch(QStringLiteral("INSERT INTO Items (Name) VALUES (?)"), rows);
}

class DataControlsTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        testenv::EngineTest::SetUp();
        makeItems(connectionString(), 100);
        grid.setDataSource(&items);
        // The low height lets only a few of the 100 rows show, so that coming back to a row in the
        // middle needs scrolling.
        grid.resize(300, 10 * 20 + 8);
        grid.show();
        // The show has to be processed before a test asks the grid how many rows are visible.
        QApplication::processEvents();
        core::SetupDataControl(items, connectionString(), QStringLiteral("SELECT * FROM Items WHERE ID = -1"), 3, 25);
    }
    void exec(const QString& sql)
    {
        db::Connection c;
        c.Open(connectionString());
        c.Execute(sql);
    }
    int topRow() const { return grid.rowAt(0); }

    // Declared before the grid, so it is destroyed after it and the grid never outlives the source
    // it is bound to.
    ui::DataSource items{QStringLiteral("adoItems")};
    ui::DataGrid grid;
};
INSTANTIATE_ENGINE_TESTS(DataControlsTest);

TEST_P(DataControlsTest, SetupGivesTheSettingsAndRefreshReadsTheSource)
{
    EXPECT_EQ(items.cursorLocation(), 3);
    EXPECT_EQ(items.cacheSize(), 25);
    EXPECT_EQ(items.cursorType(), db::CursorType::Keyset);
    EXPECT_EQ(items.commandTimeout(), 15);
    EXPECT_EQ(items.connectionTimeout(), 2);
    EXPECT_EQ(items.mode(), 16);
    EXPECT_FALSE(items.isOpen()); // not opened

    // The names are padded to three digits, so the pattern fits "Item 010" to "Item 019": ten
    // rows.
    EXPECT_TRUE(core::RefreshDataControl(items, QStringLiteral("SELECT * FROM Items WHERE Name LIKE ?"), {QStringLiteral("Item 01%")}));
    EXPECT_EQ(items.RecordCount(), 10);
    // no rows: false, and nothing is shown
    EXPECT_FALSE(core::RefreshDataControl(items, QStringLiteral("SELECT * FROM Items WHERE ID = -1")));
    EXPECT_EQ(grid.model()->rowCount(), 0);

    // set up again: the control holds no rows until its next refresh
    EXPECT_TRUE(core::RefreshDataControl(items, QStringLiteral("SELECT * FROM Items")));
    core::SetupDataControl(items, connectionString(), QStringLiteral("SELECT * FROM Items WHERE ID = -1"), 3, 25);
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

TEST_P(DataControlsTest, ARefreshThatFailsSaysSoAndAnswersFalse)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "ERROR getting adoItems records.\r\n\r\nError -2147217900\r\r");
    EXPECT_FALSE(core::RefreshDataControl(items, QStringLiteral("SELECT * FROM [No Such Table]")));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly);
}

TEST(IgnoreDataControlError, OnlyTheTwoNumbers)
{
    EXPECT_TRUE(core::IgnoreDataControlError(3661));
    EXPECT_TRUE(core::IgnoreDataControlError(16389));
    // The neighbours 3660, 3662 and 16388 show that single numbers are meant, not ranges; 0 is not
    // ignored either.
    for (int n : {0, 3660, 3662, 16388, -2147467259, 3021})
        EXPECT_FALSE(core::IgnoreDataControlError(n)) << n;
}

TEST_P(DataControlsTest, RequeryKeepPositionPutsTheGridBackOnItsRow)
{
    ASSERT_TRUE(core::RefreshDataControl(items, QStringLiteral("SELECT * FROM Items ORDER BY ID")));
    const int v = grid.visibleRows();
    ASSERT_GE(v, 5);
    // No row has this number, so the 50 expected below can only come from the call. With false the
    // call hands out the current row, with true it takes the row to go back to.
    int row = -7;
    grid.setRow(50);
    core::RequeryKeepPosition(grid, items, false, row);
    EXPECT_EQ(row, 50);

    // a row in the middle comes back in the middle of the grid
    exec(QStringLiteral("UPDATE Items SET Name = 'changed' WHERE ID = 51"));
    core::RequeryKeepPosition(grid, items, true, row);
    EXPECT_EQ(grid.row(), 50);
    EXPECT_EQ(grid.columnText(1), QStringLiteral("changed"));
    // With 10 visible rows, for example, the top row is 50 - 5 - 1 = 44, which leaves six rows
    // above row 50.
    EXPECT_EQ(topRow(), 50 - v / 2 - 1);
    EXPECT_TRUE(grid.updatesEnabled());

    // near the top: from the first row
    row = 2;
    // Row 2 is too close to the top for the sum above: with 10 visible rows it would give -4, so
    // the grid starts at row 0.
    core::RequeryKeepPosition(grid, items, true, row);
    EXPECT_EQ(grid.row(), 2);
    EXPECT_EQ(topRow(), 0);
    row = -3;
    core::RequeryKeepPosition(grid, items, true, row);
    EXPECT_EQ(grid.row(), 0);

    // the remembered last row deleted: the new last row
    row = 99;
    exec(QStringLiteral("DELETE * FROM Items WHERE ID = 100"));
    // Row 99 held ID 100. With 99 rows left the last one is row 98, which holds ID 99.
    core::RequeryKeepPosition(grid, items, true, row);
    EXPECT_EQ(grid.row(), 98);
    EXPECT_EQ(grid.columnText(1), QStringLiteral("Item 099"));
    EXPECT_EQ(row, 99); // the caller's row stays as it was

    // nothing left: no row
    exec(QStringLiteral("DELETE * FROM Items"));
    core::RequeryKeepPosition(grid, items, true, row);
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(grid.row(), -1);
}

} // namespace
