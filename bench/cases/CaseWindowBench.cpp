/*
 * Times the opening of the case window for each opening way, both unshown and shown with its
 * painting. Enough cases are read first that each run of each kind opens a different one. An
 * Opening then packs the steps that measureOpening drives: an optional step ahead, openCase,
 * closeCase and the raw engine for comparison. closeCase also checks the opening, since it fails
 * the bench unless the window was editing and is gone after Cancel.
 */
#include "CaseWindowBench.h"

#include "cases/frmCaseMaint.h"
#include "core/OpenRequest.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/SpareForms.h"

#include <QPushButton>
#include <QTabWidget>

#include <stdexcept>

namespace casebench {

namespace {

using cases::frmCaseMaint;

struct CaseOfRun {
    int id = 0;
    int client = 0;
};

frmCaseMaint& openCase(const CaseOfRun& c, bool shown)
{
    frmCaseMaint* made = nullptr;
    benchsupport::makeWindowWidgets([&made] { made = &ui::form<frmCaseMaint>(); });
    frmCaseMaint& w = *made;
    w.setOpenRequest(core::OpenRequest::record(c.id).with(core::Parent::ClientID, c.client));
    if (shown)
        w.show();
    w.Form_Activate();
    if (shown)
        benchsupport::paintShown(w);
    return w;
}

void closeCase()
{
    frmCaseMaint* w = ui::findForm<frmCaseMaint>();
    if (!w || !w->editing())
        throw std::runtime_error("the case window did not open its case for editing");
    // Has to come before the Cancel click, which takes the window away.
    benchsupport::savePicturesOfTabs(*w, *w->controls().SSIndexTab1, QStringLiteral("case"), [w] { w->Form_Activate(); });
    w->controls().CancelButton->click();
    if (ui::findForm<frmCaseMaint>())
        throw std::runtime_error("the case window did not close");
}

} // namespace

void measureCaseWindow(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, int runs,
                       std::vector<benchsupport::OpeningFigure>& out)
{
    db::Connection c;
    c.Open(d.connectionString);
    // a different case each run (the openings at the click on the cases they had before spares)
    const size_t kinds = 2 * benchsupport::openingWays().size();
    std::vector<CaseOfRun> chosen;
    // Takes runs + 1 cases for each kind; with two opening ways and 20 runs that is 4 kinds of 21,
    // or 84. The join leaves out cases whose client is missing.
    const db::ResultTable t = c.Query(QStringLiteral("SELECT TOP %1 Cases.ID, Cases.[People ID] FROM Cases "
                                                     "INNER JOIN Clients ON Clients.ID = Cases.[People ID] ORDER BY Cases.ID")
                                          .arg(kinds * size_t(runs + 1)));
    for (const auto& r : t.rows)
        chosen.push_back({int(r[0].toLong()), int(r[1].toLong())});
    if (chosen.size() < kinds * size_t(runs + 1))
        throw std::runtime_error("the office has too few cases");
    raw.keepPrepared();
    ui::spareForms().addKind<frmCaseMaint>();
    size_t kind = 0;
    for (const benchsupport::OpeningWay& way : benchsupport::openingWays())
        for (const bool shown : {false, true}) {
            // Each kind has its own stretch of chosen: with 20 runs the second kind starts at
            // index 21 and ends at 41.
            const size_t first = kind++ * size_t(runs + 1);
            benchsupport::Opening o;
            o.what = (shown ? QStringLiteral("case window shown and painted") : QStringLiteral("case window made and activated"))
                     + way.what;
            if (way.spare)
                o.ahead = [] { ui::spareForms().makeNow(); };
            // first and shown change with the loops and are copied; chosen is reached by reference
            // and outlives the call below.
            o.open = [&, first, shown](int run) { openCase(chosen[first + size_t(run)], shown); };
            o.close = closeCase;
            o.rawFor = benchsupport::rawByDatabase({{d.connectionString, &raw}});
            out.push_back(benchsupport::measureOpening(d.engine, d.isFile() ? nullptr : &raw, runs, o));
        }
}

} // namespace casebench
