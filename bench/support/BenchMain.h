#pragma once
// What the mains of the window benchmarks share: the offscreen platform, a
// run on each engine (SQLite always, PostgreSQL when CORVANE_BENCH_PG holds
// a server's conninfo) and the large office as the database of a run.
#include <QString>
#include <QStringList>
#include <functional>

namespace benchsupport {

// What the window benchmarks take on the command line:
// [--scale F] [--runs N] [--seed N].
struct RunOptions {
    double scale = 1.0;
    quint64 seed = 1;
    int runs = 20;
};
// Reads them from the program's arguments (without its name); false after
// printing `usage` for anything else or a value out of range.
bool parseRunOptions(const QStringList& args, RunOptions& options, const char* usage);

// Qt draws offscreen unless QT_QPA_PLATFORM chooses a platform.
void defaultToOffscreen();

// The empty database of one engine's run.
struct EngineDatabase {
    QString engine;           // "SQLite" or "PostgreSQL"
    QString connectionString;
    QString file;             // SQLite: the file's path (the file is not made yet); PostgreSQL: empty
    bool isFile() const { return !file.isEmpty(); }
};

// Calls `each` for SQLite, with a file in a temporary folder, and, when
// CORVANE_BENCH_PG is set, for PostgreSQL, with a new server database
// corvane_bench_<tag>_<pid> that is dropped at the end; CORVANE_BENCH_ENGINE
// set to "SQLite" or "PostgreSQL" runs that engine alone. The pooled
// connections close after each engine. A DbError ends the run with
// "<program>: <text> (error N)" on stderr and gives 1; otherwise 0.
int forEachEngine(const char* program, const QString& tag, const std::function<void(const EngineDatabase&)>& each);

// Fills the run's database with the office of this seed and scale: on SQLite
// a copy of the cached office file, on PostgreSQL a copy of the server's
// database of that office ("corvane_office_<key>", generated, vacuumed and
// analyzed at its first use and kept on the server; there the set-up waits
// for the server's autovacuum instead of running into its lock time-out).
// The progress goes to stderr.
void prepareOffice(const EngineDatabase& database, quint64 seed, double scale);

// After a benchmark's own set-up changed many rows: on PostgreSQL vacuums and
// analyzes, so that the server plans with what the tables hold (as its
// autovacuum would soon after) rather than with what they held before, and
// checkpoints, so that the set-up's writes are not left to the measured work.
void settleServer(const EngineDatabase& database);

} // namespace benchsupport
