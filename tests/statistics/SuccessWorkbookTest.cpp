// The "ByJurisdiction" workbook as the run writes it, on both engines: read
// back from the .xlsx file (values, formula texts, the results they carry,
// formats) and converted by a real LibreOffice, which computes every formula
// again, to the same texts.
#include "StatisticsTest.h"
#include "WorkbookChecks.h"

#include "core/GeneralDate.h"
#include "statistics/ProcessingStatsWorkbook.h"
#include "statistics/SuccessRun.h"

#include "support/QtPrinters.h"

#include <QFileInfo>

namespace {

using namespace statistics;
using db::Value;
using testenv::XlsxFile;

// Builds the jurisdiction workbook from a fixed set of cases and checks it both as stored in the
// file and as LibreOffice shows it after recalculating. SetUp lays down the January and February
// cases that the expected cells depend on, so changing one there shifts counts, shares and totals
// in several tests. build() runs the analysis for given dates and threshold, returns the path and
// keeps the status texts; an XlsxFile then reads the book. Message boxes raised during a run are
// answered by a ScriptedBoxes that is set up beforehand.
class SuccessWorkbookTest : public stattest::StatisticsTest {
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        completionCodes();
        const qint64 adams = jurisdiction("Adams Court", {{"Contact's Title", Value("Judge")},
                                                          {"Contact's Name", Value("Ann Lee")},
                                                          {"Address Line 2", Value("Suite 2")},
                                                          {"City", Value("Xenia")},
                                                          {"State", Value("OH")},
                                                          {"Postal Code", Value("45385")}});
        const qint64 brown = jurisdiction("Brown Court", {{"Address Line 1", Value("1 Main St")}});
        const qint64 clark = jurisdiction("Clark Court");
        const qint64 dover = jurisdiction("Dover Court");
        // January: 40 cases; Dover's ten are open and have no hours
        const QDate jan(2026, 1, 10);
        for (int i = 0; i < 2; ++i)
            caseOf(adams, jan, Value(2), jan);
        for (int i = 0; i < 3; ++i)
            caseOf(adams, jan, Value(1), jan);
        for (int i = 0; i < 5; ++i) {
            const qint64 open = caseOf(adams, jan);
            // Only the first of the five open cases carries schedules: 12 + 8 = 20 hours, the
            // second counted although it is not completed.
            if (i == 0) {
                schedule(open, Value(12));
                schedule(open, Value(8), Value(false));
            }
        }
        // Brown gets 5 failed, 5 completed and 5 open cases: 5/10 = 50 percent success, and 10
        // closed of 40 cases = 25 percent.
        for (int i = 0; i < 5; ++i) {
            caseOf(brown, jan, Value(2), jan);
            caseOf(brown, jan, Value(1), jan);
            caseOf(brown, jan);
        }
        // Clark has no closed case, but its 12 hours alone earn it a row; its success rate is then
        // 0/0.
        for (int i = 0; i < 5; ++i) {
            const qint64 open = caseOf(clark, jan);
            if (i == 0)
                schedule(open, Value(12));
        }
        // These raise the total to 10 + 15 + 5 + 10 = 40 but give Dover no row, as it has neither
        // closed cases nor hours.
        for (int i = 0; i < 10; ++i)
            caseOf(dover, jan);
        // February: Adams 3 cases, Brown 1
        const QDate feb(2026, 2, 10);
        // Adams has 3 of the 4 cases (75 percent) and Brown 1 (25 percent). Brown's case is
        // closed, which makes it active, so only a threshold can leave it out.
        caseOf(adams, feb, Value(1), feb);
        caseOf(adams, feb);
        caseOf(adams, feb);
        caseOf(brown, feb, Value(1), feb);
    }

