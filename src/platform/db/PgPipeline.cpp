// The PostgreSQL engine: a transaction's statements sent in one exchange, each under its savepoint.
#include "platform/db/LayerSettings.h"
#include "platform/db/PgBackend.h"
#include "platform/db/PgPlanChoice.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <utility>

namespace db::detail {

// Whether the statements of an exchange before its COMMIT (at `commitAt`
// of `steps`) are writes of one row by its key, one at least (the
// statements' savepoints and prepares aside).
bool PgBackend::keyedWritesOnly(const std::vector<Pending>& waiting, const std::vector<Step>& steps, size_t commitAt)
{
    const auto fits = [this](const QByteArray& text) {
        const auto it = keyedFits_.constFind(text);
        if (it != keyedFits_.cend())
            return *it;
        if (keyedFits_.size() >= 4 * kMostPrepared)
            keyedFits_.clear();
        return *keyedFits_.insert(QByteArray(text.constData(), text.size()), keyedWriteFits(text));
    };
    for (const Pending& p : waiting)
        if (!fits(p.text))
            return false;
    bool writes = !waiting.empty();
    for (size_t i = 0; i < commitAt && i < steps.size(); ++i) {
        const Step& st = steps[i];
        if (st.prepare || (!st.bound && statementSavepoint(st.text)))
            continue;
        if (!st.bound || !fits(QByteArray::fromRawData(st.text, qstrlen(st.text))))
            return false;
        writes = true;
    }
    return writes;
}

bool PgBackend::statementSavepoint(const char* text)
{
    return qstrcmp(text, "SAVEPOINT corvane_stmt") == 0 || qstrcmp(text, "RELEASE SAVEPOINT corvane_stmt") == 0;
}

// Where the COMMIT is among the steps (size_t(-1): none).
size_t PgBackend::commitIndex(const std::vector<Step>& steps)
{
    for (size_t i = 0; i < steps.size(); ++i)
        if (!steps[i].bound && !steps[i].prepare && qstrcmp(steps[i].text, "COMMIT") == 0)
            return i;
    return size_t(-1);
}

// Rolls a failed statement back to its savepoint; a transaction that
// planned its keyed writes once plans each run again from here on.
void PgBackend::undoStatement()
{
    static const QByteArray undo = "ROLLBACK TO SAVEPOINT corvane_stmt; RELEASE SAVEPOINT corvane_stmt";
    static const QByteArray undoPlans = undo + "; " + kLocalCustomPlans;
    Result r(exec((plansSet_ ? undoPlans : undo).constData()));
    plansSet_ = false;
}

// A transaction whose first exchange is still to be sent, holding only
// row updates and deletes so far: that exchange may go without a
// savepoint a statement (see pipeline). An insert is not among them: sent
// again after a failure it would take another ID.
bool PgBackend::mayGoBare(const QByteArray& statement) const
{
    const auto rowWrite = [](QByteArrayView text) {
        if (text.startsWith(kCheckedWrite))
            text = text.sliced(qsizetype(sizeof kCheckedWrite) - 1);
        return text.startsWith("UPDATE ") || text.startsWith("DELETE ");
    };
    return beginPending_ && openCursors_ == 0 && (statement.isEmpty() || rowWrite(statement))
           && std::all_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return rowWrite(p.text); });
}

// The statements waiting to be sent, appended to `steps`, each under its
// savepoint unless `bare`, by its prepared name (prepared in this exchange
// when new to the session); where each one's prepare and run stand among
// the results, counted from `first`.
std::vector<PgBackend::WaitingAt> PgBackend::addWaiting(std::vector<Step>& steps, size_t first,
                                                        const std::vector<Pending>& waiting, bool bare)
{
    std::vector<WaitingAt> at(waiting.size());
    QHash<QByteArray, QByteArray> preparing; // typed keys prepared in this exchange
    for (size_t w = 0; w < waiting.size(); ++w) {
        const Pending& p = waiting[w];
        if (!bare)
            steps.push_back(Step::plain("SAVEPOINT corvane_stmt"));
        if (!p.plain && preparable(p.text)) {
            at[w].key = typedKey(p.text, p.bound);
            at[w].name = prepared_.value(at[w].key, preparing.value(at[w].key));
            if (at[w].name.isEmpty() && !refused_.contains(at[w].key) && prepared_.size() + preparing.size() < kMostPrepared) {
                at[w].name = "corvane_p" + QByteArray::number(++preparedCount_);
                preparing.insert(at[w].key, at[w].name);
                at[w].prepareAt = steps.size() - first;
                steps.push_back(Step::preparing(at[w].name, p.text, int(p.bound.values.size()), p.bound.types.data()));
            }
        }
        at[w].statementAt = steps.size() - first;
        steps.push_back(Step::statement(p.text, p.bound, at[w].name));
        if (!bare)
            steps.push_back(Step::plain("RELEASE SAVEPOINT corvane_stmt"));
    }
    return at;
}

