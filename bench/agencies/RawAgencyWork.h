#pragma once
// The row work of combining and removing agencies done straight on the raw
// engine: the statements Corvane runs for it (the record locks' rows, the
// checks, the moves and merges, the deletes, in the same transactions),
// rewritten once to the engine's SQL and bound as text. The claims have no
// raw counterpart.
#include "support/RawQueries.h"

#include <QHash>

namespace benchagencies {

class RawAgencyWork {
public:
    // `c` rewrites the statements for its engine; `raw` runs them.
    RawAgencyWork(benchsupport::Raw& raw, db::Connection& c);

    // Folds `source` into `destination` as CombineAgencyRecords does.
    void combine(int source, int destination);
    // Removes an agency without schedules as RemoveAgency does.
    void remove(int agency);
    // The check that refuses the removal of an agency with schedules.
    void refusedRemoval(int agency);

private:
    benchsupport::RawRows rows(const QString& sql, const db::Params& params = {});
    void run(const QString& sql, const db::Params& params = {});
    void begin();
    void commit();
    qint64 lock(const QString& table, int id);
    void unlock(const QString& table, int id, qint64 lockRow);
    void mergeSummaries(int source, int destination);

    benchsupport::Raw& raw_;
    db::Connection& c_;
    QHash<QString, QByteArray> rewritten_;
};

} // namespace benchagencies
