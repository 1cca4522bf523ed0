// The PostgreSQL engine: the connection and the session: checkout, reset, settings.
#include "platform/db/LayerSettings.h"
#include "platform/db/PgBackend.h"

#include <QRegularExpression>

#include <algorithm>

namespace db::detail {

const QByteArray& PgBackend::preparePlanSettings()
{
    static const QByteArray sql = [] {
        QByteArray out;
        for (const PlanSetting& s : kPlanSettings)
            out += QByteArray("PREPARE ") + s.name + " AS " + s.text + "; ";
        return out;
    }();
    return sql;
}

PgBackend::PgBackend(const ConnectionInfo& info)
{
    info_ = info;
    QString host = info.server.trimmed(), port;
    static const QRegularExpression withPort(QStringLiteral("^(.*)[:,](\\d+)$"));
    if (auto m = withPort.match(host); m.hasMatch()) {
        host = m.captured(1);
        port = m.captured(2);
    }
    if (host.isEmpty() || host == QLatin1String("(local)") || host == QLatin1String("."))
        host = QStringLiteral("localhost");
    const LayerSettings& ls = layerSettings();
    const QByteArray hostB = host.toUtf8(), portB = port.toUtf8(), dbB = info.database.toUtf8();
    const QByteArray userB = info.user.toUtf8(), pwB = info.password.toUtf8();
    const QByteArray appB = QString(ls.applicationName + u'@' + ls.computerName).left(63).toUtf8();
    // prepared statements are planned for their values at each run: a
    // generic plan of a key range can read the whole table
    const QByteArray optB = QStringLiteral("-c lock_timeout=%1ms -c statement_timeout=%2s -c plan_cache_mode=force_custom_plan")
                                .arg(lockWaitMs(ls.commandTimeoutSeconds))
                                .arg(ls.commandTimeoutSeconds)
                                .toUtf8();
    std::vector<const char*> keys, vals;
    auto add = [&](const char* k, const QByteArray& v) {
        if (!v.isEmpty()) {
            keys.push_back(k);
            vals.push_back(v.constData());
        }
    };
    add("host", hostB);
    add("port", portB);
    add("dbname", dbB);
    if (!info.trusted) {
        add("user", userB);
        add("password", pwB);
    }
    add("application_name", appB);
    static const QByteArray timeout("3"), enc("UTF8");
    add("connect_timeout", timeout);
    add("client_encoding", enc);
    add("options", optB);
    keys.push_back(nullptr);
    vals.push_back(nullptr);
    ++layerCounters().sessionsOpened;
    conn_ = PQconnectdbParams(keys.data(), vals.data(), 0);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        const QString msg = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QStringLiteral("out of memory");
        if (conn_)
            PQfinish(conn_);
        conn_ = nullptr;
        throw connectError(msg);
    }
    PQsetNoticeReceiver(
        conn_, [](void*, const PGresult*) {}, nullptr);
    timeoutSeconds_ = ls.commandTimeoutSeconds;
    lockWaitMs_ = lockWaitMs(ls.commandTimeoutSeconds);
    // part of making the session, as its start is (not counted)
    Result prepared(PQexec(conn_, preparePlanSettings().constData()));
    settingsPrepared_ = prepared.r && PQresultStatus(prepared.r) == PGRES_COMMAND_OK;
}

PgBackend::~PgBackend()
{
    endSharedHold();
    if (conn_)
        PQfinish(conn_);
}

