/*
 * Tests DataSource and the widgets fed from it (DataGrid, DataCombo and boxes held by
 * FieldBindings) against a real database, once for each engine the suite is instantiated with. A
 * test fills the tables through the fixture's own connection, then lets a source read them through
 * a connection string. Rows changed behind the source's back show only after Requery or Refresh.
 * Two kinds of source appear: client-cursor lists, which are read-only and may fetch rows in
 * pages, and server-cursor records, which stay open and can be written. Page and row counters show
 * what was read, and plain Qt widgets or freshly made grids serve as the measure for looks and
 * keys.
 */
#include "PeopleTable.h"

#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <functional>

using namespace uitest;
using ui::DataSource;

namespace {

// The fixture's connection is separate from those of the sources, so a test can change, delete or
// drop data under an open source and can check what was really stored.
class DataSourceTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        // The base class sets itself up first, before its connection string is used.
        testenv::EngineTest::SetUp();
        setup.Open(connectionString());
        makePeopleTable(setup);
    }
    // A list source on the test database (pages of 50 rows).
    void list(DataSource& ds, const QString& sql, const db::Params& params = {})
    {
        // Everything is set before Refresh, which does the reading; setRecordSource by itself only
        // drops the rows held. The cache size is 25, yet pages hold 50 rows: in the next test row
        // 49 costs no second read.
        ds.setConnectionString(connectionString());
        ds.setCursorLocation(DataSource::adUseClient);
        ds.setCacheSize(25);
        ds.setRecordSource(sql, params);
        ds.Refresh();
    }
    // Looks the column up by name, so it works whatever columns the query lists. Asking for a row
    // whose page isn't there yet makes the source read that page, which the tests use to trigger
    // reads.
    QString name(DataSource& ds, long row) { return ds.value(row, ds.FieldIndex(u"Name")).toString(); }

    db::Connection setup;
};
INSTANTIATE_ENGINE_TESTS(DataSourceTest);

TEST_P(DataSourceTest, AListReadsItsKeysThenOnlyThePagesAskedFor)
{
    addPeople(setup, 1000);
    DataSource ds(QStringLiteral("adoPeople"));
    list(ds, QStringLiteral("SELECT * FROM People WHERE Active = ? ORDER BY Name DESC"), {true});
    // The numbers fit every third person being inactive: 1000 - 333 = 667. Counting down from
    // 1000, rows 0, 1 and 2 are persons 1000, 998 and 997, and row 49 is person 926.
    EXPECT_EQ(ds.RecordCount(), 667);
    // Refresh has read the first page along with the keys, so rows 0 to 49 cost nothing more.
    EXPECT_EQ(ds.pageReads(), 1);
    EXPECT_EQ(ds.currentRow(), 0);
    EXPECT_EQ(name(ds, 0), QStringLiteral("Person 001000"));
    EXPECT_EQ(name(ds, 49), QStringLiteral("Person 000926"));
    EXPECT_EQ(ds.pageReads(), 1);
    // The last row lies in the page of rows 650 to 666. That page has only 17 rows, and the twelve
    // pages between are never read.
    EXPECT_EQ(name(ds, 666), QStringLiteral("Person 000001"));
    EXPECT_EQ(ds.pageReads(), 2);
    EXPECT_EQ(ds.rowsRead(), 50 + 17);
    EXPECT_EQ(ds.FieldType(ds.FieldIndex(u"Active")), db::ColumnType::YesNo);
    // The column is found although its name is written in lower case.
    EXPECT_TRUE(ds.value(5, ds.FieldIndex(u"active")).toBool());
    EXPECT_EQ(ds.recordset(), nullptr); // a list is read-only

    // a query without an ID column is read whole
    DataSource kinds(QStringLiteral("adoKinds"));
    // No page is counted for a result read whole, so pageReads() of 0 tells this way of reading
    // from the paged one.
    list(kinds, QStringLiteral("SELECT Code, Description FROM Kinds ORDER BY Description DESC"));
    EXPECT_EQ(kinds.RecordCount(), 2);
    EXPECT_EQ(kinds.pageReads(), 0);
    EXPECT_EQ(kinds.value(0, 1).toString(), QStringLiteral("Juvenile"));

    // a join that repeats a key is read whole; one that does not, in pages
    list(kinds, QStringLiteral("SELECT Kinds.*, People.Name FROM Kinds INNER JOIN People ON People.Kind = Kinds.Code"));
    // Each person matches one kind, so the join gives 1000 rows that repeat the few keys of Kinds.
    // Such a key can't say which row to fetch later.
    EXPECT_EQ(kinds.RecordCount(), 1000);
    EXPECT_EQ(kinds.pageReads(), 0);
    list(kinds, QStringLiteral("SELECT People.*, Kinds.Description FROM People INNER JOIN Kinds ON People.Kind = Kinds.Code "
                               "WHERE People.ID < ? ORDER BY People.Name"),
         {101});
    // Here each person appears once, so the ID is a usable key again. IDs 1 to 100 give two pages,
    // of which only the first has been read.
    EXPECT_EQ(kinds.RecordCount(), 100);
    EXPECT_EQ(kinds.pageReads(), 1);
    EXPECT_EQ(kinds.value(99, kinds.FieldIndex(u"Description")).toString(), QStringLiteral("Adult"));

    // a join nested in parentheses whose tables share a column name: the
    // columns keep their names (SQLite would call the ID "ID:1")
    list(kinds, QStringLiteral("SELECT People.ID, People.Name, Kinds.Description FROM Kinds INNER JOIN (People AS Twin INNER JOIN "
                               "People ON Twin.ID = People.ID) ON Kinds.Code = People.Kind "
                               "WHERE People.ID < ? ORDER BY People.Name"),
         {101});
    EXPECT_EQ(kinds.RecordCount(), 100);
    EXPECT_EQ(kinds.pageReads(), 1);
    EXPECT_EQ(kinds.value(0, kinds.FieldIndex(u"ID")).toInt(), 1);
    // Row 99 is in the second page. Its ID and Name must come from the outer People table under
    // their plain names, though Twin has the same columns.
    EXPECT_EQ(kinds.value(99, kinds.FieldIndex(u"ID")).toInt(), 100);
    EXPECT_EQ(kinds.value(99, kinds.FieldIndex(u"Name")).toString(), QStringLiteral("Person 000100"));

    // an empty result still knows its columns
    list(ds, QStringLiteral("SELECT * FROM People WHERE ID = -1"));
    EXPECT_TRUE(ds.Empty());
    // With no rows the current row is -1, not 0.
    EXPECT_EQ(ds.currentRow(), -1);
    EXPECT_GE(ds.FieldIndex(u"Born"), 0);
}

