// bench_schedules: the work-schedule window in an office of the large size
// (1,000,000 work schedules at scale 1), on SQLite and, with
// CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL: opening a new
// schedule (the window made, its row numbered and written, locked, read,
// claimed, the case, client, hours and agency list read), saving it (the
// checks, the numbering, the write, the lock released) and unposting a
// posted schedule (the summary row found, claimed and written with the
// schedule); the agency wizard's County list of a client with four
// counties; a quick add opened (its follow-on row numbered and written with
// the latest schedule's defaults, locked, read, claimed, the case, client,
// hours and every agency read) and saved with one renumbering (the typed
// number taken, the follow-on defaults read again, the checks run twice);
// each against the raw engine running the same statements. On
// SQLite every statement's plan is printed when it reads a table without an
// index.
//   bench_schedules [--scale F] [--runs N] [--seed N]
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "scheduling/AgencyWizard.h"
#include "scheduling/frmSchedClientMaint.h"
#include "scheduling/frmSchedQuickAddMaint.h"
#include "support/BenchMain.h"
#include "support/Comparison.h"
#include "support/RawQueries.h"
#include "support/RoundTrips.h"
#include "support/Timing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using benchsupport::median;
using benchsupport::settle;
using benchsupport::Raw;
using benchsupport::rawStatement;
using benchsupport::timed;
using scheduling::frmSchedClientMaint;

// One line of the final table: an engine, a step, and the median milliseconds of that step through
// the windows (layerMs) and as bare statements (rawMs). Both stay 0 until the medians are filled
// in, and main prints a ratio of 0.0 when rawMs is 0 instead of dividing by it.
struct Figure {
    QString engine;
    QString what;
    double layerMs = 0;
    double rawMs = 0;
};

// A statement in the windows' own dialect, with square brackets, TOP 1 and # dates, and one
// parameter for each question mark, in order. The text is passed through rawStatement with a
// connection before it is run or explained, so it can be written once for both engines.
struct Statement {
    QString sql;
    db::Params params;
};

// The statements the windows run, in their own texts, for the raw engine:
// the lock and the reads of the row, and what the windows read of the case
// and its client once the agency list is in.
std::vector<Statement> lockAndRead(const db::Value& c, const db::Value& s)
{
    // The order is part of what is measured: look for a lock on the schedule, insert one, then
    // read the case and the schedule's row. The saving and unposting lists end with the matching
    // DELETE from the lock table.
    return {
        {QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE Table_Name = 'Work Schedules' AND Table_ID = ?"), {s}},
        {QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) "
                        "VALUES ('Work Schedules', ?, 'RAW', 'RAW')"),
         {s}},
        {QStringLiteral("SELECT * FROM [Cases] WHERE [ID] = ?"), {c}},
        {QStringLiteral("SELECT * FROM [Work Schedules] WHERE [ID] = ?"), {s}},
    };
}

// The reads about the case's hours and its client. The three sums leave out the schedule itself
// through [ID] <> ?, so they cover the case's other schedules; the last two split them into
// completed and not completed.
std::vector<Statement> caseAndClient(const db::Value& c, const db::Value& s, qint32 clientId)
{
    // The text stops after "Completed = " because the literal for true or false comes from the
    // session. The lists must therefore be built after main has set the session up for the engine
    // at hand.
    const QString sums = QStringLiteral("SELECT SUM([Total Hours]) as TotalHours, SUM([Total_Minutes]) as TotalMinutes FROM "
                                        "[Work Schedules] WHERE [Case ID] = ? AND [ID] <> ? AND Completed = ");
    return {
        {QStringLiteral("SELECT [People ID], [Hours Assigned] FROM Cases WHERE [ID] = ?"), {c}},
        {QStringLiteral("SELECT SUM([Total Hours]) AS HoursWorked, SUM([Total_Minutes]) AS MinutesWorked FROM [Work Schedules] "
                        "WHERE [Case ID] = ? AND [ID] <> ?"),
         {c, s}},
        {QStringLiteral("SELECT [First Name], [Last Name], [Address Line 1], [Address Line 2], City, State, [Postal Code] "
                        "FROM Clients WHERE [ID] = ?"),
         {db::Value(clientId)}},
        {sums + core::session().SQLTrue, {c, s}},
        {sums + core::session().SQLFalse, {c, s}},
    };
}

