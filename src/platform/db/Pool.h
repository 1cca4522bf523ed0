#pragma once
// The small pool of idle engine connections per database (internal). An
// idle connection holds no roster slot, no claim and no transaction.
#include "platform/db/Backend.h"

#include <QHash>
#include <map>
#include <memory>
#include <vector>

namespace db::detail {

class Pool {
public:
    ~Pool();
    // An idle backend for this database, or a new one.
    std::unique_ptr<Backend> take(const ConnectionInfo& info, const QString& key);
    void give(const QString& key, std::unique_ptr<Backend> backend);
    std::shared_ptr<SharedDatabase> shared(const QString& key);
    // Waits until what the idle connections to one database gave back is
    // given back on the server too (before a roster read or an exclusive
    // open); held ones are released first.
    void settle(const QString& key);
    // Closes the idle connections to one database (before its file is replaced).
    void flush(const QString& key);
    void clear();
    // Engine connections take() had to make because none was idle (new
    // server sessions on PostgreSQL): what tests and benchmarks count.
    long made() const { return made_; }
    // The key of a database file (see databaseKey), kept for a file that
    // exists under an absolute path until the next flush.
    QString fileKey(const QString& file);

    // While a hold is on, connections closed leave their backends here still
    // acquired, and the next open on the database takes one back as it is;
    // the last hold to end releases them into the pool.
    void beginHold() { ++holds_; }
    void endHold();
    bool holding() const { return holds_ > 0; }
    void hold(const QString& key, std::unique_ptr<Backend> backend);
    std::unique_ptr<Backend> takeHeld(const QString& key);

private:
    void releaseHeld(QString key);

    std::map<QString, std::vector<std::unique_ptr<Backend>>> idle_;
    std::map<QString, std::vector<std::unique_ptr<Backend>>> held_;
    int holds_ = 0;
    QHash<QString, std::shared_ptr<SharedDatabase>> shared_;
    QHash<QString, QString> fileKeys_;
    long made_ = 0;
};

Pool& pool();
// The pool key of a connection string's database (files resolved without
// regard to case).
QString databaseKey(const ConnectionInfo& info);

} // namespace db::detail
