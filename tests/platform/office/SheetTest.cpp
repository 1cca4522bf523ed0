// The worksheet model: the texts numbers show in their formats, cell names,
// ranges, column fitting; and the .xlsx file it is written as, read back.
#include "platform/office/Sheet.h"
#include "platform/office/SheetWriter.h"
#include "platform/office/Workbook.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/WidthsMeasuredWhole.h"
#include "support/XlsxFile.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

using namespace office;

TEST(OfficeSheet, NumbersInTheirFormats)
{
    // An empty format and "General" show a number plainly, with 1/3 cut to ten decimals. A percent
    // sign multiplies by 100 before rounding: 8/15 gives 53.33, shown as 53.3%. In "#.00" the #
    // drops a leading zero, so 0.5 is .50, and the minus goes before the dollar sign.
    struct Case {
        double n;
        const char* format;
        const char* shown;
    } cases[] = {
        {7.5, "", "7.5"},
        {40, "General", "40"},
        {1.0 / 3.0, "", "0.3333333333"},
        {7.5, "$#,###,##0.00", "$7.50"},
        {1234567.891, "$#,###,##0.00", "$1,234,567.89"},
        {0, "$#,###,##0.00", "$0.00"},
        {-3, "$#,###,##0.00", "-$3.00"},
        {0.75, "##0.0%", "75.0%"},
        {8.0 / 15.0, "##0.0%", "53.3%"},
        {0.0004, "##0.0%", "0.0%"},
        {12.5, "##0.0%", "1250.0%"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.5, "#.00", ".50"},
        {2.345, "0.00", "2.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.n, QString::fromLatin1(c.format)), QString::fromLatin1(c.shown)) << c.n << " " << c.format;
}

TEST(OfficeSheet, CellNamesAndDates)
{
    EXPECT_EQ(ColumnName(1), u"A");
    EXPECT_EQ(ColumnName(13), u"M");
    // Column names count in 26 letters with no zero among them: 26 is Z, and 27 = 1 x 26 + 1
    // starts again with two letters.
    EXPECT_EQ(ColumnName(27), u"AA");
    // The pair holds the row first and the column second, the reverse of the order in the name: M9
    // is row 9, column 13.
    EXPECT_EQ(ParseCellName(QStringLiteral("M9")), (std::pair{9, 13}));
    EXPECT_EQ(ParseCellName(QStringLiteral("AA12")), (std::pair{12, 27}));
    EXPECT_FALSE(ParseCellName(QStringLiteral("9M")));
    // Rows count from 1, so a name with row 0 is no cell and gives an empty result.
    EXPECT_FALSE(ParseCellName(QStringLiteral("A0")));
    const QString f = DateTimeFormat();
    // Only the four-digit year and the time at the end are checked; the order of day and month is
    // left open.
    EXPECT_TRUE(f.contains(QStringLiteral("yyyy")) && f.endsWith(QStringLiteral("h:mm:ss"))) << f.toStdString();
    const QString shown = FormatDateTime(QDateTime(QDate(2026, 12, 13), QTime(23, 59, 30)), f);
    EXPECT_TRUE(shown.contains(u"2026") && shown.endsWith(u"23:59:30")) << shown.toStdString();
    // The letter m has two meanings: in the date part it is the month, 3, and after the hours it
    // is the minutes, 07. Single letters are not padded, doubled ones are.
    EXPECT_EQ(FormatDateTime(QDateTime(QDate(2026, 3, 5), QTime(8, 7, 6)), QStringLiteral("m/d/yyyy h:mm:ss")),
              u"3/5/2026 8:07:06");
}

TEST(OfficeSheet, RangesFormatAndFitTheirColumns)
{
    Sheet s;
    s.setText(1, 1, QStringLiteral("A rather long title"));
    s.setNumber(2, 1, 7.5);
    s.setText(1, 2, QStringLiteral("Short"));
    s.setNumber(2, 2, 0.5);
    s.range(QStringLiteral("B2"), QStringLiteral("B2")).setNumberFormat(QStringLiteral("##0.0%"));
    // The stored number stays 0.5; the format changes only the text shown, and that text is what
    // fitting measures.
    EXPECT_EQ(s.shownText(2, 2), u"50.0%");
    s.range(1, 1, 2, 2).autoFitColumns();
    ASSERT_TRUE(s.columnWidth(1) && s.columnWidth(2));
    EXPECT_GT(*s.columnWidth(1), *s.columnWidth(2));
    s.setText(1, 4, QStringLiteral("Hours Service"));
    s.range(QStringLiteral("D1"), QStringLiteral("D1")).autoFitColumns();
    const double plain = *s.columnWidth(4);
    // Fitting takes the style of the moment, so bold has to be set before autoFitColumns in the
    // chain for the width to grow.
    s.range(QStringLiteral("D1"), QStringLiteral("D1")).setBold(true).autoFitColumns();
    EXPECT_GT(*s.columnWidth(4), plain) << "bold text is wider";
    s.range(QStringLiteral("A1"), QStringLiteral("B3")).setFontName(QStringLiteral("Arial")).setFontSize(8);
    // Row 3 was never written to. Formatting the range has to create its cells, or cell(3, 2)
    // would have nothing to point to.
    EXPECT_EQ(s.cell(3, 2)->style.fontName, u"Arial") << "empty cells of a range take the format too";
    EXPECT_FALSE(s.columnWidth(3)) << "a column not fitted keeps the default";
}

// A sheet whose columns hold numbers, dates, money, texts with ligatures and
// letters beyond ASCII, in several fonts, and more distinct texts than a
// font keeps measured.
Sheet textsInFonts()
{
    Sheet s;
    const char* const numbers[] = {"12345", "-0.5", "(12)", "#7", "1+1"};
    int row = 1;
    for (const char* t : numbers)
        s.setText(row++, 1, QString::fromUtf8(t));
    // After the loop row is already 6, the first free row below the five texts, so this call uses
    // it as it is and the following ones step on first.
    s.setNumber(row, 1, 1234567.891);
    s.range(row, 1, row, 1).setNumberFormat(QStringLiteral("$#,###,##0.00"));
    s.setNumber(++row, 1, 0.75);
    s.range(row, 1, row, 1).setNumberFormat(QStringLiteral("##0.0%"));
    s.setDateTime(++row, 1, QDateTime(QDate(2026, 12, 13), QTime(23, 59, 30)));
    s.setDateTime(++row, 1, QDateTime(QDate(2026, 3, 5), QTime(8, 7, 6)), QStringLiteral("m/d/yyyy h:mm:ss"));
    // The words hold letter pairs that a font may join into one sign, one ready-made ligature
    // character, accents and Japanese. Adding up the widths of single letters can differ from the
    // width of the whole text.
    const char* const words[] = {"Office file", "fluffy waffle", "Zoë O'Brien", "Müller", "東京都", "ﬁne", "AVA To", "ffi 1/2"};
    row = 1;
    for (const char* t : words)
        s.setText(row++, 2, QString::fromUtf8(t));
    s.setText(1, 3, QStringLiteral("Office file 12/31/2026"));
    // The result is handed over together with the formula, and it is the error that the cell
    // shows.
    s.setFormula(2, 3, QStringLiteral("=A1/0"), FormulaResult::divisionByZero());
    s.setNumber(3, 3, 1000);
    s.range(1, 3, 3, 3).setBold(true);
    s.setText(1, 4, QStringLiteral("Hours Service"));
    s.setText(2, 4, QStringLiteral("0123456789"));
    s.range(1, 4, 2, 4).setFontName(QStringLiteral("Arial")).setFontSize(8);
    s.setText(1, 5, QStringLiteral("ff fi fl 0123456789"));
    s.setText(2, 5, QStringLiteral("7,777"));
    s.range(1, 5, 2, 5).setFontName(QStringLiteral("DejaVu Serif")).setFontSize(14);
    // The longest text stands in row 1100, after more than a thousand others, so a fit that looked
    // only at the first rows, or lost track once many texts were measured, would come out too
    // narrow.
    for (int i = 1; i <= 1200; ++i)
        s.setText(i, 6, i == 1100 ? QStringLiteral("Name 1100, the longest of them all") : QStringLiteral("Name %1").arg(i));
    return s;
}

TEST(OfficeSheet, FittedWidthsAreThoseOfTextsMeasuredWhole)
{
    Sheet s = textsInFonts();
    s.range(1, 1, s.lastRow(), s.lastColumn()).autoFitColumns();
    for (int column = 1; column <= s.lastColumn(); ++column) {
        std::vector<std::pair<QString, CellStyle>> shown;
        // The key of a cell is its row and column, in that order. The shown text is collected, not
        // the stored value, because a format such as the dollar one makes the text longer.
        for (const auto& [at, cell] : s.cells())
            if (at.second == column)
                shown.emplace_back(s.shownText(at.first, column), cell.style);
        ASSERT_TRUE(s.columnWidth(column)) << column;
        // The widths are compared for equality with no tolerance, so a faster way of measuring
        // must give exactly the result of measuring each text whole.
        EXPECT_EQ(*s.columnWidth(column), *testenv::WidthMeasuredWhole(shown)) << "column " << column;
    }
}

TEST(OfficeWorkbook, AWriterFitsItsColumnsAsTheSheetDoesAndKeepsNoFileUnclosed)
{
    testenv::TestFolder folder;
    Workbook fitted;
    fitted.ActiveSheet() = textsInFonts();
    // The reference is taken after the sheet was filled and names the same sheet that is fitted
    // next, so it also sees the new widths.
    const Sheet& s = fitted.ActiveSheet();
    fitted.ActiveSheet().range(1, 1, s.lastRow(), s.lastColumn()).autoFitColumns();
    const QString byRange = folder.file(QStringLiteral("range.xlsx"));
    fitted.SaveAs(byRange);
    const QString byWriter = folder.file(QStringLiteral("writer.xlsx"));
    {
        SheetWriter w(byWriter, QStringLiteral("Fitted"));
        // The columns to fit are named before the first cell is written, so the writer works out
        // the widths from the cells as they pass through it.
        w.fitColumns(1, s.lastColumn());
        for (const auto& [at, cell] : s.cells())
            w.write(at.first, at.second, cell);
        w.close();
    }
    const testenv::XlsxFile a(byRange), b(byWriter);
    ASSERT_TRUE(a.ok() && b.ok()) << a.error().toStdString() << b.error().toStdString();
    EXPECT_EQ(b.sheetName(), u"Fitted");
    // Both widths are read back from files, so whatever padding is added in writing is on both
    // sides and equality can be asked for.
    for (int column = 1; column <= s.lastColumn(); ++column)
        EXPECT_EQ(b.columnWidth(column), a.columnWidth(column)) << "column " << column;
    EXPECT_EQ(b.cells().size(), a.cells().size());
    EXPECT_EQ(b.value(QStringLiteral("F1100")), u"Name 1100, the longest of them all");
    EXPECT_EQ(b.cell(QStringLiteral("C2"))->type, u"e");

    // a writer given up on leaves no file
    const QString dropped = folder.file(QStringLiteral("dropped.xlsx"));
    {
        // The writer goes out of scope without close, so its destructor must leave nothing under
        // the final name.
        SheetWriter w(dropped, QStringLiteral("RawData"));
        w.setText(1, 1, QStringLiteral("half"));
    }
    EXPECT_FALSE(QFileInfo::exists(dropped));
}

TEST(OfficeWorkbook, WrittenAsAnXlsxFileAndReadBack)
{
    testenv::TestFolder folder;
    Workbook wb;
    Sheet& s = wb.ActiveSheet();
    s.setName(QStringLiteral("ByJurisdiction"));
    // The leading equals sign must not turn this into a formula; only setFormula makes one. Below,
    // A1 is checked for an empty formula.
    s.setText(1, 1, QStringLiteral("=not a formula"));
    s.setNumber(1, 2, 0);
    s.setFormula(1, 3, QStringLiteral("=A2/B1"), FormulaResult::divisionByZero());
    s.setFormula(2, 3, QStringLiteral("=SUM(B1:B1)"), FormulaResult::value(0));
    s.setDateTime(3, 1, QDateTime(QDate(2026, 12, 13), QTime(23, 59)), QStringLiteral("m/d/yyyy h:mm:ss"));
    s.range(QStringLiteral("A1"), QStringLiteral("C1")).setBold(true).setHorizontalAlignment(HorizontalAlignment::Right);
    s.range(1, 1, 3, 3).autoFitColumns();
    const QString path = folder.file(QStringLiteral("book.xlsx"));
    wb.SaveAs(path);
    const testenv::XlsxFile x(path);
    ASSERT_TRUE(x.ok()) << x.error().toStdString();
    EXPECT_EQ(x.sheetName(), u"ByJurisdiction");
    EXPECT_EQ(x.value(QStringLiteral("A1")), u"=not a formula");
    EXPECT_TRUE(x.cell(QStringLiteral("A1"))->formula.isEmpty()) << "a text stays a text";
    // The equals sign belongs to the call and not to the file, where the formula is stored without
    // it.
    EXPECT_EQ(x.cell(QStringLiteral("C1"))->formula, u"A2/B1");
    EXPECT_EQ(x.cell(QStringLiteral("C1"))->type, u"e");
    EXPECT_EQ(x.value(QStringLiteral("C1")), u"#DIV/0!");
    EXPECT_EQ(x.cell(QStringLiteral("C2"))->formula, u"SUM(B1:B1)");
    EXPECT_EQ(x.value(QStringLiteral("C2")), u"0");
    // Dates are stored as days counted from 30 December 1899, so 13 December 2026 is 46369. The
    // time is a fraction of a day: 23:59 is 1439 of 1440 minutes, about 0.9993.
    EXPECT_NEAR(x.number(QStringLiteral("A3")), 46369 + (23 * 60 + 59) / 1440.0, 1e-9);
    EXPECT_EQ(x.cell(QStringLiteral("A3"))->numberFormat, u"m/d/yyyy h:mm:ss");
    EXPECT_TRUE(x.cell(QStringLiteral("B1"))->bold);
    EXPECT_EQ(x.cell(QStringLiteral("B1"))->alignment, u"right");
    EXPECT_FALSE(x.cell(QStringLiteral("C2"))->bold);
    ASSERT_TRUE(x.columnWidth(1));
    EXPECT_NEAR(*x.columnWidth(1), *s.columnWidth(1), 1.0) << "with the column's padding";
    // Neither the group nor others may read the saved file.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // a file that cannot be written is said so
    EXPECT_THROW(wb.SaveAs(folder.file(QStringLiteral("missing/book.xlsx"))), OfficeError);
}

// A stored text may hold characters an .xlsx file cannot: a line break
// copied out of a word processor (vertical tab), a form feed, other control
// characters, U+FFFF. The workbook still opens, the breaks as line breaks.
TEST(OfficeWorkbook, TextsWithControlCharactersOpenInTheSpreadsheet)
{
    testenv::TestFolder folder;
    Workbook wb;
    Sheet& s = wb.ActiveSheet();
    s.setText(1, 1, QStringLiteral("12 Oak St\vApt 4"));
    s.setText(1, 2, QStringLiteral("Page\f2"));
    // The space after \x01 ends the escape; a hexadecimal digit directly behind it would be read
    // as part of the number.
    s.setText(1, 3, QStringLiteral("Ann\x01 Lee") + QChar(0xFFFF) + QChar(0xFFFE));
    s.setText(1, 4, QStringLiteral("tab\there"));
    // The vertical tab already shows as a line break in the model, before anything is saved.
    EXPECT_EQ(s.shownText(1, 1), u"12 Oak St\nApt 4");
    const QString path = folder.file(QStringLiteral("book.xlsx"));
    wb.SaveAs(path);
    QString error;
    // LibreOffice reads the file here instead of the test's own reader, since the point is that a
    // real spreadsheet program opens it. XML 1.0 allows only tab, line feed and carriage return
    // among the low control characters.
    const auto tables = testenv::ConvertWithLibreOffice({path}, folder.path(), &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_FALSE(tables[0].empty());
    // Breaks become line feeds, the tab stays, and the characters with no place in XML vanish:
    // "Ann\x01 Lee" with its two trailing characters reads "Ann Lee".
    EXPECT_EQ(tables[0][0], (QStringList{QStringLiteral("12 Oak St\nApt 4"), QStringLiteral("Page\n2"), QStringLiteral("Ann Lee"),
                                         QStringLiteral("tab\there")}));
}

TEST(OfficeWorkbook, NewWorkbooksAreUniqueAndPrivate)
{
    testenv::TestFolder folder;
    // The data folder is pointed at the test's own folder while the paths are made, so nothing is
    // created among the user's files.
    qputenv("XDG_DATA_HOME", folder.path().toUtf8());
    const QString a = NewWorkbookPath(QStringLiteral("RawData"));
    const QString b = NewWorkbookPath(QStringLiteral("RawData"));
    qunsetenv("XDG_DATA_HOME");
    // Both calls pass the same name, so the difference must come from what is added between
    // "RawData-" and ".xlsx".
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo(a).fileName().startsWith(u"RawData-") && a.endsWith(u".xlsx"));
    EXPECT_EQ(QFileInfo(a).absolutePath(), folder.path() + QStringLiteral("/Corvane/Workbooks"));
    // Others may neither list the folder nor pass through it, which keeps the workbooks inside out
    // of their reach whatever the mode of a single file.
    EXPECT_EQ(QFileInfo(QFileInfo(a).absolutePath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ExeOther), 0);
}

} // namespace