    QString build(const QDate& start, const QDate& end, ThresholdKind threshold = ThresholdKind::None,
                  const char* thresholdText = "")
    {
        SuccessCriteria c;
        c.basis = CaseDateBasis::Creation;
        c.start = start;
        c.end = end;
        // The wage is given as text and ends up as the number 7.5 in B2, which the formulas in
        // column J multiply by: 20 hours * 7.5 = 150.
        c.wageText = QStringLiteral("7.50");
        c.threshold = threshold;
        c.thresholdText = QString::fromLatin1(thresholdText);
        std::vector<QString> statuses;
        SuccessRunDisplay display;
        // The callback writes to a local vector by reference, so it must not be called after
        // build() returns; the member receives a copy for the tests to read.
        display.status = [&statuses](const QString& text, bool) { statuses.push_back(text); };
        const QString path = BuildJurisdictionSuccessWorkbook(c, display);
        lastStatuses = statuses;
        return path;
    }
    static QString from(const QDate& a, const QDate& b)
    {
        return QStringLiteral("From ") + core::ShortDateText(a) + QStringLiteral(" To ") + core::ShortDateText(b);
    }
    // Holds the status texts of the latest build() only; each call replaces them.
    std::vector<QString> lastStatuses;
};
INSTANTIATE_ENGINE_TESTS(SuccessWorkbookTest);

const QDate kBookJan1(2026, 1, 1), kBookJan31(2026, 1, 31), kBookFeb1(2026, 2, 1), kBookFeb28(2026, 2, 28);