// A list holds its connection only while it reads, a record for as long as
// it is open; a combo's list is one statement however long it is.
TEST_P(DataSourceTest, AListGivesItsConnectionBackAfterEachReadAndARecordKeepsIt)
{
    addPeople(setup, 120);
    DataSource ds(QStringLiteral("adoPeople"));
    list(ds, QStringLiteral("SELECT * FROM People ORDER BY Name"));
    EXPECT_FALSE(ds.connection().IsOpen());
    // Row 110 is in the third page, rows 100 to 119. The count goes to 2 and not 3 because the
    // second page is skipped.
    EXPECT_EQ(name(ds, 110), QStringLiteral("Person 000111")); // a later page reads on a pooled connection
    EXPECT_EQ(ds.pageReads(), 2);
    EXPECT_FALSE(ds.connection().IsOpen());
    ds.Requery();
    EXPECT_EQ(ds.RecordCount(), 120);
    EXPECT_FALSE(ds.connection().IsOpen());
    ds.setRecordSource(QStringLiteral("SELECT * FROM [No Such Table]"));
    EXPECT_THROW(ds.Refresh(), db::DbError);
    EXPECT_FALSE(ds.connection().IsOpen()) << "nor after a failed read";

    DataSource rows;
    ui::DataCombo combo;
    // The combo is attached before the read. The query has an ID column and would otherwise be
    // paged, but a combo needs each text at once, so the source reads all 120 rows whole and
    // counts no page.
    combo.setRowSource(&rows, QStringLiteral("Name"), QStringLiteral("ID"));
    list(rows, QStringLiteral("SELECT ID, Name FROM People ORDER BY ID"));
    EXPECT_EQ(combo.count(), 120);
    EXPECT_EQ(combo.itemText(119), QStringLiteral("Person 000120"));
    EXPECT_EQ(rows.pageReads(), 0);
    EXPECT_FALSE(rows.connection().IsOpen());

    DataSource record;
    record.setConnectionString(connectionString());
    // A server cursor makes this a record, not a list, and its connection has to stay open for
    // later edits.
    record.setCursorLocation(DataSource::adUseServer);
    record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {2});
    record.Refresh();
    EXPECT_TRUE(record.connection().IsOpen());
    EXPECT_EQ(record.field(u"Name").toString(), QStringLiteral("Person 000002"));
}

// The keys are a snapshot taken at Refresh. Person 101 is deleted before the page with row 100 is
// read, so the count stays 120 and the row reads as null. The rows behind it keep their places
// until Requery takes new keys and moves them up by one.
TEST_P(DataSourceTest, ARowDeletedAfterTheKeysWereReadShowsEmpty)
{
    addPeople(setup, 120);
    DataSource ds;
    list(ds, QStringLiteral("SELECT * FROM People ORDER BY Name"));
    setup.Execute(QStringLiteral("DELETE * FROM People WHERE Name = ?"), {QStringLiteral("Person 000101")});
    EXPECT_EQ(ds.RecordCount(), 120);
    EXPECT_TRUE(ds.value(100, ds.FieldIndex(u"Name")).isNull());
    EXPECT_EQ(name(ds, 101), QStringLiteral("Person 000102"));
    ds.Requery();
    EXPECT_EQ(ds.RecordCount(), 119);
    EXPECT_EQ(name(ds, 100), QStringLiteral("Person 000102"));
}

TEST_P(DataSourceTest, TheGridReadsOnlyThePagesItShows)
{
    addPeople(setup, 2000);
    DataSource ds;
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    grid.resize(400, 300);
    list(ds, QStringLiteral("SELECT ID, Name, Active FROM People ORDER BY Name"));
    EXPECT_EQ(grid.model()->rowCount(), 2000);
    // Painting asks the model for the visible cells. Without it the grid would have no reason to
    // ask for rows, and the page count would say nothing about the grid.
    grid.grab(); // paints the rows shown
    EXPECT_EQ(ds.pageReads(), 1);
    EXPECT_EQ(grid.row(), 0);

    // The top row is set before the current row, so the rows painted start at 1500 and stay within
    // one page.
    grid.setTopRow(1500); // rows 1500 to 1549 make one page
    grid.setRow(1500);
    grid.grab();
    EXPECT_EQ(ds.pageReads(), 2);
    // Two pages of 50, although the grid has jumped over 1400 rows.
    EXPECT_EQ(ds.rowsRead(), 100);
    EXPECT_EQ(grid.columnText(1), QStringLiteral("Person 001501"));
    // Moving the grid's row moves the source's current row as well.
    EXPECT_EQ(ds.currentRow(), 1500);
    EXPECT_EQ(name(ds, ds.currentRow()), QStringLiteral("Person 001501"));
    EXPECT_EQ(grid.columnText(2), QStringLiteral("Yes")); // 1501 is active
    EXPECT_EQ(grid.text(1499, 2), QStringLiteral("No"));  // 1500 is not

    // keys that are the list's commands or text move nothing and read nothing
    const int reads = ds.pageReads();
    std::vector<int> keys;
    QObject::connect(&grid, &ui::DataGrid::keyDown, [&keys](int key, Qt::KeyboardModifiers) { keys.push_back(key); });
    // In a Qt item view a letter normally starts a search through the rows, which on a paged list
    // could read page after page. The grid has to report the key through keyDown and stay where it
    // is.
    for (const auto& [key, text] : {std::pair{Qt::Key_Space, " "}, std::pair{Qt::Key_P, "P"}}) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(&grid, &e);
    }
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_Space, Qt::Key_P}));
    EXPECT_EQ(grid.row(), 1500);
    EXPECT_EQ(ds.pageReads(), reads);
}

