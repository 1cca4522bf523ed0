// bench_agencies: the agency windows and the batch work on agencies in an
// office of the large size (1,000 agencies with about 1,000 schedules each
// at scale 1), on SQLite and, with CORVANE_BENCH_PG set to a server's
// conninfo, PostgreSQL. Each case is set against the raw engine doing the
// same row work:
//   opening            frmAgencyMaint opened on an agency (lock, claim, the
//                      record, the lists) and cancelled
//   tab queries        each list tab of the open window read again and its
//                      grid painted: Disqualified Clients (the agency's
//                      county, every entry, Manual Only), Projects, Skills,
//                      Work Schedules (Active, All, Complete)
//   search keystroke   a letter typed into the agency list's search, the
//                      list read again and painted
//   removal refused    RemoveAgency of an agency with schedules
//   combine            CombineAgencyRecords of two agencies (about 1,000
//                      schedules and 10,000 disqualification entries moved)
//   removal            RemoveAgency of an agency without schedules (three
//                      skill entries, 10,000 disqualification entries)
//   bench_agencies [--scale F] [--runs N] [--seed N]
#include "AgencyOffice.h"
#include "RawAgencyWork.h"

#include "agencies/AgencyMaintTabs.h"
#include "agencies/AgencyQueries.h"
#include "agencies/AgencyRemoval.h"
#include "agencies/CombineAgencies.h"
#include "agencies/frmAgencyList.h"
#include "agencies/frmAgencyMaint.h"
#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "schema/SystemDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/Comparison.h"
#include "support/RawQueries.h"
#include "support/WindowOpening.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using agencies::AgencyMaintTabs;
using agencies::frmAgencyMaint;
using benchsupport::Figure;
using benchsupport::Raw;
using benchsupport::rawStatement;

// What one engine's run works with.
struct Run {
    QString engine;
    int runs = 0;
    // The office's database through the layer; the raw cases use it to rewrite SQL for the engine.
    db::Connection& c;
    Raw& raw;
    // The system database, a SQLite file whichever engine holds the office.
    Raw& system;
    // Shared by the runs of all engines, so that main can print one table at the end.
    std::vector<Figure>& out;

    // Both callbacks receive the run's number. Cases that only read ignore it; the batch cases use
    // it to pick an agency that no earlier run has used up.
    void compare(const QString& what, const std::function<void(int)>& layer, const std::function<void(int)>& rawWork)
    {
        out.push_back(benchsupport::compare(engine, what, runs, layer, rawWork));
    }
    // A list's query: the raw engine reads it as the list does (keys, first page).
    void compareQuery(const QString& what, const agencies::Query& q, const std::function<void()>& layer)
    {
        // The query has to match what the layer callback makes the window read, or the two times
        // would stand for different work.
        compare(
            what, [&](int) { layer(); }, [&](int) { benchsupport::rawListRead(raw, c, q.sql, q.params); });
    }
};

// One script for the whole application: main switches it on and off for each engine, and the batch
// cases queue their answers in it.
ui::MsgBoxScript& boxes() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

// The request is set before show() and Form_Activate() is called directly, so the record is loaded
// by the time this returns. An agency that opens without being editable would make the later
// figures mean something else, so that ends the run. Callers finish with CancelButton_Click, which
// lets the lock go.
frmAgencyMaint& openAgency(int id)
{
    auto& w = ui::form<frmAgencyMaint>();
    w.setOpenRequest(core::OpenRequest::record(id));
    w.show();
    w.Form_Activate();
    if (!w.editable())
        throw std::runtime_error("the agency did not open editable");
    return w;
}