TEST_P(SuccessWorkbookTest, ThreeJurisdictionsWithoutAThreshold)
{
    const QString path = build(kBookJan1, kBookJan31);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(opened, (std::vector<QString>{path})) << "handed to the spreadsheet program";
    EXPECT_EQ(lastStatuses, (std::vector<QString>{QStringLiteral("Counting total cases. Please wait..."),
                                                  QStringLiteral("40 possible case(s) for jurisdictions.")}));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(u"ByJurisdiction-"));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0) << "a private file";
    const XlsxFile x(path);
    ASSERT_TRUE(x.ok()) << x.error().toStdString();
    EXPECT_EQ(x.sheetName(), u"ByJurisdiction");

    // the title block
    EXPECT_EQ(x.value(QStringLiteral("A1")), u"Jurisdiction Success Analysis");
    EXPECT_TRUE(x.cell(QStringLiteral("A1"))->bold);
    EXPECT_EQ(x.value(QStringLiteral("A2")), u"By Creation Date");
    EXPECT_EQ(x.value(QStringLiteral("A3")), from(kBookJan1, kBookJan31));
    EXPECT_EQ(x.number(QStringLiteral("B2")), 7.5);
    EXPECT_EQ(x.cell(QStringLiteral("B2"))->numberFormat, u"$#,###,##0.00");
    EXPECT_EQ(x.value(QStringLiteral("C2")), u"Assumed Minimum Wage");
    // The total also stands as a literal in the formulas of column H (F6/40) instead of a
    // reference to B3, so the two have to agree.
    EXPECT_EQ(x.number(QStringLiteral("B3")), 40);
    EXPECT_EQ(x.value(QStringLiteral("C3")), u"Total Cases");
    EXPECT_TRUE(x.value(QStringLiteral("A4")).isEmpty());
    EXPECT_TRUE(x.row(5).size() == 13u && x.value(QStringLiteral("A5")) == u"Jurisdiction") << "the header in row 5";
    EXPECT_EQ(x.value(QStringLiteral("M5")), u"Address Line 3");

    // the jurisdictions' rows: stored values, formulas and the results they carry
    struct Cell {
        const char* ref;
        // Empty for a cell that holds a plain value; otherwise the formula's text without an
        // equals sign, while value is the result saved beside it.
        const char* formula;
        const char* value;
    } cells[] = {
        {"A6", "", "Adams Court"}, {"B6", "", "Judge"},        {"C6", "", "Ann Lee"},      {"D6", "", "2"},
        {"E6", "", "3"},           {"F6", "D6+E6", "5"},       {"G6", "E6/F6", "0.6"},     {"H6", "F6/40", "0.125"},
        {"I6", "", "20"},          {"J6", "I6*B2", "150"},     {"K6", "", "Suite 2"},      {"L6", "", "Xenia OH 45385"},
        {"A7", "", "Brown Court"}, {"G7", "E7/F7", "0.5"},     {"H7", "F7/40", "0.25"},    {"K7", "", "1 Main St"},
        {"A8", "", "Clark Court"}, {"F8", "D8+E8", "0"},       {"G8", "E8/F8", "#DIV/0!"}, {"I8", "", "12"},
        {"J8", "I8*B2", "90"},     {"C9", "", "Grand Totals"}, {"D9", "SUM(D6:D8)", "7"},  {"E9", "SUM(E6:E8)", "8"},
        {"F9", "D9+E9", "15"},     {"H9", "F9/40", "0.375"},   {"I9", "SUM(I6:I8)", "32"}, {"J9", "SUM(J6:J8)", "240"},
    };
    for (const Cell& c : cells) {
        const auto* cell = x.cell(QString::fromLatin1(c.ref));
        ASSERT_NE(cell, nullptr) << c.ref;
        EXPECT_EQ(cell->formula, QString::fromLatin1(c.formula)) << c.ref;
        EXPECT_EQ(cell->value, QString::fromLatin1(c.value)) << c.ref;
    }
    EXPECT_EQ(x.cell(QStringLiteral("G8"))->type, u"e") << "an error value, not a text";
    // 8/15 has no finite decimal form, so G9 is compared as a number with a tolerance and is left
    // out of the table of texts above.
    EXPECT_NEAR(x.number(QStringLiteral("G9")), 8.0 / 15.0, 1e-12);
    EXPECT_EQ(x.row(10).size(), 0u) << "nothing below the totals";
    EXPECT_TRUE(x.value(QStringLiteral("A9")).isEmpty());

    // the formatting
    for (const char* ref : {"G6", "H9"})
        EXPECT_EQ(x.cell(QString::fromLatin1(ref))->numberFormat, u"##0.0%") << ref;
    for (const char* ref : {"J6", "J9"})
        EXPECT_EQ(x.cell(QString::fromLatin1(ref))->numberFormat, u"$#,###,##0.00") << ref;
    for (const auto& [ref, cell] : x.cells()) {
        EXPECT_EQ(cell.fontName, u"Arial") << ref.toStdString();
        EXPECT_EQ(cell.fontSize, 8) << ref.toStdString();
        const int row = office::ParseCellName(ref)->first;
        const int column = office::ParseCellName(ref)->second;
        // Bold belongs to the title, the header row and the totals row up to column J, the tenth.
        // Comparing the two booleans also catches a cell that is bold where it should not be.
        EXPECT_EQ(cell.bold, ref == u"A1" || row == 5 || (row == 9 && column <= 10)) << ref.toStdString();
        EXPECT_EQ(cell.alignment == u"right", row == 5 && column >= 4 && column <= 10) << ref.toStdString();
    }
    for (int column = 1; column <= 13; ++column)
        EXPECT_TRUE(x.columnWidth(column).has_value()) << column;
    EXPECT_GT(*x.columnWidth(1), *x.columnWidth(4)) << "the title block widens column A";
}