TEST_P(DataSourceTest, GridColumnsHaveCaptionsWidthsAndYesNoTexts)
{
    addPeople(setup, 3);
    // Only person 1 gets a birth date, so the other rows show how an empty date looks.
    setup.Execute(QStringLiteral("UPDATE People SET Born = ? WHERE ID = 1"), {QDateTime(QDate(1990, 2, 3), QTime(0, 0))});
    DataSource ds;
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    // An empty caption falls back to the field name, and a width as small as 4 is kept as given.
    grid.setColumns({{QStringLiteral("ID"), QString(), 4},
                     {QStringLiteral("Name"), QStringLiteral("Full Name"), 120},
                     ui::GridColumn(QStringLiteral("Active"), QStringLiteral("Active?"))
                         .yesNo(QStringLiteral("Yes"), QString(), QStringLiteral("Not Set")),
                     {QStringLiteral("Born")}});
    list(ds, QStringLiteral("SELECT * FROM People ORDER BY ID"));
    auto* m = grid.model();
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Full Name"));
    EXPECT_EQ(grid.columnWidth(0), 4);
    EXPECT_EQ(grid.columnWidth(1), 120);
    EXPECT_EQ(grid.text(0, 2), QStringLiteral("Yes"));
    // Person 3 is inactive, and the text for No was set to an empty string; "Not Set" must not
    // appear for it.
    EXPECT_EQ(grid.text(2, 2), QString());
    // Month first, without leading zeros, and without the midnight time.
    EXPECT_EQ(grid.text(0, 3), QStringLiteral("2/3/1990"));
    EXPECT_EQ(grid.text(1, 3), QString());
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("1"));
}

TEST_P(DataSourceTest, AGridValueIsReadAsTheSourceTypesItNotAsShown)
{
    addPeople(setup, 1200);
    DataSource ds;
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    // the ID shown as money ("$1,101.00"): its text is no number, its value is
    grid.setColumns({ui::GridColumn(QStringLiteral("ID")).asMoney(), {QStringLiteral("Name")}, {QStringLiteral("Missing")}});
    list(ds, QStringLiteral("SELECT * FROM People ORDER BY ID"));
    // Row 1100 holds ID 1101 and lies far from the first page.
    grid.setRow(1100);
    // QString::toInt gives 0 for "$1,101.00" because of the dollar sign and the comma. Code that
    // needs the number has to go through CurrentValue.
    EXPECT_EQ(grid.columnText(0).toInt(), 0);
    EXPECT_EQ(ui::CurrentValue(grid, 0).toInt(), 1101);
    EXPECT_EQ(ui::CurrentValue(grid, 1).toString(), QStringLiteral("Person 001101"));
    EXPECT_TRUE(ui::CurrentValue(grid, 2).isNull()) << "a column the source lacks";
    EXPECT_TRUE(ui::CurrentValue(grid, 7).isNull()) << "no such column";

    // no columns set: the source's own, in its order
    ui::DataGrid plain;
    // This grid is attached after the source was read and has to pick up the rows already there.
    plain.setDataSource(&ds);
    plain.setRow(4);
    EXPECT_EQ(ui::CurrentValue(plain, 0).toInt(), 5);

    list(ds, QStringLiteral("SELECT * FROM People WHERE ID < 0"));
    EXPECT_TRUE(ui::CurrentValue(grid, 0).isNull()) << "no current row";
}

TEST_P(DataSourceTest, ARequeryKeepsTheSelectedRecord)
{
    // Numbering starts at 10, which leaves room for two people who sort before all the others.
    addPeople(setup, 300, 10);
    DataSource ds;
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    grid.resize(400, 300);
    list(ds, QStringLiteral("SELECT * FROM People ORDER BY Name"));
    grid.setRow(120);
    const QString chosen = grid.columnText(1);
    // two people sort before the chosen one, one after it goes
    addPeople(setup, 2, 1);
    setup.Execute(QStringLiteral("DELETE * FROM People WHERE Name = ?"), {QStringLiteral("Person 000300")});
    ds.Requery();
    EXPECT_EQ(grid.model()->rowCount(), 301);
    EXPECT_EQ(grid.verticalHeader()->count(), 301);
    // The selection follows the record, not the row number: two people inserted before it move row
    // 120 to 122. The total is 300 + 2 - 1 = 301, and the deleted person came after the chosen
    // one.
    EXPECT_EQ(grid.row(), 122);
    EXPECT_EQ(grid.columnText(1), chosen);
    EXPECT_EQ(grid.selectionModel()->selectedRows().size(), 1);

    // the last row chosen, then fewer rows: the grid stays within them
    grid.setRow(300);
    setup.Execute(QStringLiteral("DELETE * FROM People WHERE ID > ?"), {100});
    ds.Requery();
    EXPECT_EQ(grid.verticalHeader()->count(), 100);
    grid.grab();
    EXPECT_EQ(grid.row(), 99);

    // a Refresh shows the new result from its first row
    ds.Refresh();
    EXPECT_EQ(grid.row(), 0);
}