// Rewrites all statements before the comparison starts, so the raw side times their execution
// alone. The layer side opens the window, paints it and cancels it on each run; the raw side sends
// the matching statements, to the office's database for the agency and to the system database for
// the geography.
void measureOpening(Run& r, int id)
{
    const core::Session& s = core::session();
    // The system database can run on another engine than the office, so its statements are
    // rewritten through a connection of its own. That connection only prepares them; the timed
    // reads go through r.system.
    db::Connection sys;
    sys.Open(s.SystemConnectionString);
    const auto countries = rawStatement(sys,
                                        QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries "
                                                       "WHERE [Independent Sovereignty] = TRUE ORDER BY Name"),
                                        {});
    const auto region = rawStatement(
        sys, QStringLiteral("SELECT ID FROM [National Administrative Regions] WHERE [Country ID] = ? AND Abbreviation = ?"),
        {db::Value(1), db::Value(QStringLiteral("OH"))});
    // Read once outside the timing because the county statement needs the region's ID as a value.
    // The region lookup itself is still repeated in the timed part.
    const QByteArray ohio = r.system.rows(region).at(0).at(0);
    const auto counties = rawStatement(
        sys,
        QStringLiteral(
            "SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = 1 AND [Region ID] = ? ORDER BY Name"),
        {db::Value(QString::fromUtf8(ohio))});
    const db::Value agency(id);
    const auto projects = rawStatement(r.c, QStringLiteral("SELECT * FROM [Special Projects] WHERE [Agency ID] = ?"), {agency});
    const auto record = rawStatement(r.c, QStringLiteral("SELECT * FROM Agencies WHERE [ID] = ?"), {agency});
    const auto queued = rawStatement(
        r.c, QStringLiteral("SELECT ID FROM Disqualifications_Queue WHERE Table_Name = 'Agencies' AND Table_ID = ?"), {agency});
    // The insert takes all four values; the lookup and the delete use the first two, table and ID.
    const db::Params lock{db::Value(QStringLiteral("Agencies")), agency, db::Value(s.CurrentUserName),
                          db::Value(s.CurrentWorkstationName)};
    const auto holders = rawStatement(
        r.c, QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ? ORDER BY ID"), {lock[0], lock[1]});
    const auto insertLock =
        rawStatement(r.c,
                     QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                                    "VALUES (?, ?, ?, ?, CURRENT_TIMESTAMP)"),
                     lock);
    // Names the record and not a lock row's ID, which is not known yet when the statement is
    // prepared.
    const auto deleteLock =
        rawStatement(r.c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"), {lock[0], lock[1]});
    r.compare(
        QStringLiteral("opening an agency"),
        [&](int) {
            frmAgencyMaint& w = openAgency(id);
            benchsupport::paintShown(w); // the expose paints the whole window
            w.CancelButton_Click(); // timed too: the lock row goes again
        },
        [&](int) {
            // Reading the holders and adding the lock row form one transaction.
            r.raw.run({"BEGIN", {}});
            r.raw.run(holders);
            r.raw.run(insertLock);
            r.raw.run({"COMMIT", {}});
            r.system.run(countries);
            r.system.run(region);
            r.system.run(counties);
            r.raw.run(projects);
            r.raw.run(record);
            r.raw.run(queued);
            // The cancel's share of the work: the holders are read once more and the lock row is
            // deleted, which also leaves the table ready for the next run.
            r.raw.run(holders);
            r.raw.run(deleteLock);
        });
}

// Keeps one window open for all tabs, so what a case sets stays set for those after it: the county
// cleared for the second case is still empty for Manual Only. The changes between cases are made
// outside the comparisons and are not timed.
void measureTabs(Run& r, int id)
{
    frmAgencyMaint& w = openAgency(id);
    AgencyMaintTabs& t = *w.tabs;
    // Takes the county texts from the window when it is called, so the raw query follows what the
    // window shows at that moment. Call it after changing the controls.
    auto disqualified = [&](bool manual) {
        return agencies::DisqualifiedClientsQuery(id, manual, w.controls().Text11->text(), w.controls().dcCounty->currentText(),
                                                  w.controls().dcAltCounty1->currentText());
    };
    auto refreshDisqualified = [&] {
        t.RefreshDisqualifiedClients();
        // repaint() paints at once, so the painting falls within the timed call; update() would
        // leave it to the event loop.
        t.dgBlacklist->viewport()->repaint();
    };
    t.showTab(AgencyMaintTabs::Disqualified);
    r.compareQuery(QStringLiteral("tab Disqualified Clients, the agency's county (%1)").arg(w.controls().dcCounty->currentText()),
                   disqualified(false), refreshDisqualified);
    // An empty county lifts the restriction for the next two cases.
    w.controls().dcCounty->setEditText(QString());
    r.compareQuery(QStringLiteral("tab Disqualified Clients, every entry"), disqualified(false), refreshDisqualified);
    t.chkManual->setChecked(true);
    r.compareQuery(QStringLiteral("tab Disqualified Clients, Manual Only"), disqualified(true), refreshDisqualified);

    t.showTab(AgencyMaintTabs::Projects);
    r.compareQuery(QStringLiteral("tab Projects"),
                   {QStringLiteral("SELECT * FROM [Special Projects] WHERE [Agency ID] = ?"), {db::Value(id)}},
                   [&] { t.RefreshProjects(); });
    t.showTab(AgencyMaintTabs::Skills);
    r.compareQuery(QStringLiteral("tab Skills"), agencies::AgencySkillsQuery(id), [&] {
        t.RefreshAgencySkills();
        t.grdSkills->viewport()->repaint();
    });
    t.showTab(AgencyMaintTabs::Schedules);
    const char* options[] = {"Active", "All", "Complete"};
    // The index stands for three things at once: the label, the option button and the
    // ScheduleFilter value. Their orders have to agree, or a figure would carry the wrong name or
    // compare different lists.
    for (int i = 0; i < 3; ++i) {
        t.optSchedule[i]->setChecked(true);
        r.compareQuery(QStringLiteral("tab Work Schedules, %1").arg(QString::fromLatin1(options[i])),
                       agencies::AgencySchedulesQuery(id, agencies::ScheduleFilter(i)), [&] {
                           t.RefreshScheduleGrid();
                           t.ScheduleGrid->viewport()->repaint();
                       });
    }
    // measureBatch tries to remove this same agency later, so its lock must not be left behind.
    w.CancelButton_Click();
}