// Puts several lists end to end, keeping their order, which is the order in which runRaw executes
// them. The parts are copied, since the elements of an initializer_list are const and can't be
// moved from.
std::vector<Statement> joined(std::initializer_list<std::vector<Statement>> parts)
{
    std::vector<Statement> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The raw counterpart of opening a new schedule. All parameters are fixed when the list is built,
// before its INSERT has run, so the new row's ID can't flow into the lock and the reads that
// follow; they use whatever scheduleId the caller passes. The INSERT gives the row number 9, which
// savingStatements checks for again.
std::vector<Statement> openingStatements(qint32 caseId, qint32 clientId, qint32 scheduleId)
{
    const db::Value c(caseId), s(scheduleId);
    return joined({
        {
            {QStringLiteral("SELECT Work_Increment_Minutes FROM [Parameters] WHERE [ID] = 1"), {}},
            {QStringLiteral("SELECT MAX(Occurance) FROM [Work Schedules] WHERE [Case ID] = ?"), {c}},
            {QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Agency ID], Occurance, [Total Hours], Total_Minutes, "
                            "Time_Assigned, Time_Completed) VALUES (?, 0, 9, 0, 0, 0, 0)"),
             {c}},
        },
        lockAndRead(c, s),
        {
            {QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?"), {c}},
            {QStringLiteral("SELECT City, State, [Postal Code], County, Alt_County_1, Alt_County_2, Alt_County_3, "
                            "[Country ID] FROM Clients WHERE [ID] = ?"),
             {db::Value(clientId)}},
            {QStringLiteral("SELECT ID, Name + ' (' + City + ')' AS [Display Name] FROM Agencies WHERE Inactive <> TRUE  "
                            "ORDER BY [Sort Name], City"),
             {}},
        },
        caseAndClient(c, s, clientId),
    });
}