// A grid shown before its source reads a new result shows that result as a
// grid first shown on it: its first row current and selected, its widths,
// its hidden columns and the same drawing, with rows or none, in another
// order, with other columns.
TEST_P(DataSourceTest, AShownGridReadAgainShowsAsOneFirstShownOnTheResult)
{
    addPeople(setup, 30);
    using Columns = QList<ui::GridColumn>;
    // The Name column is given no width here, while `three` gives it 150 and leaves out the width
    // of Active, whose caption is long. Both stored and unset widths are compared this way.
    const Columns idName = {{QStringLiteral("ID"), QString(), 30}, {QStringLiteral("Name"), QStringLiteral("Full Name")}};
    const Columns three = {{QStringLiteral("ID"), QString(), 4},
                           {QStringLiteral("Name"), QString(), 150},
                           {QStringLiteral("Active"), QStringLiteral("Is this person active now?")}};
    // One run: the query on screen first, the query read afterwards, and the columns to hide.
    // Columns are set again before the second read only if afterColumns holds some.
    struct Grid {
        const char* what;
        Columns columns;
        QList<int> hidden;
        const char* before;
        const char* after;
        Columns afterColumns; // empty: as before
    };
    const Grid grids[] = {
        {"rows, then others", idName, {}, "SELECT * FROM People WHERE ID < 10 ORDER BY ID",
         "SELECT * FROM People WHERE ID > 20 ORDER BY ID", {}},
        {"rows, then none", idName, {}, "SELECT * FROM People ORDER BY ID", "SELECT * FROM People WHERE ID < 0", {}},
        {"none, then rows", three, {}, "SELECT * FROM People WHERE ID < 0", "SELECT * FROM People ORDER BY ID", {}},
        {"sorted the other way", three, {}, "SELECT * FROM People ORDER BY Name",
         "SELECT * FROM People ORDER BY Name DESC", {}},
        {"widths stored, first column hidden", three, {0}, "SELECT * FROM People ORDER BY ID",
         "SELECT * FROM People WHERE Active = TRUE ORDER BY Born, ID", {}},
        {"other columns", idName, {1}, "SELECT * FROM People ORDER BY ID", "SELECT * FROM People ORDER BY Name", three},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.what);
        // `shown` is on screen when its source reads again; `fresh` is first shown after;
        // `ahead` is put on its model hidden before any read (a window made ahead), shown after
        DataSource shownSource, freshSource, aheadSource;
        // The grids are declared after their sources, so they are destroyed first and no grid
        // outlives the source it is attached to.
        ui::DataGrid shown, fresh, ahead;
        for (auto [grid, source] :
             {std::pair{&shown, &shownSource}, std::pair{&fresh, &freshSource}, std::pair{&ahead, &aheadSource}}) {
            grid->setDataSource(source);
            grid->setColumns(g.columns);
            for (const int c : g.hidden)
                grid->setColumnHidden(c, true);
            grid->resize(420, 260);
        }
        // Has to run before any source has read, so that this grid meets its model while it is
        // still empty and sees the result arrive while hidden.
        ahead.takeUpModel();
        // Only the first source reads the earlier query. The other two go straight to the final
        // one, so any difference found below comes from what the shown grid kept.
        list(shownSource, QString::fromLatin1(g.before));
        shown.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
        for (auto [grid, source] :
             {std::pair{&shown, &shownSource}, std::pair{&fresh, &freshSource}, std::pair{&ahead, &aheadSource}}) {
            if (!g.afterColumns.isEmpty())
                grid->setColumns(g.afterColumns);
            list(*source, QString::fromLatin1(g.after));
        }
        for (ui::DataGrid* grid : {&fresh, &ahead}) {
            grid->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
        }

        const int rows = int(freshSource.RecordCount());
        EXPECT_EQ(shown.row(), rows > 0 ? 0 : -1);
        EXPECT_EQ(shown.row(), fresh.row());
        EXPECT_EQ(shownSource.currentRow(), freshSource.currentRow());
        EXPECT_EQ(shown.selectionModel()->selectedRows().size(), fresh.selectionModel()->selectedRows().size());
        // Two QModelIndex values are equal only if they belong to the same model, so the position
        // of `fresh` is rebuilt on the model of `shown` before comparing.
        EXPECT_EQ(shown.currentIndex(), shown.model()->index(fresh.currentIndex().row(), fresh.currentIndex().column()));
        for (int c = 0; c < fresh.model()->columnCount(); ++c) {
            EXPECT_EQ(shown.columnWidth(c), fresh.columnWidth(c)) << c;
            EXPECT_EQ(shown.isColumnHidden(c), fresh.isColumnHidden(c)) << c;
        }
        // The images catch what the single checks can't, such as a scroll position or a leftover
        // highlight.
        EXPECT_EQ(shown.grab().toImage(), fresh.grab().toImage());

        ahead.clearFocus(); // shown last, it took the focus: compared as `fresh`, without it
        EXPECT_EQ(ahead.row(), fresh.row());
        EXPECT_EQ(aheadSource.currentRow(), freshSource.currentRow());
        EXPECT_EQ(ahead.selectionModel()->selectedRows().size(), fresh.selectionModel()->selectedRows().size());
        for (int c = 0; c < fresh.model()->columnCount(); ++c) {
            EXPECT_EQ(ahead.columnWidth(c), fresh.columnWidth(c)) << c;
            EXPECT_EQ(ahead.isColumnHidden(c), fresh.isColumnHidden(c)) << c;
        }
        EXPECT_EQ(ahead.grab().toImage(), fresh.grab().toImage());
    }
}

TEST_P(DataSourceTest, AFailedPageReadGoesToTheErrorEvent)
{
    addPeople(setup, 200);
    DataSource ds(QStringLiteral("adoPeople"));
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    grid.resize(400, 200);
    list(ds, QStringLiteral("SELECT * FROM People ORDER BY Name"));
    std::vector<int> numbers;
    // The handler takes `cancel` by reference, so changing it later changes the answer given to
    // the source. True keeps the message from being displayed.
    bool cancel = true;
    QObject::connect(&ds, &DataSource::error, [&](int number, const QString& description, bool* cancelDisplay) {
        numbers.push_back(number);
        EXPECT_FALSE(description.isEmpty());
        *cancelDisplay = cancel;
    });
    // The keys and the first page are already in memory, so the list looks intact until row 150
    // needs a page that can no longer be read.
    setup.DropTable(QStringLiteral("People"));
    grid.setRow(150);
    grid.grab();
    EXPECT_TRUE(numbers.empty()); // not while painting
    // The failure is met during painting but reported from the event loop, so a handler that opens
    // a message box doesn't do so in the middle of a paint.
    QCoreApplication::processEvents();
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_GT(numbers[0], 0);
    EXPECT_LT(numbers[0], 65536);
    // Painting again asks for the same rows. The failed page must be remembered, or each repaint
    // would report the error once more.
    grid.grab(); // no second read of the failed page
    QCoreApplication::processEvents();
    EXPECT_EQ(numbers.size(), 1u);

    // not cancelled: the control's own message
    cancel = false;
    ScriptedBoxes boxes;
    // The answer is put in place before the error is reported, because the box asks for it as soon
    // as it would open.
    boxes.answer(ui::vbOK);
    ds.reportError(db::DbError(db::err::Busy, QStringLiteral("database is locked")));
    EXPECT_EQ(numbers.back(), 16389);
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{"database is locked"});
}

