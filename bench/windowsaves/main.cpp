// bench_windowsaves: the case and client windows' saves in an office of the
// large size, on SQLite and, with CORVANE_BENCH_PG set to a server's
// conninfo, PostgreSQL: a window opened on its record, one field typed, OK
// pressed (timed and its round trips counted), against the raw engine running
// the save's own statements (the row's write and the record lock's release;
// the case's row with its two balances, as the window writes them) on
// another record no save has written, as the window found its own. The raw
// side as it was before (the row and the lock only, on the record the window
// has just saved, whose row then has room on its page for a write that adds
// no index entry) is shown beside it.
//   bench_windowsaves [--scale F] [--runs N] [--seed N]
#include "cases/frmCaseMaint.h"
#include "clients/frmClientMaint.h"
#include "core/CaseTotals.h"
#include "core/OpenRequest.h"
#include "core/Session.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "schema/SystemDatabase.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/GeneratedBoxes.h"
#include "support/RawQueries.h"
#include "support/RoundTrips.h"
#include "support/Timing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

using benchsupport::median;
using benchsupport::timed;
using db::Value;

struct Figure {
    QString engine;
    QString what;
    double layerMs = 0;
    double rawMs = 0;      // on a record no save has written
    double rawSavedMs = 0; // on the record the window has just saved
};

// One window's save: `open` opens the record of a run and types into it,
// `ok` presses OK, `stored` reads back what the run typed, `statements` are
// the raw side's for the same record.
struct Save {
    QString what;
    QString table;
    std::function<void(db::Connection&, int id, const QString& typed)> open;
    std::function<void()> ok;
    QString column;
    // `asBefore`: the statements of this benchmark before (the case's row
    // without its balances)
    std::function<std::vector<benchsupport::RawStatement>(db::Connection&, int id, const QString& typed, bool asBefore)> statements;
};

std::vector<benchsupport::RawStatement> rowAndLock(db::Connection& c, const QString& table, const QString& column, int id,
                                                   const QString& typed)
{
    return {
        benchsupport::rawStatement(c, QStringLiteral("UPDATE [%1] SET [%2] = ? WHERE [ID] = ?").arg(table, column),
                                   {Value(typed), Value(id)}),
        benchsupport::rawStatement(c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"),
                                   {Value(table), Value(id)}),
    };
}

void measure(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, int runs, const Save& save, std::vector<Figure>& out,
             std::vector<benchsupport::TripCount>& trips)
{
    const benchsupport::GeneratedBoxes boxes;
    db::Connection c;
    c.Open(d.connectionString);
    benchsupport::TripCount counted{d.engine, save.what, {}, {}, int(save.statements(c, 0, QString(), false).size())};
    const QString idsSql =
        save.table == QLatin1String("Cases")
            ? QStringLiteral("SELECT TOP %1 ID FROM Cases WHERE [People ID] IN (SELECT ID FROM Clients) ORDER BY ID")
            // the generator writes numbers with dashes, which the window's check refuses
            : QStringLiteral("SELECT TOP %1 ID FROM Clients WHERE ID IN (SELECT [People ID] FROM Cases) AND [Social Security "
                             "Number] IS NULL ORDER BY ID");
    // the window's records first, then the raw side's own
    const db::ResultTable ids = c.Query(idsSql.arg(2 * (runs + 1)));
    if (ids.rows.size() < size_t(2 * (runs + 1)))
        throw std::runtime_error("the office has too few records");
    std::vector<double> layer, rawTimes, rawSavedTimes;
    for (int run = 0; run <= runs; ++run) {
        const int id = int(ids.rows[size_t(run)][0].toLong());
        const QString typed = QStringLiteral("S%1").arg(run);
        save.open(c, id, typed);
        double t = 0;
        if (run > 0)
            t = benchsupport::timedStep(d.engine, save.what, "corvane", run, [&] { counted.count(save.ok); });
        else
            save.ok();
        if (c.QueryValue(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(save.column, save.table), {Value(id)})
                .toString()
                .compare(typed, Qt::CaseInsensitive)
            != 0)
            throw std::runtime_error("the window did not save what was typed");
        const auto rawRun = [&](int rawId, const QString& rawTyped, const char* side) {
            std::vector<benchsupport::RawStatement> statements = save.statements(c, rawId, rawTyped, side != std::string_view("raw"));
            return benchsupport::timedStep(d.engine, save.what, side, run, [&] {
                for (const auto& s : statements)
                    raw.run(s);
            });
        };
        const double rt = rawRun(int(ids.rows[size_t(runs + 1 + run)][0].toLong()), typed + u'r', "raw");
        const double rs = rawRun(id, typed + QStringLiteral("s"), "raw-saved");
        if (run > 0) {
            layer.push_back(t);
            rawTimes.push_back(rt);
            rawSavedTimes.push_back(rs);
        }
    }
    const Figure f{d.engine, save.what, median(layer), median(rawTimes), median(rawSavedTimes)};
    std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f, on the saved record %.2f)\n", qPrintable(f.engine), qPrintable(f.what),
                 f.layerMs, f.rawMs, f.rawSavedMs);
    out.push_back(f);
    trips.push_back(std::move(counted));
}

