// The PostgreSQL engine: statements and transactions.
#include "platform/db/BoundValues.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/PgBackend.h"
#include "platform/db/PgReadOnlyBound.h"

#include <cctype>

namespace db::detail {

StatementResult PgBackend::runAndCommit(const QString& sql, const Params& values, int parameterCount)
{
    if (!inTx_)
        return runStatement(sql, values, parameterCount, false);
    StatementResult r = runStatement(sql, values, parameterCount, true);
    if (inTx_)
        commit(); // sent on its own (the statement needed a second try)
    return r;
}

// With `commitAfter` inside a transaction, the COMMIT goes with the
// statement; a failed statement leaves the transaction open.
StatementResult PgBackend::runStatement(const QString& sql, const Params& values, int parameterCount, bool commitAfter)
{
    checkParameterCount(parameterCount, values.size());
    seen(sql, values);
    const QByteArray text = sql.toUtf8();
    if (!readsAhead_.empty()) {
        if (Result ahead = takeReadAhead(text, values); ahead.r)
            return convert(ahead.r);
        collectAhead(); // what is still on its way comes in before anything else goes
    }
    if (!text.startsWith("SELECT "))
        ++shared().writeGeneration;
    if (!sessionChanged_ && changesSession(text))
        sessionChanged_ = true;
    if (text.startsWith("INSERT ")) {
        // an insert is run again and again (a recordset's added rows):
        // parsed and planned once, the server taking each value's type
        // from its column; prepared in the exchange of its first run
        const Bound u = bindAll(values, false);
        if (Result r = runPrepared(text, text, u, parameterCount, commitAfter, nullptr); r.r) {
            if (!mayBeStale(r.r)) {
                check(r.r);
                return convert(r.r);
            }
            // perhaps prepared before another program changed its table
            // (the parameter types came from the old columns): the text
            // runs unprepared, which reports what is really wrong
            forgetPrepared(text);
        }
    }
    Bound b = bindAll(values, true);
    Result r;
    if (preparable(text)) {
        // parsed and planned once a connection, as the INSERTs, with the
        // values' own types (a text compared as citext stays so)
        r = runTypedPrepared(text, b, parameterCount, commitAfter);
        if (r.r && mayBeStale(r.r) && !noRowMatched(r.r)) {
            forgetPrepared(typedKey(text, b));
            r = Result();
        }
    }
    if (!r.r)
        r = inTx_ ? execInSavepoint(text, b, QByteArray(), commitAfter) : execDirect(text, b);
    if (failedOnTypes(r.r)) {
        // a text value compared with a number or date: let the server infer
        Bound u = bindAll(values, false);
        r = inTx_ ? execInSavepoint(text, u, QByteArray(), commitAfter) : execDirect(text, u);
    }
    check(r.r);
    return convert(r.r);
}

StatementResult PgBackend::runReadOnly(const QString& sql, const Params& values, int parameterCount, const QStringList& tables,
                                       int timeoutSeconds)
{
    const QByteArray start = "BEGIN; SET LOCAL statement_timeout = '"
                             + QByteArray::number(timeoutSeconds > 0 ? timeoutSeconds : timeoutSeconds_) + "s'";
    QString refused;
    Result r =
        underReadOnlyBound(sql, values, parameterCount, tables, start, refused, [&](const QByteArray& text, const Bound& b) {
            // the server refuses every write of a READ ONLY transaction
            simple("SET TRANSACTION READ ONLY");
            return execDirect(text, b);
        });
    if (!refused.isEmpty())
        throw DbError(err::Command, refused);
    check(r.r);
    return convert(r.r);
}

QString PgBackend::readOnlyRefusal(const QString& sql, const Params& values, int parameterCount, const QStringList& tables)
{
    QString refused;
    Result r = underReadOnlyBound(sql, values, parameterCount, tables, "BEGIN", refused,
                                  [](const QByteArray&, const Bound&) { return Result(); });
    if (refused.isEmpty() && r.r)
        check(r.r);
    return refused;
}

// A statement of runReadOnly (engine SQL) in a transaction of its own
// that `start` begins and a rollback ends: checked against the read-only
// bound (PgReadOnlyBound.h), then given to `then` when it keeps within
// it. `refused` says why it does not; the answer holds the server's
// failure when the statement cannot be parsed.
template <typename Then>
PgBackend::Result PgBackend::underReadOnlyBound(const QString& sql, const Params& values, int parameterCount,
                                                const QStringList& tables, const QByteArray& start, QString& refused, Then then)
{
    if (inTx_)
        throw DbError(err::Command, QStringLiteral("A read-only selection cannot run inside a transaction."));
    checkParameterCount(parameterCount, values.size());
    seen(sql, values);
    // the extended protocol takes exactly one statement
    const QByteArray text = sql.toUtf8();
    auto attempt = [&](bool typed) {
        simple(start.constData());
        Result r;
        try {
            const Bound b = bindAll(values, typed);
            r = checkReadOnlyBound(text, b, tables, refused);
            if (!r.r && refused.isEmpty())
                r = then(text, b);
        } catch (...) {
            Result end(exec("ROLLBACK"));
            throw;
        }
        Result end(exec("ROLLBACK"));
        return r;
    };
    Result r = attempt(true);
    if (failedOnTypes(r.r)) {
        refused.clear();
        r = attempt(false);
    }
    return r;
}

// Inside the open transaction: what the statement uses, as the server
// parses it, against the bound; nothing of it runs.
PgBackend::Result PgBackend::checkReadOnlyBound(const QByteArray& text, const Bound& b, const QStringList& tables,
                                                QString& refused)
{
    Result prepared(prepareOn("", text.constData(), int(b.values.size()), b.types.data()));
    if (!prepared.r || PQresultStatus(prepared.r) != PGRES_COMMAND_OK)
        return prepared;
    ++layerCounters().roundTrips;
    Result described(PQdescribePrepared(conn_, ""));
    check(described.r);
    QByteArray oids = "{";
    for (int i = 0; i < PQnparams(described.r); ++i)
        oids += (i ? "," : "") + QByteArray::number(PQparamtype(described.r, i));
    oids += '}';
    QStringList types;
    const char* const oidValues[] = {oids.constData()};
    Result typeNames(execParams(kReadOnlyBoundTypeNames, 1, nullptr, oidValues, nullptr, nullptr, 0));
    check(typeNames.r);
    for (int i = 0; i < PQntuples(typeNames.r); ++i)
        types << QString::fromUtf8(PQgetvalue(typeNames.r, i, 0));
    Result body(execParams(ReadOnlyBoundFunction(types, text).constData(), 0, nullptr, nullptr, nullptr, nullptr, 0));
    if (!body.r || PQresultStatus(body.r) != PGRES_COMMAND_OK)
        return body;
    Result uses(execParams(kReadOnlyBoundReferences, 0, nullptr, nullptr, nullptr, nullptr, 0));
    check(uses.r);
    std::vector<ReadOnlyReference> used;
    QString ownSchema;
    for (int i = 0; i < PQntuples(uses.r); ++i) {
        auto at = [&](int c) { return QString::fromUtf8(PQgetvalue(uses.r, i, c)); };
        used.push_back({at(0), at(1), at(2), at(3), at(4)});
        ownSchema = at(5);
    }
    refused = ReadOnlyBoundRefusal(used, ownSchema, tables);
    return Result();
}

// Prepares a batch's text as "corvane_batch"; false when the server refuses
// it (inside a transaction the refusal is undone to a savepoint).
bool PgBackend::prepareBatch(const QByteArray& text, int parameterCount)
{
    // a failed prepare must not abort the caller's transaction
    if (inTx_)
        Result sp(exec("SAVEPOINT corvane_prepare"));
    Result p(prepareOn("corvane_batch", text.constData(), parameterCount, nullptr));
    const bool prepared = p.r && PQresultStatus(p.r) == PGRES_COMMAND_OK;
    if (inTx_)
        Result end(exec(prepared ? "RELEASE SAVEPOINT corvane_prepare"
                                 : "ROLLBACK TO SAVEPOINT corvane_prepare; RELEASE SAVEPOINT corvane_prepare"));
    return prepared;
}

// Takes in the results of the statements sent so far, up to the sync; the
// first failure's text and number are kept.
void PgBackend::drainToSync(QString& firstError, std::int32_t& firstNumber)
{
    for (;;) {
        PGresult* res = PQgetResult(conn_);
        if (!res) {
            if (PQstatus(conn_) != CONNECTION_OK)
                break;
            continue;
        }
        const auto st = PQresultStatus(res);
        if (st == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            break;
        }
        if ((st == PGRES_FATAL_ERROR) && firstError.isEmpty()) {
            DbError e = resultError(res);
            firstError = e.description();
            firstNumber = e.number();
        }
        PQclear(res);
    }
}

void PgBackend::runMany(const QString& sql, const std::vector<Params>& rows, int parameterCount)
{
    if (rows.empty())
        return;
    ++shared().writeGeneration;
    const QByteArray text = sql.toUtf8();
    // a failed batch must not abort the caller's transaction either
    const bool guarded = inTx_;
    if (guarded)
        simple("SAVEPOINT corvane_batch");
    auto undo = [&] {
        if (guarded)
            Result back(exec("ROLLBACK TO SAVEPOINT corvane_batch; RELEASE SAVEPOINT corvane_batch"));
    };
    // parsed once: the server infers each parameter's type from its place
    const bool prepared = prepareBatch(text, parameterCount);
    if (PQenterPipelineMode(conn_) != 1) {
        const QString message = QString::fromUtf8(PQerrorMessage(conn_));
        undo();
        throw DbError(err::Command, message);
    }
    std::vector<Bound> bound;
    bound.reserve(rows.size());
    size_t sent = 0;
    QString firstError;
    std::int32_t firstNumber = 0;
    constexpr size_t Chunk = 500;
    for (const auto& p : rows) {
        if (int(p.size()) != parameterCount) {
            sync();
            drainToSync(firstError, firstNumber);
            PQexitPipelineMode(conn_);
            undo();
            if (prepared)
                Result gone(exec("DEALLOCATE corvane_batch"));
            throw parameterCountError(parameterCount, p.size());
        }
        bound.push_back(bindAll(p, !prepared));
        const Bound& b = bound.back();
        if (prepared)
            PQsendQueryPrepared(conn_, "corvane_batch", int(b.values.size()), b.values.data(), b.lengths.data(), b.formats.data(),
                                0);
        else
            PQsendQueryParams(conn_, text.constData(), int(b.values.size()), b.types.data(), b.values.data(), b.lengths.data(),
                              b.formats.data(), 0);
        ++sent;
        if (sent % Chunk == 0) {
            sync();
            drainToSync(firstError, firstNumber);
            bound.clear();
            if (!firstError.isEmpty())
                break;
        }
    }
    if (firstError.isEmpty() && sent % Chunk != 0) {
        sync();
        drainToSync(firstError, firstNumber);
    }
    PQexitPipelineMode(conn_);
    if (!firstError.isEmpty())
        undo();
    else if (guarded)
        simple("RELEASE SAVEPOINT corvane_batch");
    if (prepared)
        Result gone(exec("DEALLOCATE corvane_batch"));
    if (!firstError.isEmpty())
        throw DbError(firstNumber, firstError);
}

// The BEGIN waits for the transaction's first statement and goes with it.
void PgBackend::begin()
{
    if (inTx_)
        return;
    ++shared().writeGeneration;
    inTx_ = true;
    beginPending_ = true;
    schemaChanged_ = false;
}

// The statements still waiting, the COMMIT and the unlock of the claims
// released meanwhile (and of `keys`) go in one exchange. A waiting
// statement that fails is reported as itself and leaves the transaction
// open; a COMMIT that fails ends it and keeps `keys` held.
void PgBackend::commitReleasing(const std::vector<QPair<QString, qint64>>& keys)
{
    for (const auto& [table, id] : keys) {
        const auto key = qMakePair(fnv1a32(claimKey(table).toUtf8()), quint32(id));
        if (claims_.contains(key))
            commitRelease_.insert(key);
    }
    if (!inTx_) {
        afterCommit_.clear();
        if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE)
            simple("COMMIT");
        releaseEnded(true);
        return;
    }
    if (beginPending_ && pending_.empty()) {
        afterCommit_.clear();
        inTx_ = beginPending_ = false; // nothing was sent
        releaseEnded(true);
        return;
    }
    std::vector<Step> steps{Step::plain("COMMIT")};
    const QSet<QPair<quint32, quint32>> freed = endRelease_ + commitRelease_;
    Unlock unlock;
    addUnlock(steps, unlock, freed);
    std::vector<Result> rs;
    try {
        bool redo = !mayGoBare(QByteArray());
        if (!redo)
            rs = pipeline(steps, 0, &redo);
        if (redo)
            rs = pipeline(std::move(steps));
    } catch (...) {
        commitRelease_.clear(); // the transaction goes on: nothing is released yet
        throw;
    }
    inTx_ = false;
    plansSet_ = false;
    if (!rs[0].r || PQresultStatus(rs[0].r) != PGRES_COMMAND_OK) {
        // ended all the same: what it released goes now, the rest stays held
        commitRelease_.clear();
        const DbError e = rs[0].r ? resultError(rs[0].r) : DbError(err::Busy, QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
        releaseEnded(false);
        throw e;
    }
    unlockSent(rs, unlock, true);
    forgetReleased(freed);
}

// The row count is checked on the server: an UPDATE that matched nothing
// fails there, so its COMMIT (and the unlock after it) is skipped and the
// statement undone to its savepoint, with nothing to wait for first.
long long PgBackend::updateAndCommit(const QString& sql, const Params& values, int parameterCount,
                                     const std::vector<QPair<QString, qint64>>& keys)
{
    if (!inTx_ || openCursors_ > 0)
        return Backend::updateAndCommit(sql, values, parameterCount, keys);
    for (const auto& [table, id] : keys) {
        const auto key = qMakePair(fnv1a32(claimKey(table).toUtf8()), quint32(id));
        if (claims_.contains(key))
            commitRelease_.insert(key);
    }
    const QString checked = QLatin1String(kCheckedWrite) + sql
                            + QStringLiteral(" RETURNING 1) SELECT CASE WHEN COUNT(*) > 0 THEN COUNT(*) ELSE ('")
                            + QLatin1String(kNoRowMatched) + QStringLiteral(" ' || COUNT(*))::int8 END FROM corvane_written");
    StatementResult r;
    try {
        r = runStatement(checked, values, parameterCount, true);
    } catch (const DbError& e) {
        commitRelease_.clear(); // the transaction goes on: nothing is released
        if (e.description().contains(QLatin1String(kNoRowMatched)))
            return 0;
        throw;
    }
    if (inTx_)
        commitReleasing({}); // sent on its own (the statement needed a second try)
    return r.rows.empty() || r.rows[0].empty() ? 0 : r.rows[0][0].toLong();
}

void PgBackend::rollback()
{
    inTx_ = false;
    plansSet_ = false;
    pending_.clear(); // never sent
    afterCommit_.clear();
    commitRelease_.clear();
    if (beginPending_) {
        beginPending_ = false;
        releaseEnded(false);
        return;
    }
    if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE && !endRelease_.isEmpty()) {
        // the claims released inside it go with the ROLLBACK
        const QSet<QPair<quint32, quint32>> freed = endRelease_;
        std::vector<Step> steps{Step::plain("ROLLBACK")};
        Unlock unlock;
        addUnlock(steps, unlock, freed);
        try {
            const std::vector<Result> rs = pipeline(std::move(steps));
            unlockSent(rs, unlock, rs[0].r && PQresultStatus(rs[0].r) == PGRES_COMMAND_OK);
        } catch (const DbError&) {
        }
        forgetReleased(freed); // a session that failed here is not pooled: its locks end with it
        return;
    }
    if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE)
        Result r(exec("ROLLBACK"));
    releaseEnded(false);
}

