// The saved-query windows on the select-and-sort database (a SQLite file
// whatever the main database's engine): the query list, the query window
// with its grids and the two line editors; numbering, checks, claims
// between two connections and two workstations, removals and Cancel.
#include "QueryTest.h"

#include "core/Openers.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataSource.h"
#include "selectsort/QueryStore.h"
#include "selectsort/frmCriteriaList.h"
#include "selectsort/frmCriteriaMaint.h"
#include "selectsort/frmSelectMaint.h"
#include "selectsort/frmSortMaint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gmock/gmock.h>

using namespace selectsort;
using namespace selectsorttest;
using ::testing::ElementsAre;

namespace {

// Drives the query list, the query window and the two line editors through their own widgets, then
// reads the tables back over a separate connection. A test puts its rows in with addQuery,
// addSelect and addSort, opens a window with the helpers below, presses its buttons or keys, and
// checks the stored result with rows and sandsCell. ScriptedBoxes holds the answers to the message
// boxes a step is expected to raise. Where a second user is needed, another connection or the
// probe process holds a claim, and onWait lets go of it after a counted number of waits.
class QueryWindowsTest : public QueryTest {
protected:
    // Built from the Active Workers tables, whose first one, Work Schedules, becomes the primary
    // table of a new query. The order of the list is also the order of the table box in the line
    // editors.
    QueryContext context() const { return QueryContext::of(kActiveWorkersTables); }

