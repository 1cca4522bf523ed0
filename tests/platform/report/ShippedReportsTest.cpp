// Every report file shipped beside the program loads, checks against the
// schema description and renders a page on both engines.
#include "ReportFixture.h"

#include "platform/report/DefinitionFile.h"
#include "platform/report/Render.h"
#include "platform/report/ReportError.h"
#include "schema/Schema.h"
#include "support/BuildPaths.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gmock/gmock.h>

namespace {

// Loads the report definitions in the build folder, runs each one against a database made for the
// test and draws its first page, then feeds the parser short definitions that it must refuse. The
// shipped files are found by listing the folder, so a new one is covered without being named here.
// The listing is sorted by name, which lets the build and source folders be compared as plain
// lists. Both tests learn of a refusal through report::ReportError, which is a failure in the
// first and the wanted outcome in the second.
QStringList reportFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name);
}

class ShippedReportsTest : public ReportTest {};

TEST_P(ShippedReportsTest, EveryReportFileLoadsAndRendersAPage)
{
    const QStringList files = reportFiles(testenv::buildPath(CORVANE_REPORTS_BUILD_DIR));
    // An empty or wrong folder would leave the loop below with nothing to check and the test would
    // pass, so one known file must be there before going on.
    ASSERT_THAT(files, ::testing::Contains(QStringLiteral("cvr001.rpt")));
    EXPECT_EQ(files, reportFiles(testenv::sourcePath(CORVANE_REPORTS_SOURCE_DIR))) << "the build copies every report file";
    createMainDatabase();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // A ReportError ends only this file's turn, and the loop goes on to the next; the ASSERT
        // on the page count leaves the whole test.
        try {
            report::Report rpt(
                report::loadDefinition(testenv::buildPath(CORVANE_REPORTS_BUILD_DIR) + u'/' + name, schema::currentMainTable));
            rpt.SetDataSource(connectionString());
            for (int i = 1; i <= 4; ++i)
                rpt.SetFormula(QStringLiteral("RptTitle%1").arg(i), report::quoteFormulaString(QStringLiteral("Line %1").arg(i)));
            const auto doc = rpt.Run();
            ASSERT_GE(doc->pageCount(), 1);
            EXPECT_THAT(report::pageTexts(*doc, 0), ::testing::IsSupersetOf({QStringLiteral("Line 1"), QStringLiteral("Line 2"),
                                                                              QStringLiteral("Line 3"), QStringLiteral("Line 4")}));
            // 612 by 792 pixels is a Letter page at 72 to the inch: 8.5 x 72 and 11 x 72.
            QImage page(612, 792, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter p(&page);
            report::renderPage(p, *doc, 0, 72);
        } catch (const report::ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST(ReportFileTest, DefinitionsThatCannotBeUsedAreRefusedNamingFileAndLine)
{
    const QString head = QStringLiteral("formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n");
    const struct {
        QString text;
        const char* says;
    } cases[] = {
        {QStringLiteral("table [Skils]\n") + head, "line 1: The table [Skils] is not a table of the database."},
        {QStringLiteral("table [Skills]\n") + head + QStringLiteral("section Details\n text : {Skills.Descr}\n"),
         "line 7: The field 'Descr' is not a field of the table 'Skills'."},
        {QStringLiteral("table [Skills]\ntable [Clients]\n") + head, "line 2: Every table after the first needs"},
        {QStringLiteral("table [Skills]\n") + head + QStringLiteral("sort {Skills.ID} UP\n"), "line 6: A sort field is written"},
        {QStringLiteral("table [Skills]\nformula RptTitle1 = ''\n"), "does not define the formula field RptTitle2"},
        {QStringLiteral("table [Skills]\n") + head + QStringLiteral("section Details\n text x=1in : 'a' &\n"),
         "line 7: The formula ends where"},
        {QStringLiteral("table [Skills]\n") + head + QStringLiteral("section Details\n picture : {Skills.Notes}\n"),
         "line 7: A picture needs a picture field."},
        {QStringLiteral("table [Skills]\n") + head + QStringLiteral("frobnicate\n"), "line 6: 'frobnicate' is not a statement"},
        {QStringLiteral("table [Skills]; DROP TABLE Skills\n") + head, "line 1: A table is written"},
        {QStringLiteral("table [Skills]\n") + head + QStringLiteral("formula A = {@B}\nformula B = {@A}\n"), "refers to itself"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        try {
            report::parseDefinition(c.text, QStringLiteral("cvr999.rpt"), schema::currentMainTable);
            // Reached only when parsing throws nothing, so a definition taken as valid fails the
            // case.
            ADD_FAILURE() << "accepted";
        } catch (const report::ReportError& e) {
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("cvr999.rpt"));
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr(c.says));
        }
    }
}

INSTANTIATE_ENGINE_TESTS(ShippedReportsTest);

} // namespace
