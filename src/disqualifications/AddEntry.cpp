/*
 * Writes and deletes the automatic rows of Blacklist and gives the rebuild rules their transaction
 * frame. A rule opens its connection with openMainDatabase and hands its work to inTransaction.
 * Inside that work takeTurn comes first, then removeAutomaticRows, and insertEntries after the
 * rule has collected its new pairs. Single and bulk inserts share one statement text and one
 * parameter builder, so both write the same columns. Errors travel as db::DbError up to
 * inTransaction or openMainDatabase, which turn them into a RuleResult.
 */
#include "disqualifications/AddEntry.h"

#include "core/HeldRows.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/LayerSettings.h"

#include <algorithm>
#include <utility>

namespace disqualifications {

namespace {

// The order must match the column list of kInsert, since the placeholders are positional. The
// false is Manually_Entered, the mark by which removeAutomaticRows later picks these rows.
db::Params entryParams(int clientId, int agencyId, const QString& notes, const QDateTime& now, int createdBy)
{
    return {db::Value(clientId), db::Value(agencyId), db::Value(false), db::Value(now), db::Value(notes),
            db::Value(QString::number(createdBy))};
}

// The text ends with the first VALUES group so that insertEntries can append further groups to it.
const QString kInsert = QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Date_Created, "
                                       "Notes, Created_By) VALUES (?, ?, ?, ?, ?, ?)");

// rows per statement of a rebuild's insert, and the values of one row
constexpr std::size_t kRowsPerInsert = 100;
// Must equal the number of values entryParams returns, because insertEntries divides by it to get
// a row count.
constexpr std::size_t kEntryValues = 6;
// a removal's runs of consecutive IDs of at least this length go as ranges,
// at most this many ranges a statement (the rest as a list)
constexpr std::size_t kShortestRange = 3;
constexpr int kMostRanges = 16;

// The condition of `count` ascending IDs, their values appended to params:
// a run of consecutive IDs is one range of the key, the others a list. IDs
// are unique, so a range of consecutive IDs holds those rows and no other.
QString idCondition(const qint64* ids, std::size_t count, db::Params& params)
{
    QString ranges;
    QString list;
    db::Params listed;
    int rangeCount = 0;
    // IDs 5, 6, 7, 9, 10 give the range 5 to 7, while 9 and 10 are too short a run and are listed:
    // "(ID >= ? AND ID <= ?) OR ID IN (?, ?)" with the values 5, 7, 9, 10.
    for (std::size_t i = 0; i < count;) {
        std::size_t end = i + 1;
        while (end < count && ids[end] == ids[end - 1] + 1)
            ++end;
        if (end - i >= kShortestRange && rangeCount < kMostRanges) {
            ranges += ranges.isEmpty() ? QStringLiteral("(ID >= ? AND ID <= ?)") : QStringLiteral(" OR (ID >= ? AND ID <= ?)");
            params.emplace_back(ids[i]);
            params.emplace_back(ids[end - 1]);
            ++rangeCount;
        } else {
            for (std::size_t k = i; k < end; ++k) {
                list += list.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
                listed.emplace_back(ids[k]);
            }
        }
        i = end;
    }
    // The list stands after all ranges in the text, so its values are kept apart and appended
    // last, even when a listed ID lies below a later range.
    params.insert(params.end(), std::make_move_iterator(listed.begin()), std::make_move_iterator(listed.end()));
    if (list.isEmpty())
        return ranges;
    const QString inList = QStringLiteral("ID IN (") + list + u')';
    return ranges.isEmpty() ? inList : ranges + QStringLiteral(" OR ") + inList;
}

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
    // Read once, so every row of the call carries the same Date_Created.
    const QDateTime now = platform::clock().now();
    // kInsert already holds the first group; each further one is 20 characters long, which the
    // reserve allows for.
    const auto statement = [](std::size_t count) {
        QString sql = kInsert;
        sql.reserve(sql.size() + qsizetype(count * 20));
        for (std::size_t i = 1; i < count; ++i)
            sql += QStringLiteral(", (?, ?, ?, ?, ?, ?)");
        return sql;
    };
    // full statements of kRowsPerInsert rows in one batch, then the rest
    std::vector<db::Params> full;
    db::Params part;
    for (std::size_t at = 0; at < rows.size(); ++at) {
        const NewEntry& r = rows[at];
        db::Params p = entryParams(r.clientId, r.agencyId, r.notes, now, createdBy);
        part.insert(part.end(), std::make_move_iterator(p.begin()), std::make_move_iterator(p.end()));
        // With 250 rows, full receives two sets of 600 values and part is left with 300. The
        // exchange empties part for the next statement.
        if ((at + 1) % kRowsPerInsert == 0)
            full.push_back(std::exchange(part, {}));
    }
    if (!full.empty())
        connection.ExecuteBatch(statement(kRowsPerInsert), full);
    // The 300 values left over in that example divide by 6 into a statement of 50 rows.
    if (!part.empty())
        connection.Execute(statement(part.size() / kEntryValues), part);
}

