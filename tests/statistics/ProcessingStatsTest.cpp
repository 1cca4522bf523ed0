// The "RawData" workbook of the processing statistics and its window, on
// both engines: the range's ends, the order, dates as dates, and the
// messages of an empty or a refused range.
#include "StatisticsTest.h"

#include "core/GeneralDate.h"
#include "mainwindow/ProcessingStats.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/office/Workbook.h"
#include "platform/ui/FormRegistry.h"
#include "statistics/ProcessingStatsWorkbook.h"
#include "statistics/frmStatsWorksheets.h"

#include "support/CloseDuringRun.h"
#include "support/QtPrinters.h"
#include "support/WidthsMeasuredWhole.h"
#include "support/WindowInput.h"
#include "support/XlsxFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace statistics;
using db::Value;
using testenv::XlsxFile;

// Puts rows into Clients_Processed_Stats, has them turned into a workbook and reads the saved XLSX
// file back to compare cells, formats and column widths. Most checks start from
// BuildProcessingStatsWorkbook or from the window's Proceed button, where a message box comes up
// during the run and its answer must be scripted beforehand. The paging test goes below that to
// WriteRawData, which takes the page size. The inherited opened list tells which files reached the
// desktop and stays empty when a range is refused or has no rows.
class ProcessingStatsTest : public stattest::StatisticsTest {
protected:
    // Adds one visit whose Start_Time is 600 seconds after the check-in, in step with
    // Seconds_Waiting; Extra_Info is null and leaves column D empty. The offset can cross
    // midnight: a check-in at 23:59:00 starts at 00:09:00 the next day.
    void visit(int client, const QDateTime& checkIn, const char* employee = "ANN")
    {
        insert("Clients_Processed_Stats", {{"Client_ID", Value(client)},
                                           {"Workstation_Name", Value("FRONT")},
                                           {"Purpose", Value("Visit")},
                                           {"Extra_Info", Value()},
                                           {"Employee_Name", Value(employee)},
                                           {"Check_In_Time", Value(checkIn)},
                                           {"Start_Time", Value(checkIn.addSecs(600))},
                                           {"Seconds_Waiting", Value(600)}});
    }
};
INSTANTIATE_ENGINE_TESTS(ProcessingStatsTest);

const QDate kDay(2026, 12, 13);

// The check-in time alone decides: client 4 starts at 00:09:59 on kDay but checked in the day
// before and is out, while client 2 starts on the day after and is in.
TEST_P(ProcessingStatsTest, TheRangeRunsFromMidnightTo2359)
{
    visit(1, QDateTime(kDay, QTime(23, 59, 30))); // after 23:59:00: out
    visit(2, QDateTime(kDay, QTime(23, 59, 0))); // in
    visit(3, QDateTime(kDay, QTime(0, 0))); // in
    visit(4, QDateTime(kDay.addDays(-1), QTime(23, 59, 59))); // the day before: out
    visit(5, QDateTime(kDay, QTime(9, 0)));
    visit(6, QDateTime(kDay, QTime(9, 0))); // the same time: the order the database keeps
    // The message comes up inside the build call, so the answer must be ready before it. Its count
    // of 4 stands for clients 2, 3, 5 and 6.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are 4 entries selected.");
    const QString path = BuildProcessingStatsWorkbook(kDay, kDay);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(opened, (std::vector<QString>{path}));
    const XlsxFile x(path);
    ASSERT_TRUE(x.ok()) << x.error().toStdString();
    EXPECT_EQ(x.sheetName(), u"RawData");
    EXPECT_EQ(x.lastRow(), 4) << "no heading row";
    std::vector<QString> clients;
    for (int r = 1; r <= 4; ++r)
        clients.push_back(x.value(QStringLiteral("A%1").arg(r)));
    // Insertion order and client numbers would both give 2, 3, 5, 6. Sorting by check-in gives
    // 00:00, 9:00, 9:00, 23:59, which moves client 2 to the end.
    EXPECT_EQ(clients, (std::vector<QString>{"3", "5", "6", "2"}));
    // the eight columns, an empty value an empty cell, dates with date and time
    EXPECT_EQ(x.row(1), (std::map<QString, QString>{{"A", "3"},
                                                    {"B", "FRONT"},
                                                    {"C", "Visit"},
                                                    {"E", "ANN"},
                                                    {"F", x.value(QStringLiteral("F1"))},
                                                    {"G", x.value(QStringLiteral("G1"))},
                                                    {"H", "600"}}));
    // Row 4 is client 2, checked in at 23:59:00. The map above takes F1 and G1 from the workbook
    // itself, so a date's value and format are checked here.
    const auto* checkIn = x.cell(QStringLiteral("F4"));
    EXPECT_TRUE(checkIn->type.isEmpty()) << "a number, not a text";
    // A spreadsheet date is the days since 30 December 1899 plus the passed part of the day. Here
    // that is 46369 days and 1439 of 1440 minutes, about 46369.99931; the tolerance of 1e-9 days
    // is under a millisecond.
    EXPECT_NEAR(checkIn->value.toDouble(), QDate(1899, 12, 30).daysTo(kDay) + (23 * 60 + 59) / 1440.0, 1e-9);
    EXPECT_TRUE(checkIn->numberFormat.contains(u"yyyy") && checkIn->numberFormat.contains(u"h:mm:ss"))
        << checkIn->numberFormat.toStdString();
    EXPECT_EQ(x.cell(QStringLiteral("A1"))->numberFormat, QString()) << "no format on other columns";
    for (int column = 1; column <= 8; ++column)
        EXPECT_EQ(x.columnWidth(column).has_value(), column != 4) << column << ": fitted, but for the empty column";
    EXPECT_GT(*x.columnWidth(6), *x.columnWidth(1)) << "a date and time is wider than a client number";
}