    // Shows the window and runs its first activation. The pointer comes from the form registry
    // afterwards, so it is null when the window did not stay open.
    frmCriteriaMaint* openQuery(int id)
    {
        return open<frmCriteriaMaint>(QueryDetailWindow(context()), core::OpenRequest::record(id));
    }
    // The new row is in the table as soon as the window is open, so DataID() can be used for
    // adding lines before OK is pressed.
    frmCriteriaMaint* newQuery() { return open<frmCriteriaMaint>(QueryDetailWindow(context()), core::OpenRequest::newRecord()); }
    // A negative line asks for a new one. Any other value is the ID that addSelect returned, not
    // the line number shown in the window. The query's ID goes along in both cases.
    frmSelectMaint* openSelect(int query, int line = -1)
    {
        core::OpenRequest r = line < 0 ? core::OpenRequest::newRecord() : core::OpenRequest::record(line);
        return open<frmSelectMaint>(SelectionLineWindow(context()), r.with(core::Parent::QueryID, query));
    }
    // Works as openSelect does, for a sort line: the argument is a row ID, and a negative one asks
    // for a new line.
    frmSortMaint* openSort(int query, int line = -1)
    {
        core::OpenRequest r = line < 0 ? core::OpenRequest::newRecord() : core::OpenRequest::record(line);
        return open<frmSortMaint>(SortLineWindow(context()), r.with(core::Parent::QueryID, query));
    }
    // Lists the entries in box order, blank ones included, so the tests can check the order as
    // well as the content.
    static QStringList items(QComboBox* box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Reads what the grid holds at this moment. After rows are changed behind its back, the window
    // has to be activated or the list refreshed first.
    static QStringList column(ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
};

// A new line gets the highest number of its kind within its own query plus 10, or 10 when there is
// none. The highest is not rounded first: 30 leads to 40, and 25 leads to 35.
TEST_P(QueryWindowsTest, NewLinesAreNumberedAfterTheHighestOfTheirKind)
{
    const int query = addQuery("Work Schedules");
    // A query without lines beside one that has some shows that the numbers are counted per query
    // and not over the whole table.
    const int empty = addQuery("Work Schedules");
    addSelect(query, 10, "Clients", "Last Name", "=", "'A'");
    addSelect(query, 30, "Clients", "Last Name", "=", "'B'");
    addSort(query, 25, "Clients", "Last Name", "A");
    const struct {
        const char* what;
        int query;
        bool selection;
        int number;
    } cases[] = {
        {"a selection line after 30", query, true, 40},
        {"a sort line after 25 typed by hand", query, false, 35},
        {"the first line of a query", empty, true, 10},
        {"the first sort line of a query", empty, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedBoxes boxes;
        if (c.selection) {
            auto* w = openSelect(c.query);
            ASSERT_NE(w, nullptr);
            // Read while the editor is still open and before OK: the new line is already stored
            // with its number and its query.
            EXPECT_EQ(sandsCell("Selection Criteria", "Line Number", w->DataID()).toInt(), c.number);
            EXPECT_EQ(sandsCell("Selection Criteria", "Query ID", w->DataID()).toInt(), c.query);
            EXPECT_EQ(w->Text4->text(), QString::number(c.number));
            // Cancel has to take the stored line away again, or the row counts after the loop
            // would be too high.
            w->CancelButton->click();
        } else {
            auto* w = openSort(c.query);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(sandsCell("Sort Criteria", "Line Number", w->DataID()).toInt(), c.number);
            EXPECT_TRUE(w->Option1->isChecked()) << "a new sort line starts ascending";
            w->CancelButton->click();
        }
    }
    EXPECT_EQ(rows("Selection Criteria"), 2) << "Cancel left no new line behind";
    EXPECT_EQ(rows("Sort Criteria"), 1);

    // a number that would pass 32767 is refused
    addSort(empty, 32760, "Clients", "Last Name", "A");
    ScriptedBoxes boxes;
    // 32760 + 10 = 32770 is past the limit, so the editor reports it and does not open.
    boxes.answer(ui::vbOK, "above the highest line number (32767)");
    EXPECT_EQ(openSort(empty), nullptr);
    // The two rows are the line numbered 25 and the one numbered 32760; the refused line left
    // nothing behind.
    EXPECT_EQ(rows("Sort Criteria"), 2);
}

TEST_P(QueryWindowsTest, IdsAreNeverUsedAgainSoOrphanedLinesStayApart)
{
    const int old = addQuery("Work Schedules");
    // The number 70 is the telltale: if the new query were given the old ID, its first line would
    // be numbered 80 instead of 10.
    addSelect(old, 70, "Clients", "Last Name", "=", "'A'");
    // a query row gone without its lines (a removal of earlier days)
    db::Connection c;
    c.Open(sands_);
    // Plain SQL removes the query row alone, where the windows would take its lines too.
    c.Execute(QStringLiteral("DELETE FROM [Select and Sort Queries] WHERE ID = ?"), {db::Value(old)});
    c.Close();
    auto* q = newQuery();
    ASSERT_NE(q, nullptr);
    // The table is empty at this point, yet the new ID must be higher than the deleted one.
    EXPECT_GT(q->DataID(), old);
    auto* line = openSelect(q->DataID());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Text4->text(), QStringLiteral("10")) << "the old query's line is not this query's";
    ScriptedBoxes boxes;
    line->CancelButton->click();
    q->CancelButton->click();
    EXPECT_EQ(rows("Select and Sort Queries"), 0);
    EXPECT_EQ(rows("Selection Criteria"), 1);
}

TEST_P(QueryWindowsTest, ASelectionLineIsWrittenAsTheFormulaWillReadIt)
{
    // Keeps the reading of the English date typed further down independent of the language
    // settings of the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const int query = addQuery("Work Schedules");
    auto* w = openSelect(query);
    ASSERT_NE(w, nullptr);
    EXPECT_THAT(items(w->Combo4), ElementsAre("Work Schedules", "Agencies", "Cases", "Clients", "Jurisdictions"));
    EXPECT_THAT(items(w->Combo2), ElementsAre("<", "<=", "=", "<>", ">=", ">"));
    EXPECT_THAT(items(w->Combo3), ElementsAre("", "AND", "OR"));
    // the parenthesis boxes take their own character only
    testenv::type(w->Text2, QStringLiteral("(x(1"));
    // Of the four characters typed, the x and the 1 are dropped. The Backspace takes nothing away
    // either, so both parentheses are still there.
    testenv::key(w->Text2, Qt::Key_Backspace);
    EXPECT_EQ(w->Text2->text(), QStringLiteral("(("));
    testenv::type(w->Text3, QStringLiteral(")("));
    EXPECT_EQ(w->Text3->text(), QStringLiteral(")"));

    fill(w->Combo4, QStringLiteral("Clients"));
    // The field list is filled on entering the box, from the table chosen at that time, so the box
    // has to be entered before its entries are read.
    testenv::enter(w->Combo1);
    EXPECT_EQ(items(w->Combo1).mid(0, 3), (QStringList{"ID", "Type", "Last Name"}));
    fill(w->Combo1, QStringLiteral("Last Name"));
    fill(w->Combo2, QStringLiteral("="));
    // fill leaves the box after typing, and it is on leaving that the value is rewritten to suit
    // the field. Last Name holds text, so the value gets its quotes.
    fill(w->Text1, QStringLiteral("O'Brien"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("'O''Brien'")) << "a text value in quotes, its quote doubled";
    testenv::type(w->Text5, QStringLiteral("which name?"));
    EXPECT_EQ(w->Text5->text(), QStringLiteral("Which Name?"));
    // Index 1 is AND, as the blank entry comes first.
    w->Combo3->setCurrentIndex(1);
    // Taken before OK, because the window closes there and w must not be used after that.
    const int id = w->DataID();
    w->OkButton->click();
    EXPECT_EQ(ui::findForm<frmSelectMaint>(), nullptr);
    EXPECT_EQ(sandsCell("Selection Criteria", "Table Name", id).toString(), QStringLiteral("Clients"));
    EXPECT_EQ(sandsCell("Selection Criteria", "Field Name", id).toString(), QStringLiteral("Last Name"));
    EXPECT_EQ(sandsCell("Selection Criteria", "Comparison Operator", id).toString(), QStringLiteral("="));
    EXPECT_EQ(sandsCell("Selection Criteria", "Value", id).toString(), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(sandsCell("Selection Criteria", "Connector", id).toString(), QStringLiteral("AND"));
    EXPECT_EQ(sandsCell("Selection Criteria", "Open Parentheses", id).toString(), QStringLiteral("(("));
    EXPECT_EQ(sandsCell("Selection Criteria", "Close Parentheses", id).toString(), QStringLiteral(")"));
    EXPECT_EQ(sandsCell("Selection Criteria", "Created By", id).toString(), QStringLiteral("ANN"));
    // The first save of a new line stamps only its creation. The update stamp comes with the
    // second save at the end of this test.
    EXPECT_TRUE(sandsCell("Selection Criteria", "Updated By", id).isNull());

    // a date field's value as Date(y,m,d); the type follows the field once it is left
    w = openSelect(query, id);
    ASSERT_NE(w, nullptr);
    fill(w->Combo4, QStringLiteral("Work Schedules"));
    fill(w->Combo1, QStringLiteral("Date Ending"));
    fill(w->Text1, QStringLiteral("7 March 2005"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Date(2005,3,7)"));
    // Text that cannot be read as a date is left as typed, and no message is raised.
    fill(w->Text1, QStringLiteral("someday"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("someday"));
    w->Check1->setChecked(true);
    w->OkButton->click();
    EXPECT_EQ(sandsCell("Selection Criteria", "Get Value at Runtime", id).toBool(), true);
    EXPECT_EQ(sandsCell("Selection Criteria", "Updated By", id).toString(), QStringLiteral("ANN"));
}

// The same mistakes are met on two paths: fill leaves the box and so sets off the check at once,
// while setEditText alone changes the text quietly and leaves the check to OK.
TEST_P(QueryWindowsTest, TheFieldIsCheckedOnLeavingItAndAtOk)
{
    const int query = addQuery("Work Schedules");
    auto* w = openSelect(query);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must select a field.");
        w->OkButton->click();
    }
    ASSERT_NE(ui::findForm<frmSelectMaint>(), nullptr);
    fill(w->Combo4, QStringLiteral("Clients"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The field name does not exist in the table. Select from the dropdown list.");
        // Clients has no field of this name, and the message appears on leaving the box, without
        // OK being pressed.
        fill(w->Combo1, QStringLiteral("Surname"));
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Table 'Clientz' not found in database.");
        boxes.answer(ui::vbOK, "The field name does not exist in the table.");
        // Both texts are set without entering or leaving a box, so OK is the first to see them. It
        // reports the unknown table and then the field that cannot be found in it.
        w->Combo4->setEditText(QStringLiteral("Clientz"));
        w->Combo1->setEditText(QStringLiteral("ID"));
        w->OkButton->click();
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must enter a valid table from the list.");
        fill(w->Combo4, QString());
    }
    {
        // the field list follows the table chosen last
        ScriptedBoxes boxes;
        w->Combo4->setEditText(QStringLiteral("Agencies"));
        // Entering the field box reloads its list from Agencies although the table box was never
        // left.
        testenv::enter(w->Combo1);
        EXPECT_EQ(items(w->Combo1).mid(0, 3), (QStringList{"ID", "Name", "Sort Name"}));
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("ID")) << "the typed field is kept";
    }
    {
        ScriptedBoxes boxes;
        // Table and field are valid by now, so OK gets as far as the missing operator.
        boxes.answer(ui::vbOK, "You must select a comparison operator.");
        w->OkButton->click();
    }
    ASSERT_NE(ui::findForm<frmSelectMaint>(), nullptr);
    // moving from an empty field box to Cancel says nothing
    w->Combo1->setEditText(QString());
    // The order is that of a real click: the button goes down, the field box loses the focus, the
    // button comes up. The empty field would otherwise raise its message on leaving, and no box is
    // scripted here.
    QTest::mousePress(w->CancelButton, Qt::LeftButton);
    testenv::leave(w->Combo1);
    QTest::mouseRelease(w->CancelButton, Qt::LeftButton);
    EXPECT_EQ(ui::findForm<frmSelectMaint>(), nullptr);
    // The line was stored when the editor opened, and Cancel removed it.
    EXPECT_EQ(rows("Selection Criteria"), 0);
}

TEST_P(QueryWindowsTest, ASortLineKeepsItsDirection)
{
    const int query = addQuery("Work Schedules");
    // A direction that is neither A nor D, put in directly because the editor offers only its two
    // option buttons.
    const int odd = addSort(query, 10, "Work Schedules", "Date Ending", "X");
    auto* w = openSort(query, odd);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->TableCombo->currentText(), QStringLiteral("Work Schedules"));
    EXPECT_EQ(w->FieldCombo->currentText(), QStringLiteral("Date Ending"));
    EXPECT_TRUE(w->Option1->isChecked()) << "any value but D opens as ascending";
    w->OkButton->click();
    // OK writes the direction the buttons show, so the X is replaced although nobody touched them.
    EXPECT_EQ(sandsCell("Sort Criteria", "Ascending or Descending", odd).toString(), QStringLiteral("A"));

    w = openSort(query);
    fill(w->TableCombo, QStringLiteral("Clients"));
    fill(w->FieldCombo, QStringLiteral("Last Name"));
    w->Option2->setChecked(true);
    const int id = w->DataID();
    w->OkButton->click();
    EXPECT_EQ(sandsCell("Sort Criteria", "Ascending or Descending", id).toString(), QStringLiteral("D"));
    // The line already there has number 10, so this one was given 20.
    EXPECT_EQ(sandsCell("Sort Criteria", "Line Number", id).toInt(), 20);
    EXPECT_EQ(sandsCell("Sort Criteria", "Created By", id).toString(), QStringLiteral("ANN"));

    // a line number the column cannot hold is not saved; the window stays with it
    w = openSort(query, id);
    // One of the values a 16-bit column cannot hold, as it ends at 32767.
    w->Text1->setText(QStringLiteral("40000"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The Line Number box needs a whole number from -32768 to 32767; \"40000\" is not one.");
        w->OkButton->click();
    }
    ASSERT_NE(ui::findForm<frmSortMaint>(), nullptr);
    // The refused text stays in the box for correction, while the stored number is still 20.
    EXPECT_EQ(w->Text1->text(), QStringLiteral("40000"));
    EXPECT_EQ(sandsCell("Sort Criteria", "Line Number", id).toInt(), 20);
    w->CancelButton->click();
}

// A line is saved by its own OK, yet it still belongs to a query that has not been confirmed.
// Cancel in the query window therefore removes the query together with lines that were already
// stored.
TEST_P(QueryWindowsTest, ANewQueryIsWrittenAtOnceAndCancelTakesItWithItsLines)
{
    auto* q = newQuery();
    ASSERT_NE(q, nullptr);
    const int id = q->DataID();
    // Read before any button is pressed: the row exists already and carries the first table of the
    // context.
    EXPECT_EQ(sandsCell("Select and Sort Queries", "Primary Table", id).toString(), QStringLiteral("Work Schedules"));
    EXPECT_EQ(q->Text2->text(), QString::number(id));
    // two lines added through the grids' Insert
    testenv::key(q->SelectGrid, Qt::Key_Insert);
    // The grid opened this editor itself, without openSelect, so its first activation has to be
    // run by hand.
    auto* line = ui::findForm<frmSelectMaint>();
    ASSERT_NE(line, nullptr);
    line->Form_Activate();
    fill(line->Combo4, QStringLiteral("Clients"));
    fill(line->Combo1, QStringLiteral("Last Name"));
    fill(line->Combo2, QStringLiteral("="));
    line->OkButton->click();
    testenv::key(q->SortGrid, Qt::Key_Insert);
    auto* sort = ui::findForm<frmSortMaint>();
    ASSERT_NE(sort, nullptr);
    sort->Form_Activate();
    fill(sort->TableCombo, QStringLiteral("Clients"));
    fill(sort->FieldCombo, QStringLiteral("Last Name"));
    sort->OkButton->click();
    q->Form_Activate(); // back in the query window: its grids show the lines
    // The field name is in column 4 of the selection grid but in column 3 of the sort grid.
    EXPECT_EQ(column(q->SelectGrid, 4), QStringList{"Last Name"});
    EXPECT_EQ(column(q->SortGrid, 3), QStringList{"Last Name"});
    q->CancelButton->click();
    EXPECT_EQ(ui::findForm<frmCriteriaMaint>(), nullptr);
    EXPECT_EQ(rows("Select and Sort Queries"), 0);
    EXPECT_EQ(rows("Selection Criteria"), 0);
    EXPECT_EQ(rows("Sort Criteria"), 0);

    // OK keeps it with its creation stamps, even without a description
    q = newQuery();
    testenv::type(q->Text1, QStringLiteral("mine for fridays"));
    EXPECT_EQ(q->Text1->text(), QStringLiteral("Mine For Fridays"));
    // Emptied again on purpose, to show that OK accepts a query without a description.
    q->Text1->clear();
    const int kept = q->DataID();
    q->OkButton->click();
    EXPECT_EQ(ui::findForm<frmCriteriaMaint>(), nullptr);
    EXPECT_EQ(sandsCell("Select and Sort Queries", "Created By", kept).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(sandsCell("Select and Sort Queries", "Date Created", kept).toDateTime(), kNow);
    EXPECT_TRUE(sandsCell("Select and Sort Queries", "Updated By", kept).toString().isEmpty());
}

// Deleting a line ends the query's time as a new one. From then on Cancel drops only the unsaved
// text, and OK stamps an update instead of a creation.
TEST_P(QueryWindowsTest, RemovingALineOfANewQueryMakesItOneToKeep)
{
    auto* q = newQuery();
    const int id = q->DataID();
    addSelect(id, 10, "Clients", "Last Name", "=", "'A'");
    addSelect(id, 20, "Clients", "First Name", "=", "'B'");
    // The lines were added straight to the table, so the window has to be activated again before
    // its grid has a row to delete.
    q->Form_Activate();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        testenv::key(q->SelectGrid, Qt::Key_Delete);
    }
    EXPECT_EQ(rows("Selection Criteria"), 1);
    EXPECT_EQ(column(q->SelectGrid, 4), QStringList{"First Name"});
    q->Text1->setText(QStringLiteral("Pending"));
    q->CancelButton->click();
    EXPECT_EQ(rows("Select and Sort Queries"), 1) << "Cancel keeps the query, without what was typed";
    // Null because the row was written without a description when the window opened, and Cancel
    // did not save "Pending".
    EXPECT_TRUE(sandsCell("Select and Sort Queries", "Description", id).isNull());
    EXPECT_EQ(rows("Selection Criteria"), 1);

    // OK then stamps it as updated
    q = newQuery();
    const int second = q->DataID();
    addSort(second, 10, "Clients", "Last Name", "A");
    q->Form_Activate();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        testenv::key(q->SortGrid, Qt::Key_Delete);
    }
    q->OkButton->click();
    EXPECT_EQ(sandsCell("Select and Sort Queries", "Updated By", second).toString(), QStringLiteral("ANN"));
    // A new query confirmed by OK gets its creation stamp there. This one lost a line first, so OK
    // treated it as an existing record and the creation stamp stays empty.
    EXPECT_TRUE(sandsCell("Select and Sort Queries", "Created By", second).isNull());
}

TEST_P(QueryWindowsTest, AQueryClaimedByAnotherConnectionOpensReadOnlyWithItsGridsInUse)
{
    const int id = addQuery("Work Schedules");
    const int line = addSelect(id, 10, "Clients", "Last Name", "=", "'A'");
    // Stands for another user on the same file. It must stay open through the test, since it holds
    // the claim until ReleaseClaim.
    db::Connection other;
    other.Open(sands_);
    ASSERT_TRUE(other.TryClaim(QStringLiteral("Select and Sort Queries"), id));
    frmCriteriaMaint* q = nullptr;
    {
        ScriptedBoxes boxes;
        // Two boxes come up in this order: the notice that the record is in use, then the list of
        // computers. The window opens read-only after them.
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        boxes.answer(ui::vbOK, "Current Computers In Use:");
        q = openQuery(id);
    }
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->editable());
    EXPECT_FALSE(q->OkButton->isEnabled());
    EXPECT_FALSE(q->Text1->isEnabled());
    // its line opens in its own editor, editable
    testenv::key(q->SelectGrid, Qt::Key_Space);
    auto* w = ui::findForm<frmSelectMaint>();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    // A claim covers one row of one table. The query is held by the other connection, but its line
    // is not, so the line can be edited from a read-only query window.
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(w->DataID(), line);
    // a second window of the class is refused
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        // Insert asks for the same editor class with another record while the first one is still
        // open.
        testenv::key(q->SelectGrid, Qt::Key_Insert);
    }
    w->CancelButton->click();
    q->CancelButton->click();
    EXPECT_EQ(ui::findForm<frmCriteriaMaint>(), nullptr);
    other.ReleaseClaim(QStringLiteral("Select and Sort Queries"), id);
    // With the claim released, the same query opens for editing and no box is raised.
    q = openQuery(id);
    EXPECT_TRUE(q->editable());
    q->CancelButton->click();
}

TEST_P(QueryWindowsTest, ASecondWorkstationOpensAQueryReadOnlyAndARemovalWaitsForItsLine)
{
    const int id = addQuery("Work Schedules");
    const int line = addSelect(id, 10, "Clients", "Last Name", "=", "'A'");
    addSort(id, 10, "Clients", "Last Name", "A");
    // A process of its own with its own windows. send passes it a command, and its reply tells
    // whether the window it opened is editable.
    OtherWorkstation bob(connectionString(), sands_);
    ASSERT_EQ(bob.send(QStringLiteral("query %1").arg(id)), "ok editable");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        boxes.answer(ui::vbOK, "Current Computers In Use:");
        auto* q = openQuery(id);
        ASSERT_NE(q, nullptr);
        EXPECT_FALSE(q->editable());
        q->CancelButton->click();
    }
    // BOB has to close the query first, or ANN would get it read-only again further down.
    ASSERT_EQ(bob.send(QStringLiteral("cancel")), "ok closed");

    // BOB edits the line: ANN's removal of it waits, reminds, and goes once BOB is done
    ASSERT_EQ(bob.send(QStringLiteral("select %1").arg(line)), "ok editable");
    auto* q = openQuery(id);
    ASSERT_TRUE(q->editable());
    // Called from the clock's sleep observer, which counts the waits without any time passing. BOB
    // lets go of the line at wait 12, so the removal first meets the claim and then succeeds, the
    // same way on each run.
    onWait = [&](int n) {
        if (n == 12)
            bob.send(QStringLiteral("cancel"));
    };
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        // The reminder raised while the line is still held. OK goes on waiting; Cancel, used
        // further down, gives up.
        boxes.answer(ui::vbOK, "Check other");
        testenv::key(q->SelectGrid, Qt::Key_Delete);
    }
    // The claim was released no earlier than the twelfth wait, so a lower count would mean that
    // the removal did not wait for it.
    EXPECT_GE(waits, 12);
    EXPECT_EQ(rows("Selection Criteria"), 0);
    q->CancelButton->click();