// Sends the steps in pipeline mode with one sync (and after it the reads
// asked for after the COMMIT, when `readsAfter`) and takes in one result
// per step; pipeline mode ends unless those reads are on their way.
std::vector<PgBackend::Result> PgBackend::sendSteps(const std::vector<Step>& steps, bool readsAfter)
{
    std::vector<Result> results;
    results.reserve(steps.size());
    if (PQenterPipelineMode(conn_) != 1)
        throw DbError(err::Busy, QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    for (const Step& st : steps) {
        if (st.prepare)
            PQsendPrepare(conn_, st.name, st.text, st.parameterCount, st.types);
        else if (!st.bound) {
            countSavepoint(st.text);
            sendPlain(st.text);
        } else if (st.name)
            PQsendQueryPrepared(conn_, st.name, int(st.bound->values.size()), st.bound->values.data(), st.bound->lengths.data(),
                                st.bound->formats.data(), 0);
        else
            PQsendQueryParams(conn_, st.text, int(st.bound->values.size()), st.bound->types.data(), st.bound->values.data(),
                              st.bound->lengths.data(), st.bound->formats.data(), 0);
    }
    sync();
    std::vector<AheadRead> after;
    if (readsAfter)
        after = std::exchange(afterCommit_, {});
    if (!after.empty()) {
        readsAhead_.clear(); // all taken in above; sent before the transaction began: not taken now
        readsArrived_ = 0;
        queueReads(after);
    }
    for (;;) {
        PGresult* res = PQgetResult(conn_);
        if (!res) {
            if (PQstatus(conn_) != CONNECTION_OK)
                break;
            continue; // end of one statement's results
        }
        if (PQresultStatus(res) == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            break;
        }
        results.emplace_back(res);
    }
    if (!readsAhead_.empty() && !after.empty()) {
        readsInPipeline_ = true; // their answers are taken in when asked for
        readsWriteGeneration_ = shared().writeGeneration;
    } else {
        PQexitPipelineMode(conn_);
    }
    results.resize(steps.size());
    return results;
}

// After an exchange: a waiting statement that failed is the exchange's
// error; the rest of it was not run and the transaction goes on without
// it. True when it is to be sent again unprepared (with those after it,
// in pending_).
bool PgBackend::waitingFailed(const std::vector<Result>& results, std::vector<Pending>& waiting, const std::vector<WaitingAt>& at)
{
    for (size_t w = 0; w < waiting.size(); ++w) {
        const WaitingAt& a = at[w];
        PGresult* prepared = a.prepareAt != WaitingAt::kNone ? results[a.prepareAt].r : nullptr;
        const bool prepareFailed = prepared && PQresultStatus(prepared) == PGRES_FATAL_ERROR;
        if (prepared && PQresultStatus(prepared) == PGRES_COMMAND_OK)
            prepared_.insert(a.key, a.name);
        PGresult* r = results[a.statementAt].r;
        const bool failed = r && PQresultStatus(r) == PGRES_FATAL_ERROR;
        if (!failed && !prepareFailed)
            continue;
        const bool again = prepareFailed || (!a.name.isEmpty() && mayBeStale(r));
        const DbError e = resultError(prepareFailed ? prepared : r);
        undoStatement();
        if (!again)
            throw e;
        // refused by the server, or perhaps prepared before another
        // program changed its table: this one and those after it go
        // again, this one unprepared, which reports what is really wrong
        if (prepareFailed)
            refused_.insert(a.key);
        else
            forgetPrepared(a.key);
        waiting[w].plain = true;
        pending_.assign(std::make_move_iterator(waiting.begin() + qsizetype(w)), std::make_move_iterator(waiting.end()));
        return true;
    }
    return false;
}

// Sends the steps in one round trip, after the BEGIN of a transaction
// that has sent nothing yet, and answers one result per step. After a
// failed step the server skips the rest of them (PGRES_PIPELINE_ABORTED);
// a failed BEGIN is thrown.
// With `bareCommitAt` (the index of the steps' COMMIT, in a transaction
// that mayGoBare) the waiting statements go without their savepoints.
// A step before the COMMIT that fails then ends the server's transaction:
// it is rolled back and the waiting statements before the failed one are
// sent again under their savepoints, which leaves the transaction as a
// savepoint would have; a failed waiting statement is then thrown as
// before, one to be sent again unprepared sets `redo` (the caller sends
// its exchange again the usual way), and a failed step of `steps` is
// answered as it failed, nothing to undo.
std::vector<PgBackend::Result> PgBackend::pipeline(std::vector<Step> steps, size_t bareCommitAt, bool* redo)
{
    collectAhead();
    const bool withBegin = beginPending_;
    const bool bare = withBegin && bareCommitAt != size_t(-1);
    beginPending_ = false;
    // the statements waiting to be sent go first, each under its savepoint,
    // by its prepared name (prepared in this exchange when new to the session)
    std::vector<Pending> waiting = std::move(pending_);
    pending_.clear();
    // the reads asked for after the COMMIT follow it in this exchange
    const bool readsAfter = !afterCommit_.empty() && std::any_of(steps.begin(), steps.end(), [](const Step& st) {
        return !st.bound && qstrcmp(st.text, "COMMIT") == 0;
    });
    // names prepared in this exchange: texts prepared before a schema change go first
    if (!waiting.empty() || readsAfter)
        dropStalePrepared();
    const std::vector<Step> asked = steps;
    std::vector<Step> before;
    if (withBegin)
        before.push_back(Step::plain(dialect().beginWrite()));
    const size_t first = before.size();
    // the transaction ends in this exchange, its writes in it all of one
    // row by its key: each text planned once a session
    if (const size_t commitAt = bare ? bareCommitAt : commitIndex(steps);
        commitAt != size_t(-1) && keyedWritesOnly(waiting, steps, commitAt)) {
        before.push_back(Step::plain(kKeyedWritePlans));
        plansSet_ = !bare; // a statement undone to its savepoint keeps the setting
    }
    const std::vector<WaitingAt> at = addWaiting(before, first, waiting, bare);
    const size_t prefix = before.size() - first;
    steps.insert(steps.begin(), before.begin(), before.end());
    std::vector<Result> results = sendSteps(steps, readsAfter);
    if (withBegin) {
        Result begun = std::move(results.front());
        results.erase(results.begin());
        if (!begun.r || PQresultStatus(begun.r) != PGRES_COMMAND_OK) {
            inTx_ = false;
            pending_.clear();
            Result end(exec("ROLLBACK"));
            check(begun.r);
        }
    }
    if (bare) {
        size_t failedAt = 0;
        while (failedAt < prefix + bareCommitAt
               && !(results[failedAt].r && PQresultStatus(results[failedAt].r) == PGRES_FATAL_ERROR))
            ++failedAt;
        if (failedAt < prefix + bareCommitAt)
            return bareFailed(std::move(results), std::move(waiting), at, failedAt, prefix, redo);
    }
    if (waitingFailed(results, waiting, at))
        return pipeline(asked);
    results.erase(results.begin(), results.begin() + qsizetype(prefix));
    return results;
}

// A bare exchange's step before its COMMIT failed (at `failedAt` of its
// results, the BEGIN's taken off; `prefix` of them are the waiting
// statements'): see pipeline.
std::vector<PgBackend::Result> PgBackend::bareFailed(std::vector<Result> results, std::vector<Pending> waiting,
                                                     const std::vector<WaitingAt>& at, size_t failedAt, size_t prefix, bool* redo)
{
    Result end(exec("ROLLBACK"));
    size_t failedWaiting = 0;
    while (failedWaiting < waiting.size() && at[failedWaiting].statementAt < failedAt)
        ++failedWaiting;
    // a prepare is the session's: those that ran stay, whatever the transaction did
    for (size_t w = 0; w < waiting.size() && w <= failedWaiting; ++w) {
        PGresult* prepared = at[w].prepareAt != WaitingAt::kNone ? results[at[w].prepareAt].r : nullptr;
        if (prepared && PQresultStatus(prepared) == PGRES_COMMAND_OK)
            prepared_.insert(at[w].key, at[w].name);
    }
    beginPending_ = true; // still begun, nothing of it on the server
    pending_.assign(std::make_move_iterator(waiting.begin()),
                    std::make_move_iterator(waiting.begin() + qsizetype(failedWaiting)));
    if (!pending_.empty())
        pipeline({});
    if (failedWaiting == waiting.size()) {
        results.erase(results.begin(), results.begin() + qsizetype(prefix));
        return results;
    }
    const WaitingAt& a = at[failedWaiting];
    PGresult* prepared = a.prepareAt != WaitingAt::kNone ? results[a.prepareAt].r : nullptr;
    const bool prepareFailed = prepared && PQresultStatus(prepared) == PGRES_FATAL_ERROR;
    PGresult* r = results[a.statementAt].r;
    const DbError e = resultError(prepareFailed ? prepared : r);
    if (!(prepareFailed || (!a.name.isEmpty() && mayBeStale(r))))
        throw e;
    if (prepareFailed)
        refused_.insert(a.key);
    else
        forgetPrepared(a.key);
    waiting[failedWaiting].plain = true;
    pending_.insert(pending_.end(), std::make_move_iterator(waiting.begin() + qsizetype(failedWaiting)),
                    std::make_move_iterator(waiting.end()));
    *redo = true;
    return {};
}

// Inside a transaction a failed statement must not lose it: each statement
// runs under a savepoint, sent together in one round trip (with the
// transaction's BEGIN when it is the first, and its COMMIT when
// `commitAfter`). A prepared text is run by its name.
// With `prepareFirst` the text is prepared in the same exchange; when the
// server refuses it nothing else ran, `refused` is set and no result is
// answered.
PgBackend::Result PgBackend::execInSavepoint(const QByteArray& text, const Bound& b, const QByteArray& name, bool commitAfter,
                                             const Step* prepareFirst, bool* refused)
{
    if (commitAfter && mayGoBare(text)) {
        // the whole transaction in this exchange: no savepoint needed
        bool redo = false;
        Result r = execBare(text, b, name, prepareFirst, refused, redo);
        if (!redo)
            return r;
    }
    // a read that may keep one plan runs under the server's own choice,
    // set and set back inside its savepoint (undone with it on a failure)
    const bool generic = !name.isEmpty() && text.startsWith("SELECT ") && planFits(name, text);
    std::vector<Step> steps{Step::plain("SAVEPOINT corvane_stmt")};
    if (prepareFirst)
        steps.push_back(*prepareFirst);
    if (generic)
        steps.push_back(Step::plain(kLocalAutoPlans));
    const size_t at = steps.size();
    steps.push_back(Step::statement(text, b, name));
    if (generic)
        steps.push_back(Step::plain(kLocalCustomPlans));
    steps.push_back(Step::plain("RELEASE SAVEPOINT corvane_stmt"));
    const size_t commitAt = steps.size();
    // the claims released inside the transaction go with its COMMIT
    const QSet<QPair<quint32, quint32>> freed = commitAfter ? endRelease_ + commitRelease_ : QSet<QPair<quint32, quint32>>();
    Unlock unlock;
    if (commitAfter) {
        steps.push_back(Step::plain("COMMIT"));
        addUnlock(steps, unlock, freed);
    }
    std::vector<Result> rs = pipeline(std::move(steps));
    if (prepareFirst && (!rs[1].r || PQresultStatus(rs[1].r) != PGRES_COMMAND_OK)) {
        undoStatement();
        *refused = true;
        return Result();
    }
    Result statement = std::move(rs[at]);
    if (statement.r && PQresultStatus(statement.r) == PGRES_FATAL_ERROR) {
        // the transaction goes on without it (the COMMIT was skipped)
        undoStatement();
        return statement;
    }
    if (commitAfter && statement.r)
        endedByCommit(rs, commitAt, unlock, freed);
    return statement;
}

// The COMMIT sent with a statement ended the transaction: what it released
// goes with it (after a failed COMMIT only what ended), and a failure is
// thrown.
void PgBackend::endedByCommit(const std::vector<Result>& rs, size_t commitAt, const Unlock& unlock,
                              const QSet<QPair<quint32, quint32>>& freed)
{
    inTx_ = false;
    plansSet_ = false;
    PGresult* committed = rs[commitAt].r;
    if (!committed || PQresultStatus(committed) != PGRES_COMMAND_OK) {
        commitRelease_.clear();
        releaseEnded(false);
    } else {
        unlockSent(rs, unlock, true);
        forgetReleased(freed);
    }
    check(committed);
}

// execInSavepoint's statement sent with the BEGIN, the waiting writes and
// the COMMIT of its transaction, without savepoints (see pipeline).
PgBackend::Result PgBackend::execBare(const QByteArray& text, const Bound& b, const QByteArray& name, const Step* prepareFirst,
                                      bool* refused, bool& redo)
{
    std::vector<Step> steps;
    if (prepareFirst)
        steps.push_back(*prepareFirst);
    const size_t at = steps.size();
    steps.push_back(Step::statement(text, b, name));
    const size_t commitAt = steps.size();
    steps.push_back(Step::plain("COMMIT"));
    const QSet<QPair<quint32, quint32>> freed = endRelease_ + commitRelease_;
    Unlock unlock;
    addUnlock(steps, unlock, freed);
    std::vector<Result> rs = pipeline(std::move(steps), commitAt, &redo);
    if (redo)
        return Result();
    if (prepareFirst && (!rs[0].r || PQresultStatus(rs[0].r) != PGRES_COMMAND_OK)) {
        *refused = true; // the transaction stands as before the prepare
        return Result();
    }
    Result statement = std::move(rs[at]);
    if (statement.r && PQresultStatus(statement.r) == PGRES_FATAL_ERROR)
        return statement; // the transaction stands as before it, the COMMIT not sent
    if (statement.r)
        endedByCommit(rs, commitAt, unlock, freed);
    return statement;
}

} // namespace db::detail
