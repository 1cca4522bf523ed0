#include "disqualifications/AddEntry.h"

#include "core/HeldRows.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"

namespace disqualifications {

namespace {

db::Params entryParams(int clientId, int agencyId, const QString& notes, const QDateTime& now, int createdBy)
{
    return {db::Value(clientId), db::Value(agencyId), db::Value(false), db::Value(now), db::Value(notes),
            db::Value(QString::number(createdBy))};
}

const QString kInsert = QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Date_Created, "
                                       "Notes, Created_By) VALUES (?, ?, ?, ?, ?, ?)");

} // namespace

bool AddDisqualificationEntry(db::Connection& connection, int clientId, int agencyId, const QString& notes,
                              int createdBy)
{
    const db::Value found = connection.QueryValue(
        QStringLiteral("SELECT TOP 1 ID FROM Blacklist WHERE Agency_ID = ? AND Client_ID = ?"),
        {db::Value(agencyId), db::Value(clientId)});
    if (!found.isNull())
        return false;
    connection.Execute(kInsert, entryParams(clientId, agencyId, notes, platform::clock().now(), createdBy));
    return true;
}

namespace detail {

void insertEntries(db::Connection& connection, const std::vector<NewEntry>& rows, int createdBy)
{
    if (rows.empty())
        return;
    const QDateTime now = platform::clock().now();
    std::vector<db::Params> params;
    params.reserve(rows.size());
    for (const NewEntry& r : rows)
        params.push_back(entryParams(r.clientId, r.agencyId, r.notes, now, createdBy));
    connection.ExecuteBatch(kInsert, params);
}

long long removeAutomaticRows(db::Connection& connection, const char* column, int id, int batch, long long& held,
                              const std::function<void(long long)>& afterBatch)
{
    const QString col = QString::fromLatin1(column);
    const core::HeldRows rows = core::FindHeldRows(connection, {QStringLiteral("Blacklist"),
                                                                col + QStringLiteral(" = ? AND Manually_Entered = ?"),
                                                                {db::Value(id), db::Value(false)},
                                                                {}});
    held += static_cast<long long>(rows.held.size());
    if (rows.ids.size() == rows.held.size())
        return 0;
    db::Params params{db::Value(id), db::Value(false)};
    const QString except = core::ExceptHeld(rows, params);
    const QString sql = QStringLiteral("DELETE FROM Blacklist WHERE ID IN (SELECT TOP %1 ID FROM Blacklist WHERE %2 = ? "
                                       "AND Manually_Entered = ?%3 ORDER BY ID)")
                            .arg(batch)
                            .arg(col, except);
    long long removed = 0;
    for (;;) {
        const long long n = connection.Execute(sql, params);
        removed += n;
        if (n > 0 && afterBatch)
            afterBatch(removed);
        if (n < batch)
            return removed;
    }
}

void takeTurn(db::Connection& connection) { connection.LockInTransaction(QStringLiteral("Blacklist rebuild"), 0); }

RuleResult inTransaction(db::Connection& connection, const RuleLimits& limits,
                         const std::function<void(RuleResult&)>& work)
{
    for (int attempt = 1;; ++attempt) {
        RuleResult result;
        try {
            connection.BeginTransaction();
            work(result);
            connection.CommitTransaction();
            return result;
        } catch (const db::DbError& e) {
            if (connection.InTransaction()) {
                try {
                    connection.RollbackTransaction();
                } catch (const db::DbError&) {
                }
            }
            if (e.isBusy() && attempt < limits.attempts) {
                platform::clock().sleep(limits.retryPauseMs);
                continue;
            }
            return RuleResult{false, e.number(), e.description(), 0, 0};
        }
    }
}

RuleResult openMainDatabase(db::Connection& connection)
{
    try {
        connection.Open(core::session().MainConnectionString);
        connection.SetBatchMode(true);
    } catch (const db::DbError& e) {
        return RuleResult{false, e.number(), e.description(), 0, 0};
    }
    return {};
}

int createdByOrSession(int createdBy) { return createdBy >= 0 ? createdBy : core::session().CurrentUserID; }

} // namespace detail

} // namespace disqualifications
