// A listing whose pages follow from its number of rows shows its first page
// from a count and the first rows; later pages read their rows when reached.
#include "ReportFixture.h"

#include "platform/report/Render.h"
#include "platform/report/ReportViewer.h"

#include <QLabel>
#include <QPushButton>
#include <gmock/gmock.h>

using ::testing::Contains;

namespace {

constexpr int Rows = 10000;

QString titles()
{
    return QStringLiteral("formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n");
}

QString skillsListing(const QString& sort = QStringLiteral("{Skills.Description}"))
{
    return QStringLiteral("report title=\"Skills\"\ntable [Skills]\n") + titles() + QStringLiteral("sort ") + sort + QStringLiteral("\n"
        
        "section PageHeader height=0.5in\n"
        "  text w=7in : 'Skills'\n"
        "section Details height=12pt\n"
        "  text w=1in : {Skills.ID}\n"
        "  text x=1in w=3in : {Skills.Description}\n"
        "section ReportFooter height=0.3in\n"
        "  text w=7in : CStr(Count({Skills.ID})) & ' skills'\n"
        "section PageFooter height=0.3in\n"
        "  text w=7in align=right : 'Page ' & CStr(PageNumber) & ' of ' & CStr(TotalPageCount)\n");
}

class FirstPageTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        createTables({QStringLiteral("Skills")});
        std::vector<db::Params> rows;
        // descriptions sort in the reverse order of the IDs
        for (int i = 1; i <= Rows; ++i)
            rows.push_back({i, QStringLiteral("Skill %1").arg(Rows - i, 5, 10, QChar(u'0'))});
        conn().BeginTransaction();
        conn().ExecuteBatch(QStringLiteral("INSERT INTO [Skills] ([ID], [Description]) VALUES (?, ?)"), rows);
        conn().CommitTransaction();
    }

    static int detailsOn(const report::Document& doc, int page)
    {
        int n = 0;
        for (const report::Band& b : doc.pages[size_t(page)].bands)
            n += doc.def->sections[size_t(b.section)].kind == report::Section::Kind::Details;
        return n;
    }
};

TEST_P(FirstPageTest, PageOneIsShownFromTheFirstRowsAndLaterPagesReadAsReached)
{
    const auto doc = report(skillsListing())->Run();
    const int perPage = detailsOn(*doc, 0);
    ASSERT_GT(perPage, 10);
    const int pages = (Rows + perPage - 1) / perPage;
    // the whole page count is known from the count; only page 1's rows are read
    EXPECT_EQ(doc->pageCount(), pages);
    EXPECT_EQ(doc->rowsRead(), perPage);

    report::ReportViewer viewer;
    viewer.resize(600, 800);
    viewer.setDocument(doc);
    viewer.show();
    EXPECT_EQ(viewer.findChild<QLabel*>(QStringLiteral("lblPageCount"))->text(), QStringLiteral("of %1").arg(pages));
    const QStringList first = report::pageTexts(*doc, 0);
    EXPECT_THAT(first, Contains(QStringLiteral("Skill 00000")));
    EXPECT_THAT(first, Contains(QString::number(Rows)));
    EXPECT_THAT(first, Contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_EQ(doc->rowsRead(), perPage);

    // the next pages read a little more each time, never the whole report
    viewer.findChild<QPushButton*>(QStringLiteral("cmdNextPage"))->click();
    viewer.findChild<QPushButton*>(QStringLiteral("cmdNextPage"))->click();
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_GE(doc->rowsRead(), 3 * perPage);
    EXPECT_LT(doc->rowsRead(), 10 * perPage);
    EXPECT_THAT(report::pageTexts(*doc, 2), Contains(QStringLiteral("Skill %1").arg(2 * perPage, 5, 10, QChar(u'0'))));

    // the last page and its count need every row
    viewer.findChild<QPushButton*>(QStringLiteral("cmdLastPage"))->click();
    EXPECT_EQ(viewer.currentPage(), pages - 1);
    EXPECT_EQ(doc->rowsRead(), Rows);
    const QStringList last = report::pageTexts(*doc, pages - 1);
    EXPECT_THAT(last, Contains(QStringLiteral("%1 skills").arg(Rows)));
    EXPECT_THAT(last, Contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_THAT(last, Contains(QStringLiteral("1")));
}

TEST_P(FirstPageTest, RowsRemovedAfterTheCountLayThePagesOutAgain)
{
    const auto doc = report(skillsListing())->Run();
    const int perPage = detailsOn(*doc, 0);
    conn().Execute(QStringLiteral("DELETE FROM [Skills] WHERE [ID] > ?"), {Rows - 3 * perPage});
    doc->readAll();
    const int left = Rows - 3 * perPage;
    const int pages = (left + perPage - 1) / perPage;
    EXPECT_EQ(doc->rowsRead(), left);
    ASSERT_EQ(doc->pageCount(), pages);
    const QStringList last = report::pageTexts(*doc, pages - 1);
    EXPECT_THAT(last, Contains(QStringLiteral("%1 skills").arg(left)));
    EXPECT_THAT(last, Contains(QStringLiteral("Page %1 of %1").arg(pages)));
}

TEST_P(FirstPageTest, PagesReadAsReachedKeepTheOrderOfNullsInTheSortKey)
{
    // more Nulls than a page holds, spread over the IDs
    conn().Execute(QStringLiteral("UPDATE [Skills] SET [Description] = NULL WHERE [ID] % 97 = 3"));
    const int nulls = conn().QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Skills] WHERE [Description] IS NULL")).toInt();
    for (const QString& sort : {QStringLiteral("{Skills.Description} ASC"), QStringLiteral("{Skills.Description} DESC")}) {
        SCOPED_TRACE(sort.toStdString());
        const auto reached = report(skillsListing(sort))->Run();
        const auto whole = report(skillsListing(sort))->Run();
        whole->readAll();
        const int perPage = detailsOn(*reached, 0);
        ASSERT_LT(perPage, nulls);
        const int pages = reached->pageCount();
        ASSERT_EQ(whole->pageCount(), pages);
        // page 1 alone, then pages around the end of the Nulls (ascending) or
        // of the values (descending), then the last page
        const bool ascending = sort.endsWith(QStringLiteral("ASC"));
        const int edge = ascending ? nulls / perPage : (Rows - nulls) / perPage;
        for (const int page : {0, edge, edge + 1, pages - 2, pages - 1}) {
            EXPECT_EQ(report::pageTexts(*reached, page), report::pageTexts(*whole, page)) << "page " << page + 1;
            if (page == 0) {
                EXPECT_EQ(reached->rowsRead(), perPage);
            }
        }
        // Nulls come first when ascending, last when descending (ID 3 is
        // the first of them, "Skill 09999" the greatest description)
        EXPECT_THAT(report::pageTexts(*whole, ascending ? 0 : edge), Contains(QStringLiteral("3")));
        EXPECT_THAT(report::pageTexts(*whole, 0), Contains(ascending ? QStringLiteral("3") : QStringLiteral("Skill 09999")));
    }
}

TEST_P(FirstPageTest, AGroupedReportReadsEveryRowFirst)
{
    const auto doc = report(QStringLiteral("report title=\"Skills\"\ntable [Skills]\n") + titles()
                                + QStringLiteral("group {Skills.Description}\nsection Details height=12pt\n  text w=1in : {Skills.ID}\n"))
                         ->Run();
    EXPECT_EQ(doc->rowsRead(), Rows);
}

INSTANTIATE_ENGINE_TESTS(FirstPageTest);

} // namespace
