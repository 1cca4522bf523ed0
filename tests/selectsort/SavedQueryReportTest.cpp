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
#include <gmock/gmock.h>

using namespace selectsort;
using namespace selectsorttest;

namespace {

class SavedQueryReportTest : public QueryTest {
protected:
    void SetUp() override
    {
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

    static void fill(QWidget* box, const QString& text)
    {
        testenv::enter(box);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText(text);
        else
            static_cast<QLineEdit*>(box)->setText(text);
        testenv::leave(box);
    }
    template <class W> static W* opened()
    {
        auto* w = ui::findForm<W>();
        if (w)
            w->Form_Activate();
        return w;
    }
    static void addSelection(frmCriteriaMaint* q, const char* table, const char* field, const char* op, const char* value,
                             const char* connector, const char* prompt)
    {
        testenv::key(q->SelectGrid, Qt::Key_Insert);
        auto* w = opened<frmSelectMaint>();
        ASSERT_NE(w, nullptr);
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
        ASSERT_EQ(ui::findForm<frmSelectMaint>(), nullptr);
    }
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

TEST_P(SavedQueryReportTest, AQuerySavedInTheWindowsSelectsAndSortsTheReport)
{
    auto& report = reportWindow();
    auto* select = report.findChild<QPushButton*>(QStringLiteral("SelectButton"));
    ASSERT_TRUE(select->isEnabled());
    select->click();
    auto* list = ui::findForm<frmCriteriaList>();
    ASSERT_NE(list, nullptr);
    list->RefreshList();
    testenv::key(list->grid(), Qt::Key_Insert);
    auto* q = opened<frmCriteriaMaint>();
    ASSERT_NE(q, nullptr);
    addSelection(q, "Clients", "Last Name", "=", "O'Brien", "AND", nullptr);
    addSelection(q, "Work Schedules", "Date Ending", ">=", "", "", "Ending On Or After?");
    addSort(q, "Work Schedules", "Date Ending", true);
    addSort(q, "Clients", "Last Name", false);
    q->Form_Activate();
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
        ScriptedBoxes boxes;
        boxes.input(QStringLiteral("3/1/2024"), "Ending On Or After?");
        list->UseButton->click();
    }
    EXPECT_EQ(ui::findForm<frmCriteriaList>(), nullptr);
    EXPECT_EQ(report.request().SelectInfo,
              QStringLiteral("{Clients.Last Name} = 'O''Brien' AND {Work_Schedules.Date Ending} >= Date(2024,3,1)  "));
    EXPECT_EQ(report.request().SortInfo, QStringLiteral("{Work Schedules.Date Ending} DESC, {Clients.Last Name} ASC"));
    QApplication::setActiveWindow(&report);
    report.LoadReportWindow();
    EXPECT_FALSE(select->isEnabled());

    report.findChild<QPushButton*>(QStringLiteral("ProceedButton"))->click();
    const report::Document* doc = report.findChild<report::ReportViewer*>(QStringLiteral("crv1"))->document();
    ASSERT_NE(doc, nullptr);
    QStringList printed;
    for (int p = 0; p < doc->pageCount(); ++p)
        printed << report::pageTexts(*doc, p);
    QStringList dates;
    for (const QString& t : printed)
        if (t.endsWith(QLatin1String("/2024")))
            dates << t;
    // O'Brien's schedules ending on or after March 1 (completed or not: the
    // query is the whole selection), latest first; not Obrien's or Smith's
    EXPECT_EQ(dates, (QStringList{"5/1/2024", "4/1/2024", "3/1/2024"}));
    EXPECT_THAT(printed, ::testing::Not(::testing::Contains(QStringLiteral("Smith, Al"))));
    EXPECT_THAT(printed, ::testing::Not(::testing::Contains(QStringLiteral("Obrien, Bo"))));
}

INSTANTIATE_ENGINE_TESTS(SavedQueryReportTest);

} // namespace
