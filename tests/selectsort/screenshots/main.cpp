// Screenshots of the saved-query windows, taken offscreen:
//   selectsort_screenshots <output folder>
// Writes query-list.png (the queries of Active Workers), query-window.png
// (a query with its selection and sort lines), selection-line.png and
// sort-line.png (the two line editors).
#include "../OpenQueryWindow.h"
#include "core/OpenRequest.h"
#include "core/Openers.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "reports/frmCrystalXI.h"
#include "selectsort/QueryWindows.h"
#include "selectsort/frmCriteriaList.h"
#include "selectsort/frmCriteriaMaint.h"
#include "selectsort/frmSelectMaint.h"
#include "selectsort/frmSortMaint.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>

namespace {

using db::Value;
using shots::insert;

// The report request and the query windows' context both take this list, so the query list and the
// editors work on the same tables. The criteria lines stored by fill() use two of them, [Work
// Schedules] and [Clients].
const QString kTables = QStringLiteral("[Work Schedules],[Agencies],[Cases],[Clients],[Jurisdictions]");

// Seeds the query database through a connection of its own. It must run after the tables are made
// and before a window opens, since main() asks for its records by ID.
void fill(const QString& sands)
{
    db::Connection c;
    c.Open(sands);
    const auto query = [&](const char* description) {
        insert(
            c, "Select and Sort Queries",
            {{"Primary Table", Value("Work Schedules")}, {"Description", Value(description)}, {"Created By", Value("DSMITH")}});
    };
    // The order matters: the first row of the new table gets ID 1, which the lines below store as
    // their Query ID and which main() opens. The other two queries have no lines and only fill the
    // list.
    query("Saturday crews ending this spring, latest first");
    query("O'Brien family schedules");
    query("Riverside Food Pantry volunteers by client name");
    // Line numbers step by ten and are not the record IDs: the line numbered 30 is the third row
    // inserted, so main() opens it as record 3.
    const auto select = [&](int number, const char* table, const char* field, const char* op, const char* value,
                            const char* connector, bool runtime = false, const char* prompt = "") {
        insert(c, "Selection Criteria",
               {{"Query ID", Value(1)},
                {"Line Number", Value(number)},
                {"Table Name", Value(table)},
                {"Field Name", Value(field)},
                {"Comparison Operator", Value(op)},
                {"Value", Value(value)},
                {"Connector", Value(connector)},
                {"Get Value at Runtime", Value(runtime)},
                {"Runtime Value Prompt", Value(prompt)},
                {"Open Parentheses", Value("")},
                {"Close Parentheses", Value("")}});
    };
    // The value is kept as an SQL literal with its quotes, so the apostrophe inside is doubled:
    // 'O''Brien' stands for O'Brien.
    select(10, "Clients", "Last Name", "=", "'O''Brien'", "AND");
    select(20, "Work Schedules", "Day", "=", "'Saturday'", "AND");
    // This line has its value asked for at run time, so the value is empty and the prompt is
    // filled in. As the last line it has no connector.
    select(30, "Work Schedules", "Date Ending", "<=", "", "", true, "Last Day Of The Season?");
    const auto sort = [&](int number, const char* table, const char* field, const char* direction) {
        insert(c, "Sort Criteria",
               {{"Query ID", Value(1)},
                {"Line Number", Value(number)},
                {"Table Name", Value(table)},
                {"Field Name", Value(field)},
                {"Ascending or Descending", Value(direction)}});
    };
    // Descending on the ending date agrees with "latest first" in the query's description.
    sort(10, "Work Schedules", "Date Ending", "D");
    sort(20, "Clients", "Last Name", "A");
    sort(30, "Clients", "First Name", "A");
}

// May return null. main() gives up when that happens to the query window, but only leaves out the
// picture when it happens to a line editor.
template <class W> W* open(const core::DetailWindowRef& ref, const core::OpenRequest& request)
{
    return selectsorttest::openQueryWindow<W>(ref, request);
}

} // namespace

// Returns 2 without an output folder, 1 when the report or query window does not open, and 0
// otherwise, even if a list or line picture was left out.
int main(int argc, char** argv)
{
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString out = shots::outputFolder(argc, argv, "selectsort_screenshots");
    if (out.isEmpty())
        return 2;
    // The databases live in this folder, which is deleted when main() returns.
    QTemporaryDir dir;
    shots::useFileDatabases(dir.path(), {"Parameters", "Work Schedules", "Agencies", "Cases", "Clients", "Jurisdictions"});
    auto& s = core::session();
    s.QueryConnectionString =
        shots::makeDatabase(dir.filePath(QStringLiteral("CV_SANDS.MDB")),
                            {"Select and Sort Queries", "Selection Criteria", "Sort Criteria"}, schema::Database::Query);
    s.OrganizationName = QStringLiteral("Miami Valley Community Service");
    fill(s.QueryConnectionString);
    // A fixed time, set before the first window opens, keeps dates taken from this clock the same
    // in each run.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 9), QTime(9, 41)));
    selectsort::RegisterSelectSortWindows();

    // The query list is opened for a loaded report window, so a report has to be shown first.
    reports::ReportRequest r;
    r.ReportTitle = QStringLiteral("Active Workers by Listing");
    r.ReportSource = QStringLiteral("cvr013.rpt");
    r.Tables = kTables;
    r.ConnectionString = s.MainConnectionString;
    reports::ShowReportWindow(r);
    QApplication::processEvents();
    auto* report = ui::findForm<reports::frmCrystalXI>();
    if (!report)
        return 1;
    selectsort::ShowQueryList(reports::LoadedReportWindow());
    if (auto* list = ui::findForm<selectsort::frmCriteriaList>())
        shots::save(*list, out + QStringLiteral("/query-list.png"));

    const auto context = selectsort::QueryContext::of(kTables);
    auto* query = open<selectsort::frmCriteriaMaint>(selectsort::QueryDetailWindow(context), core::OpenRequest::record(1));
    if (!query)
        return 1;
    shots::save(*query, out + QStringLiteral("/query-window.png"));
    // Record 3 is the run-time line, so the picture shows the editor with a prompt. The parent ID
    // ties the line to query 1.
    auto* select = open<selectsort::frmSelectMaint>(selectsort::SelectionLineWindow(context),
                                                    core::OpenRequest::record(3).with(core::Parent::QueryID, 1));
    if (select)
        shots::save(*select, out + QStringLiteral("/selection-line.png"));
    auto* sort = open<selectsort::frmSortMaint>(selectsort::SortLineWindow(context),
                                                core::OpenRequest::record(1).with(core::Parent::QueryID, 1));
    if (sort)
        shots::save(*sort, out + QStringLiteral("/sort-line.png"));

    // Windows and shared state are released while the application object and the temporary folder
    // still exist.
    ui::unloadAllForms();
    platform::AppContext::instance().reset();
    return 0;
}
