// bench_windowsaves: the case and client windows' saves in an office of the
// large size, on SQLite and, with CORVANE_BENCH_PG set to a server's
// conninfo, PostgreSQL: a window opened on its record, one field typed, OK
// pressed (timed and its round trips counted), against the raw engine making
// the same stored change as a hand-written program would (the reads the write
// depends on, the row's write with the columns the window stamps and
// recomputes, each written column checked to hold still what was read, the
// record lock's release) on another record no save has written, as the
// window found its own. Beside it, the raw statements as before (the case's
// alert with its two balances, the client's nickname; on another such
// record) and the row and the lock only on the record the window has just
// saved, whose row then has room on its page for a write that adds no index
// entry.
//   bench_windowsaves [--scale F] [--runs N] [--seed N]
#include "cases/frmCaseMaint.h"
#include "clients/frmClientMaint.h"
#include "core/CaseTotals.h"
#include "core/OpenRequest.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/db/LayerSettings.h"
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
    double rawMs = 0; // the window's stored change, on a record no save has written
    double rawBeforeMs = 0; // the raw statements as before, on another such record
    double rawSavedMs = 0; // the row and the lock only, on the record the window has just saved
};

// The raw side's statements: the window's stored change as a hand-written
// program makes it; the statements of this benchmark before (the case's row
// with its balances, the client's with the nickname alone, and the lock);
// the row's typed column and the lock only.
enum class Pairing { Fair, AsBefore, RowOnly };

