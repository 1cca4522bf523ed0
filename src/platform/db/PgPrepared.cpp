// The PostgreSQL engine: texts prepared once a session, and their plans.
#include "platform/db/LayerSettings.h"
#include "platform/db/PgBackend.h"
#include "platform/db/PgPlanChoice.h"

#include <cstring>

namespace db::detail {

// With `generic` (outside a transaction) the server may keep one plan
// for the statement: it runs under plan_cache_mode = auto, set before it
// and set back after it, all in the one exchange and one transaction.
PgBackend::Result PgBackend::execPrepared(const QByteArray& name, const Bound& b, bool generic)
{
    sendBegin();
    ++layerCounters().roundTrips;
    if (!generic || inTx_ || PQenterPipelineMode(conn_) != 1)
        return Result(PQexecPrepared(conn_, name.constData(), int(b.values.size()), b.values.data(), b.lengths.data(),
                                     b.formats.data(), 0));
    sendPlain(kGenericPlans);
    PQsendQueryPrepared(conn_, name.constData(), int(b.values.size()), b.values.data(), b.lengths.data(), b.formats.data(), 0);
    sendPlain(kCustomPlans);
    PQpipelineSync(conn_);
    std::vector<Result> rs = readPipeline(1);
    PQexitPipelineMode(conn_);
    if (rs.size() == 3) {
        // one implicit transaction: a failed statement undoes the setting
        // with it, and a failed setting undoes the statement (its failure
        // is the answer then)
        for (const size_t i : {size_t(0), size_t(2)})
            if (PQresultStatus(rs[i].r) == PGRES_FATAL_ERROR)
                return std::move(rs[i]);
        return std::move(rs[1]);
    }
    if (PQstatus(conn_) != CONNECTION_OK)
        return Result(); // the caller reports the connection's failure
    return Result(PQmakeEmptyPGresult(conn_, PGRES_FATAL_ERROR));
}

// The answer of the setting back to planning each run: a session where it
// failed keeps auto, so the pool resets it whole.
void PgBackend::noteCustomPlansBack(PGresult* r)
{
    if (!r || PQresultStatus(r) != PGRES_TUPLES_OK)
        sessionChanged_ = true;
}

// Whether a prepared text may keep one plan, worked out once a name.
bool PgBackend::planFits(const QByteArray& name, const QByteArray& text)
{
    const auto it = planFits_.constFind(name);
    if (it != planFits_.cend())
        return *it;
    if (planFits_.size() >= 4 * kMostPrepared)
        planFits_.clear();
    const bool fits = genericPlanFits(text);
    planFits_.insert(name, fits);
    return fits;
}

// A SELECT, UPDATE or DELETE is run again and again (a window's reads
// each time it opens, its save): prepared on first use.
bool PgBackend::preparable(const QByteArray& text)
{
    return text.startsWith("SELECT ") || text.startsWith("UPDATE ") || text.startsWith("DELETE ") || text.startsWith("WITH ");
}

// A prepared text's key: the text and the types its values were bound
// with (a number beyond int4 or a null gives another one).
QByteArray PgBackend::typedKey(const QByteArray& text, const Bound& b)
{
    QByteArray key = text;
    key += '\0';
    key.append(reinterpret_cast<const char*>(b.types.data()), qsizetype(b.types.size() * sizeof(unsigned)));
    return key;
}

// Runs a text by its prepared name, preparing it in the same exchange
// the first time; no result when the server refuses to prepare it (the
// caller runs it unprepared, which reports what is wrong).
PgBackend::Result PgBackend::runTypedPrepared(const QByteArray& text, const Bound& b, int parameterCount, bool commitAfter)
{
    return runPrepared(typedKey(text, b), text, b, parameterCount, commitAfter, b.types.data());
}

// The same under `key`, prepared with the parameters' `types` (null for
// an insert: the server's, from its columns; it plans each run).
PgBackend::Result PgBackend::runPrepared(const QByteArray& key, const QByteArray& text, const Bound& b, int parameterCount,
                                         bool commitAfter, const unsigned* types)
{
    dropStalePrepared();
    if (const auto it = prepared_.constFind(key); it != prepared_.cend())
        return inTx_ ? execInSavepoint(text, b, *it, commitAfter) : execPrepared(*it, b, types && planFits(*it, text));
    if (refused_.contains(key))
        return Result();
    if (refused_.size() >= kMostPrepared)
        refused_.clear();
    if (prepared_.size() >= kMostPrepared)
        forgetPrepared(QByteArray());
    const QByteArray name = "corvane_p" + QByteArray::number(++preparedCount_);
    const Step parse = Step::preparing(name, text, parameterCount, types);
    Result r;
    if (inTx_) {
        bool refused = false;
        r = execInSavepoint(text, b, name, commitAfter, &parse, &refused);
        if (refused) {
            refused_.insert(key);
            return Result();
        }
    } else {
        std::vector<Result> rs = pipeline({parse, Step::statement(text, b, name)});
        if (!rs[0].r || PQresultStatus(rs[0].r) != PGRES_COMMAND_OK) {
            refused_.insert(key);
            return Result();
        }
        r = std::move(rs[1]);
    }
    prepared_.insert(key, name);
    return r;
}

// The failure of an UPDATE that had to match a row and matched none.
bool PgBackend::noRowMatched(PGresult* r)
{
    const char* message = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return message && std::strstr(message, kNoRowMatched);
}

// After a schema change made through this program since the session's
// texts were prepared: they are dropped on the server and prepared anew
// as they are needed. Never called in pipeline mode (nothing would go).
void PgBackend::dropStalePrepared()
{
    if (preparedGeneration_ == shared().generation)
        return;
    Q_ASSERT(prepared_.isEmpty() || PQpipelineStatus(conn_) == PQ_PIPELINE_OFF);
    forgetPrepared(QByteArray());
    preparedGeneration_ = shared().generation;
}

// Drops one prepared text, or all of them for an empty text.
void PgBackend::forgetPrepared(const QByteArray& text)
{
    if (text.isEmpty()) {
        if (!prepared_.isEmpty()) {
            const QByteArray sql = "DEALLOCATE ALL; " + preparePlanSettings();
            Result gone(exec(sql.constData()));
            // no answer in pipeline mode: nothing was sent, the settings stay prepared
            if (gone.r)
                settingsPrepared_ = PQresultStatus(gone.r) == PGRES_COMMAND_OK;
        }
        prepared_.clear();
        refused_.clear();
        return;
    }
    const auto it = prepared_.find(text);
    if (it == prepared_.end())
        return;
    const QByteArray sql = "DEALLOCATE " + it.value();
    Result gone(exec(sql.constData()));
    prepared_.erase(it);
}

// A failure of a prepared text that a change of its table since it was
// prepared may explain: the plan or a value no longer fits (classes 0A,
// 22, 42; never a refused write or a wait for a lock).
bool PgBackend::mayBeStale(PGresult* r)
{
    if (!r || PQresultStatus(r) != PGRES_FATAL_ERROR)
        return false;
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return state && (qstrncmp(state, "0A", 2) == 0 || qstrncmp(state, "22", 2) == 0 || qstrncmp(state, "42", 2) == 0);
}

} // namespace db::detail
