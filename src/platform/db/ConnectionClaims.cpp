// Connection::TryClaim and ReleaseClaim: claims of keys that need no row.
#include "platform/db/Connection.h"

#include "platform/db/Backend.h"

namespace db {

bool Connection::TryClaim(const QString& table, qint64 id) { return backend().tryClaim(table, id); }

void Connection::ReleaseClaim(const QString& table, qint64 id) { backend().releaseClaim(table, id); }

std::vector<qint64> Connection::ClaimedElsewhere(const QString& table, const std::vector<qint64>& ids)
{
    return backend().claimedElsewhere(table, ids);
}

} // namespace db