// A bound box shows its field wherever the source's rows hold it: read
// again with the fields in another order, without the field, with it again.
TEST_P(DataSourceTest, ABoundBoxFindsItsFieldInEachResult)
{
    addPeople(setup, 3);
    // Both kinds of source are tried, since bound fields have to follow a record as well as a
    // list.
    for (const auto location : {DataSource::adUseServer, DataSource::adUseClient}) {
        SCOPED_TRACE(int(location));
        DataSource record;
        record.setConnectionString(connectionString());
        record.setCursorLocation(location);
        QLineEdit name, id;
        ui::FieldBindings fields(record);
        // Bound once, before anything is read. The same bindings serve all the results below, so a
        // column position remembered from one result would show a wrong field in the next.
        fields.bind({{&name, "Name"}, {&id, "ID"}});
        const std::pair<const char*, std::pair<const char*, const char*>> reads[] = {
            {"SELECT ID, Name FROM People WHERE ID = 2", {"Person 000002", "2"}},
            {"SELECT Name, Kind, ID FROM People WHERE ID = 3", {"Person 000003", "3"}},
            {"SELECT ID FROM People WHERE ID = 1", {"", "1"}},
            {"SELECT Kind, Name FROM People WHERE ID = 1", {"Person 000001", ""}},
            {"SELECT ID, Name FROM People WHERE ID < 0", {"", ""}},
        };
        for (const auto& [sql, shown] : reads) {
            record.setRecordSource(QString::fromLatin1(sql));
            record.Refresh();
            // A field the result lacks, or a result without rows, leaves the box empty and not
            // with the text of the read before.
            EXPECT_EQ(name.text(), QString::fromLatin1(shown.first)) << sql;
            EXPECT_EQ(id.text(), QString::fromLatin1(shown.second)) << sql;
        }
    }
}

TEST_P(DataSourceTest, BoundFieldsReadTheRecordAndWriteOnlyWhatChanged)
{
    addPeople(setup, 5);
    setup.Execute(QStringLiteral("UPDATE People SET Born = ?, Notes = ? WHERE ID = 2"),
                  {QDateTime(QDate(1980, 5, 6), QTime(0, 0)), QStringLiteral("first line\nsecond")});
    DataSource kinds(QStringLiteral("adoKinds"));
    // This list is read before the combo is attached, so setRowSource has to fill the combo from
    // rows already there.
    list(kinds, QStringLiteral("SELECT Code, Description FROM Kinds ORDER BY Description"));
    DataSource record(QStringLiteral("adoData1"));
    record.setConnectionString(connectionString());
    record.setCursorLocation(DataSource::adUseServer);
    record.setLockType(db::LockType::Optimistic);

    QLineEdit txtName;
    QCheckBox chkActive;
    QDateEdit txtBorn;
    QTextEdit rtxtNotes;
    ui::DataCombo cboKind;
    cboKind.setRowSource(&kinds, QStringLiteral("Description"), QStringLiteral("Code"));
    EXPECT_TRUE(cboKind.property("dataBound").toBool());
    EXPECT_EQ(cboKind.count(), 2);
    ui::FieldBindings fields(record);
    fields.bind(&txtName, QStringLiteral("Name"));
    fields.bind(&chkActive, QStringLiteral("Active"));
    fields.bind(&txtBorn, QStringLiteral("Born"));
    fields.bind(&rtxtNotes, QStringLiteral("Notes"));
    fields.bind(&cboKind, QStringLiteral("Kind"));

    record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {3});
    record.Refresh(); // the fields follow
    EXPECT_EQ(txtName.text(), QStringLiteral("Person 000003"));
    EXPECT_FALSE(chkActive.isChecked());
    // A QDateEdit always holds some date, so its date() can't say that the field is null.
    // controlValue() can.
    EXPECT_TRUE(fields.controlValue(&txtBorn).isNull());
    EXPECT_EQ(cboKind.currentText(), QStringLiteral("Adult"));
    EXPECT_EQ(rtxtNotes.toPlainText(), QString());

    record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {2});
    record.Refresh();
    EXPECT_EQ(txtBorn.date(), QDate(1980, 5, 6));
    EXPECT_EQ(rtxtNotes.toPlainText(), QStringLiteral("first line\nsecond"));
    ASSERT_NE(record.recordset(), nullptr);

    // nothing changed: nothing goes into the edit buffer
    ASSERT_TRUE(fields.write());
    // write() compares the controls with the record and succeeds without starting an edit if they
    // agree. Showing a record must not make it count as changed.
    EXPECT_EQ(record.recordset()->editMode(), db::EditMode::None);

    txtName.setText(QStringLiteral("Renamed"));
    chkActive.setChecked(false);
    cboKind.setCurrentIndex(cboKind.findText(QStringLiteral("Juvenile")));
    // The minimum date stands for no date; below, Born comes back as null.
    txtBorn.setDate(txtBorn.minimumDate()); // cleared
    ASSERT_TRUE(fields.write());
    // write() has only filled the record's edit buffer, and Update() stores it. The query that
    // follows runs on the fixture's connection, so it sees what reached the database and not the
    // buffer.
    record.recordset()->Update();
    const db::ResultTable t = setup.Query(QStringLiteral("SELECT Name, Active, Kind, Born, Notes FROM People WHERE ID = 2"));
    EXPECT_EQ(t.rows[0][0].toString(), QStringLiteral("Renamed"));
    EXPECT_FALSE(t.rows[0][1].toBool());
    EXPECT_EQ(t.rows[0][2].toString(), QStringLiteral("J"));
    EXPECT_TRUE(t.rows[0][3].isNull());
    // Notes wasn't touched, and its line break is still there.
    EXPECT_EQ(t.rows[0][4].toString(), QStringLiteral("first line\nsecond"));

    // the record closed (saved while its window stays open, under another
    // window of its record): the fields show it until the source opens again
    record.Close();
    EXPECT_EQ(txtName.text(), QStringLiteral("Renamed"));
    EXPECT_EQ(cboKind.currentText(), QStringLiteral("Juvenile"));
    EXPECT_EQ(rtxtNotes.toPlainText(), QStringLiteral("first line\nsecond"));
    record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {3});
    record.Refresh();
    EXPECT_EQ(txtName.text(), QStringLiteral("Person 000003"));

    // a list source holds no record to write into
    ui::FieldBindings listFields(kinds);
    EXPECT_FALSE(listFields.write());
}