// Opens the agency list once and types a single letter into its search for each timed run. The
// three cases have the new letter follow nothing, a part of a word and a longer text, so the lists
// read are for ever longer search texts.
void measureSearch(Run& r)
{
    auto& list = ui::form<agencies::frmAgencyList>();
    list.show();
    list.RefreshList();
    struct Keystroke {
        // The text already in the box; with key 'd' after "Springfiel" the list is searched for
        // "Springfield".
        const char* typed;
        char16_t key;
    };
    for (const Keystroke k : {Keystroke{"", u'S'}, Keystroke{"Springfiel", u'd'}, Keystroke{"Springfield Food Ban", u'k'}}) {
        const QString before = QString::fromLatin1(k.typed);
        const QString after = before + QChar(k.key);
        r.compareQuery(QStringLiteral("search keystroke: \"%1\"").arg(after), agencies::AgencyListQuery(after, true, false), [&] {
            // Puts the text back so that each run types the same letter again. setText also moves
            // the cursor to the end, where the letter has to go. It runs inside the timed call and
            // is part of the figure.
            list.txtSearchString->setText(before);
            // The key code is 0 because a line edit inserts the event's text, which is the letter
            // itself.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(k.key)));
            QApplication::sendEvent(list.txtSearchString, &press);
            list.grdAgencies->viewport()->repaint();
            // A letter that was swallowed would leave the old list in place and give a figure for
            // no work.
            if (list.txtSearchString->text() != after)
                throw std::runtime_error("the keystroke did not reach the search box");
        });
    }
    list.unload();
}

// Combines and removals use up their agencies, so no two calls may share one: the layer takes the
// even places and the raw engine the odd ones. Run 3 combines pair 6 through the layer and pair 7
// raw. The refused removal changes nothing and uses the window's agency throughout.
void measureBatch(Run& r, const benchagencies::AgencyOffice& office)
{
    // One object for all three cases, so a statement rewritten in one is ready for the others. The
    // rewriting happens within the first call that needs it.
    benchagencies::RawAgencyWork work(r.raw, r.c);
    r.compare(
        QStringLiteral("removal refused (about 1,000 schedules)"),
        [&](int) {
            // The answer is queued before the call because the box opens inside RemoveAgency,
            // which returns only after it is answered.
            boxes().expectAnswer(ui::vbOK, QStringLiteral("That agency has had clients assigned."));
            if (agencies::RemoveAgency(office.windowAgency))
                throw std::runtime_error("an agency with schedules was removed");
        },
        [&](int) { work.refusedRemoval(office.windowAgency); });
    r.compare(
        QStringLiteral("combining two agencies"),
        [&](int run) {
            const auto [source, destination] = office.pairs[size_t(2 * run)];
            if (agencies::CombineAgencyRecords(QString::number(source), QString::number(destination))
                != agencies::CombineOutcome::Complete)
                throw std::runtime_error("the combine did not complete");
        },
        [&](int run) {
            const auto [source, destination] = office.pairs[size_t(2 * run + 1)];
            work.combine(source, destination);
        });
    r.compare(
        QStringLiteral("removing an agency without schedules"),
        [&](int run) {
            boxes().expectAnswer(ui::vbYes, QStringLiteral("Are you sure you want to remove agency entry?"));
            if (!agencies::RemoveAgency(office.removable[size_t(2 * run)]))
                throw std::runtime_error("the agency was not removed");
        },
        [&](int run) { work.remove(office.removable[size_t(2 * run + 1)]); });
}

