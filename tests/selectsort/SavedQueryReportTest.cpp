// A saved query made, used and run as a person would, on both engines: from
// the report window's Select and Sort through the query list, the query
// window and the line editors, to the report run with the query's selection
// (a value asked at run time) and sort.
#include "QueryTest.h"

#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/ReportViewer.h"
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

namespace {

// Both tests start from the same rows and the same empty query list. The helpers drive the editors
// through their widgets and direct calls, while the second test sends real mouse and key events
// instead.
class SavedQueryReportTest : public QueryTest {
protected:
    // The rows are picked so that each condition of the queries has something to keep out.
    // Schedule 103 is O'Brien's but ends on February 1, before the date asked for; 104 and 105 end
    // in May but belong to Smith and to Obrien, whose name differs from O'Brien only by the quote.
    void SetUp() override
    {
        // The base set-up comes first, since the tables are made and filled through the connection
        // string used below.
        QueryTest::SetUp();
        makeTables(schema::Database::Main, connectionString(),
                   {"Work Schedules", "Agencies", "Cases", "Clients", "Jurisdictions", "Parameters"});
        db::Connection c;
        c.Open(connectionString());
        c.ExecuteBatch(QStringLiteral("INSERT INTO Agencies (ID, Name, [Sort Name]) VALUES (?, ?, ?)"),
                       {{1, "Food Bank", "FOOD BANK"}, {2, "Parks", "PARKS"}});
        c.ExecuteBatch(QStringLiteral("INSERT INTO Clients (ID, [Last Name], [First Name]) VALUES (?, ?, ?)"),
                       {{1, "O'Brien", "Pat"}, {2, "Smith", "Al"}, {3, "Obrien", "Bo"}});
        c.ExecuteBatch(QStringLiteral("INSERT INTO Cases (ID, [People ID], [Docket Number]) VALUES (?, ?, ?)"),
                       {{10, 1, "D-10"}, {11, 2, "D-11"}, {12, 3, "D-12"}});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Work Schedules] (ID, [Case ID], [Client ID], [Agency ID], [Date Ending], "
                                      "Completed) VALUES (?, ?, ?, ?, ?, ?)"),
                       {{100, 10, 1, 1, QDate(2024, 3, 1), false},
                        {101, 10, 1, 1, QDate(2024, 5, 1), false},
                        {102, 10, 1, 1, QDate(2024, 4, 1), true},
                        {103, 10, 1, 1, QDate(2024, 2, 1), false},
                        {104, 11, 2, 1, QDate(2024, 5, 2), false},
                        {105, 12, 3, 1, QDate(2024, 5, 3), false}});
    }

    // Finds the open window of type W and calls its activation by hand, without waiting for it to
    // be shown. A function that returns a value cannot use ASSERT, so a window that did not open
    // comes back as null and the caller has to check it.
    template <class W> static W* opened()
    {
        auto* w = ui::findForm<W>();
        if (w)
            w->Form_Activate();
        return w;
    }
    // Adds one selection line through the editor that Insert opens on the grid. An empty connector
    // suits the last line; a null prompt leaves the value fixed, and any other prompt makes the
    // line ask for its value when the query is used. It returns void because the ASSERT macros
    // need that.
    static void addSelection(frmCriteriaMaint* q, const char* table, const char* field, const char* op, const char* value,
                             const char* connector, const char* prompt)
    {
        testenv::key(q->SelectGrid, Qt::Key_Insert);
        auto* w = opened<frmSelectMaint>();
        ASSERT_NE(w, nullptr);
        // The table goes in before the field, and both before the value, because the value's
        // formula form depends on the type of the column: O'Brien for Last Name is stored as
        // 'O''Brien'.
        fill(w->Combo4, QString::fromLatin1(table));
        fill(w->Combo1, QString::fromLatin1(field));
        fill(w->Combo2, QString::fromLatin1(op));
        fill(w->Text1, QString::fromLatin1(value));
        w->Combo3->setEditText(QString::fromLatin1(connector));
        if (prompt) {
            w->Check1->setChecked(true);
            w->Text5->setText(QString::fromLatin1(prompt));
        }
        w->OkButton->click();
        // A closed editor is the sign that OK took the line. Checking it here keeps a leftover
        // window from being mistaken for the one that the next Insert opens.
        ASSERT_EQ(ui::findForm<frmSelectMaint>(), nullptr);
    }
    // Adds one sort line in the same way. With descending true Option2 is checked and the sort
    // list ends the field with DESC; otherwise Option1 gives ASC. Lines sort in the order they are
    // added.
    static void addSort(frmCriteriaMaint* q, const char* table, const char* field, bool descending)
    {
        testenv::key(q->SortGrid, Qt::Key_Insert);
        auto* w = opened<frmSortMaint>();
        ASSERT_NE(w, nullptr);
        fill(w->TableCombo, QString::fromLatin1(table));
        fill(w->FieldCombo, QString::fromLatin1(field));
        (descending ? w->Option2 : w->Option1)->setChecked(true);
        w->OkButton->click();
        ASSERT_EQ(ui::findForm<frmSortMaint>(), nullptr);
    }
};