void PgBackend::runLater(const QString& sql, const Params& values, int parameterCount)
{
    if (!inTx_ || openCursors_ > 0) {
        run(sql, values, parameterCount);
        return;
    }
    checkParameterCount(parameterCount, values.size());
    const QByteArray text = sql.toUtf8();
    if (!sessionChanged_ && changesSession(text))
        sessionChanged_ = true;
    pending_.push_back(Pending{text, bindAll(values, true)});
}

// Reads the results of a pipeline up to its `syncs`-th sync.
std::vector<PgBackend::Result> PgBackend::readPipeline(int syncs)
{
    std::vector<Result> results;
    while (syncs > 0) {
        PGresult* res = PQgetResult(conn_);
        if (!res) {
            if (PQstatus(conn_) != CONNECTION_OK)
                break;
            continue;
        }
        if (PQresultStatus(res) == PGRES_PIPELINE_SYNC) {
            PQclear(res);
            --syncs;
            continue;
        }
        results.emplace_back(res);
    }
    return results;
}

// A transaction begun with nothing sent yet: its BEGIN goes first, and
// so do the statements waiting to be sent.
void PgBackend::sendBegin()
{
    collectAhead();
    if (!pending_.empty()) {
        pipeline({});
        return;
    }
    if (!beginPending_)
        return;
    beginPending_ = false;
    ++layerCounters().roundTrips;
    Result r(PQexec(conn_, dialect().beginWrite()));
    if (!r.r || PQresultStatus(r.r) != PGRES_COMMAND_OK)
        inTx_ = false;
    check(r.r);
}

