// bench_reference: the jurisdiction windows in an office of the large size
// (250,000 cases at scale 1) with the system database made from the
// committed geography, on SQLite and, with CORVANE_BENCH_PG set to a
// server's conninfo, PostgreSQL. Each case is set against the raw engine
// running the same queries:
//   list refresh      frmCourtList's refresh with "Active Only" and without
//   opening           frmCourtMaint opened on a jurisdiction: the lookup
//                     lists, the record lock, the row, the claim, the county
//                     list (Cancel is not timed)
//   removal check     the refused removal of a jurisdiction with 2,000 cases:
//                     a connection, the count of its cases, the message
//   bench_reference [--scale F] [--runs N] [--seed N]
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "reference/Jurisdictions.h"
#include "reference/frmCourtList.h"
#include "reference/frmCourtMaint.h"
#include "schema/SystemDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/Comparison.h"
#include "support/RawQueries.h"
#include "support/WindowOpening.h"

#include <QApplication>
#include <QCheckBox>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Times three jurisdiction operations through the application's own windows and functions and
// pairs each with raw statements doing the matching database work. For an engine, main opens the
// office, has a jurisdiction added and tied to cases, then measures the list, the opening and the
// refused removal in that order; the last two need the ID of that new jurisdiction. The raw
// statements are built before timing starts, so the raw side is charged for running them and not
// for making them. The figures gather in one vector that outlives the engine passes and is printed
// at the end if the run returned 0.
constexpr int kUsedCases = 2000;

using benchsupport::compare;
using benchsupport::Figure;
using benchsupport::Raw;
using benchsupport::rawStatement;

// A jurisdiction named by kUsedCases cases (the first ones), and the ID of
// a jurisdiction to open.
int prepareUsedJurisdiction(db::Connection& c)
{
    // Country 1 and state 'OH' must stay in step with measureOpen, whose raw region lookup
    // searches for the same pair.
    c.Execute(QStringLiteral("INSERT INTO Jurisdictions ([Office Name], [Sort Name], Active, [Country ID], City, State, "
                             "[Postal Code]) VALUES ('Bench County Court', 'BENCH COUNTY COURT', ?, 1, 'Springfield', 'OH', "
                             "'45501')"),
              {db::Value(true)});
    // Read before the UPDATE below, while the jurisdiction is still the last row this connection
    // inserted.
    const int id = int(c.LastInsertId());
    // Covers IDs up to and including 2,000. The removal check expects exactly that number in its
    // message, so the office needs at least 2,000 cases, a scale of about 0.008 when scale 1 holds
    // 250,000.
    c.Execute(QStringLiteral("UPDATE Cases SET [Referred By] = ? WHERE ID <= ?"), {db::Value(id), db::Value(kUsedCases)});
    // The update has just changed thousands of rows; fresh statistics let the PostgreSQL planner
    // choose plans for the timed queries from the data as it now stands.
    if (c.engine() == db::Engine::Postgres)
        c.Execute(QStringLiteral("ANALYZE"));
    return id;
}

// Measures the list twice on one open window, once per state of the filter box, and unloads the
// window afterwards so that it does not stay open during the next measurement.
void measureList(const QString& engine, Raw& raw, db::Connection& c, int runs, std::vector<Figure>& out)
{
    auto& list = ui::form<reference::frmCourtList>();
    list.show();
    const core::TableListSpec spec = reference::JurisdictionList();
    for (const bool active : {true, false}) {
        // Set outside the timed part, so the figure covers the explicit refresh and the paint but
        // not the switch of the filter.
        list.filterBox()->setChecked(active);
        const auto statement = rawStatement(c, active ? spec.activeSql : spec.listSql, {});
        out.push_back(compare(
            engine, active ? QStringLiteral("list refresh, Active Only") : QStringLiteral("list refresh, all"), runs,
            [&](int) {
                list.RefreshList();
                // repaint() draws at once, where update() would queue the drawing for the event
                // loop and leave it out of the time.
                list.grid()->viewport()->repaint();
            },
            [&](int) { raw.run(statement); }));
    }
    list.unload();
}