TEST_P(SuccessWorkbookTest, ThresholdsMoveTheHeaderAndKeepTheLargerJurisdiction)
{
    struct Case {
        ThresholdKind kind;
        const char* text;
        const char* a4;
    } cases[] = {
        {ThresholdKind::MinimumPercent, "50", "Jurisdictions with at least 50% of total cases"},
        {ThresholdKind::MinimumNumber, "3", "Jurisdictions with at least 3 cases"},
    };
    for (const Case& c : cases) {
        const QString path = build(kBookFeb1, kBookFeb28, c.kind, c.text);
        const XlsxFile x(path);
        ASSERT_TRUE(x.ok()) << c.text;
        // The threshold's sentence takes row 4, which pushes the header from row 5 to row 6 and
        // the first jurisdiction from row 6 to row 7.
        EXPECT_EQ(x.value(QStringLiteral("A4")), QString::fromLatin1(c.a4));
        EXPECT_TRUE(x.row(5).empty()) << "row 5 stays empty";
        EXPECT_EQ(x.value(QStringLiteral("A6")), u"Jurisdiction");
        EXPECT_EQ(x.value(QStringLiteral("A7")), u"Adams Court") << "75 percent, 3 cases";
        EXPECT_EQ(x.value(QStringLiteral("C8")), u"Grand Totals") << "Brown (1 case, 25 percent) left out";
        EXPECT_EQ(x.cell(QStringLiteral("D8"))->formula, u"SUM(D7:D7)");
        // The divisor stays 4, the total of the whole period, although Brown is not listed. Adams
        // has one closed case, so its share here is 1/4.
        EXPECT_EQ(x.cell(QStringLiteral("H7"))->formula, u"F7/4");
        EXPECT_EQ(x.number(QStringLiteral("B3")), 4);
    }
}

TEST_P(SuccessWorkbookTest, NoJurisdictionQualifiesTotalsAreZero)
{
    // SetUp puts no case into March, so jurisdictions are on file but none is active. A workbook
    // is still made, unlike with an empty Jurisdictions table.
    const QString path = build(QDate(2026, 3, 1), QDate(2026, 3, 31));
    EXPECT_EQ(lastStatuses.back(), u"0 possible case(s) for jurisdictions.");
    const XlsxFile x(path);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.value(QStringLiteral("C6")), u"Grand Totals") << "right below the header";
    // With the header in row 5 and the totals in row 6 there is no data row, and a sum over D6:D5
    // would include D6 itself. Plain zeros avoid that circular reference.
    for (const char* ref : {"D6", "E6", "I6", "J6"}) {
        const auto* c = x.cell(QString::fromLatin1(ref));
        EXPECT_TRUE(c->formula.isEmpty()) << ref << ": no sum that takes in its own row";
        EXPECT_EQ(c->value, u"0") << ref;
    }
    // These totals keep their formulas, and both rates divide 0 by 0: G6 because F6 is 0, H6
    // because the literal total is 0.
    EXPECT_EQ(x.cell(QStringLiteral("F6"))->formula, u"D6+E6");
    EXPECT_EQ(x.cell(QStringLiteral("G6"))->value, u"#DIV/0!");
    EXPECT_EQ(x.cell(QStringLiteral("H6"))->formula, u"F6/0");
    EXPECT_EQ(x.cell(QStringLiteral("H6"))->value, u"#DIV/0!");
}

TEST_P(SuccessWorkbookTest, NoJurisdictionOnFileMakesNoWorkbook)
{
    // With no jurisdiction at all the run ends in a message and an empty path, and nothing is
    // handed over to be opened.
    exec(QStringLiteral("DELETE FROM Jurisdictions"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "No Jurisdictions selected. Spreadsheet will not be created.");
    EXPECT_TRUE(build(kBookJan1, kBookJan31).isEmpty());
    EXPECT_TRUE(opened.empty());
}

TEST_P(SuccessWorkbookTest, NothingToOpenItSaysWhereTheWorkbookIs)
{
    // Only the opening fails here. The workbook is already written, so build() still returns its
    // path and the file stays on disk for the user to find.
    desktopOpens = false;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "no spreadsheet program could be started");
    const QString path = build(kBookJan1, kBookJan31);
    ASSERT_FALSE(path.isEmpty());
    const QFileInfo file(path);
    EXPECT_NE(boxes.texts().at(0).find(file.fileName().toStdString()), std::string::npos) << boxes.texts().at(0);
    EXPECT_NE(boxes.texts().at(0).find(file.absolutePath().toStdString()), std::string::npos) << boxes.texts().at(0);
    EXPECT_TRUE(QFileInfo::exists(path));
}