// Keys typed or deleted inside a bound box stay where the caret is: a typing
// limit within reach (Undo takes the keys back) and a stored text longer than
// the limit, which shrinks with the text.
TEST_P(DataSourceTest, KeysInsideABoundBoxStayAtTheCaret)
{
    addPeople(setup, 1);
    DataSource record(QStringLiteral("adoData1"));
    record.setConnectionString(connectionString());
    record.setCursorLocation(DataSource::adUseServer);
    record.setLockType(db::LockType::Optimistic);
    // The stored text, the typing limit, where the caret is put, the keys, and the text and caret
    // expected afterwards.
    struct Case {
        const char* stored;
        int limit;
        int caret;
        void (*keys)(QLineEdit&);
        const char* after;
        int caretAfter;
        bool undone; // Undo gives the stored text back
    };
    // The second and third cases store 13 characters in a box limited to 8. Delete at position 2
    // removes the r; two Backspaces from position 3 remove the r and then the e, which leaves the
    // caret at 1.
    const Case cases[] = {
        {"Person", 20, 1, [](QLineEdit& b) { QTest::keyClicks(&b, "xy"); }, "Pxyerson", 3, true},
        {"Person 000001", 8, 2, [](QLineEdit& b) { QTest::keyClick(&b, Qt::Key_Delete); }, "Peson 000001", 2, false},
        {"Person 000001", 8, 3,
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_Backspace);
             QTest::keyClick(&b, Qt::Key_Backspace);
         },
         "Pson 000001", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        setup.Execute(QStringLiteral("UPDATE People SET Name = ? WHERE ID = 1"), {QString::fromLatin1(c.stored)});
        // a box made with its typing limit, as a window makes it
        QLineEdit txtName;
        // QLineEdit cuts its text to maxLength, so the binding has to raise the limit before it
        // shows a longer text.
        txtName.setMaxLength(c.limit);
        ui::FieldBindings fields(record);
        fields.bind(&txtName, QStringLiteral("Name"));
        txtName.show();
        record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {1});
        record.Refresh();
        ASSERT_EQ(txtName.text(), QString::fromLatin1(c.stored)) << "shown whole";
        txtName.setCursorPosition(c.caret);
        c.keys(txtName);
        EXPECT_EQ(txtName.text(), QString::fromLatin1(c.after));
        EXPECT_EQ(txtName.cursorPosition(), c.caretAfter);
        // The limit follows the text down but not below the box's own. With a limit of 8, the 12
        // characters left after Delete give max(8, 12) = 12; with a limit of 20, 8 characters
        // leave it at 20.
        EXPECT_EQ(txtName.maxLength(), std::max(c.limit, int(txtName.text().size())));
        if (c.undone) {
            // One undo takes back both typed keys, since they were typed in a row.
            txtName.undo();
            EXPECT_EQ(txtName.text(), QString::fromLatin1(c.stored));
        }
    }
}

// A load of the text a bound box shows already leaves the box as a fresh
// load does, whatever was done in it since: the caret at the end, nothing
// selected, nothing modified, nothing to undo or redo.
TEST_P(DataSourceTest, ALoadOfTheSameTextLeavesTheBoxAsAFreshLoad)
{
    addPeople(setup, 1);
    setup.Execute(QStringLiteral("UPDATE People SET Name = ? WHERE ID = 1"), {QStringLiteral("Person")});
    DataSource record(QStringLiteral("adoData1"));
    record.setConnectionString(connectionString());
    record.setCursorLocation(DataSource::adUseServer);
    record.setLockType(db::LockType::Optimistic);
    struct Case {
        const char* name;
        void (*done)(QLineEdit&);
    };
    // Each action changes the caret, the selection or the undo history but ends with the same
    // text, which the ASSERT after it confirms. If the text differed, the next load would be an
    // ordinary one and test something else.
    const Case cases[] = {
        {"untouched", [](QLineEdit&) { }},
        {"caret moved", [](QLineEdit& b) { b.setCursorPosition(2); }},
        {"text selected", [](QLineEdit& b) { b.setSelection(1, 3); }},
        {"a key typed and taken back",
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_End);
             QTest::keyClick(&b, Qt::Key_X);
             QTest::keyClick(&b, Qt::Key_Backspace);
         }},
        {"a key typed and undone",
         [](QLineEdit& b) {
             QTest::keyClick(&b, Qt::Key_End);
             QTest::keyClick(&b, Qt::Key_X);
             b.undo();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit txtName;
        txtName.setMaxLength(20);
        ui::FieldBindings fields(record);
        fields.bind(&txtName, QStringLiteral("Name"));
        txtName.show();
        record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {1});
        record.Refresh();
        ASSERT_EQ(txtName.text(), QStringLiteral("Person"));
        c.done(txtName);
        ASSERT_EQ(txtName.text(), QStringLiteral("Person"));
        int changes = 0;
        // Connected only now, so the first load and the keys typed in the case aren't counted.
        QObject::connect(&txtName, &QLineEdit::textChanged, [&changes] { ++changes; });
        // The second load brings the text the box shows already. Skipping it altogether would
        // leave the old caret, selection and undo history in place.
        record.Refresh();
        EXPECT_EQ(txtName.text(), QStringLiteral("Person"));
        // 6 is the length of "Person", which puts the caret at the end.
        EXPECT_EQ(txtName.cursorPosition(), 6);
        EXPECT_FALSE(txtName.hasSelectedText());
        EXPECT_FALSE(txtName.isModified());
        EXPECT_FALSE(txtName.isUndoAvailable());
        EXPECT_FALSE(txtName.isRedoAvailable());
        EXPECT_EQ(changes, 0) << "the same text is no change";
        // The limit of 20 leaves room, so the key can only go wrong by landing in the wrong place.
        QTest::keyClick(&txtName, Qt::Key_Z);
        EXPECT_EQ(txtName.text(), QStringLiteral("Personz")) << "a key typed after the load goes to the end";
    }
}