    // a query whose line BOB holds is not removed while he does; given up, nothing goes
    const int other = addSelect(id, 20, "Clients", "First Name", "=", "'B'");
    ASSERT_EQ(bob.send(QStringLiteral("select %1").arg(other)), "ok editable");
    // From here on nothing frees BOB's line during a wait; it stays held until he is told to
    // cancel.
    onWait = nullptr;
    auto& list = ui::form<frmCriteriaList>();
    // The list takes its queries from the report window it is linked to, so the link has to be set
    // before RefreshList.
    list.setReportWindow(reports::ReportWindowLink(&reportWindow()));
    list.show();
    ASSERT_TRUE(list.RefreshList());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        boxes.answer(ui::vbCancel, "Check other");
        boxes.answer(ui::vbOK, "The query was not removed");
        testenv::key(list.grid(), Qt::Key_Delete);
    }
    EXPECT_EQ(rows("Select and Sort Queries"), 1);
    EXPECT_EQ(rows("Selection Criteria"), 1);
    // The sort line was not claimed by anyone, and still it is there: one held line stops the
    // removal of the whole query.
    EXPECT_EQ(rows("Sort Criteria"), 1);
    ASSERT_EQ(bob.send(QStringLiteral("cancel")), "ok closed");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to delete this record?");
        testenv::key(list.grid(), Qt::Key_Delete);
    }
    EXPECT_EQ(rows("Select and Sort Queries"), 0);
    EXPECT_EQ(rows("Selection Criteria"), 0) << "the lines went with the query";
    EXPECT_EQ(rows("Sort Criteria"), 0);
}