// Every exchange that waits for the server goes through these, counted.
PGresult* PgBackend::exec(const char* sql)
{
    sendBegin();
    ++layerCounters().roundTrips;
    countSavepoint(sql);
    return PQexec(conn_, sql);
}

void PgBackend::countSavepoint(const char* sql)
{
    if (qstrncmp(sql, "SAVEPOINT ", 10) == 0)
        ++layerCounters().savepoints;
}

PGresult* PgBackend::execParams(const char* sql, int n, const unsigned* types, const char* const* values, const int* lengths,
                                const int* formats, int resultFormat)
{
    sendBegin();
    ++layerCounters().roundTrips;
    return PQexecParams(conn_, sql, n, types, values, lengths, formats, resultFormat);
}

PGresult* PgBackend::prepareOn(const char* name, const char* text, int n, const unsigned* types)
{
    sendBegin();
    ++layerCounters().roundTrips;
    return PQprepare(conn_, name, text, n, types);
}

PGresult* PgBackend::describePortal(const char* name)
{
    collectAhead();
    ++layerCounters().roundTrips;
    return PQdescribePortal(conn_, name);
}

void PgBackend::sync()
{
    ++layerCounters().roundTrips;
    PQpipelineSync(conn_);
}

// Sends a text without parameters into the pipeline; a plan setting by
// its prepared name.
int PgBackend::sendPlain(const char* text)
{
    if (settingsPrepared_)
        for (const PlanSetting& s : kPlanSettings)
            if (s.text == text)
                return PQsendQueryPrepared(conn_, s.name, 0, nullptr, nullptr, nullptr, 0);
    return PQsendQueryParams(conn_, text, 0, nullptr, nullptr, nullptr, nullptr, 0);
}

