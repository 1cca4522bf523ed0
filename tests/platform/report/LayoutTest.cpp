// The test listing on both engines: groups with counts and sums, a left join
// with missing rows, a picture from a binary column, auxiliary texts, pages.
#include "ReportFixture.h"

#include "platform/base/Clock.h"
#include "platform/report/DefinitionFile.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"
#include "schema/Schema.h"
#include "support/BuildPaths.h"
#include "support/PageImage.h"
#include "support/Poppler.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

// Fills two small tables, runs report definitions against them and checks what comes out as page
// texts, painted pixels and PDF files. The expected counts, sums and orders all follow from the
// rows that SetUp inserts, so a change there reaches every test. Some tests load the shared
// listing definition, others write a definition inline. Both kinds end in a laid-out document, and
// two of them pass it to expectPdfAsPrinted, which compares the written PDF with the one the
// printer makes. The picture test relies on the image built here and on one client having no
// image.
QByteArray redSquarePng()
{
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    // PNG loses nothing, so the picture test can compare the painted color with pure red exactly.
    img.save(&buf, "PNG");
    return bytes;
}

class LayoutTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        createTables({QStringLiteral("Cases"), QStringLiteral("Clients")});
        const QStringList client = {QStringLiteral("ID"), QStringLiteral("Last Name"), QStringLiteral("First Name"),
                                    QStringLiteral("Photograph")};
        // The apostrophe in the name and the photograph both belong to client 1, whom only case 1
        // refers to.
        insert(QStringLiteral("Clients"), client, {1, "O'Brien", "Pat", redSquarePng()});
        insert(QStringLiteral("Clients"), client, {2, "Smith", "Ann", db::Value()});
        const QStringList cols = {QStringLiteral("ID"), QStringLiteral("People ID"), QStringLiteral("Case Type"),
                                  QStringLiteral("Docket Number"), QStringLiteral("Hours Assigned"), QStringLiteral("Total Fee")};
        // type A: 3 cases (one of them without a client row), type B: 12 cases
        insert(QStringLiteral("Cases"), cols, {1, 1, "A", "A-01", 10, db::Currency::fromUnits(500000)});
        // Client 99 is never inserted, which makes this the row that the join finds no partner
        // for.
        insert(QStringLiteral("Cases"), cols, {2, 99, "A", "A-02", 20, db::Currency::fromUnits(250000)});
        // Null hours still count as a case but add nothing to the 30 hours. The fee is 0.0005, as
        // 10000 units make 1.00: the group's 750005 units must still print as $75.00.
        insert(QStringLiteral("Cases"), cols, {3, 2, "A", "A-03", db::Value(), db::Currency::fromUnits(5)});
        // Dockets run from B-00 to B-11, padded to two digits so that sorting them as text gives
        // the numeric order. The twelve rows add up to 12 hours and 120000 units, which is $12.00.
        for (int i = 0; i < 12; ++i)
            insert(QStringLiteral("Cases"), cols,
                   {10 + i, 2, "B", QStringLiteral("B-%1").arg(i, 2, 10, QChar(u'0')), 1, db::Currency::fromUnits(10000)});
        // Pins the platform clock, so a report that reads it gets the same moment on each run.
        platform::clock().fixNow(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
    }

    // Hands back a report that has its data source but has not run, since formulas and suppressed
    // areas have to be set before Run().
    std::unique_ptr<report::Report> listing()
    {
        auto r = std::make_unique<report::Report>(
            report::loadDefinition(testenv::sourcePath(CORVANE_REPORT_TEST_DIR "/listing-test.rpt"), schema::currentMainTable));
        r->SetDataSource(connectionString());
        return r;
    }

    static QStringList allTexts(const report::Document& doc)
    {
        // Laying out everything first makes the page count final before the loop uses it, and lets
        // texts that depend on later pages get their values.
        doc.layOutAll();
        QStringList out;
        for (int p = 0; p < doc.pageCount(); ++p)
            out << report::pageTexts(doc, p);
        return out;
    }
};