// The raw counterpart of saving: the blacklist and disqualification checks, the search for another
// schedule of the case with number 9, the write, and the lock's removal last, so that the lock is
// held until the row is written. The number 9 must agree with the one inserted by
// openingStatements.
std::vector<Statement> savingStatements(qint32 caseId, qint32 clientId, qint32 agencyId, qint32 scheduleId)
{
    const db::Value s(scheduleId);
    return {
        {QStringLiteral("SELECT Manually_Entered, Notes FROM Blacklist WHERE Client_ID = ? AND Agency_ID = ? ORDER BY ID"),
         {db::Value(clientId), db::Value(agencyId)}},
        {QStringLiteral("SELECT TOP 1 ID FROM Disqualifications_Queue WHERE Table_Name = 'Agencies' AND Table_ID = ?"),
         {db::Value(agencyId)}},
        {QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND [Occurance] = ? AND [ID] <> ?"),
         {db::Value(caseId), db::Value(9), s}},
        {QStringLiteral("UPDATE [Work Schedules] SET [Agency ID] = ?, [Client ID] = ?, [Total Hours] = 4, Time_Assigned = 4, "
                        "[Created By] = 'RAW', [Date Created] = #2026-03-09 10:00:00#, [Updated By] = '' WHERE [ID] = ?"),
         {db::Value(agencyId), db::Value(clientId), s}},
        {QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = 'Work Schedules' AND Table_ID = ?"), {s}},
    };
}

// The raw counterpart of unposting. The summary row is looked up by agency, year and type, read
// whole, and reduced by 2 hours before the schedule loses its posting marks; the lock goes last.
// The UPDATE addresses the row by summaryId, not by the result of the lookup, so callers must pass
// the row they inserted.
std::vector<Statement> unpostStatements(qint32 caseId, qint32 agencyId, qint32 scheduleId, qint64 summaryId)
{
    const db::Value s(scheduleId);
    return {
        {QStringLiteral("SELECT [Case Type] FROM Cases WHERE [ID] = ?"), {db::Value(caseId)}},
        {QStringLiteral(
             "SELECT TOP 1 ID FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND [Year] = ? AND [Type] = ? ORDER BY ID"),
         {db::Value(agencyId), db::Value(2024), db::Value("A")}},
        {QStringLiteral("SELECT * FROM [Agency Hours Summary] WHERE [ID] = ?"), {db::Value(summaryId)}},
        {QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND [Occurance] = ? AND [ID] <> ?"),
         {db::Value(caseId), db::Value(1), s}},
        {QStringLiteral("UPDATE [Agency Hours Summary] SET [Hours Assigned] = [Hours Assigned] - 2, Time_Assigned = 1, "
                        "[Hours Completed] = [Hours Completed] - 2, Time_Completed = 1 WHERE [ID] = ?"),
         {db::Value(summaryId)}},
        {QStringLiteral(
             "UPDATE [Work Schedules] SET [When Posted] = NULL, [Posted By] = '', [Updated By] = 'RAW' WHERE [ID] = ?"),
         {s}},
        {QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = 'Work Schedules' AND Table_ID = ?"), {s}},
    };
}

// Runs a list in order on the raw engine and returns the time of the whole list, not of each
// statement. The connection c serves only to turn the texts into raw statements; it doesn't
// execute them.
double runRaw(Raw& raw, db::Connection& c, const std::vector<Statement>& statements, const QString& engine = {},
              const QString& what = {}, int run = 0)
{
    // Everything is prepared ahead of the timed step, so building the engine's statements doesn't
    // count towards the raw time.
    std::vector<benchsupport::RawStatement> prepared;
    for (const Statement& s : statements)
        prepared.push_back(rawStatement(c, s.sql, s.params));
    return benchsupport::timedStep(engine, what, "raw", run, [&] {
        for (const auto& s : prepared)
            raw.run(s);
    });
}

// SQLite: every statement whose plan reads a table without an index.
void printScans(const QString& file, db::Connection& c, const std::vector<Statement>& statements)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return;
    for (const Statement& s : statements) {
        // EXPLAIN QUERY PLAN describes a statement without running it, so the INSERT, UPDATE and
        // DELETE texts in the lists change nothing here. That also lets them be prepared on a
        // connection opened read-only.
        const QByteArray sql = "EXPLAIN QUERY PLAN " + rawStatement(c, s.sql, s.params).sql;
        sqlite3_stmt* st = nullptr;
        // A text that SQLite can't prepare is passed over and the remaining ones are still
        // examined. On such an error st stays null, so there is nothing to finalize.
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Column 3 of a plan row is its readable detail. The text belongs to SQLite and is
            // valid only until the next step or finalize, so it is copied into a QString at once.
            const QString detail = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            // A detail such as "SCAN Agencies" is printed, while "SCAN Agencies USING INDEX ..."
            // is not, since that walk goes through an index. Lines starting with SEARCH are
            // lookups and don't match either.
            if (detail.startsWith(QLatin1String("SCAN")) && !detail.contains(QLatin1String("USING")))
                std::fprintf(stderr, "  plan: %s\n    for %s\n", qPrintable(detail), qPrintable(s.sql));
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// The rows one run works on: a case, the client that case belongs to, and the agency chosen in the
// window.
struct Picked {
    qint32 caseId, clientId, agencyId;
};

// Times opening, saving and unposting. Each run takes one schedule through the window from
// creation to unposting, then runs the raw lists on a second row, then deletes what both left in
// the schedule and summary tables. Results are appended to out and trips only after the last run,
// so an exception on the way adds nothing from this function. The steps depend on each other and
// can't be reordered.
void measure(const benchsupport::EngineDatabase& d, Raw& raw, const benchsupport::RunOptions& options, std::vector<Figure>& out,
             std::vector<benchsupport::TripCount>& trips)
{
    // Only the length of the list is wanted, and it doesn't depend on the ids, so zeros will do: 3
    // + 4 + 3 + 5 = 15 statements for opening. Adding a statement to a list changes this figure by
    // itself.
    benchsupport::TripCount openTrips{d.engine,
                                      QStringLiteral("opening a new schedule"),
                                      {},
                                      {},
                                      int(openingStatements(0, 0, 0).size())};
    benchsupport::TripCount saveTrips{d.engine, QStringLiteral("saving it"), {}, {}, int(savingStatements(0, 0, 0, 0).size())};
    benchsupport::TripCount unpostTrips{d.engine, QStringLiteral("one unpost"), {}, {}, int(unpostStatements(0, 0, 0, 0).size())};
    db::Connection c;
    c.Open(d.connectionString);
    const qint64 cases = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM Cases")).toLong();
    const qint32 agencyId = c.QueryValue(QStringLiteral("SELECT MIN(ID) FROM Agencies WHERE Inactive = FALSE")).toInt();
    auto pick = [&](int run) {
        // Spreads the runs over the case table in a repeatable way, taking IDs to run from 1 to
        // the highest. With 10,000 cases, run 0 takes case 1, run 1 case 7920 and run 2 case 5839
        // (15838 modulo 10000, plus 1). The max keeps the modulus from being zero in an empty
        // table, and the product is computed in 64 bits so that it can't overflow an int.
        const qint32 caseId = qint32(1 + (qint64(run) * 7919) % std::max<qint64>(cases, 1));
        const qint32 clientId =
            c.QueryValue(QStringLiteral("SELECT [People ID] FROM Cases WHERE ID = ?"), {db::Value(caseId)}).toInt();
        return Picked{caseId, clientId, agencyId};
    };

    Figure open{d.engine, QStringLiteral("opening a new schedule")};
    Figure save{d.engine, QStringLiteral("saving it")};
    Figure unpost{d.engine, QStringLiteral("one unpost")};
    std::vector<double> openTimes, saveTimes, unpostTimes, rawOpen, rawSave, rawUnpost;
    // Goes from 0 up to and including options.runs: with 20 runs the body executes 21 times. Run 0
    // warms things up and prints the plans; its times are left out of the medians.
    for (int run = 0; run <= options.runs; ++run) {
        const Picked p = pick(run);
        frmSchedClientMaint* w = nullptr;
        // Making the window, handing it the request and activating it are all inside the timed
        // step, since together they are what a user waits for. The pointer is set in the lambda
        // for that reason and used after it.
        const double to = benchsupport::timedStep(d.engine, open.what, "corvane", run, [&] {
            openTrips.count([&] {
                w = &ui::form<frmSchedClientMaint>();
                w->setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::CaseID, p.caseId));
                w->Form_Activate();
            });
        });
        // Checked outside the timed step, and before w is used again: if activation has closed the
        // window, w must not be followed.
        if (!ui::findForm<frmSchedClientMaint>())
            throw std::runtime_error("the window did not open");
        // Read while the window is open, because a successful save closes it. The id is needed
        // later to post the row, to reopen it and to delete it.
        const qint32 id = w->DataID();
        w->DataCombo1->setBoundText(db::Value(p.agencyId));
        const double ts =
            benchsupport::timedStep(d.engine, save.what, "corvane", run, [&] { saveTrips.count([&] { w->OkButton_Click(); }); });
        // A window still open after OK means that the save was refused, for instance by one of its
        // checks. Stopping here keeps the time of a failed save out of the medians.
        if (ui::findForm<frmSchedClientMaint>())
            throw std::runtime_error("the window did not save");
        settle();

        // a posted schedule of 2 hours in its summary row, unposted through the window
        c.Execute(
            QStringLiteral("UPDATE [Work Schedules] SET [When Posted] = #2024-05-02 10:00:00#, [Posted By] = 'BENCH', "
                           "[Total Hours] = 2, Total_Minutes = 0, Completed = TRUE, [Date Ending] = #2024-05-01# WHERE ID = ?"),
            {db::Value(id)});
        // The summary row must carry the type of this case, because the lookup goes by agency,
        // year and type. The year 2024 in the INSERT likewise matches the dates just given to the
        // schedule.
        const QString caseType =
            c.QueryValue(QStringLiteral("SELECT [Case Type] FROM Cases WHERE ID = ?"), {db::Value(p.caseId)}).toString();
        c.Execute(
            QStringLiteral(
                "INSERT INTO [Agency Hours Summary] ([Agency ID], [Type], [Year], [Hours Assigned], Minutes_Assigned, "
                "Time_Assigned, [Hours Completed], Minutes_Completed, Time_Completed) VALUES (?, ?, 2024, 10, 0, 10, 10, 0, 10)"),
            {db::Value(p.agencyId), db::Value(caseType)});
        // Taken straight after the INSERT, before any other insert on this connection can replace
        // it. The id serves the check of the hours, the raw unpost and the cleanup.
        const qint64 summaryId = c.LastInsertId();
        w = &ui::form<frmSchedClientMaint>();
        w->setOpenRequest(core::OpenRequest::record(id).with(core::Parent::CaseID, p.caseId));
        w->Form_Activate();
        // click() emits the button's signal before it returns, so work connected directly to it
        // falls within the timed step, as with the direct call of OkButton_Click above.
        const double tu = benchsupport::timedStep(d.engine, unpost.what, "corvane", run,
                                                  [&] { unpostTrips.count([&] { w->cmdUnpost->click(); }); });
        if (ui::findForm<frmSchedClientMaint>())
            throw std::runtime_error("the unpost did not close the window");
        settle();
        // The row was inserted with 10 hours and the schedule has 2, so 8 must remain. This has to
        // be checked before the raw unpost, which takes another 2 hours from the same row and
        // leaves 6.
        if (c.QueryValue(QStringLiteral("SELECT [Hours Assigned] FROM [Agency Hours Summary] WHERE ID = ?"),
                         {db::Value(summaryId)})
                .toInt()
            != 8)
            throw std::runtime_error("the summary row was not written");

        // the raw engine on a row of its own
        const double ro = runRaw(raw, c, openingStatements(p.caseId, p.clientId, 0), d.engine, open.what, run);
        // The raw list doesn't report the ID of the row it inserted, so the highest one is taken.
        // That holds as long as IDs grow and nothing else adds schedules between the two lines.
        const qint32 rawId = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Work Schedules]")).toInt();
        const double rs = runRaw(raw, c, savingStatements(p.caseId, p.clientId, p.agencyId, rawId), d.engine, save.what, run);
        const double ru = runRaw(raw, c, unpostStatements(p.caseId, p.agencyId, rawId, summaryId), d.engine, unpost.what, run);
        // The plans are printed once, in the warm-up run and outside every timed step. Only SQLite
        // has a file to open for them.
        if (run == 0 && d.isFile()) {
            printScans(d.file, c, openingStatements(p.caseId, p.clientId, rawId));
            printScans(d.file, c, savingStatements(p.caseId, p.clientId, p.agencyId, rawId));
            printScans(d.file, c, unpostStatements(p.caseId, p.agencyId, rawId, summaryId));
        }
        // Brings both tables back to their former size for the next run. The summary row matters
        // most: the agency is the same in every run, and the lookup takes the lowest ID, so a row
        // left behind could be found in place of the next run's new one, which would then fail the
        // check for 8 hours.
        c.Execute(QStringLiteral("DELETE FROM [Work Schedules] WHERE ID IN (?, ?)"), {db::Value(id), db::Value(rawId)});
        c.Execute(QStringLiteral("DELETE FROM [Agency Hours Summary] WHERE ID = ?"), {db::Value(summaryId)});
        if (run > 0) {
            openTimes.push_back(to);
            saveTimes.push_back(ts);
            unpostTimes.push_back(tu);
            rawOpen.push_back(ro);
            rawSave.push_back(rs);
            rawUnpost.push_back(ru);
        }
    }
    open.layerMs = median(openTimes);
    open.rawMs = median(rawOpen);
    save.layerMs = median(saveTimes);
    save.rawMs = median(rawSave);
    unpost.layerMs = median(unpostTimes);
    unpost.rawMs = median(rawUnpost);
    // The progress lines go to stderr, which leaves stdout to the final table.
    for (const Figure& f : {open, save, unpost}) {
        std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f)\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs, f.rawMs);
        out.push_back(f);
    }
    trips.push_back(std::move(openTrips));
    trips.push_back(std::move(saveTrips));
    trips.push_back(std::move(unpostTrips));
}

