// The PostgreSQL engine: row claims, released with their transaction's end.
#include "platform/db/PgBackend.h"

#include <algorithm>

namespace db::detail {

// One statement for the whole set: the IDs as an array, each one's
// session advisory lock tried in turn.
std::vector<qint64> PgBackend::tryClaims(const QString& table, const std::vector<qint64>& ids, bool commitAfter)
{
    // The table's half of the lock key; the other half is the low 32 bits of the ID.
    const quint32 h = fnv1a32(claimKey(table).toUtf8());
    std::vector<qint64> taken, asked;
    for (const qint64 id : ids) {
        const auto key = qMakePair(h, quint32(id));
        endRelease_.remove(key); // still held: kept after all
        (claims_.contains(key) ? taken : asked).push_back(id);
    }
    // With every ID already held there is nothing to ask the server, but the commit the caller
    // wanted must still happen.
    if (asked.empty()) {
        if (commitAfter)
            commit();
        return taken;
    }
    // The ordinality keeps the answers in the order of the array, so that row i speaks for
    // asked[i].
    const QByteArray text =
        "SELECT pg_try_advisory_lock($1::int4, x) FROM unnest($2::int4[]) WITH ORDINALITY AS u(x, n) ORDER BY n";
    // The hash goes as a signed int4 with the same bits: 3000000000 is sent as -1294967296.
    // pg_locks shows it unsigned again, which is why claimsElsewhereSql takes a quint32.
    const Bound b = bindAll({Value(QString::number(qint32(h))), Value(intArray(asked))}, false);
    // a window's opening claims its record: the text parsed once a session
    Result r = runPrepared(text, text, b, 2, commitAfter, nullptr);
    // Without a result from the prepared route the same text goes unprepared, under a savepoint
    // when a transaction is open.
    if (!r.r)
        r = inTx_ ? execInSavepoint(text, b, QByteArray(), commitAfter) : execDirect(text, b);
    check(r.r);
    if (inTx_ && commitAfter)
        commit();
    for (int i = 0; i < PQntuples(r.r) && size_t(i) < asked.size(); ++i) {
        if (QByteArray(PQgetvalue(r.r, i, 0)) != "t")
            continue;
        // A session advisory lock outlives both commit and rollback, so this set is what remembers
        // that it must be unlocked. IDs that were refused are left out of the answer.
        claims_.insert(qMakePair(h, quint32(asked[size_t(i)])));
        taken.push_back(asked[size_t(i)]);
    }
    return taken;
}

void PgBackend::releaseClaims(const std::vector<QPair<QString, qint64>>& keys)
{
    // Inside a transaction with no open cursor the unlock waits for the end, so that no other
    // session claims a row before the outcome of its changes is settled. Otherwise the unlock goes
    // out at once.
    const bool atEnd = inTx_ && openCursors_ == 0;
    std::vector<qint64> tables, ids;
    for (const auto& [table, id] : keys) {
        const auto key = qMakePair(fnv1a32(claimKey(table).toUtf8()), quint32(id));
        // The key stays in claims_ while it waits, so tryClaims can take the release back without
        // asking the server.
        if (atEnd && claims_.contains(key)) {
            endRelease_.insert(key);
            continue;
        }
        // A claim not held is passed over, as is a key given twice, so no unlock is sent for a
        // lock this session lacks.
        if (!claims_.remove(key))
            continue;
        tables.push_back(qint32(key.first));
        ids.push_back(qint32(key.second));
    }
    releaseHeld(tables, ids);
}

// The claims of other sessions on rows of a table: session advisory
// locks on (key, ID), classid and objid of pg_locks as unsigned numbers.
QString PgBackend::claimsElsewhereSql(quint32 tableKey)
{
    // objsubid 2 marks advisory locks taken with two int4 keys; those with a single bigint key
    // have 1 and do not match. pg_locks covers the whole server, hence the test on the database.
    return QStringLiteral("SELECT objid::int8 FROM pg_locks WHERE locktype = 'advisory' AND granted AND objsubid = 2 "
                          "AND pid <> pg_backend_pid() AND classid = %1::oid "
                          "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
        .arg(tableKey);
}

std::vector<qint64> PgBackend::claimedElsewhere(const QString& table, const std::vector<qint64>& ids)
{
    if (ids.empty())
        return {};
    QString list = QStringLiteral("{");
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            list += u',';
        // IDs are written unsigned to match objid: -1 becomes 4294967295.
        list += QString::number(quint32(ids[i]));
    }
    list += u'}';
    const QSet<quint32> found =
        claimedIds(claimsElsewhereSql(fnv1a32(claimKey(table).toUtf8())) + QStringLiteral(" AND objid = ANY($1::oid[])"), {list});
    // Walking the given IDs keeps the caller's order and its own signed values.
    std::vector<qint64> held;
    for (const qint64 id : ids)
        if (found.contains(quint32(id)))
            held.push_back(id);
    return held;
}

std::vector<qint64> PgBackend::claimedElsewhere(const QString& table)
{
    const QSet<quint32> found = claimedIds(claimsElsewhereSql(fnv1a32(claimKey(table).toUtf8())), {});
    std::vector<qint64> held(found.begin(), found.end());
    // QSet has no fixed order; sorting makes the answer repeatable.
    std::sort(held.begin(), held.end());
    return held;
}

QString PgBackend::unclaimedCondition(const QString& table) const
{
    // Begins with AND, so it must follow a condition already in the WHERE clause. Rows claimed by
    // this session itself still pass.
    return QStringLiteral(" AND NOT \"ID\" IN (") + claimsElsewhereSql(fnv1a32(claimKey(table).toUtf8())) + u')';
}

QSet<quint32> PgBackend::claimedIds(const QString& sql, std::initializer_list<QString> values)
{
    const QByteArray text = sql.toUtf8();
    Result r(execParams(text.constData(), int(values.size()), nullptr, params(values).data(), nullptr, nullptr, 0));
    check(r.r);
    QSet<quint32> found;
    // objid arrives as int8 text up to 4294967295, hence the wide parse before narrowing.
    for (int i = 0; i < PQntuples(r.r); ++i)
        found.insert(quint32(QByteArray(PQgetvalue(r.r, i, 0)).toULongLong()));
    return found;
}

void PgBackend::releaseAllClaims()
{
    // The keys are copied out before the sets are emptied. Emptying the waiting sets too keeps a
    // later releaseEnded from unlocking the same claims again.
    std::vector<qint64> tables, ids;
    for (const auto& c : std::as_const(claims_)) {
        tables.push_back(qint32(c.first));
        ids.push_back(qint32(c.second));
    }
    claims_.clear();
    endRelease_.clear();
    commitRelease_.clear();
    releaseHeld(tables, ids);
}

// An int4[] literal of the IDs (the claims' key space).
QString PgBackend::intArray(const std::vector<qint64>& ids)
{
    // The IDs 7 and 9 give {7,9}, and an empty list gives {}.
    QString list = QStringLiteral("{");
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            list += u',';
        list += QString::number(qint32(ids[i]));
    }
    return list + u'}';
}