// Every workbook of the run, and a RawData workbook, as LibreOffice shows
// them once it has computed every formula again.
TEST_P(SuccessWorkbookTest, ASpreadsheetProgramComputesTheSameFigures)
{
    // From 8:30:15 to 8:45:00 is 14 minutes 45 seconds, the 885 seconds stored. Columns not given
    // here stay empty, which the check for an empty cell below relies on.
    insert("Clients_Processed_Stats", {{"Client_ID", Value(7)},
                                       {"Workstation_Name", Value("FRONT")},
                                       {"Purpose", Value("Visit")},
                                       {"Employee_Name", Value("ANN")},
                                       {"Check_In_Time", Value(QDateTime(QDate(2026, 1, 5), QTime(8, 30, 15)))},
                                       {"Start_Time", Value(QDateTime(QDate(2026, 1, 5), QTime(8, 45)))},
                                       {"Seconds_Waiting", Value(885)}});
    QStringList books;
    // The order matters, because the checks below address the tables by position: 0 is January, 3
    // is March and 4 is the raw data.
    books << build(kBookJan1, kBookJan31) << build(kBookFeb1, kBookFeb28, ThresholdKind::MinimumPercent, "50")
          << build(kBookFeb1, kBookFeb28, ThresholdKind::MinimumNumber, "3") << build(QDate(2026, 3, 1), QDate(2026, 3, 31));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 entries selected.");
        books << BuildProcessingStatsWorkbook(QDate(2026, 1, 5), QDate(2026, 1, 5));
    }
    QString error;
    const auto tables = testenv::ConvertWithLibreOffice(books, folder().path(), &error);
    // This has to be fatal: the loop indexes tables by the position of the book, so a missing
    // table would be read past the end.
    ASSERT_EQ(tables.size(), size_t(books.size())) << error.toStdString();
    for (qsizetype i = 0; i < books.size(); ++i)
        stattest::ExpectShownAsStored(XlsxFile(books[i]), tables[size_t(i)], qPrintable(QFileInfo(books[i]).fileName()));
    // and as a person reads them
    const auto& jan = tables[0];
    // Rows and columns of a converted table count from 0: jan[1] is sheet row 2, and mid(3, 7) on
    // jan[5] is D6 to J6.
    EXPECT_EQ(jan[1].mid(0, 3), (QStringList{"By Creation Date", "$7.50", "Assumed Minimum Wage"}));
    EXPECT_EQ(jan[5].mid(3, 7), (QStringList{"2", "3", "5", "60.0%", "12.5%", "20", "$150.00"}));
    // Clark's success rate of 0/0 stays an error after recalculation, while its share of 0/40 is
    // an ordinary 0.0%.
    EXPECT_EQ(jan[7].mid(5, 3), (QStringList{"0", "#DIV/0!", "0.0%"}));
    EXPECT_EQ(jan[8].mid(2, 8), (QStringList{"Grand Totals", "7", "8", "15", "53.3%", "37.5%", "32", "$240.00"}));
    EXPECT_EQ(tables[3][5].mid(2, 8), (QStringList{"Grand Totals", "0", "0", "0", "#DIV/0!", "#DIV/0!", "0", "$0.00"}));
    const auto& raw = tables[4];
    // The raw data carries no header row, so one selected entry makes a table of one row.
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0].value(0), u"7");
    EXPECT_EQ(raw[0].value(3), u"") << "an empty value is an empty cell";
    EXPECT_TRUE(raw[0].value(5).contains(u"8:30:15")) << raw[0].value(5).toStdString() << ": a date and time, not a number";
    EXPECT_EQ(raw[0].value(7), u"885");
}

} // namespace