// The pages come out as 14 and 11, 12 and 13, 15 and 16, then 123456. Both the second and the
// third page start in the middle of the 9:00 visits, so a page that went on from the last time
// alone would either repeat some of them or skip the rest.
TEST_P(ProcessingStatsTest, PagesGoOnAfterVisitsOfOneTimeAndTheColumnsFitAsTheirTextsMeasuredWhole)
{
    // Client 14 comes fourth in the array but is the earliest visit. The texts include a single
    // character drawn as the two letters fi, and words a font may draw with joined letters, where
    // adding up letter widths can differ from measuring the whole text.
    struct Visit {
        int client;
        QTime in;
        const char* employee;
        const char* extra; // nullptr: none
    } visits[] = {
        {11, QTime(9, 0), "ANN", "Needs an interpreter"},
        {12, QTime(9, 0), "BOB", nullptr},
        {13, QTime(9, 0), "ANN", "ﬁne, Müller"},
        {14, QTime(8, 0), "CARLOTTA FLOYD", nullptr},
        {15, QTime(9, 0), "BOB", nullptr},
        {16, QTime(17, 5, 9), "ANN", "Office file"},
        {123456, QTime(23, 59), "ANN", nullptr},
    };
    for (const Visit& v : visits)
        insert("Clients_Processed_Stats", {{"Client_ID", Value(v.client)},
                                           {"Workstation_Name", Value("FRONT DESK")},
                                           {"Purpose", Value("Visit")},
                                           {"Extra_Info", v.extra ? Value(QString::fromUtf8(v.extra)) : Value()},
                                           {"Employee_Name", Value(v.employee)},
                                           {"Check_In_Time", Value(QDateTime(kDay, v.in))},
                                           {"Start_Time", Value(QDateTime(kDay, v.in).addSecs(75))},
                                           {"Seconds_Waiting", Value(75)}});
    db::Connection c;
    c.Open(connectionString());
    EXPECT_EQ(CountProcessingStats(c, kDay, kDay), 7);
    const QString path = folder().file(QStringLiteral("paged.xlsx"));
    // pages of two rows: four visits at 9:00 fall over three pages
    EXPECT_EQ(WriteRawData(c, kDay, kDay, path, {}, 2), 7);
    const XlsxFile x(path);
    ASSERT_TRUE(x.ok()) << x.error().toStdString();
    EXPECT_EQ(x.lastRow(), 7);
    std::vector<QString> clients;
    for (int r = 1; r <= 7; ++r)
        clients.push_back(x.value(QStringLiteral("A%1").arg(r)));
    EXPECT_EQ(clients, (std::vector<QString>{"14", "11", "12", "13", "15", "16", "123456"}));
    EXPECT_EQ(x.value(QStringLiteral("D4")), QString::fromUtf8("ﬁne, Müller"));

    // the widths of the texts each column shows, measured whole, as written by the workbook
    std::map<int, std::vector<std::pair<QString, office::CellStyle>>> shown;
    for (const Visit& v : visits) {
        const QDateTime in(kDay, v.in);
        // The cell holds a number, but the width has to suit the text the reader sees, so the
        // dates are formatted the way the sheet shows them.
        const QString when = office::FormatDateTime(in, office::DateTimeFormat());
        const QString texts[] = {QString::number(v.client),
                                 QStringLiteral("FRONT DESK"),
                                 QStringLiteral("Visit"),
                                 v.extra ? QString::fromUtf8(v.extra) : QString(),
                                 QString::fromUtf8(v.employee),
                                 when,
                                 office::FormatDateTime(in.addSecs(75), office::DateTimeFormat()),
                                 QStringLiteral("75")};
        for (int column = 1; column <= 8; ++column)
            shown[column].emplace_back(texts[column - 1], office::CellStyle());
    }
    // The expected widths go through a workbook that is saved and read back too, so that rounding
    // in the file affects both sides alike and the comparison can be exact.
    office::Workbook expected;
    for (const auto& [column, texts] : shown)
        expected.ActiveSheet().setColumnWidth(column, *testenv::WidthMeasuredWhole(texts));
    expected.ActiveSheet().setText(1, 8, QStringLiteral("75"));
    const QString expectedPath = folder().file(QStringLiteral("expected.xlsx"));
    expected.SaveAs(expectedPath);
    const XlsxFile widths(expectedPath);
    for (int column = 1; column <= 8; ++column)
        EXPECT_EQ(x.columnWidth(column), widths.columnWidth(column)) << "column " << column;
}

