#include "PeopleTable.h"

#include "platform/db/LayerSettings.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "support/QtPrinters.h"

#include <QScopeGuard>

#include <utility>

using namespace uitest;

namespace {

class MillionRowsTest : public testenv::EngineTest {};
INSTANTIATE_ENGINE_TESTS(MillionRowsTest);

// A grid over a million rows reads their keys and the pages it shows, and
// shows the right rows wherever it is scrolled to.
TEST_P(MillionRowsTest, TheGridShowsTheRightRowsWhereverItIsScrolled)
{
    db::Connection c;
    c.Open(connectionString());
    makePeopleTable(c);
    c.SetBatchMode(true);
    if (isSqlite())
        c.Execute(QStringLiteral("INSERT INTO People (Name, Kind, Active) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                 "SELECT i + 1 FROM n WHERE i < 1000000) SELECT printf('Person %07d', i), 'A', i % 3 <> 0 FROM n"));
    else
        c.Execute(QStringLiteral("INSERT INTO People (Name, Kind, Active) SELECT 'Person ' || lpad(i::text, 7, '0'), 'A', "
                                 "CASE WHEN i % 3 <> 0 THEN 1 ELSE 0 END FROM generate_series(1, 1000000) AS g(i)"));

    // the data source reads a million keys at once: no command time-out on a busy machine
    const int timeout = std::exchange(db::layerSettings().commandTimeoutSeconds, 0);
    const auto restore = qScopeGuard([timeout] { db::layerSettings().commandTimeoutSeconds = timeout; });
    ui::DataSource ds(QStringLiteral("adoPeople"));
    ui::DataGrid grid;
    grid.setDataSource(&ds);
    grid.setColumns({{QStringLiteral("ID")}, {QStringLiteral("Name")}, {QStringLiteral("Active")}});
    grid.resize(500, 400);
    ds.setConnectionString(connectionString());
    ds.setCacheSize(25);
    ds.setRecordSource(QStringLiteral("SELECT * FROM People ORDER BY Name DESC"));
    ds.Refresh();
    ASSERT_EQ(grid.model()->rowCount(), 1000000);
    grid.grab();
    EXPECT_EQ(grid.text(0, 1), QStringLiteral("Person 1000000"));

    const struct { int row; const char* name; const char* active; } stops[] = {
        {999999, "Person 0000001", "Yes"},
        {500002, "Person 0499998", "No"},
        {123456, "Person 0876544", "Yes"},
    };
    for (const auto& s : stops) {
        grid.setRow(s.row);
        grid.grab();
        EXPECT_EQ(grid.columnText(1), QString::fromUtf8(s.name)) << s.row;
        EXPECT_EQ(grid.columnText(2), QString::fromUtf8(s.active)) << s.row;
        EXPECT_EQ(grid.text(s.row, 0), QString::number(QString::fromUtf8(s.name).mid(7).toLongLong()));
    }
    // the first screen, then at most two pages around each stop
    EXPECT_LE(ds.pageReads(), 1 + 2 * 3);
    EXPECT_LE(ds.rowsRead(), 50L * 7);
}

} // namespace
