// A report laid out as its rows are read gives the same pages whichever way
// they are taken: laid out whole before any is painted, written to PDF as
// they come (values known later drawn when known), or laid out by the
// preview's thread. Groups span pages; their headers count rows not read
// yet, a section left out when blank depends on its group's count, a text
// grows, and page headers and footers show summaries and "page N of M".
#include "ReportFixture.h"

#include "platform/base/Clock.h"
#include "platform/report/Formats.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/ReportViewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <gmock/gmock.h>

#include <map>

using ::testing::Contains;

namespace {

// Fills a table with 400 cases of four types, adds up the expected totals while it makes the rows,
// and compares them with the texts of the pages a report gives. The definition below is shared by
// the tests, and each run of it gives a document whose pages are not all laid out yet. The first
// test proves the whole layout against the totals; the second takes that layout as the reference
// for the PDF, read back with pdftotext, and for the preview. The wording in the definition and in
// the tests must be changed together, since texts are matched to the character.
QString definition()
{
    return QStringLiteral(
        "report title=\"Streamed\"\n"
        "page size=Letter orientation=portrait margins=0.5in\n"
        "table [Cases]\n"
        "formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n"
        "formula Hours = {Cases.Hours Assigned}\n"
        "group {Cases.Case Type} ASC\n"
        "group {Cases.Records Check Code} ASC\n"
        "sort {Cases.Docket Number} ASC\n"
        "section ReportHeader height=0.3in\n"
        "  text w=7in : 'Cases: ' & CStr(Count({Cases.ID}))\n"
        "section PageHeader height=0.4in\n"
        "  text w=7in : 'Page type ' & {Cases.Case Type} & ' has ' & CStr(Count({Cases.ID}, {Cases.Case Type}))\n"
        "section GroupHeader1 height=0.3in\n"
        "  text w=7in : 'Type ' & {Cases.Case Type} & ' (' & CStr(Count({Cases.ID})) & ' cases, ' & CStr(Sum({@Hours})) & ' "
        "hours)'\n"
        "section GroupHeader2 height=0.25in suppress-blank\n"
        "  text w=7in : IIF(Count({Cases.ID}) > 3, 'Code ' & {Cases.Records Check Code} & ' of ' & {Cases.Case Type} & ': ' \\\n"
        "                   & CStr(Count({Cases.ID})), '')\n"
        "section Details height=14pt\n"
        "  text w=1in : {Cases.Docket Number}\n"
        "  text x=1.1in w=1.4in : 'of ' & CStr(Count({Cases.ID}, {Cases.Case Type}))\n"
        "  text x=2.6in w=4.4in grow : {Cases.Notes}\n"
        "section GroupFooter2 height=14pt\n"
        "  text w=7in : 'Code ' & {Cases.Records Check Code} & ' of ' & {Cases.Case Type} & ' owes ' \\\n"
        "               & CStr(Sum({Cases.Total Fee}))\n"
        "section GroupFooter1 height=0.3in\n"
        "  text w=7in : 'Type ' & {Cases.Case Type} & ' total ' & CStr(Sum({Cases.Hours Assigned})) & ' hours, ' \\\n"
        "               & CStr(Sum({Cases.Total Fee}))\n"
        "section ReportFooter height=0.3in\n"
        "  text w=7in : 'All ' & CStr(Count({Cases.ID})) & ', the last type ' & CStr(Sum({Cases.Hours Assigned}, {Cases.Case "
        "Type}))\n"
        "section PageFooter height=0.3in\n"
        "  text w=3in : CStr(Count({Cases.ID})) & ' in all'\n"
        "  text x=3.5in w=3.5in align=right : 'Page ' & CStr(PageNumber) & ' of ' & CStr(TotalPageCount)\n");
}

// Expected figures of one group, or of the whole table, counted apart from the report engine. A
// row whose hours or fee is Null still adds to the count.
struct Totals {
    qint64 count = 0;
    qint64 hours = 0;
    db::Currency fee;
};

QString money(db::Currency c) { return report::formatValue(db::Value(c)); }

class StreamedPagesTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        createTables({QStringLiteral("Cases")});
        platform::clock().fixNow(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        // types of 120, 3, 200 and 77 cases; codes Null, N and Y in runs of
        // various lengths (some of three or fewer)
        const struct {
            const char* type;
            int cases;
        } types[] = {{"A", 120}, {"B", 3}, {"C", 200}, {"D", 77}};
        std::vector<db::Params> rows;
        int id = 0;
        for (const auto& t : types) {
            for (int i = 0; i < t.cases; ++i) {
                ++id;
                // Within a type both i and id grow by one, so pick moves by 8 modulo 11 and meets
                // each of its 11 values once in 11 rows: 2 Null, 7 N and 2 Y. Type B starts at id
                // 121 and gets 0, 8 and 5, that is one Null and two N, which makes its groups the
                // ones too small for a GroupHeader2.
                const int pick = (i * 7 + id) % 11;
                const db::Value code = pick < 2 ? db::Value() : pick < 9 ? db::Value("N") : db::Value("Y");
                const db::Value hours = id % 13 == 0 ? db::Value() : db::Value(id % 40);
                const db::Value fee = id % 17 == 0 ? db::Value() : db::Value(db::Currency::fromUnits(qint64(id) * 12345));
                const db::Value notes = id % 19 == 0 ? db::Value(QStringLiteral("A longer note that wraps over several lines "
                                                                                "of the listing, so that its row grows taller "
                                                                                "than the others and the page holds fewer rows.")
                                                                     .repeated(2))
                                                     : db::Value(QStringLiteral("note %1").arg(id));
                rows.push_back({id, QString::fromLatin1(t.type), code, QStringLiteral("K-%1").arg(id, 4, 10, QChar(u'0')), hours,
                                fee, notes});
                Totals& ty = byType_[QString::fromLatin1(t.type)];
                // A Null code is kept under an empty string, which is also how it is expected to
                // print: the text then has two blanks between "Code" and "of".
                Totals& co = byCode_[{QString::fromLatin1(t.type), code.isNull() ? QString() : code.toString()}];
                for (Totals* x : {&ty, &co, &all_}) {
                    ++x->count;
                    x->hours += hours.toLong();
                    if (!fee.isNull())
                        x->fee += fee.toCurrency();
                }
            }
        }
        conn().BeginTransaction();
        conn().ExecuteBatch(QStringLiteral("INSERT INTO [Cases] ([ID], [Case Type], [Records Check Code], [Docket Number], "
                                           "[Hours Assigned], [Total Fee], [Notes]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                            rows);
        conn().CommitTransaction();
    }

    // The texts of every page, each page laid out whole first.
    static std::vector<QStringList> pagesOf(const report::Document& doc)
    {
        // Until this call pageCount() gives only the pages laid out so far, which is one straight
        // after Run(), and the loop would stop short.
        doc.layOutAll();
        std::vector<QStringList> out;
        for (int p = 0; p < doc.pageCount(); ++p)
            out.push_back(report::pageTexts(doc, p));
        return out;
    }

    // Filled by SetUp for each test. The map keeps its keys sorted, as the report does its groups,
    // so the last key is the last type printed.
    std::map<QString, Totals> byType_;
    std::map<std::pair<QString, QString>, Totals> byCode_;
    Totals all_;
};

TEST_P(StreamedPagesTest, TheWholeLayoutCountsAndSumsEveryGroup)
{
    const auto doc = report(definition())->Run();
    const std::vector<QStringList> pages = pagesOf(*doc);
    const int n = int(pages.size());
    // At 14 points a row, 400 rows need at least nine pages: the 720 points between the margins,
    // less 28.8 for the page header and 21.6 for the footer, hold 47 rows. A count under six
    // therefore means that rows are missing.
    ASSERT_GE(n, 6);
    QStringList all;
    for (int p = 0; p < n; ++p) {
        SCOPED_TRACE(p + 1);
        EXPECT_THAT(pages[size_t(p)], Contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(n)));
        EXPECT_THAT(pages[size_t(p)], Contains(QStringLiteral("%1 in all").arg(all_.count)));
        all << pages[size_t(p)];
    }
    EXPECT_THAT(pages.front(), Contains(QStringLiteral("Cases: %1").arg(all_.count)));
    for (const auto& [type, t] : byType_) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_THAT(all, Contains(QStringLiteral("Type %1 (%2 cases, %3 hours)").arg(type).arg(t.count).arg(t.hours)));
        EXPECT_THAT(all, Contains(QStringLiteral("Type %1 total %2 hours, %3").arg(type).arg(t.hours).arg(money(t.fee))));
        // Each detail row prints the size of its type, so "of 120" must stand as a text of its own
        // exactly 120 times. This works because the four sizes differ; two types of equal size
        // would add up in one count.
        EXPECT_EQ(all.count(QStringLiteral("of %1").arg(t.count)), t.count);
    }
    for (const auto& [key, t] : byCode_) {
        SCOPED_TRACE(QString(key.first + u'/' + key.second).toStdString());
        EXPECT_THAT(all, Contains(QStringLiteral("Code %1 of %2 owes %3").arg(key.second, key.first, money(t.fee))));
        // the header is left out where its group has three cases or fewer
        EXPECT_EQ(all.contains(QStringLiteral("Code %1 of %2: %3").arg(key.second, key.first).arg(t.count)), t.count > 3);
    }
    EXPECT_THAT(pages.back(),
                Contains(QStringLiteral("All %1, the last type %2").arg(all_.count).arg(byType_.rbegin()->second.hours)));
    // a page header counts the type of the page's first row
    for (int p = 0; p < n; ++p) {
        // value(0) gives an empty string when a page has no such header, and the match below then
        // fails instead of reading past the list.
        const QString header = pages[size_t(p)].filter(QStringLiteral("Page type ")).value(0);
        static const QRegularExpression form(QStringLiteral("^Page type (\\w) has (\\d+)$"));
        const auto m = form.match(header);
        ASSERT_TRUE(m.hasMatch()) << header.toStdString();
        EXPECT_EQ(m.captured(2).toLongLong(), byType_[m.captured(1)].count) << header.toStdString();
    }
}

