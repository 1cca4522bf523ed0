#pragma once
// The agency hours worked report's copy of a busy year's posted hours into a
// user's rows (every agency with completed time, one case type), through the
// data layer against the same delete, read and inserts on the raw engine.
#include <QString>

namespace benchlaunchers {

struct CopyFigure {
    QString engine;
    int rows = 0;
    double layerMs = 0, rawMs = 0;
};

// Adds the posted hours of every agency and case type for the years 2019 to
// 2024 to [Agency Hours Summary] (each agency with some completed time).
void addPostedHours(const QString& connectionString, quint64 seed);

// Copies the year 2024 of the first case type for user "BENCH", `runs`
// times; the raw engine on the SQLite file or the server database of the
// libpq conninfo (its connection opened before the timing).
CopyFigure measureHoursCopy(const QString& engine, const QString& connectionString, const QString& sqliteFile,
                            const QByteArray& pgConninfo, int runs);

} // namespace benchlaunchers