void PgBackend::acquire(bool exclusive)
{
    const LayerSettings& ls = layerSettings();
    const QString app = QString(ls.applicationName + u'@' + ls.computerName).left(63);
    QByteArray gateSql = exclusive ? "SELECT pg_try_advisory_lock($1::int4, 0), set_config('application_name', $2, false)"
                                   : "SELECT pg_try_advisory_lock_shared($1::int4, 0), set_config('application_name', $2, false)";
    if (!timeOutsFollowSettings()) {
        // a session taken from the pool under other settings follows them
        // from its first statement, at no exchange of its own
        gateSql += ", " + timeoutConfig(ls.commandTimeoutSeconds);
        timeoutSeconds_ = ls.commandTimeoutSeconds;
        lockWaitMs_ = lockWaitMs(ls.commandTimeoutSeconds);
    }
    const char* gate = gateSql.constData();
    const auto values = params({QString::number(qint32(gateKey())), app});
    if (!exclusive && shared().sharedHolds.load() > 0 && (resetInFlight_ || PQenterPipelineMode(conn_) == 1)) {
        // another session of this program holds the database shared, so
        // nobody holds it exclusively: the gate is not waited for, and what
        // this session sends next goes behind it (its answer, and the last
        // user's reset's, are taken in first; see readAheadUpTo)
        const auto expect = [this](AheadAnswer answer) {
            ReadAhead entry;
            entry.taken = true;
            entry.answer = answer;
            readsAhead_.push_back(std::move(entry));
        };
        if (resetInFlight_)
            expect(AheadAnswer::Reset);
        resetInFlight_ = false;
        const bool sent = PQsendQueryParams(conn_, gate, 2, nullptr, values.data(), nullptr, nullptr, 0) == 1;
        if (sent)
            PQpipelineSync(conn_);
        expect(AheadAnswer::Gate);
        readsInPipeline_ = true;
        readsWriteGeneration_ = shared().writeGeneration;
        gateUncounted_ = true;
        if (sent)
            return;
        readAheadUpTo(readsAhead_.size()); // the connection failed: reported here, as a gate waited for
    }
    Result r;
    if (resetInFlight_) {
        // the last user's reset is still unanswered: the gate goes after it
        // and both answers come back in one wait
        PQsendQueryParams(conn_, gate, 2, nullptr, values.data(), nullptr, nullptr, 0);
        sync();
        std::vector<Result> rs = readPipeline(2);
        resetInFlight_ = false;
        PQexitPipelineMode(conn_);
        if (rs.size() != 2 || !rs[0].r || PQresultStatus(rs[0].r) != PGRES_TUPLES_OK
            || PQtransactionStatus(conn_) != PQTRANS_IDLE)
            throw DbError(err::Busy, QStringLiteral("A pooled connection could not be reset."), ReplacedMarker);
        r = std::move(rs[1]);
    } else {
        r = Result(execParams(gate, 2, nullptr, values.data(), nullptr, nullptr, 0));
    }
    check(r.r);
    if (QByteArray(PQgetvalue(r.r, 0, 0)) != "t") {
        if (exclusive)
            throw DbError(err::InUse,
                          QStringLiteral("The database is in use by another connection; it cannot be opened exclusively."));
        throw DbError(err::InUse, QStringLiteral("The database is opened exclusively by another user."));
    }
    if (!exclusive)
        holdShared();
}

// The server granted this session's shared hold on the database.
void PgBackend::holdShared()
{
    if (holdsShared_)
        return;
    holdsShared_ = true;
    ++shared().sharedHolds;
}

void PgBackend::endSharedHold()
{
    if (!holdsShared_)
        return;
    holdsShared_ = false;
    if (const auto s = sharedPtr())
        --s->sharedHolds;
}

// Gives back the gate and the roster name. A session that changed nothing
// else sends that without waiting (the next checkout reads the answer);
// one that holds claims, kept a transaction open or changed its settings
// is reset in full and waited for, so that it is known good when taken.
void PgBackend::release()
{
    dropReadsAhead();
    endSharedHold();
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || resetInFlight_)
        return;
    if (inTx_)
        rollback();
    const LayerSettings& ls = layerSettings();
    const bool openTransaction = PQtransactionStatus(conn_) != PQTRANS_IDLE;
    const bool timeoutChanged = !timeOutsFollowSettings();
    const bool plansChanged = !parallelPlans_;
    QByteArray sql = "SELECT pg_advisory_unlock_all(), set_config('application_name', "
                     + dialect().literal(ls.applicationName + QStringLiteral(" (idle)")).toUtf8() + ", false)";
    if (claims_.isEmpty() && !openTransaction && !sessionChanged_ && !timeoutChanged && !plansChanged
        && PQenterPipelineMode(conn_) == 1) {
        PQsendQueryParams(conn_, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        PQpipelineSync(conn_);
        resetInFlight_ = true;
        return;
    }
    // the prepared texts stay unless the session itself prepared or
    // dropped some: the next use runs them without preparing them anew
    QByteArray full;
    const bool dropped = sessionChanged_;
    if (openTransaction)
        full += "ROLLBACK; ";
    if (sessionChanged_) {
        full += "RESET ALL; DEALLOCATE ALL; UNLISTEN *; " + preparePlanSettings();
        prepared_.clear();
        refused_.clear();
    } else if (plansChanged) {
        full += "RESET max_parallel_workers_per_gather; ";
    }
    full += sql + ", " + timeoutConfig(ls.commandTimeoutSeconds);
    parallelPlans_ = true;
    claims_.clear();
    sessionChanged_ = false;
    timeoutSeconds_ = ls.commandTimeoutSeconds;
    lockWaitMs_ = lockWaitMs(ls.commandTimeoutSeconds);
    Result r(exec(full.constData()));
    check(r.r); // a session that cannot be reset is not pooled again
    settingsPrepared_ = settingsPrepared_ || dropped; // prepared again after the DEALLOCATE ALL
}