// The quick add's statements: opening (the follow-on row, the lock, the
// reads) and saving with one renumbering.
std::vector<Statement> quickAddOpeningStatements(qint32 caseId, qint32 clientId, qint32 scheduleId)
{
    // Unlike openingStatements, this list reads the latest schedule's defaults and the client
    // before the INSERT, because the new row is written with them. Its agency list has no
    // condition on Inactive, so closed agencies are read too. The total is again 15 statements: 5
    // + 4 + 1 + 5.
    const db::Value c(caseId), s(scheduleId);
    return joined({
        {
            {QStringLiteral("SELECT Work_Increment_Minutes FROM [Parameters] WHERE [ID] = 1"), {}},
            {QStringLiteral("SELECT MAX(Occurance) FROM [Work Schedules] WHERE [Case ID] = ?"), {c}},
            {QStringLiteral("SELECT TOP 1 Occurance, [Agency ID], Supervisor, Date_Completed FROM [Work Schedules] "
                            "WHERE [Case ID] = ? AND Occurance IS NOT NULL ORDER BY Occurance DESC, ID"),
             {c}},
            {QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?"), {c}},
            {QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], Occurance, [Agency ID], Supervisor, [Date Starting], "
                            "[Date Ending], [Client ID], [Project ID], [Starting Time], [Ending Time], Time_Assigned, "
                            "Time_Completed, [Total Hours], Total_Minutes, Completed) "
                            "VALUES (?, 90, 1, 'RAW', NULL, NULL, ?, 0, NULL, NULL, 0, 0, 0, 0, TRUE)"),
             {c, db::Value(clientId)}},
        },
        lockAndRead(c, s),
        {{QStringLiteral("SELECT ID, Name + ' (' + City + ')' AS [Display Name] FROM Agencies ORDER BY [Sort Name], City"), {}}},
        caseAndClient(c, s, clientId),
    });
}

