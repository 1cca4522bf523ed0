// bench_grid: a data-bound grid over a list of a million rows. Prints the
// time to open it (the keys and the first page), to show a page far down,
// and, for comparison, to read the same rows whole as a recordset does; on
// SQLite and, with CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL.
//   bench_grid [--rows N] [--repeats N]
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "support/BenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// One line of the printed table, kept until every engine has run.
struct Figure {
    QString engine;
    QString measure;
    double medianMs;
};

db::ColumnDef column(const char* name, db::ColumnType type, int width = 0)
{
    db::ColumnDef c;
    c.name = QString::fromUtf8(name);
    c.type = type;
    c.width = width;
    return c;
}

// [People]: a million rows with a name, a code, a flag and a date.
void fill(const QString& cs, int rows)
{
    db::Connection c;
    c.Open(cs);
    c.SetBatchMode(true);
    db::TableDef t;
    t.name = QStringLiteral("People");
    // ID is left out of the inserts below and numbered by the engine; Notes is left out too and
    // stays unset.
    t.columns = {column("ID", db::ColumnType::AutoNumber), column("Name", db::ColumnType::Text, 40),
                 column("Kind", db::ColumnType::Text, 5), column("Active", db::ColumnType::YesNo),
                 column("Born", db::ColumnType::DateTime), column("Notes", db::ColumnType::Memo)};
    db::IndexDef pk;
    pk.name = QStringLiteral("PrimaryKey");
    pk.columns = {QStringLiteral("ID")};
    pk.primary = true;
    db::IndexDef byName;
    byName.name = QStringLiteral("By Name");
    // Name comes first to serve the ORDER BY of the measured query, with ID behind it as a
    // tie-breaker.
    byName.columns = {QStringLiteral("Name"), QStringLiteral("ID")};
    t.indexes = {pk, byName};
    c.CreateTable(t);
    // Both branches make the rows inside the engine from one bound number, the row count, instead
    // of sending a million rows. They produce the same data: the number is padded to seven digits,
    // so text order equals number order up to 9999999, and two rows in three are active.
    // PostgreSQL needs the CASE because its comparison yields a boolean, while 1 or 0 is inserted
    // here.
    if (c.engine() == db::Engine::Sqlite)
        c.Execute(QStringLiteral("INSERT INTO People (Name, Kind, Active, Born) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                 "SELECT i + 1 FROM n WHERE i < ?) SELECT printf('Person %07d', i), 'A', i % 3 <> 0, "
                                 "'1990-01-01 00:00:00' FROM n"),
                  {rows});
    else
        c.Execute(QStringLiteral("INSERT INTO People (Name, Kind, Active, Born) SELECT 'Person ' || lpad(i::text, 7, '0'), "
                                 "'A', CASE WHEN i % 3 <> 0 THEN 1 ELSE 0 END, timestamp '1990-01-01' "
                                 "FROM generate_series(1, ?) AS g(i)"),
                  {rows});
}

// Takes a copy, so the caller's order is kept. Three values give index 1, the middle one; four
// give index 2, the upper of the two middle ones. The list must not be empty, which main sees to
// by refusing zero repeats.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QList<Figure> run(const QString& engine, const QString& cs, int rows, int repeats)
{
    const QString sql = QStringLiteral("SELECT * FROM People ORDER BY Name DESC");
    std::vector<double> open, far, whole;
    for (int r = 0; r < repeats; ++r) {
        // Each repeat builds a new source and grid, so neither object carries anything over from
        // the last round. The source is declared first and therefore destroyed last, after the
        // grid that points to it.
        ui::DataSource ds(QStringLiteral("adoPeople"));
        ui::DataGrid grid;
        grid.resize(800, 600);
        grid.setDataSource(&ds);
        ds.setConnectionString(cs);
        ds.setCacheSize(25);
        ds.setRecordSource(sql);
        // Everything above is set up outside the clock, so the first figure covers the refresh and
        // the first painting.
        QElapsedTimer t;
        t.start();
        ds.Refresh();
        grid.grab(); // the first screen painted
        open.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        // With 1000000 rows this is row 750000. Painting is part of the figure, since grab draws
        // the widget before it returns.
        grid.setRow(rows * 3 / 4);
        grid.grab();
        far.push_back(t.nsecsElapsed() / 1e6);

        db::Connection c;
        c.Open(cs);
        // Restarted after Open, so connecting is not counted in the whole read.
        t.restart();
        const db::ResultTable all = c.Query(sql);
        whole.push_back(t.nsecsElapsed() / 1e6);
        // A mismatch means the grid and the plain read did not see the same list and the figures
        // can't be compared; it is reported but does not stop the run.
        if (long(all.rows.size()) != ds.RecordCount())
            std::fprintf(stderr, "row counts differ\n");
    }
    return {{engine, QStringLiteral("open the grid (keys and first page)"), median(open)},
            {engine, QStringLiteral("show a page three quarters down"), median(far)},
            {engine, QStringLiteral("read every row whole (for comparison)"), median(whole)}};
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is constructed.
    benchsupport::defaultToOffscreen();
    platform::prepareProcess();
    QApplication app(argc, argv);
    int rows = 1000000, repeats = 3;
    const QStringList args = app.arguments().mid(1);
    // Options are taken in name and value pairs. A name without a value makes the count odd and is
    // caught below, as is text that is no number, because toInt then gives 0.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--rows")
            rows = args[i + 1].toInt();
        else if (args[i] == u"--repeats")
            repeats = args[i + 1].toInt();
    }
    if (args.size() % 2 || rows <= 0 || repeats <= 0) {
        std::fprintf(stderr, "usage: bench_grid [--rows N] [--repeats N]\n");
        return 2;
    }

    QList<Figure> figures;
    // Each engine gets its own freshly filled table. Progress goes to stderr and the figures wait
    // until the end, so stdout holds just the finished table.
    const int failed = benchsupport::forEachEngine("bench_grid", QStringLiteral("grid"), [&](const auto& database) {
        if (database.isFile())
            db::CreateDatabaseFile(database.file);
        std::fprintf(stderr, "%s: %d rows...\n", qPrintable(database.engine), rows);
        fill(database.connectionString, rows);
        figures << run(database.engine, database.connectionString, rows, repeats);
    });
    if (failed)
        return failed;
    std::printf("\nbench_grid, %s, %d rows, median of %d\n\n", qPrintable(QSysInfo::prettyProductName()), rows, repeats);
    std::printf("| engine | case | median |\n|---|---|---|\n");
    for (const auto& f : figures)
        std::printf("| %s | %s | %.1f ms |\n", qPrintable(f.engine), qPrintable(f.measure), f.medianMs);
    return 0;
}
