// bench_codetables: the code-table windows in an office of the large size
// (250,000 cases at scale 1), on SQLite and, with CORVANE_BENCH_PG set to a
// server's conninfo, PostgreSQL, each case set against the raw engine
// running the same queries:
//   case type, Active Only   frmCaseTypeMaint opened on a type that 100,000
//                            cases carry: lock, record, claim, the grid of
//                            its open cases read and painted (Cancel timed
//                            too); the raw engine writes and deletes the
//                            lock row too
//   case type, all           the same grid read again with "Active Only"
//                            cleared, painted
//   client-type grid         the grid's data control reading the type's
//                            first 1000 clients
//   client type              frmClientTypeMaint opened on a type of 5,000
//                            clients: its first 1000 painted, cancelled
//   in-use probes            each table's in-use count on an open connection
//                            (the completion codes' count of cases, both
//                            rules of the case type, the client type's code)
//   bench_codetables [--scale F] [--runs N] [--seed N]
#include "codetables/CodeTables.h"
#include "codetables/TypeCodes.h"
#include "codetables/frmCaseTypeMaint.h"
#include "codetables/frmClientTypeMaint.h"
#include "core/DataControls.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/Comparison.h"
#include "support/RawQueries.h"
#include "support/WindowOpening.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kTypeCases = 100000;
constexpr int kTypeClients = 5000;

using benchsupport::Figure;
using benchsupport::Raw;
using benchsupport::rawListRead;
using benchsupport::rawStatement;

// What one engine's run works with.
struct Run {
    QString engine;
    int runs = 0;
    db::Connection& c;
    Raw& raw;
    std::vector<Figure>& out;

    void compare(const QString& what, const std::function<void()>& layer, const std::function<void()>& rawWork)
    {
        out.push_back(benchsupport::compare(
            engine, what, runs, [&](int) { layer(); }, [&](int) { rawWork(); }));
    }
};

const db::Params kCaseTypeCode{db::Value(QStringLiteral("Z"))};
const db::Params kClientTypeCode{db::Value(QStringLiteral("Y"))};

struct Types {
    int caseType = 0;
    int clientType = 0;
    QString cases; // how many cases carry the case type, as text
    QString clients; // how many clients carry the client type
};

// A case type "Z" that the first kTypeCases cases carry, their open cases
// with completion code 0 as the case window stores it (the generator leaves
// it Null); a client type "Y" of the first kTypeClients clients.
Types prepareTypes(db::Connection& c)
{
    c.Execute(QStringLiteral("INSERT INTO [Case Types] (Code, Description, Auto_Assign_File_Number, "
                             "Last_File_Number_Assigned) VALUES ('Z', 'Bench Type', ?, 0)"),
              {db::Value(false)});
    const int caseType = int(c.LastInsertId());
    c.Execute(QStringLiteral("UPDATE Cases SET [Case Type] = 'Z' WHERE ID <= ?"), {db::Value(kTypeCases)});
    c.Execute(QStringLiteral("UPDATE Cases SET [Completion Code] = 0 WHERE [Case Type] = 'Z' AND [Completion Code] IS NULL"));
    c.Execute(QStringLiteral("INSERT INTO [Client Types] (Code, Description) VALUES ('Y', 'Bench Clients')"));
    const int clientType = int(c.LastInsertId());
    c.Execute(QStringLiteral("UPDATE Clients SET [Type] = 'Y' WHERE ID <= ?"), {db::Value(kTypeClients)});
    if (c.engine() == db::Engine::Postgres)
        c.Execute(QStringLiteral("ANALYZE"));
    auto count = [&c](const char* sql) {
        return QLocale(QLocale::English).toString(c.QueryValue(QString::fromLatin1(sql)).toLong());
    };
    return {caseType, clientType, count("SELECT COUNT(*) FROM Cases WHERE [Case Type] = 'Z'"),
            count("SELECT COUNT(*) FROM Clients WHERE [Type] = 'Y'")};
}