Save caseSave()
{
    Save s;
    s.what = QStringLiteral("saving a case (alert message typed)");
    s.table = QStringLiteral("Cases");
    s.column = QStringLiteral("Alert_Message");
    s.open = [](db::Connection& c, int id, const QString& typed) {
        const int client = c.QueryValue(QStringLiteral("SELECT [People ID] FROM Cases WHERE ID = ?"), {Value(id)}).toInt();
        auto& w = ui::form<cases::frmCaseMaint>();
        w.setOpenRequest(core::OpenRequest::record(id).with(core::Parent::ClientID, client));
        w.Form_Activate();
        if (!w.editing())
            throw std::runtime_error("the case window did not open its case for editing");
        w.controls().txtAlertMessage->setFocus();
        w.controls().txtAlertMessage->selectAll();
        w.controls().txtAlertMessage->insert(typed);
    };
    s.ok = [] {
        ui::findForm<cases::frmCaseMaint>()->controls().OkButton->click();
        if (ui::findForm<cases::frmCaseMaint>())
            throw std::runtime_error("the case window did not save");
    };
    s.statements = [](db::Connection& c, int id, const QString& typed, bool asBefore) {
        if (asBefore)
            return rowAndLock(c, QStringLiteral("Cases"), QStringLiteral("Alert_Message"), id, typed);
        // the row with both balances, each its total less the case's payments
        const db::ResultTable totals =
            c.Query(QStringLiteral("SELECT [Total Fee], [Total Restitution] FROM Cases WHERE ID = ?"), {Value(id)});
        const auto total = [&](size_t i) {
            return totals.rows.empty() || totals.rows[0][i].isNull() ? Value(db::Currency()) : Value(totals.rows[0][i].toCurrency());
        };
        return std::vector<benchsupport::RawStatement>{
            benchsupport::rawStatement(
                c,
                QStringLiteral("UPDATE Cases SET Alert_Message = ?, [Fee Balance Due] = ? - ")
                    + core::CasePaidSql(core::BalanceKind::Fee, QStringLiteral("Cases.ID"))
                    + QStringLiteral(", [Restitution Balance Due] = ? - ")
                    + core::CasePaidSql(core::BalanceKind::Restitution, QStringLiteral("Cases.ID")) + QStringLiteral(" WHERE ID = ?"),
                {Value(typed), total(0), total(1), Value(id)}),
            benchsupport::rawStatement(c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"),
                                       {Value(QStringLiteral("Cases")), Value(id)}),
        };
    };
    return s;
}

Save clientSave()
{
    Save s;
    s.what = QStringLiteral("saving a client (nickname typed)");
    s.table = QStringLiteral("Clients");
    s.column = QStringLiteral("Nickname");
    s.open = [](db::Connection&, int id, const QString& typed) {
        auto& w = ui::form<clients::frmClientMaint>();
        w.setOpenRequest(core::OpenRequest::record(id));
        w.Form_Activate();
        if (!w.editable())
            throw std::runtime_error("the client window did not open its client for editing");
        w.controls().Text20->setFocus();
        w.controls().Text20->selectAll();
        w.controls().Text20->insert(typed);
    };
    s.ok = [] {
        ui::findForm<clients::frmClientMaint>()->controls().OkButton->click();
        if (ui::findForm<clients::frmClientMaint>())
            throw std::runtime_error("the client window did not save");
    };
    s.statements = [](db::Connection& c, int id, const QString& typed, bool) {
        return rowAndLock(c, QStringLiteral("Clients"), QStringLiteral("Nickname"), id, typed);
    };
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    platform::prepareProcess();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 10;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_windowsaves [--scale F] [--runs N] [--seed N]"))
        return 2;
    QTemporaryDir systemFolder;
    const QString systemFile = systemFolder.filePath(QStringLiteral("VTSYS.MDB"));
    schema::CreateSystemDatabase(systemFile, QStringLiteral(CORVANE_GEOGRAPHY_SOURCE_DIR));
    std::vector<Figure> figures;
    std::vector<benchsupport::TripCount> trips;
    bool failed = false;
    const int rc = benchsupport::forEachEngine("bench_windowsaves", QStringLiteral("saves"), [&](const auto& d) {
        benchsupport::prepareOffice(d, options.seed, options.scale);
        benchsupport::startBenchSession(d, systemFile);
        try {
            const std::unique_ptr<benchsupport::Raw> raw = benchsupport::rawEngineOf(d);
            for (const Save& s : {caseSave(), clientSave()})
                measure(d, *raw, options.runs, s, figures, trips);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "bench_windowsaves: %s\n", e.what());
            failed = true;
        }
    });
    if (rc != 0 || failed)
        return rc != 0 ? rc : 1;
    std::printf("\nThe case and client windows' saves, office scale %g, medians of %d runs (ms)\n\n", options.scale,
                options.runs);
    std::printf("| engine | what | Corvane | raw engine | ratio | raw, the saved record | ratio |\n"
                "|---|---|---:|---:|---:|---:|---:|\n");
    for (const Figure& f : figures)
        std::printf("| %s | %s | %.2f | %.2f | %.1f | %.2f | %.1f |\n", qPrintable(f.engine), qPrintable(f.what), f.layerMs,
                    f.rawMs, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0, f.rawSavedMs,
                    f.rawSavedMs > 0 ? f.layerMs / f.rawSavedMs : 0.0);
    benchsupport::printTripCounts(QStringLiteral("What the saves send (medians)"), trips);
    return 0;
}