// The raw counterpart of a save whose typed number turns out to be taken. The first round of
// checks ends at the taken number, the follow-on defaults are read again, the new number is looked
// up, and the whole round is repeated before the write: 11 statements. The three repeated ones are
// built once and copied into the list.
std::vector<Statement> quickAddSavingStatements(qint32 caseId, qint32 clientId, qint32 agencyId, qint32 scheduleId)
{
    const db::Value c(caseId), s(scheduleId);
    const Statement taken{
        QStringLiteral("SELECT TOP 1 ID FROM [Work Schedules] WHERE [Case ID] = ? AND [Occurance] = ? AND [ID] <> ?"),
        {c, db::Value(1), s}};
    const Statement blacklist{
        QStringLiteral("SELECT Manually_Entered, Notes FROM Blacklist WHERE Client_ID = ? AND Agency_ID = ? ORDER BY ID"),
        {db::Value(clientId), db::Value(agencyId)}};
    const Statement queue{
        QStringLiteral("SELECT TOP 1 ID FROM Disqualifications_Queue WHERE Table_Name = 'Agencies' AND Table_ID = ?"),
        {db::Value(agencyId)}};
    return {
        blacklist,
        queue,
        taken,
        {QStringLiteral("SELECT TOP 1 Occurance, [Agency ID], Supervisor, Date_Completed FROM [Work Schedules] "
                        "WHERE [Case ID] = ? AND Occurance IS NOT NULL ORDER BY Occurance DESC, ID"),
         {c}},
        {QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?"), {c}},
        taken,
        blacklist,
        queue,
        taken,
        {QStringLiteral("UPDATE [Work Schedules] SET Occurance = 91, [Date Starting] = #2026-03-11#, [Date Ending] = "
                        "#2026-03-18#, Date_Completed = #2026-03-18#, Time_Assigned = 4, Time_Completed = 4, "
                        "[Created By] = 'RAW', [Date Created] = #2026-03-19 10:00:00#, [Updated By] = '' WHERE [ID] = ?"),
         {s}},
        {QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = 'Work Schedules' AND Table_ID = ?"), {s}},
    };
}

// A new schedule of a client with four counties: the County option clicked.
void measureCountyList(const benchsupport::EngineDatabase& d, Raw& raw, const benchsupport::RunOptions& options,
                       std::vector<Figure>& out)
{
    db::Connection c;
    c.Open(d.connectionString);
    // GROUP BY yields each county once, and the sort makes the choice of the first four the same
    // for the same office. Taking counties that occur among the agencies ensures that each of the
    // four matches at least one of them.
    const db::ResultTable counties =
        c.Query(QStringLiteral("SELECT County FROM Agencies WHERE County IS NOT NULL GROUP BY County ORDER BY County"));
    if (counties.rows.size() < 4)
        throw std::runtime_error("the office has fewer than four counties");
    const qint32 caseId = c.QueryValue(QStringLiteral("SELECT MIN(ID) FROM Cases")).toInt();
    const qint32 clientId =
        c.QueryValue(QStringLiteral("SELECT [People ID] FROM Cases WHERE ID = ?"), {db::Value(caseId)}).toInt();
    db::Params four;
    for (int i = 0; i < 4; ++i)
        four.push_back(counties.rows[size_t(i)][0]);
    // Written before the window is opened, so that whatever it reads of the client, on opening or
    // on the click, has all four counties.
    c.Execute(QStringLiteral("UPDATE Clients SET County = ?, Alt_County_1 = ?, Alt_County_2 = ?, Alt_County_3 = ? WHERE ID = ?"),
              {four[0], four[1], four[2], four[3], db::Value(clientId)});
    // The same four counties are given to the wizard's own query builder, so the raw engine runs
    // the list query as the scheduling code words it, and not a copy that could drift away from
    // it.
    scheduling::WizardClient client;
    client.counties = {four[0].toString(), four[1].toString(), four[2].toString(), four[3].toString()};
    const scheduling::AgencyListQuery q =
        scheduling::AgencyWizardQuery(scheduling::AgencyWizardOption::County, {true, true, true, 0}, client);
    const std::vector<Statement> statements{
        {QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?"), {db::Value(caseId)}},
        {QStringLiteral("SELECT City, State, [Postal Code], County, Alt_County_1, Alt_County_2, Alt_County_3, [Country ID] "
                        "FROM Clients WHERE [ID] = ?"),
         {db::Value(clientId)}},
        {q.sql, q.params},
    };
    // One window serves all the runs; opening it is not part of this figure.
    auto& w = ui::form<frmSchedClientMaint>();
    w.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::CaseID, caseId));
    w.Form_Activate();
    std::vector<double> layer, rawTimes;
    int listed = 0;
    for (int run = 0; run <= options.runs; ++run) {
        // Takes the choice away from County before the clock starts. A click on a radio button
        // that is already checked changes no state and emits no toggled signal, so later runs
        // might otherwise measure nothing.
        w.optNone->setChecked(true);
        const QString what = QStringLiteral("the wizard's County list");
        const double t = benchsupport::timedStep(d.engine, what, "corvane", run, [&] { w.optCounty->click(); });
        // Overwritten in each run; the last value goes into the figure's name, to show how long
        // the timed list was.
        listed = w.DataCombo1->count();
        const double r = runRaw(raw, c, statements, d.engine, what, run);
        if (run > 0) {
            layer.push_back(t);
            rawTimes.push_back(r);
        }
    }
    if (d.isFile())
        printScans(d.file, c, statements);
    w.CancelButton_Click();
    settle();
    Figure f{d.engine, QStringLiteral("the wizard's County list (%1 agencies)").arg(listed), median(layer), median(rawTimes)};
    std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f)\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs, f.rawMs);
    out.push_back(f);
}