const QByteArray& PgBackend::unlockText()
{
    static const QByteArray text("SELECT pg_advisory_unlock(k, x) FROM unnest($1::int4[], $2::int4[]) AS u(k, x)");
    return text;
}

// Unlocks the claims (table keys and IDs side by side) in one statement.
void PgBackend::releaseHeld(const std::vector<qint64>& tables, const std::vector<qint64>& ids)
{
    // Both lists must be equally long, since unnest pairs them by position and would fill a
    // shorter one with nulls.
    if (ids.empty())
        return;
    const Bound b = bindAll({Value(intArray(tables)), Value(intArray(ids))}, false);
    Result r(execDirect(unlockText(), b));
}

PgBackend::Bound PgBackend::unlockBound(const QSet<QPair<quint32, quint32>>& keys)
{
    // One loop fills both lists, so each pair stays aligned whatever order the set is walked in.
    std::vector<qint64> tables, ids;
    for (const auto& k : keys) {
        tables.push_back(qint32(k.first));
        ids.push_back(qint32(k.second));
    }
    return bindAll({Value(intArray(tables)), Value(intArray(ids))}, false);
}

void PgBackend::forgetReleased(const QSet<QPair<quint32, quint32>>& keys)
{
    // Bookkeeping alone: no unlock is sent from here.
    for (const auto& k : keys) {
        claims_.remove(k);
        endRelease_.remove(k);
        commitRelease_.remove(k);
    }
}