PgBackend::Result PgBackend::execDirect(const QByteArray& text, const Bound& b)
{
    return Result(execParams(text.constData(), int(b.values.size()), b.types.data(), b.values.data(), b.lengths.data(),
                             b.formats.data(), 0));
}

// A text that changes the session's own state (settings, prepared or
// listening names, its transaction): the pool resets it whole.
bool PgBackend::changesSession(const QByteArray& text)
{
    const QByteArray head = text.left(16).trimmed().toUpper();
    if (head.startsWith("SET LOCAL "))
        return false; // ends with the transaction
    for (const char* word :
         {"SET", "RESET", "DISCARD", "LISTEN", "PREPARE", "BEGIN", "START", "COMMIT", "ROLLBACK", "END", "ABORT"}) {
        const qsizetype n = qsizetype(qstrlen(word));
        if (head.startsWith(word) && (head.size() == n || !std::isalpha(static_cast<unsigned char>(head.at(n)))))
            return true;
    }
    return false;
}

bool PgBackend::failedOnTypes(PGresult* r)
{
    if (!r || PQresultStatus(r) != PGRES_FATAL_ERROR)
        return false;
    const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
    return state && (qstrcmp(state, "42883") == 0 || qstrcmp(state, "42804") == 0 || qstrcmp(state, "42725") == 0);
}

void PgBackend::simple(const char* sql)
{
    Result r(exec(sql));
    check(r.r);
}

} // namespace db::detail
