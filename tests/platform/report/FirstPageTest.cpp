// Every report shows its first page from its first rows; the other pages
// are laid out as the rows are read, in the preview on a thread of their
// own, and "page N of M" is filled in once M is known.
#include "ReportFixture.h"

#include "platform/report/Eval.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/ReportViewer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using ::testing::Contains;

namespace {

constexpr int Rows = 10000;

QString titles()
{
    return QStringLiteral("formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n");
}

QString skillsListing(const QString& sort = QStringLiteral("{Skills.Description}"), const QString& groups = QString())
{
    return QStringLiteral("report title=\"Skills\"\ntable [Skills]\n") + titles() + groups + QStringLiteral("sort ") + sort
           + QStringLiteral("\n"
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
        const auto p = doc.page(page);
        for (const report::Band& b : p->bands)
            n += doc.def->sections[size_t(b.section)].kind == report::Section::Kind::Details;
        return n;
    }

    // Calls `each` with every details row, every page laid out.
    static void forEachDetailRow(const report::Document& doc, const std::function<void(const report::Row&)>& each)
    {
        doc.layOutAll();
        for (int p = 0; p < doc.pageCount(); ++p) {
            const auto page = doc.page(p);
            for (const report::Band& b : page->bands)
                if (doc.def->sections[size_t(b.section)].kind == report::Section::Kind::Details)
                    each(*page->rows[size_t(b.row)]);
        }
    }

    // Runs the event loop until the document is laid out whole.
    static void waitUntilComplete(const report::Document& doc)
    {
        QElapsedTimer t;
        t.start();
        while (!doc.complete() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
    }
};

TEST_P(FirstPageTest, PageOneComesFromTheFirstRowsAndTheRestFollowsInThePreview)
{
    const auto doc = report(skillsListing())->Run();
    // page 1 is laid out from the first rows; nothing more is read yet
    EXPECT_EQ(doc->pageCount(), 1);
    EXPECT_FALSE(doc->complete());
    EXPECT_LT(doc->rowsRead(), Rows / 10);
    const int perPage = detailsOn(*doc, 0);
    ASSERT_GT(perPage, 10);
    const int pages = (Rows + perPage - 1) / perPage;

    // painted now, the page leaves out what waits for the number of pages
    QImage image(612, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        EXPECT_FALSE(report::renderPage(p, *doc, 0, 72));
    }
    EXPECT_LT(doc->rowsRead(), Rows / 10);

    report::ReportViewer viewer;
    viewer.resize(600, 800);
    viewer.setDocument(doc);
    viewer.show();
    auto* count = viewer.findChild<QLabel*>(QStringLiteral("lblPageCount"));
    EXPECT_TRUE(count->text().endsWith(u'+')) << count->text().toStdString();
    EXPECT_TRUE(viewer.findChild<QPushButton*>(QStringLiteral("cmdNextPage"))->isEnabled());
    waitUntilComplete(*doc);
    ASSERT_TRUE(doc->complete());
    EXPECT_EQ(doc->pageCount(), pages);
    EXPECT_EQ(doc->totalPages(), pages);
    EXPECT_EQ(doc->rowsRead(), Rows);
    // the layout's last word reaches the viewer through its event queue
    QElapsedTimer waited;
    waited.start();
    while (count->text().endsWith(u'+') && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(count->text(), QStringLiteral("of %1").arg(pages));

    const QStringList first = report::pageTexts(*doc, 0);
    EXPECT_THAT(first, Contains(QStringLiteral("Skill 00000")));
    EXPECT_THAT(first, Contains(QString::number(Rows)));
    EXPECT_THAT(first, Contains(QStringLiteral("Page 1 of %1").arg(pages)));
    {
        QPainter p(&image);
        EXPECT_TRUE(report::renderPage(p, *doc, 0, 72));
    }
    viewer.findChild<QPushButton*>(QStringLiteral("cmdNextPage"))->click();
    viewer.findChild<QPushButton*>(QStringLiteral("cmdNextPage"))->click();
    EXPECT_EQ(viewer.currentPage(), 2);
    EXPECT_THAT(report::pageTexts(*doc, 2), Contains(QStringLiteral("Skill %1").arg(2 * perPage, 5, 10, QChar(u'0'))));
    viewer.findChild<QPushButton*>(QStringLiteral("cmdLastPage"))->click();
    EXPECT_EQ(viewer.currentPage(), pages - 1);
    const QStringList last = report::pageTexts(*doc, pages - 1);
    EXPECT_THAT(last, Contains(QStringLiteral("%1 skills").arg(Rows)));
    EXPECT_THAT(last, Contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_THAT(last, Contains(QStringLiteral("1")));
}

TEST_P(FirstPageTest, AGroupedReportShowsPageOneBeforeReadingOn)
{
    const QString groups = QStringLiteral("group {Skills.Description}\n");
    const auto doc =
        report(skillsListing(QStringLiteral("{Skills.ID}"), groups)
               + QStringLiteral("section GroupFooter1 height=12pt\n  text w=3in : CStr(Count({Skills.ID})) & ' with '"
                                " & {Skills.Description}\n"))
            ->Run();
    EXPECT_EQ(doc->pageCount(), 1);
    EXPECT_LT(doc->rowsRead(), Rows / 10);
    EXPECT_THAT(report::pageTexts(*doc, 0), Contains(QStringLiteral("1 with Skill 00000")));
}

TEST_P(FirstPageTest, NullsOfTheSortKeyComeFirstAscendingAndLastDescending)
{
    // more Nulls than a page holds, spread over the IDs
    conn().Execute(QStringLiteral("UPDATE [Skills] SET [Description] = NULL WHERE [ID] % 97 = 3"));
    std::vector<int> nullIds, valueIds; // the IDs of the rows in ascending order
    for (int id = 1; id <= Rows; ++id)
        (id % 97 == 3 ? nullIds : valueIds).push_back(id);
    std::reverse(valueIds.begin(), valueIds.end()); // descriptions sort against the IDs
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        const auto doc = report(skillsListing(ascending ? QStringLiteral("{Skills.Description} ASC")
                                                        : QStringLiteral("{Skills.Description} DESC")))
                             ->Run();
        std::vector<int> expected;
        if (ascending) {
            expected = nullIds;
            expected.insert(expected.end(), valueIds.begin(), valueIds.end());
        } else {
            expected.assign(valueIds.rbegin(), valueIds.rend());
            expected.insert(expected.end(), nullIds.begin(), nullIds.end());
        }
        doc->layOutAll();
        std::vector<int> ids;
        for (int p = 0; p < doc->pageCount(); ++p) {
            const auto page = doc->page(p);
            for (const report::Band& b : page->bands)
                if (doc->def->sections[size_t(b.section)].kind == report::Section::Kind::Details)
                    ids.push_back(int((*page->rows[size_t(b.row)])[0].toLong()));
        }
        // the Nulls keep the order of their IDs (the database's), whatever it is
        ASSERT_EQ(ids.size(), expected.size());
        std::vector<int> nullsRead;
        for (size_t i = 0; i < ids.size(); ++i) {
            if (std::binary_search(nullIds.begin(), nullIds.end(), expected[i]))
                nullsRead.push_back(ids[i]);
            else
                EXPECT_EQ(ids[i], expected[i]) << "row " << i;
        }
        std::sort(nullsRead.begin(), nullsRead.end());
        EXPECT_EQ(nullsRead, nullIds);
    }
}

// However the first sort key is read (a joined table's key with an index:
// the rows of its first values first, then the rest, passing over those;
// without one: one sorted read; the
// primary table's key with an index: its Nulls apart), the order is the
// whole sort's, Nulls (no match, or a match without the key) first when
// ascending, in the preview and in print.
TEST_P(FirstPageTest, RowsSortedByAJoinedTablesKeyKeepTheWholeOrder)
{
    createTables({QStringLiteral("Cases"), QStringLiteral("Clients")});
    const QStringList names = {QStringLiteral("smith"), QStringLiteral("Adams"),   QStringLiteral("SMITH"),
                               QStringLiteral("Baker"), QStringLiteral("O'Brien"), QStringLiteral("adams"),
                               QStringLiteral("Zimmer")};
    std::vector<db::Params> clients, cases;
    for (int c = 1; c <= 60; ++c) // every seventh without a name
        clients.push_back({c, c % 7 == 0 ? db::Value() : db::Value(names[c % names.size()] + QString::number(c % 3))});
    for (int i = 1; i <= 900; ++i) // every 50th without a client, every 70th with one that does not exist
        cases.push_back({i, i % 50 == 0 ? db::Value() : db::Value(i % 70 == 0 ? 999 : 1 + (i * 17) % 60),
                         i % 40 == 0 ? db::Value() : db::Value(names[(i * 5) % names.size()] + QString::number(i % 4))});
    conn().BeginTransaction();
    conn().ExecuteBatch(QStringLiteral("INSERT INTO [Clients] ([ID], [Last Name], [First Name]) VALUES (?, ?, ?)"), [&] {
        std::vector<db::Params> rows;
        for (const db::Params& c : clients)
            rows.push_back({c[0], c[1], c[1]});
        return rows;
    }());
    conn().ExecuteBatch(QStringLiteral("INSERT INTO [Cases] ([ID], [People ID], [Docket Number]) VALUES (?, ?, ?)"), cases);
    conn().CommitTransaction();
    const auto clientName = [&](const db::Params& c) -> db::Value {
        if (c[1].isNull() || c[1].toLong() > 60)
            return db::Value();
        return clients[size_t(c[1].toLong() - 1)][1];
    };
    const auto docket = [](const db::Params& c) { return c[2]; };
    struct Key {
        const char* field;
        std::function<db::Value(const db::Params&)> of;
    };
    const Key keys[] = {{"{Clients.Last Name}", clientName},
                        {"{Clients.First Name}", clientName},
                        {"{Cases.Docket Number}", docket}};
    for (const Key& key : keys)
        for (const bool ascending : {true, false})
            for (const bool preview : {true, false}) {
                SCOPED_TRACE(std::string(key.field) + (ascending ? " ascending" : " descending") + (preview ? "" : ", printed"));
                std::vector<db::Params> expected = cases;
                std::stable_sort(expected.begin(), expected.end(), [&](const db::Params& a, const db::Params& b) {
                    const db::Value x = key.of(a), y = key.of(b);
                    if (x.isNull() != y.isNull())
                        return ascending ? x.isNull() : y.isNull();
                    const int c = x.isNull() ? 0 : report::compareText(x.toString(), y.toString());
                    if (c != 0)
                        return ascending ? c < 0 : c > 0;
                    return a[0].toLong() < b[0].toLong();
                });
                const auto doc =
                    report(QStringLiteral("report title=\"Cases\"\ntable [Cases]\n"
                                          "table [Clients] left join on {Cases.People ID} = {Clients.ID}\n")
                           + titles()
                           + QStringLiteral("sort %1 %2\nsort {Cases.ID}\n"
                                            "section Details height=12pt\n  text w=1in : {Cases.ID}\n")
                                 .arg(QString::fromLatin1(key.field), ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")))
                        ->Run(preview);
                doc->layOutAll();
                std::vector<qint64> ids;
                for (int p = 0; p < doc->pageCount(); ++p) {
                    const auto page = doc->page(p);
                    for (const report::Band& b : page->bands)
                        ids.push_back((*page->rows[size_t(b.row)])[0].toLong());
                }
                std::vector<qint64> want;
                for (const db::Params& c : expected)
                    want.push_back(c[0].toLong());
                EXPECT_EQ(ids, want);
            }
}

// A server reads the first rows on their own and then every row, passing
// over those: rows that tie on the whole sort (many more than a page, a case
// with several notice dates) still come once each, in the sort's order,
// whether an index serves the first key or one sorted read does.
TEST_P(FirstPageTest, RowsThatTieOnTheSortComeOnceEachAcrossTheFirstRowsRead)
{
    createTables({QStringLiteral("Cases"), QStringLiteral("Case Notice Dates")});
    std::vector<db::Params> cases, dates;
    std::multiset<std::pair<qint64, qint64>> expected; // case, notice date (0: none)
    for (int i = 1; i <= 700; ++i) {
        const db::Value type = i % 11 == 0 ? db::Value() : db::Value(QString(QChar(u'A' + i % 3)));
        cases.push_back({i, type, i % 11 == 0 ? db::Value() : db::Value(i % 2)});
        for (int n = 0; n < i % 3; ++n) {
            dates.push_back({int(dates.size()) + 1, i});
            expected.emplace(i, int(dates.size()));
        }
        if (i % 3 == 0)
            expected.emplace(i, 0);
    }
    conn().BeginTransaction();
    conn().ExecuteBatch(QStringLiteral("INSERT INTO [Cases] ([ID], [Case Type], [Jail Time]) VALUES (?, ?, ?)"), cases);
    conn().ExecuteBatch(QStringLiteral("INSERT INTO [Case Notice Dates] ([ID], [Case ID]) VALUES (?, ?)"), dates);
    conn().CommitTransaction();
    const std::map<qint64, db::Value> typeOf = [&] {
        std::map<qint64, db::Value> m;
        for (const db::Params& c : cases)
            m[c[0].toLong()] = c[1];
        return m;
    }();
    // an indexed key (its Nulls read apart) and one no index serves
    for (const char* key : {"{Cases.Case Type}", "{Cases.Jail Time}"}) {
        SCOPED_TRACE(key);
        const auto doc =
            report(QStringLiteral("report title=\"Cases\"\ntable [Cases]\n"
                                  "table [Case Notice Dates] left join on {Cases.ID} = {Case_Notice_Dates.Case ID}\n")
                   + titles()
                   + QStringLiteral("sort %1\nsection Details height=12pt\n  text w=1in : {Cases.ID}\n"
                                    "  text x=1in w=1in : {Case_Notice_Dates.ID}\n  text x=2in w=1in : %1\n")
                         .arg(QString::fromLatin1(key)))
                ->Run();
        std::multiset<std::pair<qint64, qint64>> read;
        std::vector<db::Value> keys;
        forEachDetailRow(*doc, [&](const report::Row& row) {
            const qint64 id = row[0].toLong();
            read.emplace(id, row[1].isNull() ? 0 : row[1].toLong());
            keys.push_back(row[2]);
            if (QByteArray(key).contains("Case Type")) {
                EXPECT_EQ(row[2].isNull(), typeOf.at(id).isNull()) << id;
            }
        });
        EXPECT_EQ(read, expected);
        for (size_t i = 1; i < keys.size(); ++i)
            ASSERT_TRUE(keys[i - 1].isNull()
                        || (!keys[i].isNull() && report::compareText(keys[i - 1].toString(), keys[i].toString()) <= 0))
                << "row " << i;
    }
}

// Each schedule has one agency at most: the first rows are picked by their
// IDs before the whole read (which passes over them), and the Nulls of an
// indexed key by their IDs, each with the selection's bound values. Rows that
// tie on the whole sort (an agency's schedules, far more than a page) come
// once each, the selection kept, the Nulls (no agency, one that does not
// exist, one without the key) first ascending and last descending, in the
// preview and in print.
TEST_P(FirstPageTest, ASelectionSortedByAJoinedKeyGivesEachRowOnceInOrder)
{
    createTables({QStringLiteral("Agencies"), QStringLiteral("Work Schedules")});
    const QStringList names = {QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("BETA"), QStringLiteral("gamma")};
    std::map<qint64, std::pair<db::Value, db::Value>> agencies; // sort name, city
    for (int a = 1; a <= 12; ++a)
        agencies[a] = {a % 5 == 0 ? db::Value() : db::Value(names[a % names.size()]),
                       a % 3 == 0 ? db::Value() : db::Value(a % 2 ? QStringLiteral("Oslo") : QStringLiteral("bergen"))};
    std::vector<db::Params> agencyRows, schedules;
    for (const auto& [id, a] : agencies)
        agencyRows.push_back({id, a.first, a.second});
    std::map<qint64, db::Value> agencyOf; // the selected schedules
    for (int i = 1; i <= 900; ++i) {
        const db::Value agency = i % 45 == 0 ? db::Value() : db::Value(i % 61 == 0 ? 999 : 1 + (i * 7) % 12);
        const QDate ending = QDate(2023, 1, 1).addDays(i % 500);
        const bool completed = i % 4 != 0;
        schedules.push_back({i, agency, QDateTime(ending, QTime(0, 0)), completed});
        if (completed && ending.year() == 2023)
            agencyOf[i] = agency;
    }
    conn().BeginTransaction();
    conn().ExecuteBatch(QStringLiteral("INSERT INTO [Agencies] ([ID], [Sort Name], [City]) VALUES (?, ?, ?)"), agencyRows);
    conn().ExecuteBatch(
        QStringLiteral("INSERT INTO [Work Schedules] ([ID], [Agency ID], [Date Ending], [Completed]) VALUES (?, ?, ?, ?)"),
        schedules);
    conn().CommitTransaction();
    ASSERT_GT(agencyOf.size(), 512u);

    struct Key {
        const char* field;
        bool byName; // the agency's Sort Name (an index leads with it), else its City (none does)
    };
    for (const Key key : {Key{"{Agencies.Sort Name}", true}, Key{"{Agencies.City}", false}})
        for (const bool ascending : {true, false})
            for (const bool preview : {true, false}) {
                SCOPED_TRACE(std::string(key.field) + (ascending ? " ascending" : " descending") + (preview ? "" : ", printed"));
                auto r = report(
                    QStringLiteral("report title=\"Schedules\"\ntable [Work Schedules]\n"
                                   "table [Agencies] left join on {Work_Schedules.Agency ID} = {Agencies.ID}\n")
                    + titles()
                    + QStringLiteral("sort %1 %2\nsection Details height=12pt\n  text w=1in : {Work_Schedules.ID}\n"
                                     "  text x=1in w=2in : %1\n")
                          .arg(QString::fromLatin1(key.field), ascending ? QStringLiteral("ASC") : QStringLiteral("DESC")));
                r->SetSelectionFormula(QStringLiteral("{Work_Schedules.Date Ending} >= Date(2023,1,1) AND "
                                                      "{Work_Schedules.Date Ending} <= Date(2023,12,31) AND "
                                                      "{Work_Schedules.Completed} = True"));
                const auto doc = r->Run(preview);
                size_t idSlot = 0, keySlot = 0; // the selection's fields come first
                for (size_t i = 0; i < doc->slots.size(); ++i) {
                    if (doc->slots[i].tableIndex == 0 && doc->slots[i].column == u"ID")
                        idSlot = i;
                    if (doc->slots[i].tableIndex == 1)
                        keySlot = i;
                }
                std::map<qint64, int> seen;
                std::vector<db::Value> keys;
                forEachDetailRow(*doc, [&](const report::Row& row) {
                    const qint64 id = row[idSlot].toLong();
                    ++seen[id];
                    ASSERT_TRUE(agencyOf.count(id)) << "schedule " << id << " is not selected";
                    const db::Value agency = agencyOf.at(id);
                    const auto a = agency.isNull() ? agencies.end() : agencies.find(agency.toLong());
                    const db::Value want = a == agencies.end() ? db::Value() : key.byName ? a->second.first : a->second.second;
                    EXPECT_EQ(row[keySlot].isNull(), want.isNull()) << id;
                    if (!want.isNull())
                        EXPECT_EQ(row[keySlot].toString(), want.toString()) << id;
                    keys.push_back(row[keySlot]);
                });
                EXPECT_EQ(seen.size(), agencyOf.size());
                for (const auto& [id, n] : seen)
                    EXPECT_EQ(n, 1) << "schedule " << id;
                for (size_t i = 1; i < keys.size(); ++i) {
                    const db::Value& x = ascending ? keys[i - 1] : keys[i];
                    const db::Value& y = ascending ? keys[i] : keys[i - 1];
                    ASSERT_TRUE(x.isNull() || (!y.isNull() && report::compareText(x.toString(), y.toString()) <= 0))
                        << "row " << i;
                }
            }
}

TEST_P(FirstPageTest, PagesAWriterTookAreLaidOutAgainWhenAskedFor)
{
    const auto doc = report(skillsListing())->Run();
    report::WritePdfFile(*doc, folder().file(QStringLiteral("skills.pdf")));
    ASSERT_TRUE(doc->complete());
    const int pages = doc->pageCount();
    ASSERT_GT(pages, 3);
    // the writer kept page 1 only: a later page is laid out again
    const QStringList third = report::pageTexts(*doc, 2);
    EXPECT_THAT(third, Contains(QStringLiteral("Page 3 of %1").arg(pages)));
    EXPECT_EQ(doc->pageCount(), pages);
}

// Without a preview (a printer, a PDF) the rows come from one read, the
// first ones not read apart: a grouped listing whose groups tie on the sort
// (far more rows than a page each) gives the same rows in the same order,
// the same page 1 and the same pages as the preview.
TEST_P(FirstPageTest, APrintedListingGivesThePreviewsRowsInItsOrder)
{
    constexpr int Groups = 37;
    std::vector<db::Params> names;
    for (int i = 1; i <= Rows; ++i)
        names.push_back({QStringLiteral("Skill %1").arg(i % Groups, 2, 10, QChar(u'0')), i});
    conn().ExecuteBatch(QStringLiteral("UPDATE [Skills] SET [Description] = ? WHERE [ID] = ?"), names);
    std::vector<qint64> expected(Rows);
    for (int i = 0; i < Rows; ++i)
        expected[size_t(i)] = i + 1;
    std::stable_sort(expected.begin(), expected.end(), [](qint64 a, qint64 b) { return a % Groups < b % Groups; });

    const QString text = skillsListing(QStringLiteral("{Skills.Description}"), QStringLiteral("group {Skills.Description}\n"))
                         + QStringLiteral("section GroupFooter1 height=12pt\n  text w=3in : CStr(Count({Skills.ID})) & ' with '"
                                          " & {Skills.Description}\n");
    const auto ids = [](const report::Document& doc) {
        std::vector<qint64> out;
        forEachDetailRow(doc, [&](const report::Row& row) { out.push_back(row[0].toLong()); });
        return out;
    };
    const auto preview = report(text)->Run();
    std::vector<qint64> pageOne;
    const auto first = preview->page(0);
    for (const report::Band& b : first->bands)
        if (preview->def->sections[size_t(b.section)].kind == report::Section::Kind::Details)
            pageOne.push_back(first->rows[size_t(b.row)]->at(0).toLong());
    ASSERT_FALSE(pageOne.empty());

    const auto printed = report(text)->Run(false);
    report::WritePdfFile(*printed, folder().file(QStringLiteral("skills.pdf")));
    ASSERT_TRUE(printed->complete());
    const std::vector<qint64> all = ids(*printed);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(ids(*preview), expected);
    ASSERT_GE(all.size(), pageOne.size());
    EXPECT_EQ(std::vector<qint64>(all.begin(), all.begin() + qsizetype(pageOne.size())), pageOne);
    ASSERT_EQ(printed->pageCount(), preview->pageCount());
    for (int p = 0; p < preview->pageCount(); ++p)
        ASSERT_EQ(report::pageTexts(*printed, p), report::pageTexts(*preview, p)) << "page " << p + 1;
}

INSTANTIATE_ENGINE_TESTS(FirstPageTest);

} // namespace