// What the batch cases left: every combine's source gone, its schedules and
// entries with the destination (each client once); every removed agency gone
// with its entries.
void checkBatch(db::Connection& c, const benchagencies::AgencyOffice& office)
{
    auto rows = [&c](const char* sql, int id) { return c.QueryValue(QString::fromLatin1(sql), {db::Value(id)}).toLong(); };
    // A destination's first 5000 clients are among the source's first 10000, so both lists
    // together come to the source's. Counted from Clients and not taken as 10000, since a small
    // office may have fewer.
    const qint64 entries = rows("SELECT COUNT(*) FROM Clients WHERE ID <= ?", benchagencies::kSourceEntries);
    // Goes through every pair prepared, so it also requires that both sides were called with each
    // run number from 0 to the number of runs.
    for (const auto& [source, destination] : office.pairs)
        if (rows("SELECT COUNT(*) FROM Agencies WHERE ID = ?", source) != 0
            || rows("SELECT COUNT(*) FROM [Work Schedules] WHERE [Agency ID] = ?", source) != 0
            || rows("SELECT COUNT(*) FROM Blacklist WHERE Agency_ID = ?", destination) != entries)
            throw std::runtime_error(
                QStringLiteral("the combine of %1 into %2 did not do its work").arg(source).arg(destination).toStdString());
    for (const int id : office.removable)
        if (rows("SELECT COUNT(*) FROM Agencies WHERE ID = ?", id)
                + rows("SELECT COUNT(*) FROM Blacklist WHERE Agency_ID = ?", id)
            != 0)
            throw std::runtime_error(QStringLiteral("agency %1 was not removed whole").arg(id).toStdString());
}

} // namespace

// Builds the system database once, then repeats the whole sequence for each engine: add the rows,
// vacuum a server, measure, check. The figures are printed after the last engine, and only if none
// of them reported a failure.
int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin as it is constructed.
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    // Set before parsing so that --runs can replace it.
    options.runs = 10;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_agencies [--scale F] [--runs N] [--seed N]"))
        return 2;

    // Deleted with its contents when main ends, so it is declared here to outlast the runs of all
    // engines.
    QTemporaryDir systemFolder;
    const QString systemFile = systemFolder.filePath(QStringLiteral("VTSYS.MDB"));
    schema::CreateSystemDatabase(systemFile, QStringLiteral(CORVANE_GEOGRAPHY_SOURCE_DIR));

    std::vector<Figure> figures;
    const int rc = benchsupport::runOnEachEngine(
        "bench_agencies", QStringLiteral("agencies"), options, systemFile, [&](const benchsupport::EngineDatabase& d) {
            db::Connection c;
            c.Open(d.connectionString);
            std::fprintf(stderr, "%s: the agencies' extra rows...\n", qPrintable(d.engine));
            // Two sides, each with one call more than the number of runs. Ten runs give 22 pairs
            // and 22 removable agencies; run number 10 then uses places 20 and 21, the last ones.
            const int sides = 2 * (options.runs + 1);
            const benchagencies::AgencyOffice office = benchagencies::PrepareAgencyOffice(c, sides, sides);
            const std::unique_ptr<Raw> raw = benchsupport::rawEngineOf(d);
            // Vacuumed now, the new rows leave the server's autovacuum nothing
            // to do during the runs: a removal's share lock of [Work Schedules]
            // would wait for its lock and time the wait.
            if (!d.isFile())
                raw->run({"VACUUM ANALYZE", {}});
            benchsupport::RawSqlite system(systemFile);
            // Turns a failure the script reports into an exception, which ends this engine's run.
            boxes().activate([](const QString& failure) { throw std::runtime_error(failure.toStdString()); });
            // Switches the script off on every way out of this block, including an exception from
            // one of the cases.
            const struct Scripted {
                ~Scripted() { boxes().deactivate(); }
            } scripted;
            Run r{d.engine, options.runs, c, *raw, system, figures};
            // The batch work comes last because it deletes agencies: the window and the list are
            // measured on the full office. checkBatch depends on measureBatch having run to its
            // end.
            measureOpening(r, office.windowAgency);
            measureTabs(r, office.windowAgency);
            measureSearch(r);
            measureBatch(r, office);
            checkBatch(c, office);
        });
    if (rc != 0)
        return rc;
    benchsupport::printFigures(QStringLiteral("Agency windows and batch work, office scale %1, medians of %2 runs (ms)")
                                   .arg(options.scale)
                                   .arg(options.runs),
                               figures);
    return 0;
}