// The transaction has ended: the claims released inside it are given
// back (with those released at its commit when `committed`).
void PgBackend::releaseEnded(bool committed)
{
    // A copy, as the member is cleared before the unlock goes out. After a rollback the releases
    // tied to the commit are dropped without unlocking.
    QSet<QPair<quint32, quint32>> freed = endRelease_;
    if (committed)
        freed += commitRelease_;
    endRelease_.clear();
    commitRelease_.clear();
    if (freed.isEmpty())
        return;
    std::vector<qint64> tables, ids;
    for (const auto& k : std::as_const(freed)) {
        claims_.remove(k);
        tables.push_back(qint32(k.first));
        ids.push_back(qint32(k.second));
    }
    releaseHeld(tables, ids);
}

void PgBackend::addUnlock(std::vector<Step>& steps, Unlock& u, const QSet<QPair<quint32, quint32>>& keys)
{
    if (keys.isEmpty())
        return;
    u.bound = unlockBound(keys);
    // A prepared name is used just while this connection's generation matches the shared one;
    // otherwise the name stays empty and the unlock goes unnamed.
    if (preparedGeneration_ == shared().generation) {
        u.key = typedKey(unlockText(), u.bound);
        u.name = prepared_.value(u.key);
        // A text the server refused before is not tried again, and at kMostPrepared statements no
        // more are added; both cases also leave the name empty.
        if (u.name.isEmpty() && !refused_.contains(u.key) && prepared_.size() < kMostPrepared) {
            u.name = "corvane_p" + QByteArray::number(++preparedCount_);
            // The positions are noted before each push and later index the results: with 3 steps
            // already queued, the prepare is 3 and the unlock 4.
            u.prepareAt = steps.size();
            steps.push_back(Step::preparing(u.name, unlockText(), 2, u.bound.types.data()));
        }
    }
    u.at = steps.size();
    steps.push_back(Step::statement(unlockText(), u.bound, u.name));
}

// After its exchange: a prepare that ran is the session's; an unlock that
// did not run although its transaction `ended` goes again unnamed.
void PgBackend::unlockSent(const std::vector<Result>& rs, const Unlock& u, bool ended)
{
    // Position -1 means that no unlock was added to this exchange.
    if (u.at == size_t(-1))
        return;
    // The exchange may return fewer results than steps, so each position is checked before use.
    PGresult* p = u.prepareAt < rs.size() ? rs[u.prepareAt].r : nullptr;
    // An accepted prepare is remembered and a refused one is barred. Any other status, such as a
    // step skipped in an aborted pipeline, records nothing, so a later unlock may try again.
    if (p && PQresultStatus(p) == PGRES_COMMAND_OK)
        prepared_.insert(u.key, u.name);
    else if (p && PQresultStatus(p) == PGRES_FATAL_ERROR)
        refused_.insert(u.key);
    PGresult* r = u.at < rs.size() ? rs[u.at].r : nullptr;
    if (ended && !(r && PQresultStatus(r) == PGRES_TUPLES_OK))
        Result again(execDirect(unlockText(), u.bound));
}

} // namespace db::detail