TEST_P(ProcessingStatsTest, AnEntryProcessedTodayShowsWithItsDatesAsDates)
{
    // written by the main window as the waiting list processes an entry
    platform::clock().fixNow(QDateTime(kDay, QTime(10, 15, 40)));
    // The call passes client, check-in, purpose and an empty extra text. Workstation WS1 and
    // employee ANN, checked below, are filled in by the program, and the start time comes from the
    // fixed clock.
    ASSERT_TRUE(mainwindow::AddProcessingStatsRow({7, QDateTime(kDay, QTime(9, 50)), QStringLiteral("Payment"), QString()}));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are 1 entries selected.");
    const XlsxFile x(BuildProcessingStatsWorkbook(kDay, kDay));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.value(QStringLiteral("A1")), u"7");
    EXPECT_EQ(x.value(QStringLiteral("B1")), u"WS1");
    EXPECT_EQ(x.value(QStringLiteral("C1")), u"Payment");
    EXPECT_EQ(x.value(QStringLiteral("E1")), u"ANN");
    const double day = QDate(1899, 12, 30).daysTo(kDay);
    EXPECT_NEAR(x.number(QStringLiteral("F1")), day + (9 * 60 + 50) / 1440.0, 1e-9);
    // Counted in seconds because of the 40: 36940 of 86400 seconds, about 0.42755 of the day. The
    // check-in at 9:50 needs minutes only, 590 of 1440.
    EXPECT_NEAR(x.number(QStringLiteral("G1")), day + (10 * 3600 + 15 * 60 + 40) / 86400.0, 1e-9);
    EXPECT_TRUE(x.cell(QStringLiteral("G1"))->numberFormat.contains(u"h:mm:ss"));
    // From 9:50:00 to 10:15:40 is 25 minutes and 40 seconds, 1540 seconds.
    EXPECT_EQ(x.value(QStringLiteral("H1")), u"1540");
}

TEST_P(ProcessingStatsTest, AnEmptyRangeStartsNothing)
{
    visit(1, QDateTime(kDay, QTime(9, 0)));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no entries for that date range.");
    EXPECT_TRUE(BuildProcessingStatsWorkbook(kDay.addDays(1), kDay.addDays(2)).isEmpty());
    EXPECT_TRUE(opened.empty());
}

TEST_P(ProcessingStatsTest, TheWindowChecksTheDatesAndClosesAfterARun)
{
    // Set before the window is made, since its date boxes start with today by this clock.
    platform::clock().fixNow(QDateTime(kDay, QTime(15, 0)));
    visit(1, QDateTime(kDay, QTime(9, 0)));
    auto& w = ui::form<frmStatsWorksheets>();
    w.show();
    EXPECT_EQ(w.txtStart->text(), core::ShortDateText(kDay)) << "today";
    EXPECT_EQ(w.txtEnd->text(), core::ShortDateText(kDay));
    {
        // an end before the start is refused, and nothing runs
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The end date cannot precede the start date.");
        w.txtEnd->setText(core::ShortDateText(kDay.addDays(-1)));
        QTest::keyClick(w.cmdProceed, Qt::Key_Space);
        EXPECT_TRUE(ui::findForm<frmStatsWorksheets>()) << "stays open";
        EXPECT_TRUE(opened.empty());
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That is not a valid date.");
        // Neither 13 nor 45 can be a month. The end goes back to today, leaving the start as the
        // one wrong value.
        w.txtStart->setText(QStringLiteral("13/45/2026"));
        w.txtEnd->setText(core::ShortDateText(kDay));
        QTest::keyClick(w.cmdProceed, Qt::Key_Space);
        EXPECT_TRUE(ui::findForm<frmStatsWorksheets>());
    }
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are 1 entries selected.");
    w.txtStart->setText(core::ShortDateText(kDay));
    QTest::keyClick(w.cmdProceed, Qt::Key_Space);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(ui::findForm<frmStatsWorksheets>()) << "closes after the run";
}

TEST_P(ProcessingStatsTest, AWindowClosedDuringItsRunClosesAfterTheWholeWorkbook)
{
    platform::clock().fixNow(QDateTime(kDay, QTime(15, 0)));
    // enough rows for the run to let events through
    for (int i = 0; i < 450; ++i)
        visit(i + 1, QDateTime(kDay, QTime(8, 0)).addSecs(i * 60));
    auto& w = ui::form<frmStatsWorksheets>();
    w.show();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are 450 entries selected.");
    EXPECT_TRUE(testenv::closeWaitsForTheRun(w, w.cmdProceed)) << "the close waits for the run";
    EXPECT_FALSE(ui::findForm<frmStatsWorksheets>()) << "closed after the run";
    ASSERT_EQ(opened.size(), 1u);
    const XlsxFile x(opened[0]);
    ASSERT_TRUE(x.ok());
    // Visits are one minute apart from 8:00 to 15:29, so they stay within the day and time order
    // equals client order: row 450 is client 450.
    EXPECT_EQ(x.value(QStringLiteral("A450")), u"450") << "every row written";
}

} // namespace