// pdftotext of one page, its lines' blanks collapsed.
QString pdfPage(const QString& pdf, int page)
{
    // An empty string stands for a tool that did not start, ran over 60 seconds or returned an
    // error, and also for a page with no text, so a caller that needs the text checks for it
    // first.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                          QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

TEST_P(StreamedPagesTest, TheStreamedPdfAndThePreviewShowThePagesOfTheWholeLayout)
{
    const std::vector<QStringList> whole = pagesOf(*report(definition())->Run());

    // the PDF written as the rows are read, from page 1 on
    const auto streamed = report(definition())->Run();
    // Run() has laid out one page only; the rest come while WritePdfFile reads the rows. A larger
    // count here would mean that the streaming path was not being tested.
    EXPECT_EQ(streamed->pageCount(), 1);
    const QString pdf = folder().file(QStringLiteral("streamed.pdf"));
    report::WritePdfFile(*streamed, pdf);
    ASSERT_EQ(streamed->pageCount(), int(whole.size()));
    for (size_t p = 0; p < whole.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString text = pdfPage(pdf, int(p) + 1);
        ASSERT_FALSE(text.isEmpty());
        // Both sides have their blanks collapsed: a wrapped note comes back from pdftotext on
        // several lines, and a Null code leaves two blanks in a row.
        for (const QString& t : whole[p])
            EXPECT_TRUE(text.contains(t.simplified())) << t.toStdString() << "\n in: " << text.toStdString();
    }
    EXPECT_TRUE(pdfPage(pdf, int(whole.size()) + 1).isEmpty());

    // the preview's thread
    const auto previewed = report(definition())->Run();
    report::ReportViewer viewer;
    viewer.resize(600, 800);
    viewer.setDocument(previewed);
    viewer.show();
    QElapsedTimer t;
    t.start();
    // Events are handled in slices of up to 20 ms until the document is complete. The 60 second
    // limit ends the wait if that does not happen, and the ASSERT then fails.
    while (!previewed->complete() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(previewed->complete());
    for (size_t p = 0; p < whole.size(); ++p)
        EXPECT_EQ(report::pageTexts(*previewed, int(p)), whole[p]) << "page " << p + 1;
}

TEST_P(StreamedPagesTest, AnEmptyReportCountsNothingOnItsOnePage)
{
    QString def = definition();
    // Adds a selection that no row meets, as the ids start at 1. The text replaced must match the
    // sort line of definition() exactly; otherwise nothing is inserted and the zero counts below
    // fail.
    def.replace(QStringLiteral("sort {Cases.Docket Number} ASC\n"),
                QStringLiteral("sort {Cases.Docket Number} ASC\nselect {Cases.ID} < 0\n"));
    const auto doc = report(def)->Run();
    const QString pdf = folder().file(QStringLiteral("empty.pdf"));
    report::WritePdfFile(*doc, pdf);
    EXPECT_EQ(doc->pageCount(), 1);
    const QString text = pdfPage(pdf, 1);
    for (const char* t : {"Cases: 0", "0 in all", "Page 1 of 1", "All 0, the last type 0"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << " in: " << text.toStdString();
}

INSTANTIATE_ENGINE_TESTS(StreamedPagesTest);

} // namespace
