#pragma once
// What one step of a window sends to the server: the data layer's own count
// of round trips (each exchange it waits for) and of new server sessions,
// kept per run and reported as medians beside the raw side's statements.
#include "platform/db/LayerSettings.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace benchsupport {

struct TripCount {
    QString engine;
    QString what;
    std::vector<quint64> roundTrips, sessions;
    int rawStatements = 0;

    // Runs `step`, counting what it sends. With CORVANE_BENCH_LIST_STATEMENTS
    // set (and no listing of the benchmark's own), each statement goes to
    // stderr after the round trips the step had counted before it.
    void count(const std::function<void()>& step)
    {
        db::LayerCounters& k = db::layerCounters();
        const quint64 trips = k.roundTrips, opened = k.sessionsOpened;
        const bool listing = !k.statementRun && qEnvironmentVariableIsSet("CORVANE_BENCH_LIST_STATEMENTS");
        if (listing) {
            std::fprintf(stderr, "%s, %s:\n", qPrintable(engine), qPrintable(what));
            k.statementRun = [trips](const db::ConnectionInfo&, const QString& sql, const db::Params&) {
                std::fprintf(stderr, "  statement (%llu): %s\n",
                             static_cast<unsigned long long>(db::layerCounters().roundTrips - trips), qPrintable(sql));
            };
        }
        step();
        if (listing)
            k.statementRun = nullptr;
        roundTrips.push_back(k.roundTrips - trips);
        sessions.push_back(k.sessionsOpened - opened);
    }
};

inline quint64 medianCount(std::vector<quint64> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The counts as a Markdown table on stdout (PostgreSQL's rows only: a file
// database has no round trips).
inline void printTripCounts(const QString& title, const std::vector<TripCount>& counts)
{
    std::printf("\n%s\n\n| engine | what | round trips | raw statements | new sessions |\n|---|---|---:|---:|---:|\n",
                qPrintable(title));
    for (const TripCount& c : counts)
        if (c.engine == QLatin1String("PostgreSQL"))
            std::printf("| %s | %s | %llu | %d | %llu |\n", qPrintable(c.engine), qPrintable(c.what),
                        static_cast<unsigned long long>(medianCount(c.roundTrips)), c.rawStatements,
                        static_cast<unsigned long long>(medianCount(c.sessions)));
}

} // namespace benchsupport