// The claim is on the line and not on the query. Cancel must delete the lines of a new query as
// well, so it runs into the claim.
TEST_P(QueryWindowsTest, CancellingANewQueryWhoseLineIsOpenElsewhereWaits)
{
    auto* q = newQuery();
    const int id = q->DataID();
    const int line = addSort(id, 10, "Clients", "Last Name", "A");
    db::Connection other;
    other.Open(sands_);
    ASSERT_TRUE(other.TryClaim(QStringLiteral("Sort Criteria"), line));
    {
        ScriptedBoxes boxes;
        // Giving up at the reminder leaves the query, its line and the window as they were, so
        // Cancel can be pressed again.
        boxes.answer(ui::vbCancel, "Check other");
        q->CancelButton->click();
    }
    ASSERT_NE(ui::findForm<frmCriteriaMaint>(), nullptr) << "given up: the window stays";
    EXPECT_EQ(rows("Select and Sort Queries"), 1);
    EXPECT_EQ(rows("Sort Criteria"), 1);
    // The counter runs on from the first attempt, so the release is set relative to it: with 20
    // waits so far, it would come at wait 23.
    const int waited = waits;
    onWait = [&](int n) {
        if (n == waited + 3)
            other.ReleaseClaim(QStringLiteral("Sort Criteria"), line);
    };
    // No box is scripted for this attempt, as the claim goes at the third wait, before a reminder
    // is due.
    q->CancelButton->click();
    EXPECT_EQ(ui::findForm<frmCriteriaMaint>(), nullptr);
    EXPECT_EQ(rows("Select and Sort Queries"), 0);
    EXPECT_EQ(rows("Sort Criteria"), 0);
}

