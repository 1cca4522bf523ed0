#pragma once
// A window's opening set against the raw engine running the same statements
// on its one open connection, with the connections each opening started:
// those the layer's pool had to make and, on PostgreSQL, the server's own
// view from the raw engine's session (the database's sessions in
// pg_stat_activity that started or ended meanwhile).
//
// The two sides run in functions of their own, for callgrind's
// --toggle-collect: '*openWindowOnce*' (the window) and
// '*runStatementsOnce*' (the raw engine).
#include "support/RawQueries.h"

#include <QString>

#include <functional>
#include <vector>

namespace benchsupport {

struct ConnectionChange {
    long made = 0; // by the layer's pool
    long started = 0; // server sessions there after the opening that were not before
    long ended = 0; // server sessions there before that are gone
};

using RawList = std::vector<RawStatement>;
// Statements for one raw engine (the main database's, the system database's).
struct RawBatch {
    Raw* engine = nullptr;
    RawList statements;
};

// One kind of opening: `open` opens the window of a run (timed), `close`
// closes it (not timed; the deferred deletions follow), `statements` are the
// raw side's for the same run, in the window's order.
struct Opening {
    QString what;
    std::function<void(int run)> open;
    std::function<void()> close;
    std::function<std::vector<RawBatch>(int run)> statements;
};

struct OpeningFigure {
    QString engine;
    QString what;
    double layerMs = 0;
    double rawMs = 0;
    size_t statements = 0;
    ConnectionChange most; // the most of one measured opening
};

// runs + 1 openings (the first warms up), each followed by the raw side;
// medians of the measured ones. `server` is the raw engine of a PostgreSQL
// database, which watches its sessions (null for SQLite).
OpeningFigure measureOpening(const QString& engine, Raw* server, int runs, const Opening& opening);

// The figures as a Markdown table under `title`, on stdout.
void printOpeningFigures(const QString& title, const std::vector<OpeningFigure>& figures);

} // namespace benchsupport