TEST_P(LayoutTest, GroupsCountAndSumTheirRowsOverSeveralPages)
{
    auto r = listing();
    // The value of a formula is itself formula text, so a plain string has to be quoted first. The
    // apostrophe in this one shows whether the quoting keeps it intact.
    r->SetFormula(QStringLiteral("RptAux1"), report::quoteFormulaString(QStringLiteral("O'Brien's remark")));
    r->SetFormula(QStringLiteral("RptTitle2"), report::quoteFormulaString(QStringLiteral("Org")));
    const auto doc = r->Run();
    const QStringList texts = allTexts(*doc);
    ASSERT_GE(doc->pageCount(), 2);
    EXPECT_THAT(texts, Contains(QStringLiteral("Remark: O'Brien's remark")));
    EXPECT_THAT(texts, Contains(QStringLiteral("Type A (3 cases)")));
    // 10 + 20 hours with the Null skipped, and 50.00 + 25.00 + 0.0005 shown with two decimals.
    EXPECT_THAT(texts, Contains(QStringLiteral("Type A: 3 cases, 30 hours, $75.00")));
    EXPECT_THAT(texts, Contains(QStringLiteral("Type B (12 cases)")));
    EXPECT_THAT(texts, Contains(QStringLiteral("Type B: 12 cases, 12 hours, $12.00")));
    // 3 + 12 cases, and 30 + 12 = 42 hours over both groups.
    EXPECT_THAT(texts, Contains(QStringLiteral("All: 15 cases, 12 / 42 hours")));
    // the left join keeps the case whose client row is missing
    EXPECT_THAT(texts, Contains(QStringLiteral("(no client)")));
    EXPECT_THAT(texts, Contains(QStringLiteral("O'Brien, Pat")));
    const int pages = doc->pageCount();
    // One arg() call replaces both %1 marks, so a listing of two pages must end with "Page 2 of
    // 2".
    EXPECT_THAT(report::pageTexts(*doc, pages - 1), Contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_THAT(report::pageTexts(*doc, 0), Contains(QStringLiteral("Org")));
    // rows in group order, then by docket
    EXPECT_EQ(texts.indexOf(QStringLiteral("A-01")) < texts.indexOf(QStringLiteral("A-03")), true);
    // The last docket of type A against the first of type B checks the order across the group
    // boundary.
    EXPECT_LT(texts.indexOf(QStringLiteral("A-03")), texts.indexOf(QStringLiteral("B-00")));
}

TEST_P(LayoutTest, DetailsSuppressedLeaveTitlesAndSummaries)
{
    auto r = listing();
    // Suppression goes by area, so the loop looks for the areas of kind Details, and it has to
    // happen before Run().
    for (int a = 0; a < r->AreaCount(); ++a)
        if (r->AreaKind(a) == report::Section::Kind::Details)
            r->SetAreaSuppress(a, true);
    const auto doc = r->Run();
    // Without the 15 detail rows, what remains fits on one page.
    EXPECT_EQ(doc->pageCount(), 1);
    const QStringList texts = allTexts(*doc);
    EXPECT_THAT(texts, Contains(QStringLiteral("Cases by Type")));
    // Suppressed rows are still read and summed; only their bands are missing.
    EXPECT_THAT(texts, Contains(QStringLiteral("Type B: 12 cases, 12 hours, $12.00")));
    EXPECT_FALSE(texts.contains(QStringLiteral("B-00")));
}

TEST_P(LayoutTest, APictureFromABinaryColumnIsPainted)
{
    // The report is a temporary that is gone after this statement, so the document has to work
    // without it.
    const auto doc = listing()->Run();
    // A-01 is the first detail row: its client's photograph is red
    const QImage page = testenv::pageImage(*doc, 0, 72);
    const report::Band* detail = nullptr;
    const auto first = doc->page(0);
    for (const report::Band& b : first->bands)
        if (doc->def->sections[size_t(b.section)].kind == report::Section::Kind::Details) {
            detail = &b;
            break;
        }
    ASSERT_NE(detail, nullptr);
    // At 72 dots per inch one pixel is one point, so layout positions serve as pixel positions.
    // The sample lies 10 points right of the margin and 3.6 + 10 points below the top of the band,
    // inside the picture and away from its edge.
    const QPoint inside(int(doc->def->page.marginLeft + 10), int(detail->y + 0.05 * 72 + 10));
    EXPECT_EQ(page.pixelColor(inside), QColor(Qt::red));
    // the next row has no photograph
    const QPoint next(inside.x(), inside.y() + int(0.75 * 72));
    // This row is A-02, so the photograph is Null because the join found no client, not because a
    // client's column is Null. The sample is 54 points, or 0.75 inch, below the first one.
    EXPECT_EQ(page.pixelColor(next), QColor(Qt::white));
}

using testenv::poppler;

// Pages of a PDF as small gray images.
std::vector<QImage> rasterized(const QString& pdf, const QString& prefix)
{
    // With -gray, pdftoppm writes one .pgm file per page, named from the prefix and the page
    // number.
    poppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("36"), QStringLiteral("-gray"), pdf, prefix});
    std::vector<QImage> pages;
    for (int i = 1;; ++i) {
        QImage img(QStringLiteral("%1-%2.pgm").arg(prefix).arg(i));
        // pdftoppm pads the page number to the width of the highest one: page 1 is "w-1.pgm" in a
        // file of 2 pages but "w-01.pgm" in a file of 12.
        if (img.isNull())
            img = QImage(QStringLiteral("%1-%2.pgm").arg(prefix).arg(i, 2, 10, QChar(u'0')));
        // The first number without a readable image ends the list. A failed conversion therefore
        // gives too few pages, which the caller's size checks report.
        if (img.isNull())
            break;
        // One byte per pixel is what the scan line comparison reads.
        pages.push_back(img.convertToFormat(QImage::Format_Grayscale8));
    }
    return pages;
}