TEST_P(QueryWindowsTest, AWriteThatFailsKeepsTheQueryWindowOpen)
{
    const int id = addQuery("Work Schedules", "Old");
    auto* q = openQuery(id);
    ASSERT_TRUE(q->editable());
    q->Text1->setText(QStringLiteral("New"));
    // another program changed the description meanwhile
    db::Connection c;
    c.Open(sands_);
    // Written after the window loaded "Old", so the row no longer matches what the window read.
    c.Execute(QStringLiteral("UPDATE [Select and Sort Queries] SET [Description] = 'Theirs' WHERE ID = ?"), {db::Value(id)});
    {
        ScriptedBoxes boxes;
        // Only the presence of the first box is checked, not its wording. The second one has to
        // say that nothing was saved.
        boxes.answer(ui::vbOK);
        boxes.answer(ui::vbOK, "Nothing was saved.");
        q->OkButton->click();
    }
    ASSERT_NE(ui::findForm<frmCriteriaMaint>(), nullptr);
    EXPECT_EQ(q->Text1->text(), QStringLiteral("New"));
    // The other program's text is still stored: the failed save did not write over it, and the
    // typed text is kept in the window.
    EXPECT_EQ(sandsCell("Select and Sort Queries", "Description", id).toString(), QStringLiteral("Theirs"));
    q->CancelButton->click();
}