// A quick add after the case's latest schedule, its number typed over with
// the taken 1: opened, then saved with one renumbering.
void measureQuickAdd(const benchsupport::EngineDatabase& d, Raw& raw, const benchsupport::RunOptions& options,
                     std::vector<Figure>& out, std::vector<benchsupport::TripCount>& trips)
{
    // Only the save is counted in trips here; opening a quick add is timed but not counted. The
    // length comes from the raw list, 11 statements whatever the ids.
    benchsupport::TripCount saveTrips{d.engine,
                                      QStringLiteral("saving a quick add with one renumbering"),
                                      {},
                                      {},
                                      int(quickAddSavingStatements(0, 0, 0, 0).size())};
    db::Connection c;
    c.Open(d.connectionString);
    const qint64 cases = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM Cases")).toLong();
    const qint32 agencyId = c.QueryValue(QStringLiteral("SELECT MIN(ID) FROM Agencies WHERE Inactive = FALSE")).toInt();
    std::vector<double> openTimes, saveTimes, rawOpen, rawSave;
    for (int run = 0; run <= options.runs; ++run) {
        // The same spreading as in measure, with another step: with 10,000 cases, runs 0, 1 and 2
        // take cases 1, 6114 and 2227.
        const qint32 caseId = qint32(1 + (qint64(run) * 6113) % std::max<qint64>(cases, 1));
        const qint32 clientId =
            c.QueryValue(QStringLiteral("SELECT [People ID] FROM Cases WHERE ID = ?"), {db::Value(caseId)}).toInt();
        // the case's latest schedule at the agency; number 1 taken
        c.Execute(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Client ID], Occurance, [Agency ID], Supervisor, "
                                 "Date_Completed, [Total Hours], Total_Minutes, Completed) "
                                 "VALUES (?, ?, 80, ?, 'Bench Supervisor', #2026-03-10#, 2, 0, TRUE)"),
                  {db::Value(caseId), db::Value(clientId), db::Value(agencyId)});
        // This row counts as the latest schedule by its number 80, not by its ID: the row with
        // number 1, inserted next, comes later in the table but sorts behind it in ORDER BY
        // Occurance DESC.
        const qint64 latest = c.LastInsertId();
        c.Execute(QStringLiteral("INSERT INTO [Work Schedules] ([Case ID], [Client ID], Occurance, [Agency ID], Completed) "
                                 "VALUES (?, ?, 1, ?, TRUE)"),
                  {db::Value(caseId), db::Value(clientId), db::Value(agencyId)});
        const qint64 first = c.LastInsertId();
        scheduling::frmSchedQuickAddMaint* w = nullptr;
        const double to = benchsupport::timedStep(d.engine, QStringLiteral("opening a quick add"), "corvane", run, [&] {
            w = &ui::form<scheduling::frmSchedQuickAddMaint>();
            w->setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::CaseID, caseId));
            w->Form_Activate();
        });
        if (!ui::findForm<scheduling::frmSchedQuickAddMaint>())
            throw std::runtime_error("the quick add did not open");
        const qint32 id = w->DataID();
        // Replaces the number proposed on opening with 1, which the second inserted row already
        // holds, so that the save has to renumber.
        w->Text7->setText(QStringLiteral("1"));
        const double ts = benchsupport::timedStep(d.engine, QStringLiteral("saving it with one renumbering"), "corvane", run,
                                                  [&] { saveTrips.count([&] { w->OkButton_Click(); }); });
        if (ui::findForm<scheduling::frmSchedQuickAddMaint>())
            throw std::runtime_error("the quick add did not save");
        settle();
        // The follow-on row is stored as 81 on opening, one after 80. When the typed 1 is refused,
        // the highest stored number is that 81, so the save ends at 82. This relies on the case
        // having no schedule numbered above 80 beforehand.
        if (c.QueryValue(QStringLiteral("SELECT Occurance FROM [Work Schedules] WHERE ID = ?"), {db::Value(id)}).toInt() != 82)
            throw std::runtime_error("the quick add was not renumbered");

        const double ro =
            runRaw(raw, c, quickAddOpeningStatements(caseId, clientId, 0), d.engine, QStringLiteral("opening a quick add"), run);
        const qint32 rawId = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Work Schedules]")).toInt();
        const double rs = runRaw(raw, c, quickAddSavingStatements(caseId, clientId, agencyId, rawId), d.engine,
                                 QStringLiteral("saving it with one renumbering"), run);
        if (run == 0 && d.isFile()) {
            printScans(d.file, c, quickAddOpeningStatements(caseId, clientId, rawId));
            printScans(d.file, c, quickAddSavingStatements(caseId, clientId, agencyId, rawId));
        }
        // Removes the window's row, the raw one and the two set up above. In an office with fewer
        // cases than runs the same case comes round again, and leftover rows numbered 82 or 91
        // would push its next number past the expected 82.
        c.Execute(QStringLiteral("DELETE FROM [Work Schedules] WHERE ID IN (?, ?, ?, ?)"),
                  {db::Value(id), db::Value(rawId), db::Value(latest), db::Value(first)});
        if (run > 0) {
            openTimes.push_back(to);
            saveTimes.push_back(ts);
            rawOpen.push_back(ro);
            rawSave.push_back(rs);
        }
    }
    for (const Figure& f :
         {Figure{d.engine, QStringLiteral("opening a quick add"), median(openTimes), median(rawOpen)},
          Figure{d.engine, QStringLiteral("saving it with one renumbering"), median(saveTimes), median(rawSave)}}) {
        std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f)\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs, f.rawMs);
        out.push_back(f);
    }
    trips.push_back(std::move(saveTrips));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform plugin while it is being
    // constructed.
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    // Set before the options are parsed, so that --runs can replace it. The mid(1) on the next
    // line drops the program's name, and options that can't be parsed end the program with exit
    // code 2.
    options.runs = 20;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_schedules [--scale F] [--runs N] [--seed N]"))
        return 2;

    std::vector<Figure> figures;
    std::vector<benchsupport::TripCount> trips;
    bool failed = false;
    const QString pgInfo = qEnvironmentVariable("CORVANE_BENCH_PG");
    const int rc =
        benchsupport::forEachEngine("bench_schedules", QStringLiteral("schedules"), [&](const benchsupport::EngineDatabase& d) {
            benchsupport::prepareOffice(d, options.seed, options.scale);
            // The windows and the statement lists take their connection, dialect and user from
            // this shared session, so it is set anew for each engine before any window is made.
            core::Session& s = core::session();
            s.MainConnectionString = d.connectionString;
            s.setDialect(d.isFile());
            s.CurrentUserName = QStringLiteral("BENCH");
            s.CurrentWorkstationName = QStringLiteral("BENCH-WS");
            // An error ends the remaining measurements of this engine only; the lambda returns
            // normally and the failure is remembered in failed for the exit code.
            try {
                const std::unique_ptr<Raw> raw = benchsupport::rawEngine(d.file, d.connectionString, pgInfo, true);
                measure(d, *raw, options, figures, trips);
                measureCountyList(d, *raw, options, figures);
                measureQuickAdd(d, *raw, options, figures, trips);
            } catch (const std::runtime_error& e) {
                std::fprintf(stderr, "bench_schedules: %s\n", e.what());
                failed = true;
            }
        });
    // After any failure the table is not printed, since it would lack figures; what was measured
    // has already gone to stderr. A non-zero code from forEachEngine takes precedence over the
    // plain 1.
    if (rc != 0 || failed)
        return rc != 0 ? rc : 1;

    std::printf("\nWork-schedule and quick-add windows, office scale %g, medians of %d runs (ms)\n\n", options.scale,
                options.runs);
    std::printf("| engine | what | Corvane | raw engine | ratio |\n|---|---|---:|---:|---:|\n");
    // The ratio is window time over raw time: 6.00 ms against 2.00 ms prints 3.0.
    for (const Figure& f : figures)
        std::printf("| %s | %s | %.2f | %.2f | %.1f |\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs, f.rawMs,
                    f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0);
    benchsupport::printTripCounts(QStringLiteral("What the steps send (medians)"), trips);
    return 0;
}
