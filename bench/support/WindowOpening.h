#pragma once
// A window's opening set against the raw engines running the statements the
// opening handed the layer (recorded as it ran), each on its one warm
// connection with its texts prepared once; beside it the round trips the
// layer waited for and the connections each opening started: those the
// layer's pool had to make and, on PostgreSQL, the server's own view from
// the raw engine's session (the database's sessions in pg_stat_activity
// that started or ended meanwhile).
//
// The two sides of a measured run go through functions of their own, for
// callgrind's --toggle-collect: '*openWindowOnce*' (the window) and
// '*runStatementsOnce*' (the raw engines); the warm-up run through others.
// bench/callgrind-openings.sh gives each side's instructions an opening.
#include "support/RawQueries.h"
#include "support/StatementRecorder.h"

#include <QString>

class QTabWidget;
class QWidget;

#include <functional>
#include <utility>
#include <vector>

namespace benchsupport {

struct ConnectionChange {
    long made = 0; // by the layer's pool
    long started = 0; // server sessions there after the opening that were not before
    long ended = 0; // server sessions there before that are gone
};

// One kind of opening: `open` opens the window of a run (timed), `close`
// closes it (not timed; the deferred deletions follow), `rawFor` answers the
// raw engine of each database the opening reads. `ahead`, when given, runs
// before each opening, neither timed nor counted (the idle step that makes
// the window's spare).
struct Opening {
    QString what;
    std::function<void()> ahead;
    std::function<void(int run)> open;
    std::function<void()> close;
    std::function<Raw*(const db::ConnectionInfo&)> rawFor;
};

struct OpeningFigure {
    QString engine;
    QString what;
    double layerMs = 0;
    double rawMs = 0;
    size_t statements = 0; // the most of one measured opening
    quint64 roundTrips = 0; // the layer's, the most of one measured opening
    ConnectionChange most{}; // the most of one measured opening
};

// Makes an opening's window (its widgets, before its record loads): a
// function of its own, whose instructions callgrind-openings.sh gives apart.
void makeWindowWidgets(const std::function<void()>& make);

// The first paint of a shown `window`, as the event loop gives it: what was
// posted meanwhile (layout requests, updates) and the window system's expose
// of the window delivered, the expose painting the window in full. Throws
// when the window is not exposed after it.
void paintShown(QWidget& window);

// With CORVANE_BENCH_PICTURES naming a folder, each shown tab of a shown
// `window` as a PNG there, `stem`-N-tab-I.png (N counts the calls of the
// run), `shown` run after each tab is chosen; otherwise nothing. For
// comparing two builds' windows picture by picture: called when the window
// closes, outside the timed opening.
void savePicturesOfTabs(QWidget& window, QTabWidget& tabs, const QString& stem, const std::function<void()>& shown);

// The two ways a window can open: made at the click (as the figures before
// spares) and taken as the spare made in an idle step before it (not
// counted); `what` the opening's name ends with.
struct OpeningWay {
    bool spare;
    QString what;
};
std::vector<OpeningWay> openingWays();

// The raw engine of each database by its connection string; a statement on
// any other database ends the run.
std::function<Raw*(const db::ConnectionInfo&)> rawByDatabase(const std::vector<std::pair<QString, Raw*>>& engines);

// runs + 1 openings (the first warms up), each followed by the raw side
// running what it recorded; medians of the measured ones. With
// CORVANE_BENCH_LIST_STATEMENTS set the last opening's statements go to
// stderr. `server` is the raw engine of a PostgreSQL
// database, which watches its sessions (null for SQLite).
OpeningFigure measureOpening(const QString& engine, Raw* server, int runs, const Opening& opening);

// The figures as a Markdown table under `title`, on stdout.
void printOpeningFigures(const QString& title, const std::vector<OpeningFigure>& figures);

} // namespace benchsupport