// The PDF the report writes reads and looks like the pages the painter
// prints (the printer's PDF), and is no larger.
void expectPdfAsPrinted(const report::Document& doc, const testenv::TestFolder& folder)
{
    const QString written = folder.file(QStringLiteral("written.pdf"));
    const QString printed = folder.file(QStringLiteral("printed.pdf"));
    // written as the pages are laid out: the group headers' counts and the
    // number of pages are filled in when known
    report::WritePdfFile(doc, written);
    ASSERT_GE(doc.pageCount(), 2);
    // The hook takes the place of the dialog: it turns the printer towards a PDF file and answers
    // as OK would.
    report::setPrintDialogHook([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    });
    ASSERT_TRUE(report::PrintReport(doc, nullptr));
    // The hook refers to the local path above, so it must not outlive this function.
    report::setPrintDialogHook({});

    const QByteArray text = poppler(QStringLiteral("pdftotext"), {written, QStringLiteral("-")});
    // Two empty extractions would be equal too, so the comparison below needs some text to mean
    // anything.
    EXPECT_FALSE(text.isEmpty());
    EXPECT_EQ(text, poppler(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")}));
    EXPECT_LE(QFileInfo(written).size(), QFileInfo(printed).size());

    // Different prefixes keep the two sets of page images apart in the one folder.
    const std::vector<QImage> mine = rasterized(written, folder.file(QStringLiteral("w")));
    const std::vector<QImage> theirs = rasterized(printed, folder.file(QStringLiteral("p")));
    ASSERT_EQ(mine.size(), size_t(doc.pageCount()));
    ASSERT_EQ(theirs.size(), mine.size());
    for (size_t p = 0; p < mine.size(); ++p) {
        // Equal sizes let one pair of coordinates index both images in the loops below.
        ASSERT_EQ(mine[p].size(), theirs[p].size());
        // the same ink in the same places: glyph edges may differ by a shade
        qint64 diff = 0, ink = 0;
        int far = 0;
        for (int y = 0; y < mine[p].height(); ++y) {
            const uchar* a = mine[p].constScanLine(y);
            const uchar* b = theirs[p].constScanLine(y);
            for (int x = 0; x < mine[p].width(); ++x) {
                diff += std::abs(int(a[x]) - int(b[x]));
                // Ink is the darkness of the printed page: a white pixel adds 0, a black one 255.
                ink += 255 - b[x];
                // Counts the pixels that differ by more than half the gray range, which a shifted
                // glyph edge seldom does but a missing or misplaced text does.
                far += std::abs(int(a[x]) - int(b[x])) > 128;
            }
        }
        EXPECT_GT(ink, 0) << "page " << p + 1;
        // The allowed difference grows with what is on the page: with 200000 of ink it must stay
        // under 30000.
        EXPECT_LT(double(diff), 0.15 * double(ink)) << "page " << p + 1;
        // A fixed limit besides the relative one, since a small lost text could vanish in the
        // total of a full page.
        EXPECT_LT(far, 40) << "page " << p + 1;
    }
}

TEST_P(LayoutTest, ThePdfReadsAndLooksLikeThePrintedPages)
{
    auto r = listing();
    r->SetFormula(QStringLiteral("RptAux1"), report::quoteFormulaString(QStringLiteral("O'Brien's remark")));
    expectPdfAsPrinted(*r->Run(), folder());
}

// Texts written in the report file, repeated row after row (shaped at the
// first and written again as made): aligned, underlined, formatted, wider
// than their box, beside the row's values, on every page.
TEST_P(LayoutTest, TextsWrittenInTheFileReadAndLookAsPrintedOnEveryRow)
{
    // Parentheses and backslashes have to be escaped in a PDF string, hence the odd label; the
    // four backslashes here put two into the definition. Rows one inch high spread the 15 cases
    // over several pages, which expectPdfAsPrinted requires.
    const QString def = QStringLiteral(
        "table [Cases]\n"
        "formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n"
        "sort {Cases.Docket Number} ASC\n"
        "section PageHeader height=0.3in\n"
        "  text w=3in bold : 'Fee Docket (every case)'\n"
        "section Details height=1in\n"
        "  text x=0 y=0 w=0.8in italic : 'Docket'\n"
        "  text x=0.9in y=0 w=1in : {Cases.Docket Number}\n"
        "  text x=2in y=0 w=1.2in align=right : 'Hours Assigned'\n"
        "  text x=3.3in y=0 w=0.6in format=integer : {Cases.Hours Assigned}\n"
        "  text x=4in y=0 w=1.5in align=center underline : 'Fee (Due) \\\\ Paid'\n"
        "  text x=5.6in y=0 w=0.5in : 'A label far wider than its narrow box'\n"
        "  text x=0 y=0.25in w=1.5in format=money : 1234.5\n"
        "  text x=1.6in y=0.25in w=1in : ''\n"
        "  text x=2.7in y=0.25in w=2in size=14 bold : 'Every Fee, Every Year'\n"
        "section PageFooter height=0.3in\n"
        "  text w=7in align=right : 'Page ' & CStr(PageNumber) & ' of ' & CStr(TotalPageCount)\n");
    const auto doc = report(def)->Run();
    // The 3 + 12 cases from SetUp; this definition joins nothing, so each case gives one row.
    const int rows = 15;
    int labels = 0;
    for (int p = 0; p < doc->pageCount(); ++p)
        for (const QString& t : report::pageTexts(*doc, p))
            labels += t == u"Hours Assigned";
    EXPECT_EQ(labels, rows);
    expectPdfAsPrinted(*doc, folder());
}

TEST_P(LayoutTest, AnOriginalGroupFollowsTheSortAndABlankSectionIsLeftOut)
{
    // An "original" group starts anew wherever the case type changes in sorted order, so one type
    // can head several groups. With suppress-blank, a row whose text is empty is dropped although
    // the section also draws a line.
    const QString def = QStringLiteral(
        "table [Cases]\n"
        "table [Clients] left join on {Cases.People ID} = {Clients.ID}\n"
        "formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n"
        "group {Cases.Case Type} original\n"
        "sort {Cases.Hours Assigned} DESC\n"
        "section GroupHeader1 height=12pt\n"
        "  text : 'Type ' & {Cases.Case Type}\n"
        "section Details height=12pt suppress-blank\n"
        "  text : {Clients.Last Name}\n"
        "  line y=10pt\n"
        "section ReportFooter height=12pt\n"
        "  text : CStr(Sum({Cases.Hours Assigned}), 'number:1') & ' hours'\n");
    const auto doc = report(def)->Run();
    int details = 0;
    // The first page is enough: 14 rows, 3 headers and a footer of 12 points each take 216 points,
    // or 3 inches.
    const auto first = doc->page(0);
    for (const report::Band& b : first->bands)
        if (doc->def->sections[size_t(b.section)].kind == report::Section::Kind::Details)
            ++details;
    const QStringList texts = report::pageTexts(*doc, 0);
    // hours 20 (A), 10 (A), twelve times 1 (B), Null (A): the groups follow the sort
    QStringList headers;
    for (const QString& t : texts)
        if (t.startsWith(QLatin1String("Type ")))
            headers << t;
    EXPECT_EQ(headers, (QStringList{QStringLiteral("Type A"), QStringLiteral("Type B"), QStringLiteral("Type A")}));
    // case 2 has no client row: its line would print nothing
    EXPECT_EQ(details, 14);
    // 20 + 10 + 12 hours. The 20 belong to case 2, so a row left out as blank still counts in the
    // sum.
    EXPECT_THAT(texts, Contains(QStringLiteral("42.0 hours")));

    // Each text is appended to a beginning that is valid by itself, so the refusal must come from
    // the text, and the message must contain the words beside it.
    const struct {
        const char* text;
        const char* says;
    } refused[] = {
        {"sort {Cases.ID} original\n", "A sort field is written"},
        {"group {Cases.ID} original\ngroup {Cases.Case Type}\n", "A sorted group cannot lie inside"},
        {"section Details\n text : CStr({Cases.ID}, 'roman')\n", "must name a format"},
        {"section PageHeader suppress-blank\n text : 'x'\n", "Page headers and footers cannot"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        try {
            report::parseDefinition(QStringLiteral("table [Cases]\nformula RptTitle1 = ''\nformula RptTitle2 = ''\n"
                                                   "formula RptTitle3 = ''\nformula RptTitle4 = ''\n")
                                        + QString::fromLatin1(c.text),
                                    QStringLiteral("t.rpt"), schema::currentMainTable);
            // Without this, a definition that parses would pass unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const report::ReportError& e) {
            EXPECT_THAT(e.message().toStdString(), HasSubstr(c.says));
        }
    }
}

// TEST_P bodies run only when instantiated, here for the engines the fixture offers.
INSTANTIATE_ENGINE_TESTS(LayoutTest);

} // namespace
