/*
 * Times the opening of the client window on clients that have cases, for each way of opening and
 * both hidden and painted. measureClientWindow picks the ids, makes the window a spare kind and
 * hands measureOpening a pair of callbacks. openClient and closeClient share no variable: they
 * meet through the form registry, so each close relies on the open before it.
 */
#include "ClientWindowBench.h"

#include "clients/frmClientMaint.h"
#include "core/OpenRequest.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/SpareForms.h"

#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

namespace benchcs {

namespace {

using clients::frmClientMaint;

void openClient(int id, bool shown)
{
    frmClientMaint* made = nullptr;
    // The window is made inside a callback, so its address is carried out through the pointer for
    // the steps that follow.
    benchsupport::makeWindowWidgets([&made] { made = &ui::form<frmClientMaint>(); });
    frmClientMaint& w = *made;
    w.setOpenRequest(core::OpenRequest::record(id));
    if (shown)
        w.show();
    // Called directly, so the hidden case goes through the same activation as the shown one.
    w.Form_Activate();
    if (shown)
        benchsupport::paintShown(w);
}

void closeClient()
{
    frmClientMaint* w = ui::findForm<frmClientMaint>();
    if (!w || !w->editable())
        throw std::runtime_error("the client window did not open its client for editing");
    benchsupport::savePicturesOfTabs(*w, *w->controls().SSIndexTab1, QStringLiteral("client"), [w] { w->Form_Activate(); });
    w->controls().CancelButton->click();
    // A window still registered here would carry over into the next run's opening, so the bench
    // stops.
    if (ui::findForm<frmClientMaint>())
        throw std::runtime_error("the client window did not close");
}

} // namespace

void measureClientWindow(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, benchsupport::Raw& system, int runs,
                         std::vector<benchsupport::OpeningFigure>& out)
{
    db::Connection c;
    c.Open(d.connectionString);
    // clients with cases, a different one each run (the openings at the click on the clients they had before spares)
    const size_t kinds = 2 * benchsupport::openingWays().size();
    std::vector<int> chosen;
    const db::ResultTable t =
        c.Query(QStringLiteral("SELECT TOP %1 ID FROM Clients WHERE ID IN (SELECT [People ID] FROM Cases) ORDER BY ID")
                    .arg(kinds * size_t(runs + 1)));
    for (const auto& r : t.rows)
        chosen.push_back(int(r[0].toLong()));
    // With two ways and 20 runs this needs 4 * 21 = 84 clients.
    if (chosen.size() < kinds * size_t(runs + 1))
        throw std::runtime_error("the office has too few clients with cases");
    raw.keepPrepared();
    system.keepPrepared();
    ui::spareForms().addKind<frmClientMaint>();
    size_t kind = 0;
    for (const benchsupport::OpeningWay& way : benchsupport::openingWays())
        for (const bool shown : {false, true}) {
            // Gives each kind its own stretch of ids: with 20 runs, kind 1 starts at index 21 and
            // has room for runs 0 to 20, so it shares no client with kind 0.
            const size_t first = kind++ * size_t(runs + 1);
            benchsupport::Opening o;
            o.what =
                (shown ? QStringLiteral("client window shown and painted") : QStringLiteral("client window made and activated"))
                + way.what;
            if (way.spare)
                o.ahead = [] { ui::spareForms().makeNow(); };
            o.open = [&, first, shown](int run) { openClient(chosen[first + size_t(run)], shown); };
            o.close = closeClient;
            o.rawFor =
                benchsupport::rawByDatabase({{d.connectionString, &raw}, {core::session().SystemConnectionString, &system}});
            out.push_back(benchsupport::measureOpening(d.engine, d.isFile() ? nullptr : &raw, runs, o));
        }
}

} // namespace benchcs