// The raw side of a window's record lock: the look and add in one
// transaction, then the row deleted again (Cancel).
struct RawLock {
    benchsupport::RawStatement holders, insert, remove;
    RawLock(db::Connection& c, const QString& table, int id)
    {
        const core::Session& s = core::session();
        const db::Params key{db::Value(table), db::Value(id)};
        holders =
            rawStatement(c, QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ? ORDER BY ID"), key);
        insert = rawStatement(
            c,
            QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                           "VALUES (?, ?, ?, ?, CURRENT_TIMESTAMP)"),
            {key[0], key[1], db::Value(s.CurrentUserName), db::Value(s.CurrentWorkstationName)});
        remove = rawStatement(c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"), key);
    }
    void take(Raw& raw) const
    {
        raw.run({"BEGIN", {}});
        raw.run(holders);
        raw.run(insert);
        raw.run({"COMMIT", {}});
    }
    void release(Raw& raw) const
    {
        raw.run(holders);
        raw.run(remove);
    }
};

void measureCaseType(Run& r, const Types& types)
{
    const int id = types.caseType;
    const auto record = rawStatement(r.c, QStringLiteral("SELECT * FROM [Case Types] WHERE [ID] = ?"), {db::Value(id)});
    const RawLock lock(r.c, QStringLiteral("Case Types"), id);
    r.compare(
        QStringLiteral("case type, %1 cases: opening, Active Only").arg(types.cases),
        [&] {
            auto& w = ui::form<codetables::frmCaseTypeMaint>();
            w.setOpenRequest(core::OpenRequest::record(id));
            w.show();
            w.Form_Activate();
            if (!w.editable() || !w.chkActiveOnly->isChecked())
                throw std::runtime_error("the case type did not open editable with Active Only");
            benchsupport::paintShown(w); // the expose paints the whole window
            w.CancelButton_Click();
        },
        [&] {
            lock.take(r.raw);
            r.raw.run(record);
            rawListRead(r.raw, r.c, codetables::CaseGridSql(true, true), kCaseTypeCode);
            lock.release(r.raw);
        });

    auto& w = ui::form<codetables::frmCaseTypeMaint>();
    w.setOpenRequest(core::OpenRequest::record(id));
    w.show();
    w.Form_Activate();
    w.chkActiveOnly->setChecked(false);
    r.compare(
        QStringLiteral("case type, %1 cases: the grid, all").arg(types.cases),
        [&] {
            w.LoadCaseGrid();
            w.grdCases->viewport()->repaint();
        },
        [&] { rawListRead(r.raw, r.c, codetables::CaseGridSql(true, false), kCaseTypeCode); });
    w.CancelButton_Click();
}

void measureClientType(Run& r, const Types& types)
{
    const int id = types.clientType;
    const auto record = rawStatement(r.c, QStringLiteral("SELECT * FROM [Client Types] WHERE [ID] = ?"), {db::Value(id)});
    const RawLock lock(r.c, QStringLiteral("Client Types"), id);
    ui::DataSource source(QStringLiteral("adoClients"));
    core::SetupListControl(source, core::ControlDatabase::Main, QStringLiteral("SELECT * FROM Clients WHERE ID = -1"), &source);
    r.compare(
        QStringLiteral("client-type grid: the first 1000 of %1 clients read").arg(types.clients),
        [&] { core::RefreshDataControl(source, codetables::ClientGridSql(true), kClientTypeCode); },
        [&] { rawListRead(r.raw, r.c, codetables::ClientGridSql(true), kClientTypeCode); });
    r.compare(
        QStringLiteral("client type: opening, the first 1000 of %1 clients").arg(types.clients),
        [&] {
            auto& w = ui::form<codetables::frmClientTypeMaint>();
            w.setOpenRequest(core::OpenRequest::record(id));
            w.show();
            w.Form_Activate();
            benchsupport::paintShown(w); // the expose paints the whole window
            w.CancelButton_Click();
        },
        [&] {
            lock.take(r.raw);
            r.raw.run(record);
            rawListRead(r.raw, r.c, codetables::ClientGridSql(true), kClientTypeCode);
            lock.release(r.raw);
        });
}

void measureProbes(Run& r, const Types& types)
{
    const int caseType = types.caseType;
    struct Probe {
        QString what;
        std::vector<std::pair<QString, db::Params>> queries;
    };
    const auto byId = [](const char* what, const codetables::CodeTable& t) {
        return Probe{QString::fromLatin1(what), {{t.list.removal.inUseSql, {db::Value(1)}}}};
    };
    const Probe probes[] = {
        byId("in use: case classification", codetables::CaseClassifications()),
        byId("in use: ethnicity", codetables::Ethnicities()),
        byId("in use: payment type", codetables::PaymentTypes()),
        byId("in use: sentencing type", codetables::SentencingTypes()),
        byId("in use: restitution type", codetables::RestitutionTypes()),
        byId("in use: completion code (the count of its cases)", codetables::CompletionCodes()),
        byId("in use: case document type", codetables::CaseDocumentTypes()),
        {QStringLiteral("in use: case type, %1 cases (both rules)").arg(types.cases),
         {{codetables::CaseTypeInUseSql(true), {db::Value(caseType)}},
          {codetables::CaseTypeInUseSql(false), {db::Value(caseType)}}}},
        {QStringLiteral("in use: client type, %1 clients").arg(types.clients),
         {codetables::ClientsOfClientType(QStringLiteral("Y"))}},
    };
    for (const Probe& p : probes) {
        std::vector<benchsupport::RawStatement> counts;
        for (const auto& [sql, params] : p.queries)
            counts.push_back(
                rawStatement(r.c, QStringLiteral("SELECT COUNT(*) FROM (") + sql + QStringLiteral(") AS InUse"), params));
        r.compare(
            p.what,
            [&] {
                for (const auto& [sql, params] : p.queries)
                    core::CountInUse(r.c, sql, params);
            },
            [&] {
                for (const auto& count : counts)
                    r.raw.run(count);
            });
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 20;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_codetables [--scale F] [--runs N] [--seed N]"))
        return 2;

    std::vector<Figure> figures;
    const int rc = benchsupport::runOnEachEngine("bench_codetables", QStringLiteral("codetables"), options, QString(),
                                                 [&](const benchsupport::EngineDatabase& d) {
                                                     db::Connection c;
                                                     c.Open(d.connectionString);
                                                     const Types types = prepareTypes(c);
                                                     const std::unique_ptr<Raw> raw = benchsupport::rawEngineOf(d);
                                                     Run r{d.engine, options.runs, c, *raw, figures};
                                                     measureCaseType(r, types);
                                                     measureClientType(r, types);
                                                     measureProbes(r, types);
                                                 });
    if (rc != 0)
        return rc;
    benchsupport::printFigures(
        QStringLiteral("Code-table windows, office scale %1, medians of %2 runs (ms)").arg(options.scale).arg(options.runs),
        figures);
    return 0;
}