// Calls click, Form_Activate and RefreshList directly, so nothing here depends on the window
// system giving a window the focus. The steps must keep their order, as each window is opened from
// the one before it.
TEST_P(SavedQueryReportTest, AQuerySavedInTheWindowsSelectsAndSortsTheReport)
{
    auto& report = reportWindow();
    auto* select = report.findChild<QPushButton*>(QStringLiteral("SelectButton"));
    ASSERT_TRUE(select->isEnabled());
    select->click();
    auto* list = ui::findForm<frmCriteriaList>();
    ASSERT_NE(list, nullptr);
    // The list is filled by hand here, and again after the save, because the test does not wait
    // for the window's own activation.
    list->RefreshList();
    testenv::key(list->grid(), Qt::Key_Insert);
    auto* q = opened<frmCriteriaMaint>();
    ASSERT_NE(q, nullptr);
    addSelection(q, "Clients", "Last Name", "=", "O'Brien", "AND", nullptr);
    // The value is left empty on purpose: it is asked for when Use is clicked, and the answer
    // given there ends up in the formula.
    addSelection(q, "Work Schedules", "Date Ending", ">=", "", "", "Ending On Or After?");
    addSort(q, "Work Schedules", "Date Ending", true);
    addSort(q, "Clients", "Last Name", false);
    // The editors have just changed the query's lines, so the window is activated again before its
    // grids are counted.
    q->Form_Activate();
    // Fatal, since the next check reads a cell of row 0, which has to exist.
    ASSERT_EQ(q->SelectGrid->model()->rowCount(), 2);
    EXPECT_EQ(q->SelectGrid->text(0, 6), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(q->SortGrid->model()->rowCount(), 2);
    q->Text1->setText(QStringLiteral("Spring Work"));
    q->OkButton->click();
    ASSERT_EQ(ui::findForm<frmCriteriaMaint>(), nullptr);

    list->RefreshList();
    ASSERT_EQ(list->grid()->model()->rowCount(), 1);
    EXPECT_EQ(list->grid()->text(0, 2), QStringLiteral("Spring Work"));
    {
        // The script must stand before the click, because Use asks the question while the click is
        // still running. The answer 3/1/2024 comes out as Date(2024,3,1) in the selection below.
        ScriptedBoxes boxes;
        boxes.input(QStringLiteral("3/1/2024"), "Ending On Or After?");
        list->UseButton->click();
    }
    EXPECT_EQ(ui::findForm<frmCriteriaList>(), nullptr);
    // In the selection the blank in the table name becomes an underscore, while the sort list
    // below keeps Work Schedules as it is. The two blanks at the end come from the empty connector
    // of the last line.
    EXPECT_EQ(report.request().SelectInfo,
              QStringLiteral("{Clients.Last Name} = 'O''Brien' AND {Work_Schedules.Date Ending} >= Date(2024,3,1)  "));
    EXPECT_EQ(report.request().SortInfo, QStringLiteral("{Work Schedules.Date Ending} DESC, {Clients.Last Name} ASC"));
    // The query list has closed, so the report window is made active again before it is loaded
    // with the new request.
    QApplication::setActiveWindow(&report);
    report.LoadReportWindow();
    // Select was enabled at the start; once the request carries the query's selection, loading the
    // window turns it off.
    EXPECT_FALSE(select->isEnabled());

    report.findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
    // The document is read straight after the click, so the report has to be finished by the time
    // Proceed returns.
    const report::Document* doc = report.findChild<report::ReportViewer*>(QStringLiteral("crv1"))->document();
    ASSERT_NE(doc, nullptr);
    QStringList printed;
    for (int p = 0; p < doc->pageCount(); ++p)
        printed << report::pageTexts(*doc, p);
    // Picking the texts that end in the year leaves the schedule dates in printed order, so one
    // comparison checks both selection and sort. A lost date condition would add 2/1/2024, and a
    // lost name condition 5/2/2024 and 5/3/2024.
    QStringList dates;
    for (const QString& t : printed)
        if (t.endsWith(QLatin1String("/2024")))
            dates << t;
    // O'Brien's schedules ending on or after March 1 (completed or not: the
    // query is the whole selection), latest first; not Obrien's or Smith's
    EXPECT_EQ(dates, (QStringList{"5/1/2024", "4/1/2024", "3/1/2024"}));
    // Schedules 104 and 105 are late enough to pass the date condition, so only the name condition
    // keeps these two clients off the report.
    EXPECT_THAT(printed, ::testing::Not(::testing::Contains(QStringLiteral("Smith, Al"))));
    EXPECT_THAT(printed, ::testing::Not(::testing::Contains(QStringLiteral("Obrien, Bo"))));
}

// The line editors as a person uses them: the lists dropped down by a click
// on their arrows or by Alt+Down, items clicked or picked with the keys,
// names typed, Tab from box to box, Enter for OK. A box's own list opening
// checks nothing; a line is checked when it is saved.
TEST_P(SavedQueryReportTest, AQueryOfThreeLinesIsMadeWithTheMouseAndTheKeysSavedReadAgainAndUsed)
{
    {
        // Schedule 106 is Smith's, ends in January and belongs to Parks. It fails both the name
        // and the date line, so only the OR line on the agency can bring it into the report.
        db::Connection c;
        c.Open(connectionString());
        c.Execute(QStringLiteral("INSERT INTO [Work Schedules] (ID, [Case ID], [Client ID], [Agency ID], [Date Ending], "
                                 "Completed) VALUES (106, 11, 2, 2, ?, 0)"),
                  {db::Value(QDate(2024, 1, 15))});
    }
    auto& report = reportWindow();
    QTest::mouseClick(report.findChild<QPushButton*>(QStringLiteral("SelectButton")), Qt::LeftButton);
    auto* list = ui::findForm<frmCriteriaList>();
    ASSERT_NE(list, nullptr);
    // The window must be shown and have a focus before keys are sent; the same wait is repeated
    // each time an editor closes and the query window takes over.
    ASSERT_NE(testenv::focusOnceShown(*list), nullptr);
    QTest::keyClick(list->grid(), Qt::Key_Insert);
    auto* q = ui::findForm<frmCriteriaMaint>();
    ASSERT_NE(q, nullptr);
    ASSERT_NE(testenv::focusOnceShown(*q), nullptr);
    // Waits for a window to be shown and passes the pointer through. It returns a value and so can
    // only use EXPECT; the ASSERT after each call is what stops the test on null.
    const auto shown = [](auto* w) {
        EXPECT_NE(w, nullptr);
        if (w)
            EXPECT_NE(testenv::focusOnceShown(*w), nullptr);
        return w;
    };
    // The combo box has no direct question for whether its list is open, so the visibility of the
    // list's view is asked instead.
    const auto listOpen = [](QComboBox* box) { return box->view()->isVisible(); };

    // the first line with the mouse only
    QTest::keyClick(q->SelectGrid, Qt::Key_Insert);
    auto* w = shown(ui::findForm<frmSelectMaint>());
    ASSERT_NE(w, nullptr);
    testenv::clickComboArrow(w->Combo4);
    // Fatal, because the click on an item that follows needs the list to be open.
    ASSERT_TRUE(listOpen(w->Combo4)) << "the table list drops down";
    testenv::clickListItem(w->Combo4, QStringLiteral("Clients"));
    EXPECT_FALSE(listOpen(w->Combo4));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("Clients"));
    testenv::clickComboArrow(w->Combo1);
    ASSERT_TRUE(listOpen(w->Combo1)) << "the field list drops down";
    testenv::clickListItem(w->Combo1, QStringLiteral("Last Name"));
    testenv::clickComboArrow(w->Combo2);
    ASSERT_TRUE(listOpen(w->Combo2)) << "the operator list drops down";
    testenv::clickListItem(w->Combo2, QStringLiteral("="));
    QTest::mouseClick(w->Text1, Qt::LeftButton);
    testenv::typeKeys(QStringLiteral("O'Brien"));
    testenv::clickComboArrow(w->Combo3);
    testenv::clickListItem(w->Combo3, QStringLiteral("AND"));
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    ASSERT_EQ(ui::findForm<frmSelectMaint>(), nullptr) << "the line is saved";

    // the second line with the keys only
    ASSERT_NE(testenv::focusOnceShown(*q), nullptr);
    QTest::keyClick(q->SelectGrid, Qt::Key_Insert);
    // The pointer has to be fetched again, since the old one belongs to the editor that has
    // closed.
    w = shown(ui::findForm<frmSelectMaint>());
    ASSERT_NE(w, nullptr);
    // From here typeKeys and pressKey name no widget, so the place of the focus decides which box
    // gets the keys. That is why the focus is checked after the Tabs: a change in the tab order
    // would otherwise send text to the wrong box.
    EXPECT_EQ(QApplication::focusWidget(), w->Text4);
    testenv::pressKey(Qt::Key_Tab);
    testenv::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Combo4);
    testenv::pressKey(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(listOpen(w->Combo4)) << "Alt+Down drops the list down";
    testenv::pressKey(Qt::Key_Home); // Work Schedules, the first
    // With the list open Return only picks the item and closes the list. With the list closed, as
    // at the end of this line, the same key presses OK.
    testenv::pressKey(Qt::Key_Return);
    EXPECT_FALSE(listOpen(w->Combo4));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("Work Schedules"));
    testenv::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Combo1);
    testenv::pressKey(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(listOpen(w->Combo1));
    EXPECT_EQ(w->Combo1->findText(QStringLiteral("Date Ending")) >= 0, true) << "the schedules' fields";
    testenv::pressKey(Qt::Key_Escape);
    EXPECT_FALSE(listOpen(w->Combo1));
    ASSERT_NE(ui::findForm<frmSelectMaint>(), nullptr) << "Esc closes the list, not the window";
    // The field is typed rather than picked, which also shows that the box still takes text after
    // Esc has closed its list.
    testenv::typeKeys(QStringLiteral("Date Ending"));
    testenv::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Combo2);
    testenv::typeKeys(QStringLiteral(">="));
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral(">="));
    testenv::pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), w->Text1);
    // The value is rewritten when Tab leaves the box, not while it is typed.
    testenv::typeKeys(QStringLiteral("3/1/2024"));
    testenv::pressKey(Qt::Key_Tab);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Date(2024,3,1)")) << "a date field's value in formula form";
    for (int i = 0; i < 3; ++i)
        testenv::pressKey(Qt::Key_Tab); // Prompt?, the prompt, the close parenthesis
    ASSERT_EQ(QApplication::focusWidget(), w->Combo3);
    testenv::pressKey(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(listOpen(w->Combo3));
    testenv::pressKey(Qt::Key_End); // OR, the last
    testenv::pressKey(Qt::Key_Return);
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("OR"));
    testenv::pressKey(Qt::Key_Return);
    ASSERT_EQ(ui::findForm<frmSelectMaint>(), nullptr) << "Enter is OK";

    // a line begun and given up: Cancel closes at its first press, also
    // from an empty operator box
    ASSERT_NE(testenv::focusOnceShown(*q), nullptr);
    QTest::keyClick(q->SelectGrid, Qt::Key_Insert);
    w = shown(ui::findForm<frmSelectMaint>());
    ASSERT_NE(w, nullptr);
    // Opening the list and closing it with Esc leaves the focus in an operator box that is still
    // empty, the state from which Cancel is tried.
    testenv::clickComboArrow(w->Combo2);
    testenv::pressKey(Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), w->Combo2);
    QTest::mouseClick(w->CancelButton, Qt::LeftButton);
    ASSERT_EQ(ui::findForm<frmSelectMaint>(), nullptr);

    // the third line: the mouse and the keys
    ASSERT_NE(testenv::focusOnceShown(*q), nullptr);
    QTest::keyClick(q->SelectGrid, Qt::Key_Insert);
    w = shown(ui::findForm<frmSelectMaint>());
    ASSERT_NE(w, nullptr);
    // Text2 takes the open parenthesis and Text3 the closing one; together they give
    // ({Agencies.Name} = 'Parks') in the formula. The connector is left alone, as this is the last
    // line.
    QTest::mouseClick(w->Text2, Qt::LeftButton);
    testenv::typeKeys(QStringLiteral("("));
    testenv::clickComboArrow(w->Combo4);
    testenv::clickListItem(w->Combo4, QStringLiteral("Agencies"));
    testenv::pressKey(Qt::Key_Tab);
    testenv::pressKey(Qt::Key_Down, Qt::AltModifier);
    testenv::clickListItem(w->Combo1, QStringLiteral("Name"));
    testenv::pressKey(Qt::Key_Tab);
    testenv::clickComboArrow(w->Combo2);
    testenv::clickListItem(w->Combo2, QStringLiteral("="));
    testenv::pressKey(Qt::Key_Tab);
    testenv::typeKeys(QStringLiteral("Parks"));
    QTest::mouseClick(w->Text3, Qt::LeftButton);
    testenv::typeKeys(QStringLiteral(")"));
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    ASSERT_EQ(ui::findForm<frmSelectMaint>(), nullptr);

    // a sort line with the mouse
    ASSERT_NE(testenv::focusOnceShown(*q), nullptr);
    QTest::keyClick(q->SortGrid, Qt::Key_Insert);
    auto* s = shown(ui::findForm<frmSortMaint>());
    ASSERT_NE(s, nullptr);
    testenv::clickComboArrow(s->TableCombo);
    testenv::clickListItem(s->TableCombo, QStringLiteral("Work Schedules"));
    testenv::clickComboArrow(s->FieldCombo);
    ASSERT_TRUE(listOpen(s->FieldCombo));
    testenv::clickListItem(s->FieldCombo, QStringLiteral("Date Ending"));
    // Option2 is the descending choice, seen as DESC in the sort list.
    QTest::mouseClick(s->Option2, Qt::LeftButton);
    QTest::mouseClick(s->OkButton, Qt::LeftButton);
    ASSERT_EQ(ui::findForm<frmSortMaint>(), nullptr);

    ASSERT_NE(testenv::focusOnceShown(*q), nullptr);
    // Three lines and not four: the line given up with Cancel has left nothing behind.
    ASSERT_EQ(q->SelectGrid->model()->rowCount(), 3);
    QTest::mouseClick(q->Text1, Qt::LeftButton);
    // Typed in small letters, the name is read back below as Three Lines.
    testenv::typeKeys(QStringLiteral("three lines"));
    QTest::mouseClick(q->OkButton, Qt::LeftButton);
    ASSERT_EQ(ui::findForm<frmCriteriaMaint>(), nullptr);

    // read again: the query window and a line show what was saved
    ASSERT_NE(testenv::focusOnceShown(*list), nullptr);
    ASSERT_EQ(list->grid()->model()->rowCount(), 1);
    QTest::keyClick(list->grid(), Qt::Key_Space);
    q = shown(ui::findForm<frmCriteriaMaint>());
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Text1->text(), QStringLiteral("Three Lines"));
    ASSERT_EQ(q->SelectGrid->model()->rowCount(), 3);
    EXPECT_EQ(q->SortGrid->model()->rowCount(), 1);
    // Down moves from the first line to the second, the date line, and Space opens the line that
    // is current.
    q->SelectGrid->setFocus();
    QTest::keyClick(q->SelectGrid, Qt::Key_Down);
    QTest::keyClick(q->SelectGrid, Qt::Key_Space);
    w = shown(ui::findForm<frmSelectMaint>());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("Work Schedules"));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Date Ending"));
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral(">="));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Date(2024,3,1)"));
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("OR"));
    // No list is open now, so Esc reaches the window itself and closes it.
    testenv::pressKey(Qt::Key_Escape);
    ASSERT_EQ(ui::findForm<frmSelectMaint>(), nullptr) << "Esc is Cancel";
    ASSERT_NE(testenv::focusOnceShown(*q), nullptr);
    QTest::mouseClick(q->CancelButton, Qt::LeftButton);
    ASSERT_EQ(ui::findForm<frmCriteriaMaint>(), nullptr);

    // used by the report
    ASSERT_NE(testenv::focusOnceShown(*list), nullptr);
    // No scripted boxes are needed here, as none of the three lines asks for its value at run
    // time.
    QTest::mouseClick(list->UseButton, Qt::LeftButton);
    EXPECT_EQ(ui::findForm<frmCriteriaList>(), nullptr);
    // AND binds before OR, so this reads as O'Brien's schedules from March 1, or any schedule of
    // Parks. Were OR taken first, Smith's January schedule would fail the name condition and
    // 1/15/2024 would be missing below.
    EXPECT_EQ(report.request().SelectInfo.toStdString(),
              "{Clients.Last Name} = 'O''Brien' AND {Work_Schedules.Date Ending} >= Date(2024,3,1) OR "
              "({Agencies.Name} = 'Parks')  ");
    EXPECT_EQ(report.request().SortInfo.toStdString(), "{Work Schedules.Date Ending} DESC");
    QApplication::setActiveWindow(&report);
    report.LoadReportWindow();
    QTest::mouseClick(report.findChild<QPushButton*>(QStringLiteral("ProceedButton")), Qt::LeftButton);
    const report::Document* doc = report.findChild<report::ReportViewer*>(QStringLiteral("crv1"))->document();
    ASSERT_NE(doc, nullptr);
    QStringList dates;
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const QString& t : report::pageTexts(*doc, p))
            if (t.endsWith(QLatin1String("/2024")))
                dates << t;
    // O'Brien's schedules from March 1 and the one at the park, latest first
    EXPECT_EQ(dates, (QStringList{"5/1/2024", "4/1/2024", "3/1/2024", "1/15/2024"}));
}

// TEST_P only defines the tests; this line gives them their engines, and without it neither test
// would run.
INSTANTIATE_ENGINE_TESTS(SavedQueryReportTest);

} // namespace
