/*
 * Times the client list's search as a user meets it: the real window is shown, its type buttons,
 * type combo and name box are filled for each search, and LoadClientList is timed together with
 * the painting of the grid. One window serves all the searches and is unloaded at the end. It is
 * given no connection of its own, so the shared session is pointed at the engine's database before
 * the window is made.
 */
#include "ClientSearchBench.h"

#include "clients/ClientSearch.h"
#include "clients/frmClientList.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/KeysetQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>

namespace benchcs {

namespace {

struct Search {
    const char* label;
    const char* text;
    const char* type; // nullptr: all client types
};

constexpr Search kSearches[] = {
    {"\"Smith\"", "Smith", nullptr},
    {"\"Smith, Jo\"", "Smith, Jo", nullptr},
    {"\"Jo Smith\"", "Jo Smith", nullptr},
    {"type J, no name", "", "J"},
    {"type J, \"Smith\"", "Smith", "J"},
};

// Picks the value nearest to rank p of the sorted copy: of 20 values p 0.9 gives index 17 (17.1 +
// 0.5, cut down) and p 0.5 gives index 10, with no averaging of the middle two. v must hold at
// least one value.
double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void printPlan(const QString& engine, db::Connection& c, const clients::ClientSearch& search)
{
    const auto plan = ui::planKeysetQuery(search.sql);
    // Explains the keys query where the search can be read in pages, and otherwise the whole
    // search.
    const QString keys = plan ? plan->keysSql : search.sql;
    const QString explain = engine == u"SQLite" ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ");
    try {
        const db::ResultTable t = c.Query(explain + keys, search.params);
        std::fprintf(stderr, "  plan of %s:\n", qPrintable(keys));
        // The last column carries the text on both engines: SQLite puts its detail there and
        // PostgreSQL answers a single column.
        for (const auto& row : t.rows)
            std::fprintf(stderr, "    %s\n", qPrintable(row.back().toString()));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "  no plan: %s\n", e.what());
    }
}

} // namespace

QList<Figure> runClientSearchBench(const QString& engine, const QString& connectionString, bool isFile, const Options& options)
{
    core::Session& s = core::session();
    s.MainConnectionString = connectionString;
    s.setDialect(isFile);
    s.CurrentUserName = QStringLiteral("BENCH");

    auto& list = ui::form<clients::frmClientList>();
    list.resize(1000, 700);
    list.show();
    list.Form_Activate();
    QApplication::processEvents();

    QList<Figure> figures;
    for (const Search& search : kSearches) {
        const bool specific = search.type != nullptr;
        // Index 1 is the choice of one type and index 0 all types; the combo is emptied for all
        // types so the last search's code does not linger.
        list.optType[specific ? 1 : 0]->setChecked(true);
        list.DataCombo1->setEnabled(specific);
        list.DataCombo1->setBoundText(specific ? db::Value(search.type) : db::Value());
        list.Text1->setText(QString::fromUtf8(search.text));
        if (options.plans) {
            clients::ClientSearchInput in;
            in.specificType = specific;
            in.typeCode = specific ? db::Value(search.type) : db::Value();
            in.nameText = QString::fromUtf8(search.text);
            db::Connection c;
            c.Open(connectionString);
            printPlan(engine, c, clients::BuildClientSearch(in));
        }
        std::vector<double> ms;
        Figure f;
        f.engine = engine;
        f.search = QString::fromUtf8(search.label);
        for (int run = 0; run < options.runs + 1; ++run) {
            QElapsedTimer timer;
            timer.start();
            list.LoadClientList();
            // repaint paints at once where update would only queue it, so the painting falls
            // inside the measured time.
            list.ClientGrid->viewport()->repaint(); // the first screen, read and painted
            const double elapsed = double(timer.nsecsElapsed()) / 1e6;
            if (run > 0) // the first run warms the caches
                ms.push_back(elapsed);
            f.found = list.listControl().RecordCount();
            f.rowsRead = list.listControl().rowsRead();
        }
        f.medianMs = percentile(ms, 0.5);
        f.p90Ms = percentile(ms, 0.9);
        std::fprintf(stderr, "  %s %s: %.1f ms, %ld found, %ld read\n", qPrintable(engine), search.label, f.medianMs, f.found,
                     f.rowsRead);
        figures << f;
    }
    list.unload();
    return figures;
}

} // namespace benchcs