// However a box gets a text longer than its typing limit (read once or
// through two bindings, put before any read, put into a box no binding
// holds), it shows it whole and falls back to the limit as the text gets
// shorter: keys typed then stop at the limit.
TEST_P(DataSourceTest, ABoxGivenALongTextFallsBackToItsTypingLimit)
{
    addPeople(setup, 1); // "Person 000001", 13 characters
    DataSource record(QStringLiteral("adoData1"));
    record.setConnectionString(connectionString());
    record.setCursorLocation(DataSource::adUseServer);
    record.setLockType(db::LockType::Optimistic);
    // Sets the source again each time, which drops the rows held, and then reads person 1.
    auto read = [&record] {
        record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {1});
        record.Refresh();
    };
    const QString name = QStringLiteral("Person 000001");
    struct Case {
        const char* what;
        // std::function and not a function pointer, because these lambdas capture the read helper
        // and the name.
        std::function<void(QLineEdit&, ui::FieldBindings&)> give;
    };
    const Case cases[] = {
        {"read",
         [&](QLineEdit& b, ui::FieldBindings& f) {
             f.bind(&b, QStringLiteral("Name"));
             read();
         }},
        {"read through two bindings",
         [&](QLineEdit& b, ui::FieldBindings& f) {
             // Both bindings load the same box in one read. The 13 that the box is raised to must
             // not be taken for its own limit, which stays 8.
             f.bind(&b, QStringLiteral("Name"));
             f.bind(&b, QStringLiteral("Name"));
             read();
         }},
        {"put before a read",
         [&](QLineEdit& b, ui::FieldBindings& f) {
             f.bind(&b, QStringLiteral("Name"));
             EXPECT_TRUE(f.put(&b, name, QStringLiteral("name")));
         }},
        {"read, then put",
         [&](QLineEdit& b, ui::FieldBindings& f) {
             f.bind(&b, QStringLiteral("Name"));
             read();
             // Emptying the box lets it fall back before the long text comes a second time, so
             // raising the limit has to work more than once.
             b.clear();
             EXPECT_TRUE(f.put(&b, name, QStringLiteral("name")));
         }},
        {"put into a box no binding holds", [&](QLineEdit& b, ui::FieldBindings& f) { EXPECT_TRUE(f.put(&b, name, QStringLiteral("name"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLineEdit box;
        box.setMaxLength(8);
        ui::FieldBindings fields(record);
        box.show();
        c.give(box, fields);
        EXPECT_EQ(box.text(), name) << "shown whole";
        EXPECT_EQ(box.maxLength(), 13);
        // The first key replaces all 13 characters, so the text drops below 8 and the limit
        // returns to 8.
        box.selectAll();
        QTest::keyClicks(&box, "Pe");
        EXPECT_EQ(box.text(), QStringLiteral("Pe"));
        EXPECT_EQ(box.maxLength(), 8);
        QTest::keyClicks(&box, "rson 000001");
        // "Pe" and the next six keys make 8 characters; the other five are refused.
        EXPECT_EQ(box.text(), QStringLiteral("Person 0")) << "typing stops at the limit";
    }
}

// A combo box lists every row of its source in order, each standing for its
// bound value; read again, it keeps its choice without saying it changed,
// drops a choice no longer listed, and the arrow keys walk the new list.
TEST_P(DataSourceTest, AComboListsEveryRowAndKeepsItsChoiceWhenReadAgain)
{
    addPeople(setup, 4);
    DataSource rows;
    list(rows, QStringLiteral("SELECT ID, Name FROM People ORDER BY ID"));
    ui::DataCombo combo;
    // Attaching the source fills the list but chooses nothing: the index stays -1 until a value is
    // set.
    combo.setRowSource(&rows, QStringLiteral("Name"), QStringLiteral("ID"));
    int changes = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, &combo, [&changes] { ++changes; });
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.currentIndex(), -1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(combo.itemText(i), QStringLiteral("Person %1").arg(i + 1, 6, 10, QChar(u'0')));
        // The item data carries the bound value itself, so a choice is found by ID and not by its
        // text.
        EXPECT_EQ(combo.itemData(i).value<db::Value>().toInt(), i + 1);
    }

    combo.setBoundText(db::Value(3));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Person 000003"));
    // Setting the value above has changed the index, so the counter starts again from zero before
    // the read under test.
    changes = 0;
    setup.Execute(QStringLiteral("DELETE FROM People WHERE ID = 1"));
    rows.Requery();
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Person 000002"));
    // Person 3 moves from row 2 to row 1 when person 1 goes. The index changes but the choice
    // doesn't, so no currentIndexChanged may be sent: a listener would take it for a choice made
    // by the user.
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.boundText().toInt(), 3);
    EXPECT_EQ(changes, 0);

    combo.show();
    // Down has to start from the new index 1. Starting from the old one would miss person 4, who
    // is now at row 2.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Person 000004"));
    EXPECT_EQ(combo.boundText().toInt(), 4);
    QTest::keyClick(&combo, Qt::Key_Home);
    EXPECT_EQ(combo.boundText().toInt(), 2);

    combo.setBoundText(db::Value(4));
    setup.Execute(QStringLiteral("DELETE FROM People WHERE ID = 4"));
    rows.Requery();
    EXPECT_EQ(combo.count(), 2);
    // The chosen row is gone, so the combo shows no choice instead of sliding to a neighbour that
    // nobody picked.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_TRUE(combo.boundText().isNull());
}

// A bound combo shows, lists and draws its rows as a plain combo given the
// same texts and values does; keys (Alt+Down and Enter in its list, a letter
// typed) choose the same rows, and the choice is stored through its binding.
TEST_P(DataSourceTest, ABoundComboShowsAndTakesKeysAsAPlainCombo)
{
    addPeople(setup, 2);
    // The new rows bring a long text, non-Latin characters and a missing description. Ordered by
    // Code the list is A, C, J, S, U.
    setup.ExecuteBatch(QStringLiteral("INSERT INTO Kinds (Code, Description) VALUES (?, ?)"),
                       {{QStringLiteral("S"), QStringLiteral("Senior, retired, living alone")},
                        {QStringLiteral("C"), QString::fromUtf8("Child ✓ é")},
                        {QStringLiteral("U"), QString()}});
    DataSource kinds;
    list(kinds, QStringLiteral("SELECT Code, Description FROM Kinds ORDER BY Code"));
    DataSource record;
    record.setConnectionString(connectionString());
    record.setCursorLocation(DataSource::adUseServer);
    record.setLockType(db::LockType::Optimistic);
    record.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = ?"), {1});

    QWidget window;
    window.resize(400, 200);
    auto* bound = new ui::DataCombo(&window);
    auto* plain = new QComboBox(&window);
    // Both boxes get the same size, as the pictures compared below would differ otherwise.
    bound->setGeometry(10, 10, 250, 28);
    plain->setGeometry(10, 60, 250, 28);
    bound->setRowSource(&kinds, QStringLiteral("Description"), QStringLiteral("Code"));
    ui::FieldBindings fields(record);
    fields.bind(bound, QStringLiteral("Kind"));
    record.Refresh();
    // The plain combo is filled from the same source row by row, so it holds the texts and values
    // the bound one should have.
    for (long r = 0; r < kinds.RecordCount(); ++r)
        plain->addItem(kinds.value(r, 1).toString(), QVariant::fromValue(kinds.value(r, 0)));
    plain->setCurrentIndex(bound->currentIndex());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A failed ASSERT in here leaves only this lambda, not the test, and so guards the loop over
    // the items against different counts.
    auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_EQ(bound->count(), plain->count());
        for (int i = 0; i < plain->count(); ++i) {
            EXPECT_EQ(bound->itemText(i), plain->itemText(i));
            EXPECT_EQ(bound->itemData(i).value<db::Value>(), plain->itemData(i).value<db::Value>());
        }
        EXPECT_EQ(bound->currentIndex(), plain->currentIndex());
        EXPECT_EQ(bound->currentText(), plain->currentText());
        EXPECT_EQ(bound->sizeHint(), plain->sizeHint());
        EXPECT_EQ(bound->grab().toImage(), plain->grab().toImage());
    };
    EXPECT_EQ(bound->currentText(), QStringLiteral("Adult"));
    expectSame("filled");
    EXPECT_EQ(bound->findText(QStringLiteral("Juvenile")), plain->findText(QStringLiteral("Juvenile")));

    // the list opened by Alt+Down draws the same rows; Down and Enter choose
    for (QComboBox* c : {static_cast<QComboBox*>(bound), plain}) {
        c->setFocus();
        // Each list is opened by the key itself, so the bound combo has to handle Alt+Down on its
        // own.
        QTest::keyClick(c, Qt::Key_Down, Qt::AltModifier);
        ASSERT_TRUE(c->view()->isVisible());
    }
    EXPECT_EQ(bound->view()->grab().toImage(), plain->view()->grab().toImage());
    for (QComboBox* c : {static_cast<QComboBox*>(bound), plain}) {
        for (int i = 0; i < 3; ++i) // Adult, Child, Juvenile, Senior
            QTest::keyClick(c->view(), Qt::Key_Down);
        // The keys go to the open list, not to the combo. Three steps down from Adult reach
        // Senior, whose code S is checked below.
        QTest::keyClick(c->view(), Qt::Key_Enter);
        EXPECT_FALSE(c->view()->isVisible());
    }
    expectSame("chosen in the list");
    EXPECT_EQ(bound->boundText().toString(), QStringLiteral("S"));

    // a letter typed chooses the next row starting with it
    for (QComboBox* c : {static_cast<QComboBox*>(bound), plain}) {
        c->setFocus();
        // Typed with the list closed, J moves both from Senior to Juvenile.
        QTest::keyClick(c, Qt::Key_J);
    }
    expectSame("typed");
    EXPECT_EQ(bound->boundText().toString(), QStringLiteral("J"));

    // a text given to a row shows
    bound->setItemText(0, QStringLiteral("Grown-up"));
    plain->setItemText(0, QStringLiteral("Grown-up"));
    expectSame("renamed");

    // What is stored is the code of the chosen row, J, and not the text shown for it.
    ASSERT_TRUE(fields.write());
    record.recordset()->Update();
    EXPECT_EQ(setup.Query(QStringLiteral("SELECT Kind FROM People WHERE ID = 1")).rows.at(0).at(0).toString(),
              QStringLiteral("J"));
}

TEST_P(DataSourceTest, ANewRecordSourceOrConnectionDropsTheRows)
{
    addPeople(setup, 3);
    DataSource ds;
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    list(ds, QStringLiteral("SELECT * FROM People"));
    EXPECT_EQ(grid.model()->rowCount(), 3);
    ds.setRecordSource(QStringLiteral("SELECT * FROM People WHERE ID = -1"));
    // Setting a new query closes the source at once, without a Refresh. The grid must drop to no
    // rows in the same step, or it would go on showing rows of a query no longer set.
    EXPECT_FALSE(ds.isOpen());
    EXPECT_EQ(grid.model()->rowCount(), 0);
    // a source that cannot be read holds nothing and says why
    ds.setRecordSource(QStringLiteral("SELECT * FROM [No Such Table]"));
    // The exception reaches the caller of Refresh, and the source stays closed and empty, so the
    // grid has no half-read result to show.
    EXPECT_THROW(ds.Refresh(), db::DbError);
    EXPECT_FALSE(ds.isOpen());
    EXPECT_EQ(grid.model()->rowCount(), 0);
}

} // namespace
