#pragma once
// The row work of the rebuilds done straight on the engines, as the yardstick
// of the benchmarks: the same deletes, pair tests and inserts as plain SQL
// statements on a raw sqlite3 handle or libpq connection.
#include <QList>
#include <QString>

#include <memory>

namespace benchdisq {

// An open raw connection to the run's database.
class RawTarget {
public:
    RawTarget(const QString& file, const QByteArray& conninfo); // file for SQLite, else conninfo
    ~RawTarget();
    // Runs the statements in one transaction.
    void run(const QList<QByteArray>& statements);

private:
    struct Handles;
    std::unique_ptr<Handles> h_;
};

// The full rebuild: the automatic rows of the active clients (all of them
// with purge) deleted, then every missing pair inserted in one statement;
// on SQLite (`file` given) the file compacted where the program compacts it:
// before the purge, after it (also when it is not chosen) and at the end,
// the compactions' time added to compactMs.
void rawFullRebuild(const QString& file, const QByteArray& conninfo, bool purge, double* compactMs = nullptr);
// One agency: its automatic rows deleted, the clients its exclusions bar inserted.
void rawAgencyRebuild(RawTarget& target, int agencyId);
// One client over the active agencies.
void rawClientRebuild(RawTarget& target, int clientId);

} // namespace benchdisq