void PgBackend::settle()
{
    if (!resetInFlight_)
        return;
    std::vector<Result> rs = readPipeline(1);
    resetInFlight_ = false;
    PQexitPipelineMode(conn_);
    if (rs.empty() || !rs[0].r || PQresultStatus(rs[0].r) != PGRES_TUPLES_OK) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
}

bool PgBackend::healthy()
{
    return conn_ && PQstatus(conn_) == CONNECTION_OK && (resetInFlight_ || PQtransactionStatus(conn_) == PQTRANS_IDLE);
}

bool PgBackend::reusableAsIs() const
{
    // reads sent ahead and not yet taken in keep it busy, not in a transaction
    return conn_ && PQstatus(conn_) == CONNECTION_OK && !resetInFlight_ && !inTx_ && openCursors_ == 0 && claims_.isEmpty()
           && !sessionChanged_ && timeOutsFollowSettings()
           && (readsInPipeline_ || PQtransactionStatus(conn_) == PQTRANS_IDLE);
}

void PgBackend::setCommandTimeout(int seconds)
{
    if (seconds == timeoutSeconds_ && lockWaitMs(seconds) == lockWaitMs_)
        return;
    simple(QByteArray("SELECT " + timeoutConfig(seconds)).constData());
    timeoutSeconds_ = seconds;
    lockWaitMs_ = lockWaitMs(seconds);
}

void PgBackend::setParallelPlans(bool on)
{
    if (on == parallelPlans_)
        return;
    simple(on ? "RESET max_parallel_workers_per_gather" : "SET max_parallel_workers_per_gather = 0");
    parallelPlans_ = on;
}

int PgBackend::lockWaitMs(int timeoutSeconds)
{
    const int wait = std::max(timeoutSeconds * 1000 - 200, 100);
    const int busy = layerSettings().busyTimeoutMs;
    return busy > 0 ? std::min(busy, wait) : wait;
}

bool PgBackend::timeOutsFollowSettings() const
{
    const int seconds = layerSettings().commandTimeoutSeconds;
    return timeoutSeconds_ == seconds && lockWaitMs_ == lockWaitMs(seconds);
}

// Sets both time-outs of the session, as a select list.
QByteArray PgBackend::timeoutConfig(int timeoutSeconds)
{
    return QByteArray("set_config('statement_timeout', '") + QByteArray::number(timeoutSeconds)
           + "s', false), set_config('lock_timeout', '" + QByteArray::number(lockWaitMs(timeoutSeconds)) + "ms', false)";
}

// The answer of a checkout sent without waiting. One that failed (never
// expected: another session held the database shared when it was sent)
// ends the session and is thrown as the checkout's own failure would be.
void PgBackend::checkoutAnswer(AheadAnswer answer, PGresult* r)
{
    if (answer == AheadAnswer::Gate && gateUncounted_) {
        ++layerCounters().roundTrips; // nothing went with it: waited for on its own
        gateUncounted_ = false;
    }
    const bool ok =
        r && PQresultStatus(r) == PGRES_TUPLES_OK && (answer == AheadAnswer::Reset || QByteArray(PQgetvalue(r, 0, 0)) == "t");
    if (ok) {
        if (answer == AheadAnswer::Gate)
            holdShared();
        return;
    }
    const DbError failure = answer == AheadAnswer::Reset || !r || PQresultStatus(r) != PGRES_TUPLES_OK
                                ? DbError(err::Busy, QStringLiteral("A pooled connection could not be reset."))
                                : DbError(err::InUse, QStringLiteral("The database is opened exclusively by another user."));
    PQfinish(conn_);
    conn_ = nullptr;
    readsAhead_.clear();
    readsArrived_ = 0;
    readsInPipeline_ = false;
    throw failure;
}

DbError PgBackend::connectError(const QString& msg)
{
    static const QRegularExpression logon(
        QStringLiteral("authentication failed|no pg_hba\\.conf entry|role \".*\" does not exist|database \".*\" does not exist|"
                       "password|permission denied|Peer authentication"),
        QRegularExpression::CaseInsensitiveOption);
    if (logon.match(msg).hasMatch())
        return DbError(err::LogonRefused, msg);
    return DbError(err::ServerUnreachable, msg, err::ServerUnreachable);
}

std::unique_ptr<Backend> openPostgres(const ConnectionInfo& info) { return std::make_unique<PgBackend>(info); }

} // namespace db::detail