// The first table a report names decides which queries its list shows. In the first case that is
// Work Schedules, and Agencies after it has no effect. The name is accepted with or without
// brackets.
TEST_P(QueryWindowsTest, TheListShowsTheQueriesOfItsReportsPrimaryTable)
{
    addQuery("Work Schedules", "Fridays");
    addQuery("Cases", "Open cases");
    const int notices = addQuery("Mail Merge Notices", "Reminders");
    const struct {
        const char* tables;
        QStringList descriptions;
    } cases[] = {
        {"[Work Schedules],[Agencies]", {"Fridays"}},
        {"[Cases]", {"Open cases"}},
        {"Mail Merge Notices", {"Reminders"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        auto& report = reportWindow(QString::fromLatin1(c.tables));
        // The button is looked up by its object name, so renaming it in the window breaks these
        // tests.
        report.findChild<QPushButton*>(QStringLiteral("SelectButton"))->click();
        auto* list = ui::findForm<frmCriteriaList>();
        ASSERT_NE(list, nullptr);
        list->RefreshList();
        EXPECT_EQ(column(list->grid(), 2), c.descriptions);
        list->CloseButton->click();
        // Unloaded so that the next case starts with a report window of its own tables.
        report.unload();
    }
    // a query saved from the Daily Action Report is listed there again
    auto& report =
        reportWindow(QStringLiteral("Mail Merge Notices"), QStringLiteral("Daily Action Report"), QStringLiteral("cvr005.rpt"));
    report.findChild<QPushButton*>(QStringLiteral("SelectButton"))->click();
    auto* list = ui::findForm<frmCriteriaList>();
    testenv::key(list->grid(), Qt::Key_Insert);
    auto* q = ui::findForm<frmCriteriaMaint>();
    ASSERT_NE(q, nullptr);
    q->Form_Activate();
    // Saved with no description. The query is found again by its primary table alone.
    q->OkButton->click();
    list->RefreshList();
    EXPECT_EQ(column(list->grid(), 0).size(), 2);
    EXPECT_EQ(column(list->grid(), 1), (QStringList{"Mail Merge Notices", "Mail Merge Notices"}));
    // The older query is still in the first row after the refresh; column 0 holds the ID.
    EXPECT_EQ(column(list->grid(), 0).front(), QString::number(notices));
}

TEST_P(QueryWindowsTest, UseAndCloseTellTheReportWindow)
{
    auto& report = reportWindow();
    report.request().SelectInfo = QString();
    report.findChild<QPushButton*>(QStringLiteral("SelectButton"))->click();
    auto* list = ui::findForm<frmCriteriaList>();
    ASSERT_NE(list, nullptr);
    list->RefreshList();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must first create or click on a query row.");
        // Nothing has been added yet, so the list has no row to use and the window stays open with
        // a message.
        list->UseButton->click();
    }
    // Values left from an earlier choice. Close resets the query ID to 0 but leaves the sort text
    // alone, which the two checks below pin down.
    report.request().QueryID = 9;
    report.request().SortInfo = QStringLiteral("{Cases.ID}");
    list->CloseButton->click();
    EXPECT_EQ(report.request().QueryID, 0);
    EXPECT_EQ(report.request().SortInfo, QStringLiteral("{Cases.ID}"));

    // the lines in the order the person numbered them: a sort line renumbered 5 comes first
    const int id = addQuery("Work Schedules");
    // Stored first with number 30 and renumbered to 5 below, so neither the order of entry nor the
    // first number can explain its place in the result.
    const int lastName = addSort(id, 30, "Clients", "Last Name", "A");
    addSort(id, 10, "Work Schedules", "Date Ending", "D");
    addSelect(id, 20, "", "Completed", "=", "False");
    addSelect(id, 10, "Clients", "Last Name", "<>", "'Smith'", "AND");
    db::Connection c;
    c.Open(sands_);
    c.Execute(QStringLiteral("UPDATE [Sort Criteria] SET [Line Number] = 5 WHERE ID = ?"), {db::Value(lastName)});
    c.Close();
    report.findChild<QPushButton*>(QStringLiteral("SelectButton"))->click();
    list = ui::findForm<frmCriteriaList>();
    list->RefreshList();
    list->UseButton->click();
    EXPECT_EQ(ui::findForm<frmCriteriaList>(), nullptr);
    EXPECT_EQ(report.request().QueryID, id);
    EXPECT_EQ(report.request().SelectInfo,
              QStringLiteral("{Clients.Last Name} <> 'Smith' AND {Work_Schedules.Completed} = False  "));
    EXPECT_EQ(report.request().SortInfo, QStringLiteral("{Clients.Last Name} ASC, {Work Schedules.Date Ending} DESC"));

    // the report window gone: Use says so and applies nothing
    report.request().SelectInfo = QString();
    report.findChild<QPushButton*>(QStringLiteral("SelectButton"))->click();
    list = ui::findForm<frmCriteriaList>();
    list->RefreshList();
    // The list is still open when its report window goes, so Use has to notice that its link leads
    // nowhere.
    report.unload();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "The report window this list belongs to has been closed.");
    list->UseButton->click();
    // The list stays open after the message, unlike after a successful Use, which closes it.
    EXPECT_NE(ui::findForm<frmCriteriaList>(), nullptr);
}

// Each TEST_P runs once per engine listed here. The engine is that of the main database; the
// select-and-sort file is SQLite in any case.
INSTANTIATE_TEST_SUITE_P(Store, QueryWindowsTest, ::testing::Values(db::Engine::Sqlite), testenv::engineName);

} // namespace