// Sets one open-and-cancel cycle of the window against the statements that stand for it. Two raw
// runners are needed because the lookups are split over two databases: raw works on the office and
// system on the system database.
void measureOpen(const QString& engine, Raw& raw, Raw& system, db::Connection& c, int id, int runs, std::vector<Figure>& out)
{
    const core::TableDetailSpec spec = reference::JurisdictionDetail();
    const core::Session& s = core::session();
    // The order matches the placeholders of the insert below; the delete reuses the first two
    // values, table name and record ID.
    const db::Params lock{db::Value(QStringLiteral("Jurisdictions")), db::Value(id), db::Value(s.CurrentUserName),
                          db::Value(s.CurrentWorkstationName)};
    const auto insertLock =
        rawStatement(c,
                     QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                                    "VALUES (?, ?, ?, ?, CURRENT_TIMESTAMP)"),
                     lock);
    const auto deleteLock =
        rawStatement(c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"), {lock[0], lock[1]});
    // The position in spec.lookups matters: entry 0 is read from the office database and entry 1,
    // further down, from the system database. Reordering the lookups in the detail spec would send
    // these statements to the wrong database.
    const auto types = rawStatement(c, spec.lookups[0].sql, spec.lookups[0].params);
    const auto record = rawStatement(c, spec.recordSql, {db::Value(id)});
    // Statements for the system database are built on a connection of their own, since the office
    // may be on PostgreSQL while the system database is an SQLite file.
    db::Connection sys;
    sys.Open(s.SystemConnectionString);
    const auto countries = rawStatement(sys, spec.lookups[1].sql, spec.lookups[1].params);
    const auto region = rawStatement(
        sys, QStringLiteral("SELECT ID FROM [National Administrative Regions] WHERE [Country ID] = ? AND Abbreviation = ?"),
        {db::Value(1), db::Value(QStringLiteral("OH"))});
    const auto counties = rawStatement(sys,
                                       QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = ? "
                                                      "AND [Region ID] = ? ORDER BY Name"),
                                       {db::Value(1), db::Value(43)});
    out.push_back(compare(
        engine, QStringLiteral("opening a jurisdiction"), runs,
        [&](int) {
            auto& w = ui::form<reference::frmCourtMaint>();
            w.setOpenRequest(core::OpenRequest::record(id));
            w.show();
            w.Form_Activate();
            // A window that opened read-only would have been timed for different work, so the run
            // stops instead of giving a figure.
            if (!w.editable())
                throw std::runtime_error("the jurisdiction did not open editable");
            benchsupport::paintShown(w); // the expose paints the whole window
            w.CancelButton_Click(); // timed too: the lock row goes again
        },
        [&](int) {
            raw.run(insertLock);
            raw.run(types);
            system.run(countries);
            raw.run(record);
            system.run(region);
            system.run(counties);
            // Comes last so that a raw run leaves the lock table as it found it and the next run
            // inserts the same row again.
            raw.run(deleteLock);
        }));
}

// Runs RemoveJurisdiction with its message box answered by script, so no one has to press a
// button. The raw side is the count alone; the connection and the message belong to the layer's
// share.
void measureRemovalCheck(const QString& engine, Raw& raw, db::Connection& c, int id, int runs, std::vector<Figure>& out)
{
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    // A failure reported by the script becomes an exception, which ends the measurement rather
    // than letting it time an unexpected dialog.
    boxes.activate([](const QString& failure) { throw std::runtime_error(failure.toStdString()); });
    const auto count = rawStatement(
        c, QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM Cases WHERE [Referred By] = ?) AS InUse"), {db::Value(id)});
    out.push_back(compare(
        engine, QStringLiteral("removal check, 2,000 cases"), runs,
        [&](int) {
            // Registered anew in each run and before the call, because the box appears inside
            // RemoveJurisdiction.
            boxes.expectAnswer(ui::vbOK, QStringLiteral("used by %1 case(s)").arg(kUsedCases));
            if (reference::RemoveJurisdiction(id))
                throw std::runtime_error("the jurisdiction was removed");
        },
        [&](int) { raw.run(count); }));
    boxes.deactivate();
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin while it is being
    // constructed.
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 30;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_reference [--scale F] [--runs N] [--seed N]"))
        return 2;

    // Deletes its folder when it goes out of scope, so it is held in main for as long as any
    // engine pass reads the system database.
    QTemporaryDir systemFolder;
    const QString systemFile = systemFolder.filePath(QStringLiteral("VTSYS.MDB"));
    schema::CreateSystemDatabase(systemFile, QStringLiteral(CORVANE_GEOGRAPHY_SOURCE_DIR));

    std::vector<Figure> figures;
    const int rc = benchsupport::runOnEachEngine("bench_reference", QStringLiteral("reference"), options, systemFile,
                                                 [&](const benchsupport::EngineDatabase& d) {
                                                     db::Connection c;
                                                     c.Open(d.connectionString);
                                                     // Has to run before the measurements: it yields the
                                                     // ID they open and try to remove, and its row is
                                                     // then part of the measured list.
                                                     const int used = prepareUsedJurisdiction(c);
                                                     const std::unique_ptr<Raw> raw = benchsupport::rawEngineOf(d);
                                                     benchsupport::RawSqlite system(systemFile);
                                                     measureList(d.engine, *raw, c, options.runs, figures);
                                                     measureOpen(d.engine, *raw, system, c, used, options.runs, figures);
                                                     measureRemovalCheck(d.engine, *raw, c, used, options.runs, figures);
                                                 });
    if (rc != 0)
        return rc;

    benchsupport::printFigures(
        QStringLiteral("Jurisdiction windows, office scale %1, medians of %2 runs (ms)").arg(options.scale).arg(options.runs),
        figures);
    return 0;
}
