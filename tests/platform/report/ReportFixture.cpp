/*
 * Gives report tests their data and a way to read results back. Tables are created from the schema
 * description and filled with bound values over one connection that is opened at first need, while
 * a report is handed the connection string instead. The counting functions lay a document out
 * completely, then walk its pages and look up the section of each band to pick out the detail
 * rows. Tables have to exist before rows are inserted, and rows before a report runs.
 */
#include "ReportFixture.h"

#include "platform/report/DefinitionFile.h"
#include "schema/Schema.h"
#include "support/InsertRow.h"

#include <QDateTime>

// Opened on the first call and kept for the rest of the test, so a test that touches no table
// never opens it.
db::Connection& ReportTest::conn()
{
    if (!conn_) {
        conn_ = std::make_unique<db::Connection>();
        conn_->Open(connectionString());
    }
    return *conn_;
}

void ReportTest::TearDown()
{
    // Null when the test never called conn(). The connection is closed before the base class tears
    // down its part.
    if (conn_)
        conn_->Close();
    conn_.reset();
    testenv::EngineTest::TearDown();
}

void ReportTest::createTables(const QStringList& tables)
{
    for (const QString& t : tables) {
        const schema::TableSpec* spec = schema::findTable(schema::Database::Main, t);
        // The assertion leaves only this function: after an unknown name the remaining tables are
        // not created, yet the calling test goes on.
        ASSERT_NE(spec, nullptr) << t.toStdString();
        conn().CreateTable(schema::tableAt(*spec, schema::Current));
    }
}

void ReportTest::createMainDatabase()
{
    for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, schema::Current))
        conn().CreateTable(t);
}

void ReportTest::insert(const QString& table, const QStringList& columns, const db::Params& values)
{
    conn().Execute(testenv::insertStatement(table, columns), values);
}

std::unique_ptr<report::Report> ReportTest::report(const QString& definition)
{
    // The definition is parsed straight from the text; "test.rpt" is just the name passed along
    // with it.
    auto r = std::make_unique<report::Report>(
        report::parseDefinition(definition, QStringLiteral("test.rpt"), schema::currentMainTable));
    r->SetDataSource(connectionString());
    return r;
}

int detailBands(const report::Document& doc)
{
    doc.layOutAll();
    int n = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const auto page = doc.page(p);
        // Each comparison adds 1 or 0, so headers and footers do not count.
        for (const report::Band& b : page->bands)
            n += doc.def->sections[size_t(b.section)].kind == report::Section::Kind::Details;
    }
    return n;
}

QString casesDefinition()
{
    return QStringLiteral(
        "report title=\"Cases\"\n"
        "table [Cases]\n"
        "table [Work Schedules] left join on {Cases.ID} = {Work_Schedules.Case ID}\n"
        "formula RptTitle1 = ''\nformula RptTitle2 = ''\nformula RptTitle3 = ''\nformula RptTitle4 = ''\n"
        "sort {Cases.ID}\n"
        "section Details height=12pt\n"
        "  text : {Cases.ID}\n");
}

void ReportTest::addCaseRows()
{
    createTables({QStringLiteral("Cases"), QStringLiteral("Work Schedules")});
    const QStringList cols = {QStringLiteral("ID"), QStringLiteral("Docket Number"), QStringLiteral("Date Referred"),
                              QStringLiteral("Hours Assigned"), QStringLiteral("Records Check Code"),
                              QStringLiteral("Total Fee"), QStringLiteral("Completion Code")};
    // The time defaults to midnight, so case 3 falls exactly at the start of its day.
    const auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return db::Value(QDateTime(QDate(y, m, d), QTime(h, mi, s))); };
    // Fees are given in units of a ten-thousandth: 125000 is the 12.5 that a selection test looks
    // for in case 4.
    insert(QStringLiteral("Cases"), cols, {1, "A-1", at(2024, 1, 5, 9), 10, "N", db::Currency::fromUnits(500000), 0});
    insert(QStringLiteral("Cases"), cols, {2, "b-2", at(2024, 1, 31, 16, 30), 20, "Y", db::Currency(), 1});
    insert(QStringLiteral("Cases"), cols, {3, "O'Brien", at(2024, 2, 1), 0, db::Value(), db::Value(), 0});
    insert(QStringLiteral("Cases"), cols, {4, db::Value(), db::Value(), db::Value(), "n", db::Currency::fromUnits(125000), 2});
    insert(QStringLiteral("Cases"), cols, {5, "Smith", at(2023, 12, 31, 23, 59, 59), 5, "N", db::Value(), 0});
    const QStringList ws = {QStringLiteral("ID"), QStringLiteral("Case ID"), QStringLiteral("Completed")};
    // Cases 3 and 5 get no schedule, so the left join leaves their schedule fields Null.
    insert(QStringLiteral("Work Schedules"), ws, {11, 1, true});
    insert(QStringLiteral("Work Schedules"), ws, {12, 2, false});
    insert(QStringLiteral("Work Schedules"), ws, {14, 4, true});
}

std::vector<qint64> ReportTest::selectedCases(const QString& selection, QString* sql)
{
    auto r = report(casesDefinition());
    r->SetSelectionFormula(selection);
    auto doc = r->Run();
    // Filled only once the run has succeeded; when a ReportError is thrown the caller's string
    // stays as it was.
    if (sql)
        *sql = r->lastPlan().sql;
    size_t idSlot = 0;
    // The column name alone is not enough, since the joined table has an ID too; table 0 is
    // [Cases].
    for (size_t i = 0; i < doc->slots.size(); ++i)
        if (doc->slots[i].tableIndex == 0 && doc->slots[i].column == QLatin1String("ID"))
            idSlot = i;
    std::vector<qint64> ids;
    doc->layOutAll();
    for (int p = 0; p < doc->pageCount(); ++p) {
        const auto page = doc->page(p);
        // A band without a row has a negative index, which must not be used to index the page's
        // rows.
        for (const report::Band& b : page->bands)
            if (b.row >= 0 && doc->def->sections[size_t(b.section)].kind == report::Section::Kind::Details)
                ids.push_back((*page->rows[size_t(b.row)])[idSlot].toLong());
    }
    return ids;
}