long long removeAutomaticRows(db::Connection& connection, const QString& where, const db::Params& whereParams, int batch,
                              long long& held, const std::function<void(long long)>& afterBatch, bool inOneStatement,
                              const std::function<void()>& afterLook)
{
    db::Params params = whereParams;
    params.emplace_back(false);
    // The condition is appended without parentheses, so an OR at the top level of `where` would
    // let manual rows into the set. Its value goes last in params to match.
    const QString set = where + QStringLiteral(" AND Manually_Entered = ?");
    // on the server, the set's free rows in one statement by its condition
    if (inOneStatement) {
        // An empty answer falls through to the look and the deletes by ID below.
        if (const auto r = core::RemoveFreeRows(connection, {QStringLiteral("Blacklist"), set, params, {}}, afterLook)) {
            held += r->held;
            if (r->removed > 0 && afterBatch)
                afterBatch(r->removed);
            return r->removed;
        }
    }
    const core::HeldRows rows = core::FindHeldRows(connection, {QStringLiteral("Blacklist"), set, params, {}});
    if (afterLook)
        afterLook();
    held += static_cast<long long>(rows.held.size());
    // Equal sizes mean that no row is free, which includes an empty set, so no delete is sent.
    if (rows.ids.size() == rows.held.size())
        return 0;
    // the look found and locked every row of the set: they go by their IDs,
    // `batch` a statement, whatever plan the set's condition would get
    std::vector<qint64> free;
    free.reserve(rows.ids.size() - rows.held.size());
    for (qint64 id : rows.ids)
        if (!rows.isHeld(id))
            free.push_back(id);
    // A batch below 1 counts as 1; a step of 0 would keep the loop from advancing.
    const std::size_t step = std::size_t(std::max(batch, 1));
    long long removed = 0;
    for (std::size_t at = 0; at < free.size(); at += step) {
        const std::size_t n = std::min(step, free.size() - at);
        db::Params ids{db::Value(false)};
        const QString which = idCondition(free.data() + at, n, ids);
        // The parentheses keep the Manually_Entered test over every OR part of the ID condition.
        // Its placeholder comes first, which is why ids starts with false.
        const long long done = connection.Execute(
            QStringLiteral("DELETE FROM Blacklist WHERE Manually_Entered = ? AND (") + which + u')', ids);
        removed += done;
        if (done > 0 && afterBatch)
            afterBatch(removed);
    }
    return removed;
}

void takeTurn(db::Connection& connection)
{
    // The lock wait ends 200 ms before the command time-out would, and lasts at least 100 ms: 30
    // seconds give 29800 ms.
    const int waitMs = std::max(db::layerSettings().commandTimeoutSeconds * 1000 - 200, 100);
    connection.LockInTransaction(QStringLiteral("Blacklist rebuild"), 0, waitMs);
}

RuleResult inTransaction(db::Connection& connection, const RuleLimits& limits,
                         const std::function<void(RuleResult&)>& work)
{
    // Each attempt starts with a fresh result, so counts from a rolled-back run do not add up. The
    // work runs again from its beginning and must keep its collected rows local to itself. It has
    // to signal failure by db::DbError, the one exception type caught here.
    for (int attempt = 1;; ++attempt) {
        RuleResult result;
        try {
            connection.BeginTransaction();
            work(result);
            connection.CommitTransaction();
            return result;
        } catch (const db::DbError& e) {
            // BeginTransaction itself may have failed, leaving nothing to roll back. An error of
            // the rollback is dropped so that the first error is the one answered.
            if (connection.InTransaction()) {
                try {
                    connection.RollbackTransaction();
                } catch (const db::DbError&) {
                }
            }
            // Attempts count from 1: a limit of 3 allows three runs with two pauses between them.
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
