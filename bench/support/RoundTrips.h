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

    // Runs `step`, counting what it sends.
    void count(const std::function<void()>& step)
    {
        const db::LayerCounters& k = db::layerCounters();
        const quint64 trips = k.roundTrips, opened = k.sessionsOpened;
        step();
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