// One window's save: `open` opens the record of a run and types into it,
// `ok` presses OK, `stored` reads back what the run typed, `statements` are
// the raw side's for the same record.
struct Save {
    QString what;
    QString table;
    std::function<void(db::Connection&, int id, const QString& typed)> open;
    std::function<void()> ok;
    QString column;
    std::function<std::vector<benchsupport::RawStatement>(db::Connection&, int id, const QString& typed, Pairing)> statements;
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

// The row's write as a hand-written program makes the window's stored
// change: `sets` (a column and its value, or an expression of the system's
// SQL with its values), the columns it writes with a value checked to hold
// still what was read (a Null as IS NULL), as the window's write checks them.
std::vector<benchsupport::RawStatement>
checkedRowWrite(db::Connection& c, const QString& table, int id, const std::vector<std::pair<QString, Value>>& sets,
                const std::vector<std::pair<QString, std::pair<QString, db::Params>>>& computed)
{
    QStringList names, setTexts;
    for (const auto& [column, value] : sets) {
        names << u'[' + column + u']';
        setTexts << u'[' + column + QStringLiteral("] = ?");
    }
    const db::ResultTable read =
        c.Query(QStringLiteral("SELECT %1 FROM [%2] WHERE ID = ?").arg(names.join(QStringLiteral(", ")), table), {Value(id)});
    if (read.rows.empty())
        throw std::runtime_error("the raw side's record is not on file");
    db::Params params;
    for (const auto& [column, value] : sets)
        params.push_back(value);
    for (const auto& [column, expression] : computed) {
        setTexts << u'[' + column + QStringLiteral("] = ") + expression.first;
        params.insert(params.end(), expression.second.cbegin(), expression.second.cend());
    }
    params.push_back(Value(id));
    QStringList checks;
    for (size_t i = 0; i < sets.size(); ++i) {
        const Value& was = read.rows[0][i];
        if (was.isNull()) {
            checks << names[qsizetype(i)] + QStringLiteral(" IS NULL");
        } else {
            checks << names[qsizetype(i)] + QStringLiteral(" = ?");
            params.push_back(was);
        }
    }
    return {benchsupport::rawStatement(c,
                                       QStringLiteral("UPDATE [%1] SET %2 WHERE ID = ? AND %3")
                                           .arg(table, setTexts.join(QStringLiteral(", ")), checks.join(QStringLiteral(" AND "))),
                                       params),
            benchsupport::rawStatement(c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"),
                                       {Value(table), Value(id)})};
}

// The stamps of a save: who and when.
std::vector<std::pair<QString, Value>> stamps()
{
    return {{QStringLiteral("Updated By"), Value(core::session().CurrentUserName)},
            {QStringLiteral("Last Updated"), Value(platform::clock().now())}};
}

void measure(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, int runs, const Save& save, std::vector<Figure>& out,
             std::vector<benchsupport::TripCount>& trips)
{
    const benchsupport::GeneratedBoxes boxes;
    db::Connection c;
    c.Open(d.connectionString);
    const QString idsSql =
        save.table == QLatin1String("Cases")
            ? QStringLiteral("SELECT TOP %1 ID FROM Cases WHERE [People ID] IN (SELECT ID FROM Clients) ORDER BY ID")
            // the generator writes numbers with dashes, which the window's check refuses
            : QStringLiteral("SELECT TOP %1 ID FROM Clients WHERE ID IN (SELECT [People ID] FROM Cases) AND [Social Security "
                             "Number] IS NULL ORDER BY ID");
    // the window's records first, then the raw side's own, then those of the raw statements as before
    const size_t each = size_t(runs + 1);
    const db::ResultTable ids = c.Query(idsSql.arg(3 * each));
    if (ids.rows.size() < 3 * each)
        throw std::runtime_error("the office has too few records");
    benchsupport::TripCount counted{d.engine,
                                    save.what,
                                    {},
                                    {},
                                    int(save.statements(c, int(ids.rows[0][0].toLong()), QString(), Pairing::Fair).size())};
    std::vector<double> layer, rawTimes, rawBeforeTimes, rawSavedTimes;
    for (int run = 0; run <= runs; ++run) {
        const int id = int(ids.rows[size_t(run)][0].toLong());
        const QString typed = QStringLiteral("S%1").arg(run);
        save.open(c, id, typed);
        double t = 0;
        // with CORVANE_BENCH_LIST_STATEMENTS set, the last run's statements
        // go to stderr, each after the round trips counted before it
        if (run == runs && qEnvironmentVariableIsSet("CORVANE_BENCH_LIST_STATEMENTS"))
            db::layerCounters().statementRun = [](const db::ConnectionInfo&, const QString& sql, const db::Params&) {
                std::fprintf(stderr, "statement (%llu): %s\n", static_cast<unsigned long long>(db::layerCounters().roundTrips),
                             qPrintable(sql));
            };
        if (run > 0)
            t = benchsupport::timedStep(d.engine, save.what, "corvane", run, [&] { counted.count(save.ok); });
        else
            save.ok();
        db::layerCounters().statementRun = nullptr;
        if (c.QueryValue(QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(save.column, save.table), {Value(id)})
                .toString()
                .compare(typed, Qt::CaseInsensitive)
            != 0)
            throw std::runtime_error("the window did not save what was typed");
        const auto rawRun = [&](int rawId, const QString& rawTyped, const char* side, Pairing pairing) {
            std::vector<benchsupport::RawStatement> statements = save.statements(c, rawId, rawTyped, pairing);
            return benchsupport::timedStep(d.engine, save.what, side, run, [&] {
                for (const auto& s : statements)
                    raw.run(s);
            });
        };
        const double rt = rawRun(int(ids.rows[each + size_t(run)][0].toLong()), typed + u'r', "raw", Pairing::Fair);
        const double rb =
            rawRun(int(ids.rows[2 * each + size_t(run)][0].toLong()), typed + u'b', "raw-before", Pairing::AsBefore);
        const double rs = rawRun(id, typed + QStringLiteral("s"), "raw-saved", Pairing::RowOnly);
        if (run > 0) {
            layer.push_back(t);
            rawTimes.push_back(rt);
            rawBeforeTimes.push_back(rb);
            rawSavedTimes.push_back(rs);
        }
    }
    const Figure f{d.engine, save.what, median(layer), median(rawTimes), median(rawBeforeTimes), median(rawSavedTimes)};
    std::fprintf(stderr, "  %s %s: %.2f ms (raw %.2f, as before %.2f, on the saved record %.2f)\n", qPrintable(f.engine),
                 qPrintable(f.what), f.layerMs, f.rawMs, f.rawBeforeMs, f.rawSavedMs);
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
    s.statements = [](db::Connection& c, int id, const QString& typed, Pairing pairing) {
        if (pairing == Pairing::RowOnly)
            return rowAndLock(c, QStringLiteral("Cases"), QStringLiteral("Alert_Message"), id, typed);
        if (pairing == Pairing::AsBefore) {
            // the row with both balances, each its total less the case's payments
            const db::ResultTable totals =
                c.Query(QStringLiteral("SELECT [Total Fee], [Total Restitution] FROM Cases WHERE ID = ?"), {Value(id)});
            const auto total = [&](size_t i) {
                return totals.rows.empty() || totals.rows[0][i].isNull() ? Value(db::Currency())
                                                                         : Value(totals.rows[0][i].toCurrency());
            };
            return std::vector<benchsupport::RawStatement>{
                benchsupport::rawStatement(c,
                                           QStringLiteral("UPDATE Cases SET Alert_Message = ?, [Fee Balance Due] = ? - ")
                                               + core::CasePaidSql(core::BalanceKind::Fee, QStringLiteral("Cases.ID"))
                                               + QStringLiteral(", [Restitution Balance Due] = ? - ")
                                               + core::CasePaidSql(core::BalanceKind::Restitution, QStringLiteral("Cases.ID"))
                                               + QStringLiteral(" WHERE ID = ?"),
                                           {Value(typed), total(0), total(1), Value(id)}),
                benchsupport::rawStatement(c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"),
                                           {Value(QStringLiteral("Cases")), Value(id)}),
            };
        }
        // what the window writes: the alert, the stamps, the codes and dates
        // that the window's boxes give another stored value (a Null code as 0,
        // a date without its time), both balances, each its total less the
        // case's payments; then the newest records check of the client's
        // cases, which the window reads to carry it to the client
        const QStringList codes{QStringLiteral("Completion Code"), QStringLiteral("Sentencing Type ID"),
                                QStringLiteral("Probation_Officer_ID")};
        const QStringList dates{QStringLiteral("Records_Check_Date"),  QStringLiteral("Date Referred"),
                                QStringLiteral("Registration Date"),   QStringLiteral("Assigned Completion"),
                                QStringLiteral("Continuance Date"),    QStringLiteral("Date Completed"),
                                QStringLiteral("Next Scheduled Visit")};
        const db::ResultTable row =
            c.Query(QStringLiteral("SELECT [%1], [%2], [People ID], [Total Fee], [Total Restitution] FROM Cases WHERE ID = ?")
                        .arg(codes.join(QStringLiteral("], [")), dates.join(QStringLiteral("], ["))),
                    {Value(id)});
        if (row.rows.empty())
            throw std::runtime_error("the raw side's case is not on file");
        const std::vector<Value>& r = row.rows[0];
        std::vector<std::pair<QString, Value>> sets{{QStringLiteral("Alert_Message"), Value(typed)}};
        for (const auto& stamp : stamps())
            sets.push_back(stamp);
        qsizetype i = 0;
        for (const QString& code : codes)
            if (r[size_t(i++)].isNull())
                sets.push_back({code, Value(0)});
        for (const QString& date : dates) {
            const Value& v = r[size_t(i++)];
            if (!v.isNull() && v.toDateTime().time() != QTime(0, 0))
                sets.push_back({date, Value(v.toDateTime().date())});
        }
        const int client = int(r[size_t(i)].toLong());
        const auto total = [&](size_t k) { return r[k].isNull() ? Value(db::Currency()) : Value(r[k].toCurrency()); };
        std::vector<benchsupport::RawStatement> statements = checkedRowWrite(
            c, QStringLiteral("Cases"), id, sets,
            {{QStringLiteral("Fee Balance Due"),
              {QStringLiteral("? - ") + core::CasePaidSql(core::BalanceKind::Fee, QStringLiteral("Cases.ID")),
               {total(size_t(i) + 1)}}},
             {QStringLiteral("Restitution Balance Due"),
              {QStringLiteral("? - ") + core::CasePaidSql(core::BalanceKind::Restitution, QStringLiteral("Cases.ID")),
               {total(size_t(i) + 2)}}}});
        statements.push_back(benchsupport::rawStatement(
            c, QStringLiteral("SELECT MAX(Records_Check_Date) FROM Cases WHERE [People ID] = ?"), {Value(client)}));
        return statements;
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
    s.statements = [](db::Connection& c, int id, const QString& typed, Pairing pairing) {
        if (pairing != Pairing::Fair)
            return rowAndLock(c, QStringLiteral("Clients"), QStringLiteral("Nickname"), id, typed);
        // what the window writes: first the read that write depends on (the
        // ethnicity option, the newest records check of the client's cases),
        // then the nickname, the stamps and a grade left empty (its box gives 0)
        std::vector<benchsupport::RawStatement> statements{benchsupport::rawStatement(
            c,
            QStringLiteral("SELECT (SELECT Track_Ethnicity FROM [Parameters] WHERE ID = 1), (SELECT MAX(Records_Check_Date) FROM "
                           "Cases WHERE [People ID] = ?)"),
            {Value(id)})};
        std::vector<std::pair<QString, Value>> sets{{QStringLiteral("Nickname"), Value(typed)}};
        for (const auto& stamp : stamps())
            sets.push_back(stamp);
        if (c.QueryValue(QStringLiteral("SELECT [Education Level] FROM Clients WHERE ID = ?"), {Value(id)}).isNull())
            sets.push_back({QStringLiteral("Education Level"), Value(0)});
        for (auto& st : checkedRowWrite(c, QStringLiteral("Clients"), id, sets, {}))
            statements.push_back(std::move(st));
        return statements;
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
    std::printf("| engine | what | Corvane | raw engine | ratio | raw as before | ratio | raw, the saved record | ratio |\n"
                "|---|---|---:|---:|---:|---:|---:|---:|---:|\n");
    const auto ratio = [](double ours, double raw) { return raw > 0 ? ours / raw : 0.0; };
    for (const Figure& f : figures)
        std::printf("| %s | %s | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f | %.2f |\n", qPrintable(f.engine), qPrintable(f.what),
                    f.layerMs, f.rawMs, ratio(f.layerMs, f.rawMs), f.rawBeforeMs, ratio(f.layerMs, f.rawBeforeMs), f.rawSavedMs,
                    ratio(f.layerMs, f.rawSavedMs));
    benchsupport::printTripCounts(QStringLiteral("What the saves send (medians)"), trips);
    return 0;
}
