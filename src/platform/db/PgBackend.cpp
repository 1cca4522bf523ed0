// The PostgreSQL engine: the "SQL Server" data source.
#include "platform/db/Backend.h"
#include "platform/db/BoundValues.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/PgPlanChoice.h"
#include "platform/db/PgRowStream.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>
#include <thread>

#include <libpq-fe.h>

namespace db::detail {

namespace {

constexpr quint32 BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25,
                  OidOid = 26, Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043,
                  DateOid = 1082, TimestampOid = 1114, TimestamptzOid = 1184, NumericOid = 1700;

// A prepared text that fits one plan runs under the server's own choice; the
// session's own setting (planned each run) comes back after it.
constexpr char kGenericPlans[] = "SELECT set_config('plan_cache_mode', 'auto', false)";
constexpr char kCustomPlans[] = "SELECT set_config('plan_cache_mode', 'force_custom_plan', false)";
// A transaction of keyed row writes alone plans each text once a session;
// the setting ends with the transaction.
constexpr char kKeyedWritePlans[] = "SELECT set_config('plan_cache_mode', 'force_generic_plan', true)";
// Inside a transaction: the server's own choice for one read that fits one
// plan, and the session's planning each run set back for the transaction.
constexpr char kLocalAutoPlans[] = "SELECT set_config('plan_cache_mode', 'auto', true)";
constexpr char kLocalCustomPlans[] = "SELECT set_config('plan_cache_mode', 'force_custom_plan', true)";

// The settings above, prepared once a session under these names: each run
// then costs the server neither a parse nor a plan.
struct PlanSetting {
    const char* text;
    const char* name;
};
constexpr PlanSetting kPlanSettings[] = {{kGenericPlans, "corvane_plans_auto"},
                                         {kCustomPlans, "corvane_plans_custom"},
                                         {kKeyedWritePlans, "corvane_plans_keyed"},
                                         {kLocalAutoPlans, "corvane_plans_local_auto"},
                                         {kLocalCustomPlans, "corvane_plans_local_custom"}};

// The SQL that prepares them (after a DEALLOCATE ALL, again).
const QByteArray& preparePlanSettings()
{
    static const QByteArray sql = [] {
        QByteArray out;
        for (const PlanSetting& s : kPlanSettings)
            out += QByteArray("PREPARE ") + s.name + " AS " + s.text + "; ";
        return out;
    }();
    return sql;
}

// What an UPDATE that must match a row says when it matched none, and how
// such an update begins.
constexpr char kNoRowMatched[] = "corvane: no row matched";
constexpr char kCheckedWrite[] = "WITH corvane_written AS (";

// What an answer in a connection's pipeline is: a read's rows, or the answer
// of a checkout sent without waiting (the last user's reset, the gate).
enum class AheadAnswer { Read, Reset, Gate };

struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* p = nullptr) : r(p) {}
    ~Result() { if (r) PQclear(r); }
    Result(Result&& o) noexcept : r(o.r) { o.r = nullptr; }
    Result& operator=(Result&& o) noexcept { if (this != &o) { if (r) PQclear(r); r = o.r; o.r = nullptr; } return *this; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
};

// Reads to their end are streamed unless CORVANE_PG_SERVER_CURSORS is set
// (every read by a server cursor, as for measuring the two apart).
bool streamReads()
{
    static const bool stream = !qEnvironmentVariableIsSet("CORVANE_PG_SERVER_CURSORS");
    return stream;
}

// What holds the connection with answers still to come (a cursor's FETCH
// sent ahead, a read's rows): takes them in before anything else is sent.
class TakesAnswers {
public:
    virtual void collect() = 0;

protected:
    ~TakesAnswers() = default;
};

class PgBackend final : public Backend {
public:
    explicit PgBackend(const ConnectionInfo& info)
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
        auto add = [&](const char* k, const QByteArray& v) { if (!v.isEmpty()) { keys.push_back(k); vals.push_back(v.constData()); } };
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
        PQsetNoticeReceiver(conn_, [](void*, const PGresult*) {}, nullptr);
        timeoutSeconds_ = ls.commandTimeoutSeconds;
        // part of making the session, as its start is (not counted)
        Result prepared(PQexec(conn_, preparePlanSettings().constData()));
        settingsPrepared_ = prepared.r && PQresultStatus(prepared.r) == PGRES_COMMAND_OK;
    }

    ~PgBackend() override
    {
        endSharedHold();
        if (conn_)
            PQfinish(conn_);
    }

    Engine engine() const override { return Engine::Postgres; }

    void acquire(bool exclusive) override
    {
        const LayerSettings& ls = layerSettings();
        const QString app = QString(ls.applicationName + u'@' + ls.computerName).left(63);
        const char* gate = exclusive
                               ? "SELECT pg_try_advisory_lock($1::int4, 0), set_config('application_name', $2, false)"
                               : "SELECT pg_try_advisory_lock_shared($1::int4, 0), set_config('application_name', $2, false)";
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
                throw DbError(err::InUse, QStringLiteral("The database is in use by another connection; it cannot be opened exclusively."));
            throw DbError(err::InUse, QStringLiteral("The database is opened exclusively by another user."));
        }
        if (!exclusive)
            holdShared();
    }

    // The server granted this session's shared hold on the database.
    void holdShared()
    {
        if (holdsShared_)
            return;
        holdsShared_ = true;
        ++shared().sharedHolds;
    }

    void endSharedHold()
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
    void release() override
    {
        dropReadsAhead();
        endSharedHold();
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK || resetInFlight_)
            return;
        if (inTx_)
            rollback();
        const LayerSettings& ls = layerSettings();
        const bool openTransaction = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        const bool timeoutChanged = timeoutSeconds_ != ls.commandTimeoutSeconds;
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
        Result r(exec(full.constData()));
        check(r.r); // a session that cannot be reset is not pooled again
        settingsPrepared_ = settingsPrepared_ || dropped; // prepared again after the DEALLOCATE ALL
    }

    void settle() override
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

    bool healthy() override
    {
        return conn_ && PQstatus(conn_) == CONNECTION_OK && (resetInFlight_ || PQtransactionStatus(conn_) == PQTRANS_IDLE);
    }

    bool reusableAsIs() const override
    {
        // reads sent ahead and not yet taken in keep it busy, not in a transaction
        return conn_ && PQstatus(conn_) == CONNECTION_OK && !resetInFlight_ && !inTx_ && openCursors_ == 0 && claims_.isEmpty()
               && !sessionChanged_ && timeoutSeconds_ == layerSettings().commandTimeoutSeconds
               && (readsInPipeline_ || PQtransactionStatus(conn_) == PQTRANS_IDLE);
    }

    StatementResult run(const QString& sql, const Params& values, int parameterCount) override
    {
        return runStatement(sql, values, parameterCount, false);
    }

    StatementResult runAndCommit(const QString& sql, const Params& values, int parameterCount) override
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
    StatementResult runStatement(const QString& sql, const Params& values, int parameterCount, bool commitAfter)
    {
        if (int(values.size()) != parameterCount)
            throw DbError(err::Command, QStringLiteral("The statement has %1 parameters; %2 values were given.")
                                            .arg(parameterCount).arg(values.size()));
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

    StatementResult runReadOnly(const QString& sql, const Params& values, int parameterCount, const QStringList& tables,
                                int timeoutSeconds) override
    {
        Q_UNUSED(tables);
        if (inTx_)
            throw DbError(err::Command, QStringLiteral("A read-only selection cannot run inside a transaction."));
        if (int(values.size()) != parameterCount)
            throw DbError(
                err::Command,
                QStringLiteral("The statement has %1 parameters; %2 values were given.").arg(parameterCount).arg(values.size()));
        seen(sql, values);
        // the extended protocol takes exactly one statement; the server
        // refuses every write inside a READ ONLY transaction
        const QByteArray text = sql.toUtf8();
        const QByteArray start = "BEGIN READ ONLY; SET LOCAL statement_timeout = '"
                                 + QByteArray::number(timeoutSeconds > 0 ? timeoutSeconds : timeoutSeconds_) + "s'";
        auto attempt = [&](bool typed) {
            simple(start.constData());
            Result r = execDirect(text, bindAll(values, typed));
            Result end(exec("ROLLBACK"));
            return r;
        };
        Result r = attempt(true);
        if (failedOnTypes(r.r))
            r = attempt(false);
        check(r.r);
        return convert(r.r);
    }

    // A server cursor, fetched a batch at a time, in a read transaction that
    // lasts while any cursor of the session is open; the columns' types are
    // worked out once, when it is opened.
    class Cursor final : public CursorBackend, public TakesAnswers {
    public:
        Cursor(PgBackend& b, QByteArray name) : b_(b), name_(std::move(name)) { ++b_.openCursors_; }
        ~Cursor() override { close(); }

        void describe(std::vector<ColumnType>* known)
        {
            if (known && !known->empty()) {
                types_ = *known;
                return;
            }
            Result d(b_.describePortal(name_.constData()));
            b_.check(d.r);
            StatementResult shape;
            types_ = b_.describe(d.r, shape);
            if (known)
                *known = types_;
        }

        // The rows of the FETCH sent ahead, or of one sent now; while the
        // caller works on them the server reads the next batch (a FETCH sent
        // without waiting, taken in by the next call, by close, or by the
        // backend before it sends anything else) and a thread of the
        // cursor's own takes that batch in and converts its values.
        int fetch(std::vector<std::vector<Value>>& rows, int max) override
        {
            if (done_ || closed_ || max <= 0)
                return 0;
            int asked = max;
            Result r;
            std::vector<std::vector<Value>> converted;
            if (aheadSent_) {
                collect();
                r = std::move(ahead_);
                converted = std::move(converted_);
                converted_.clear();
                asked = aheadRows_;
                aheadSent_ = false;
            } else {
                r = Result(b_.exec(fetchText(max).constData()));
            }
            if (!r.r || PQresultStatus(r.r) != PGRES_TUPLES_OK)
                done_ = true;
            b_.check(r.r);
            const int nr = PQntuples(r.r);
            if (nr < asked)
                done_ = true;
            else
                sendAhead(max);
            rows.reserve(rows.size() + size_t(nr));
            if (converted.size() == size_t(nr)) {
                for (auto& row : converted)
                    rows.push_back(std::move(row));
            } else {
                for (int i = 0; i < nr; ++i)
                    rows.push_back(rowOf(r.r, i));
            }
            return nr;
        }

        // Takes in the answer of the FETCH sent ahead (kept for the next
        // fetch): waits for the cursor's thread when it is taking it in.
        void collect() override
        {
            if (!aheadSent_ || b_.ahead_ != this)
                return;
            b_.ahead_ = nullptr;
            if (reader_.joinable())
                reader_.join();
            else
                take();
        }

        void close() override
        {
            if (closed_)
                return;
            closed_ = true;
            collect();
            ahead_ = Result();
            converted_.clear();
            // a read: ending its transaction closes every cursor of it
            if (--b_.openCursors_ == 0)
                b_.rollback();
            else if (!done_ && PQtransactionStatus(b_.conn_) == PQTRANS_INTRANS)
                Result r(b_.exec(QByteArray("CLOSE " + name_).constData()));
        }

    private:
        QByteArray fetchText(int max) const { return "FETCH FORWARD " + QByteArray::number(max) + " FROM " + name_; }

        void sendAhead(int max)
        {
            aheadSent_ = false;
            b_.collectAhead(); // another cursor's, should one be open
            if (PQsendQuery(b_.conn_, fetchText(max).constData()) != 1)
                return; // fetched in turn by the next call
            ++layerCounters().roundTrips;
            aheadSent_ = true;
            aheadRows_ = max;
            b_.ahead_ = this;
            // nothing else uses the connection until collect() has joined it
            // (without a thread, collect() takes the answer in itself)
            try {
                reader_ = std::thread([this] {
                    take();
                    convertAhead();
                });
            } catch (const std::system_error&) {
            }
        }

        // The answer of the FETCH sent ahead: its result, then the end of its results.
        void take()
        {
            ahead_ = Result(PQgetResult(b_.conn_));
            while (PGresult* extra = PQgetResult(b_.conn_))
                PQclear(extra);
            if (!ahead_.r)
                ahead_ = Result(PQmakeEmptyPGresult(b_.conn_, PGRES_FATAL_ERROR));
        }

        // Its rows' values (left to fetch when this fails).
        void convertAhead() noexcept
        {
            if (PQresultStatus(ahead_.r) != PGRES_TUPLES_OK)
                return;
            try {
                const int nr = PQntuples(ahead_.r);
                converted_.reserve(size_t(nr));
                for (int i = 0; i < nr; ++i)
                    converted_.push_back(rowOf(ahead_.r, i));
            } catch (...) {
                converted_.clear();
            }
        }

        std::vector<Value> rowOf(const PGresult* r, int i) const { return PgBackend::rowOf(r, i, types_); }

        PgBackend& b_;
        QByteArray name_;
        std::vector<ColumnType> types_;
        bool done_ = false;
        bool closed_ = false;
        bool aheadSent_ = false; // a FETCH of aheadRows_ rows sent, its answer not used yet
        int aheadRows_ = 0;
        Result ahead_; // its answer, once taken in
        std::vector<std::vector<Value>> converted_; // and its rows, when the cursor's thread converted them
        std::thread reader_; // takes the answer in while the caller works on the last rows
    };

    // A read to its end, outside any transaction: one statement whose rows
    // come a batch at a time (PgRowStream), holding the connection until the
    // last has come or the read is closed.
    class Stream final : public CursorBackend, public TakesAnswers {
    public:
        Stream(PgBackend& b, PGresult* first, std::vector<ColumnType> types)
            : b_(b),
              types_(std::move(types)),
              rows_(b.conn_, first, [this](const PGresult* r, int i) { return PgBackend::rowOf(r, i, types_); })
        {
            if (!rows_.ended())
                b_.ahead_ = this;
        }
        ~Stream() override { close(); }

        int fetch(std::vector<std::vector<Value>>& rows, int max) override
        {
            const int n = rows_.fetch(rows, max, [this](PGresult* failure) {
                release();
                b_.check(failure);
                throw DbError(err::Busy, QStringLiteral("The read ended before its last row."));
            });
            if (rows_.ended())
                release();
            return n;
        }

        // Something else is sent on the connection: the rows left come in first.
        void collect() override
        {
            rows_.takeAllIn();
            release();
        }

        void close() override
        {
            rows_.close();
            release();
        }

    private:
        void release()
        {
            if (b_.ahead_ == this && rows_.ended())
                b_.ahead_ = nullptr;
        }

        PgBackend& b_;
        std::vector<ColumnType> types_;
        PgRowStream rows_;
    };

    // Sends the read in single-row mode and takes its first answer; null when
    // the connection is not free for it (a server cursor reads it then).
    std::unique_ptr<CursorBackend> openStream(const QString& sql, const Params& values, std::vector<ColumnType>* columnTypes)
    {
        collectAhead();
        if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF || PQtransactionStatus(conn_) != PQTRANS_IDLE)
            return nullptr;
        const QByteArray text = sql.toUtf8();
        for (const bool typed : {true, false}) {
            const Bound b = bindAll(values, typed);
            layerCounters().roundTrips += 2; // the statement, and the mode set back after it (PgRowStream)
            if (PQsendQueryParams(conn_, text.constData(), int(b.values.size()), b.types.data(), b.values.data(),
                                  b.lengths.data(), b.formats.data(), 0)
                != 1)
                check(nullptr);
            if (PQsetSingleRowMode(conn_) != 1) {
                PgRowStream::drain(conn_);
                return nullptr;
            }
            Result first(PQgetResult(conn_));
            const ExecStatusType status = first.r ? PQresultStatus(first.r) : PGRES_FATAL_ERROR;
            if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
                PgRowStream::drain(conn_);
                // a text value compared with a number or date: let the server infer
                if (typed && failedOnTypes(first.r))
                    continue;
                PgRowStream::setModeBack(conn_);
                check(first.r);
                throw DbError(err::Command, QStringLiteral("The statement gives no rows."));
            }
            std::vector<ColumnType> types;
            if (columnTypes && !columnTypes->empty()) {
                types = *columnTypes;
            } else {
                StatementResult shape;
                types = describe(first.r, shape);
                if (columnTypes)
                    *columnTypes = types;
            }
            PGresult* answer = first.r;
            first.r = nullptr;
            return std::make_unique<Stream>(*this, answer, std::move(types));
        }
        return nullptr;
    }

    std::unique_ptr<CursorBackend> openCursor(const QString& sql, const Params& values, int parameterCount,
                                              std::vector<ColumnType>* columnTypes, bool allRows) override
    {
        // inside the caller's own transaction a failed read would abort it: read whole
        if (inTx_ && openCursors_ == 0)
            return Backend::openCursor(sql, values, parameterCount, columnTypes, allRows);
        if (int(values.size()) != parameterCount)
            throw DbError(
                err::Command,
                QStringLiteral("The statement has %1 parameters; %2 values were given.").arg(parameterCount).arg(values.size()));
        seen(sql, values);
        // a server cursor is never planned with parallel workers: a read to
        // its end outside a transaction is one statement streamed instead
        if (allRows && !inTx_ && openCursors_ == 0 && !resetInFlight_ && pending_.empty() && streamReads())
            if (auto stream = openStream(sql, values, columnTypes))
                return stream;
        if (openCursors_ == 0)
            begin();
        const QByteArray name = "corvane_cursor" + QByteArray::number(++cursorSerial_);
        auto cursor = std::make_unique<Cursor>(*this, name);
        const QByteArray text = "DECLARE " + name + " NO SCROLL CURSOR FOR " + sql.toUtf8();
        // a cursor is planned for its first rows (a tenth of them) unless told
        // otherwise: a read to the end would get nested loops where hashing
        // and one sort cost a fraction
        if (allRows)
            simple("SET LOCAL cursor_tuple_fraction = 1");
        Result r = execInSavepoint(text, bindAll(values, true));
        // a text value compared with a number or date: let the server infer
        if (failedOnTypes(r.r))
            r = execInSavepoint(text, bindAll(values, false));
        if (allRows)
            simple("SET LOCAL cursor_tuple_fraction = DEFAULT");
        check(r.r);
        cursor->describe(columnTypes);
        return cursor;
    }

    // Each read is sent with a sync of its own: one that fails aborts only
    // itself. A text new to the session is prepared in the same exchange.
    // Reads sent before and not yet taken stay, when this program wrote
    // nothing since: these go after them.
    void sendReadsAhead(const std::vector<AheadRead>& reads) override
    {
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK || inTx_ || openCursors_ > 0 || resetInFlight_ || reads.empty())
            return;
        // stale reads are dropped; answers still on their way that no reader
        // asks for (a checkout's, a setting's) are not waited for: these go after them
        const bool allTaken = std::all_of(readsAhead_.begin(), readsAhead_.end(), [](const ReadAhead& x) { return x.taken; });
        if ((!allTaken && shared().writeGeneration != readsWriteGeneration_) || (allTaken && readsArrived_ >= readsAhead_.size()))
            dropReadsAhead();
        // a schema change made through this program since: the prepared texts
        // are dropped on the server first, which pipeline mode would not
        // allow: answers still on their way are taken in before
        if (preparedGeneration_ != shared().generation) {
            if (!prepared_.isEmpty())
                collectAhead();
            dropStalePrepared();
        }
        const bool onTheirWay = readsInPipeline_;
        if (!onTheirWay && PQenterPipelineMode(conn_) != 1)
            return;
        const size_t before = readsAhead_.size();
        queueReads(reads);
        if (readsAhead_.size() == before) {
            if (!onTheirWay)
                PQexitPipelineMode(conn_);
            return;
        }
        ++layerCounters().roundTrips;
        gateUncounted_ = false; // waited for with these
        readsInPipeline_ = true;
        readsWriteGeneration_ = shared().writeGeneration;
    }

    // Inside a transaction: the reads go right after its COMMIT, in the
    // COMMIT's exchange; a rollback drops them. Outside one they are sent now.
    void readAfterCommit(const std::vector<AheadRead>& reads) override
    {
        if (!inTx_) {
            sendReadsAhead(reads);
            return;
        }
        afterCommit_ = reads;
    }

    // Sends the reads into the pipeline (the connection is in pipeline mode),
    // each with its sync, and notes them in readsAhead_.
    void queueReads(const std::vector<AheadRead>& reads)
    {
        Q_ASSERT(preparedGeneration_ == shared().generation); // stale texts dropped before pipeline mode
        QHash<QByteArray, QByteArray> preparing; // typed keys prepared in this exchange
        // reads that fit one plan run under auto: set where that changes,
        // each setting with a sync of its own (never skipped by a failed read)
        bool autoPlans = false;
        auto setPlans = [&](bool toAuto) {
            ReadAhead setting;
            setting.taken = true; // never a read's answer
            setting.plansBack = !toAuto;
            const bool sent = sendPlain(toAuto ? kGenericPlans : kCustomPlans) == 1 && PQpipelineSync(conn_) == 1;
            readsAhead_.push_back(std::move(setting));
            autoPlans = toAuto;
            return sent;
        };
        size_t sentReads = 0;
        for (const AheadRead& read : reads) {
            const QByteArray text = read.sql.toUtf8();
            if (int(read.params.size()) != read.parameterCount || !text.startsWith("SELECT "))
                continue;
            Bound b;
            try {
                b = bindAll(read.params, true);
            } catch (const DbError&) {
                continue; // refused when it runs
            }
            const QByteArray key = typedKey(text, b);
            ReadAhead entry;
            entry.key = aheadKey(key, b);
            QByteArray name = prepared_.value(key, preparing.value(key));
            if (name.isEmpty() && !refused_.contains(key) && prepared_.size() + preparing.size() < kMostPrepared) {
                name = entry.prepareName = "corvane_p" + QByteArray::number(++preparedCount_);
                entry.preparedKey = key;
            }
            // an unprepared text is planned for its values whatever the
            // setting, one without parameters once whatever it is
            const bool fits = !name.isEmpty() && planFits(name, text);
            if (read.parameterCount > 0 && fits != autoPlans && !setPlans(fits))
                break; // the connection failed: the next exchange reports it
            bool sent = true;
            if (!entry.prepareName.isEmpty()) {
                preparing.insert(key, name);
                sent = PQsendPrepare(conn_, name.constData(), text.constData(), read.parameterCount, b.types.data()) == 1;
            }
            const int n = int(b.values.size());
            if (sent)
                sent = (!name.isEmpty() ? PQsendQueryPrepared(conn_, name.constData(), n, b.values.data(), b.lengths.data(),
                                                              b.formats.data(), 0)
                                        : PQsendQueryParams(conn_, text.constData(), n, b.types.data(), b.values.data(),
                                                            b.lengths.data(), b.formats.data(), 0))
                       == 1;
            if (!sent)
                entry.key.clear(); // never taken: its answer, if any, is read past
            const bool synced = PQpipelineSync(conn_) == 1;
            readsAhead_.push_back(std::move(entry));
            ++sentReads;
            if (!sent || !synced)
                break; // the connection failed: the next exchange reports it
        }
        if (autoPlans)
            setPlans(false);
        layerCounters().readsSentAhead += sentReads;
    }

    void runMany(const QString& sql, const std::vector<Params>& rows, int parameterCount) override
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
        bool prepared = false;
        {
            // a failed prepare must not abort the caller's transaction
            if (inTx_)
                Result sp(exec("SAVEPOINT corvane_prepare"));
            Result p(prepareOn("corvane_batch", text.constData(), parameterCount, nullptr));
            prepared = p.r && PQresultStatus(p.r) == PGRES_COMMAND_OK;
            if (inTx_)
                Result end(exec(prepared ? "RELEASE SAVEPOINT corvane_prepare"
                                         : "ROLLBACK TO SAVEPOINT corvane_prepare; RELEASE SAVEPOINT corvane_prepare"));
        }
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
        auto drain = [&](size_t upto) {
            // read results of statements sent so far, up to the sync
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
            Q_UNUSED(upto);
        };
        constexpr size_t Chunk = 500;
        for (const auto& p : rows) {
            if (int(p.size()) != parameterCount) {
                sync();
                drain(sent);
                PQexitPipelineMode(conn_);
                undo();
                if (prepared)
                    Result gone(exec("DEALLOCATE corvane_batch"));
                throw DbError(err::Command, QStringLiteral("The statement has %1 parameters; %2 values were given.")
                                                .arg(parameterCount).arg(p.size()));
            }
            bound.push_back(bindAll(p, !prepared));
            const Bound& b = bound.back();
            if (prepared)
                PQsendQueryPrepared(conn_, "corvane_batch", int(b.values.size()), b.values.data(), b.lengths.data(), b.formats.data(), 0);
            else
                PQsendQueryParams(conn_, text.constData(), int(b.values.size()), b.types.data(), b.values.data(),
                                  b.lengths.data(), b.formats.data(), 0);
            ++sent;
            if (sent % Chunk == 0) {
                sync();
                drain(sent);
                bound.clear();
                if (!firstError.isEmpty())
                    break;
            }
        }
        if (firstError.isEmpty() && sent % Chunk != 0) {
            sync();
            drain(sent);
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
    void begin() override
    {
        if (inTx_)
            return;
        ++shared().writeGeneration;
        inTx_ = true;
        beginPending_ = true;
        schemaChanged_ = false;
    }
    void commit() override { commitReleasing({}); }

    // The statements still waiting, the COMMIT and the unlock of the claims
    // released meanwhile (and of `keys`) go in one exchange. A waiting
    // statement that fails is reported as itself and leaves the transaction
    // open; a COMMIT that fails ends it and keeps `keys` held.
    void commitReleasing(const std::vector<QPair<QString, qint64>>& keys) override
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
            const DbError e =
                rs[0].r ? resultError(rs[0].r) : DbError(err::Busy, QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
            releaseEnded(false);
            throw e;
        }
        unlockSent(rs, unlock, true);
        forgetReleased(freed);
    }

    // The row count is checked on the server: an UPDATE that matched nothing
    // fails there, so its COMMIT (and the unlock after it) is skipped and the
    // statement undone to its savepoint, with nothing to wait for first.
    long long updateAndCommit(const QString& sql, const Params& values, int parameterCount,
                              const std::vector<QPair<QString, qint64>>& keys) override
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

    void rollback() override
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

    void runLater(const QString& sql, const Params& values, int parameterCount) override
    {
        if (!inTx_ || openCursors_ > 0) {
            run(sql, values, parameterCount);
            return;
        }
        if (int(values.size()) != parameterCount)
            throw DbError(
                err::Command,
                QStringLiteral("The statement has %1 parameters; %2 values were given.").arg(parameterCount).arg(values.size()));
        const QByteArray text = sql.toUtf8();
        if (!sessionChanged_ && changesSession(text))
            sessionChanged_ = true;
        pending_.push_back(Pending{text, bindAll(values, true)});
    }
    bool inTransaction() const override { return inTx_; }

    void setCommandTimeout(int seconds) override
    {
        if (seconds == timeoutSeconds_)
            return;
        simple(QByteArray("SELECT " + timeoutConfig(seconds)).constData());
        timeoutSeconds_ = seconds;
    }

    void setParallelPlans(bool on) override
    {
        if (on == parallelPlans_)
            return;
        simple(on ? "RESET max_parallel_workers_per_gather" : "SET max_parallel_workers_per_gather = 0");
        parallelPlans_ = on;
    }

    bool tryClaim(const QString& table, qint64 id) override { return !tryClaims(table, {id}, false).empty(); }

    void releaseClaim(const QString& table, qint64 id) override { releaseClaims({{table, id}}); }

    // One statement for the whole set: the IDs as an array, each one's
    // session advisory lock tried in turn.
    std::vector<qint64> tryClaims(const QString& table, const std::vector<qint64>& ids, bool commitAfter) override
    {
        const quint32 h = fnv1a32(claimKey(table).toUtf8());
        std::vector<qint64> taken, asked;
        for (const qint64 id : ids) {
            const auto key = qMakePair(h, quint32(id));
            endRelease_.remove(key); // still held: kept after all
            (claims_.contains(key) ? taken : asked).push_back(id);
        }
        if (asked.empty()) {
            if (commitAfter)
                commit();
            return taken;
        }
        const QByteArray text =
            "SELECT pg_try_advisory_lock($1::int4, x) FROM unnest($2::int4[]) WITH ORDINALITY AS u(x, n) ORDER BY n";
        const Bound b = bindAll({Value(QString::number(qint32(h))), Value(intArray(asked))}, false);
        // a window's opening claims its record: the text parsed once a session
        Result r = runPrepared(text, text, b, 2, commitAfter, nullptr);
        if (!r.r)
            r = inTx_ ? execInSavepoint(text, b, QByteArray(), commitAfter) : execDirect(text, b);
        check(r.r);
        if (inTx_ && commitAfter)
            commit();
        for (int i = 0; i < PQntuples(r.r) && size_t(i) < asked.size(); ++i) {
            if (QByteArray(PQgetvalue(r.r, i, 0)) != "t")
                continue;
            claims_.insert(qMakePair(h, quint32(asked[size_t(i)])));
            taken.push_back(asked[size_t(i)]);
        }
        return taken;
    }

    void releaseClaims(const std::vector<QPair<QString, qint64>>& keys) override
    {
        const bool atEnd = inTx_ && openCursors_ == 0;
        std::vector<qint64> tables, ids;
        for (const auto& [table, id] : keys) {
            const auto key = qMakePair(fnv1a32(claimKey(table).toUtf8()), quint32(id));
            if (atEnd && claims_.contains(key)) {
                endRelease_.insert(key);
                continue;
            }
            if (!claims_.remove(key))
                continue;
            tables.push_back(qint32(key.first));
            ids.push_back(qint32(key.second));
        }
        releaseHeld(tables, ids);
    }

    // The claims of other sessions on rows of a table: session advisory
    // locks on (key, ID), classid and objid of pg_locks as unsigned numbers.
    static QString claimsElsewhereSql(quint32 tableKey)
    {
        return QStringLiteral("SELECT objid::int8 FROM pg_locks WHERE locktype = 'advisory' AND granted AND objsubid = 2 "
                              "AND pid <> pg_backend_pid() AND classid = %1::oid "
                              "AND database = (SELECT oid FROM pg_database WHERE datname = current_database())")
            .arg(tableKey);
    }

    std::vector<qint64> claimedElsewhere(const QString& table, const std::vector<qint64>& ids) override
    {
        if (ids.empty())
            return {};
        QString list = QStringLiteral("{");
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i)
                list += u',';
            list += QString::number(quint32(ids[i]));
        }
        list += u'}';
        const QSet<quint32> found = claimedIds(
            claimsElsewhereSql(fnv1a32(claimKey(table).toUtf8())) + QStringLiteral(" AND objid = ANY($1::oid[])"), {list});
        std::vector<qint64> held;
        for (const qint64 id : ids)
            if (found.contains(quint32(id)))
                held.push_back(id);
        return held;
    }

    std::vector<qint64> claimedElsewhere(const QString& table) override
    {
        const QSet<quint32> found = claimedIds(claimsElsewhereSql(fnv1a32(claimKey(table).toUtf8())), {});
        std::vector<qint64> held(found.begin(), found.end());
        std::sort(held.begin(), held.end());
        return held;
    }

    QString unclaimedCondition(const QString& table) const override
    {
        return QStringLiteral(" AND NOT \"ID\" IN (") + claimsElsewhereSql(fnv1a32(claimKey(table).toUtf8())) + u')';
    }

    QSet<quint32> claimedIds(const QString& sql, std::initializer_list<QString> values)
    {
        const QByteArray text = sql.toUtf8();
        Result r(execParams(text.constData(), int(values.size()), nullptr, params(values).data(), nullptr, nullptr, 0));
        check(r.r);
        QSet<quint32> found;
        for (int i = 0; i < PQntuples(r.r); ++i)
            found.insert(quint32(QByteArray(PQgetvalue(r.r, i, 0)).toULongLong()));
        return found;
    }

    void releaseAllClaims() override
    {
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

    void loadCatalog(Catalog& catalog) override
    {
        catalog.clear();
        SharedDatabase& sh = shared();
        sh.columnByAttribute.clear();
        sh.typeByOid.clear();
        sh.citextOid = 0;
        const Dialect& d = dialect();
        Result types(exec(d.queries().ownTypes.toUtf8().constData()));
        check(types.r);
        for (int i = 0; i < PQntuples(types.r); ++i) {
            const quint32 oid = QByteArray(PQgetvalue(types.r, i, 0)).toUInt();
            const QByteArray name(PQgetvalue(types.r, i, 1));
            int width = 0;
            sh.typeByOid.insert(oid, d.typeOfName(name, false, &width));
            if (name == "citext")
                sh.citextOid = oid;
        }
        Result widths(exec(d.queries().widthChecks.toUtf8().constData()));
        check(widths.r);
        QHash<QString, int> widthOf; // "oid/column" -> width
        for (int i = 0; i < PQntuples(widths.r); ++i) {
            int width = 0;
            const QString column = Dialect::widthCheckColumn(QString::fromUtf8(PQgetvalue(widths.r, i, 1)), &width);
            if (!column.isEmpty())
                widthOf.insert(QString::fromUtf8(PQgetvalue(widths.r, i, 0)) + u'/' + column, width);
        }
        Result cols(exec(d.queries().tableColumns.toUtf8().constData()));
        check(cols.r);
        CatalogTable current;
        QByteArray currentOid;
        auto flush = [&] {
            if (!current.name.isEmpty())
                catalog.addTable(std::move(current));
            current = CatalogTable();
        };
        for (int i = 0; i < PQntuples(cols.r); ++i) {
            const QByteArray oid(PQgetvalue(cols.r, i, 0));
            if (oid != currentOid) {
                flush();
                currentOid = oid;
                current.name = QString::fromUtf8(PQgetvalue(cols.r, i, 1));
            }
            CatalogColumn col;
            col.name = QString::fromUtf8(PQgetvalue(cols.r, i, 3));
            const QByteArray typ(PQgetvalue(cols.r, i, 4));
            col.nullable = QByteArray(PQgetvalue(cols.r, i, 5)) != "t";
            const bool identity = QByteArray(PQgetvalue(cols.r, i, 6)) == "t";
            int declaredWidth = 0;
            col.type = d.typeOfName(typ, identity, &declaredWidth);
            col.width = widthOf.value(QString::fromLatin1(oid) + u'/' + col.name, 0);
            const quint64 key = (quint64(oid.toUInt()) << 16) | quint64(QByteArray(PQgetvalue(cols.r, i, 2)).toUInt());
            sh.columnByAttribute.insert(key, {current.name, col.name, col.type, col.width});
            current.columns << col;
        }
        flush();
    }

    QStringList physicalIndexes(const QString& table) override { return firstValues(dialect().queries().indexNames, table); }

    QStringList primaryKeyIndexes(const QString& table) override
    {
        return firstValues(dialect().queries().primaryKeyIndex, table);
    }

    QList<IndexDef> indexDefinitions(const QString& table) override
    {
        QList<IndexDef> out;
        const QByteArray sql = dialect().queries().indexColumns.toUtf8();
        Result r(execParams(sql.constData(), 1, nullptr, params({table}).data(), nullptr, nullptr, 0));
        check(r.r);
        for (int i = 0; i < PQntuples(r.r); ++i) {
            const QString name = QString::fromUtf8(PQgetvalue(r.r, i, 0));
            if (out.isEmpty() || out.back().name != name) {
                IndexDef d;
                d.name = name;
                d.unique = QByteArray(PQgetvalue(r.r, i, 1)) == "t";
                d.primary = QByteArray(PQgetvalue(r.r, i, 2)) == "t";
                out << d;
            }
            out.back().columns << QString::fromUtf8(PQgetvalue(r.r, i, 3));
            out.back().descending << (QByteArray(PQgetvalue(r.r, i, 4)) == "t");
        }
        return out;
    }

    QStringList connectedComputers() override
    {
        const QString prefix = layerSettings().applicationName + u'@';
        QStringList names;
        for (const QString& name : firstValues(dialect().queries().sessions, prefix))
            names << name.mid(prefix.size());
        return names;
    }

    QStringList alterColumnSql(const QString& table, const ColumnDef& c) override
    {
        return dialect().alterColumn(CatalogTable{table, {}}, c, firstValues(dialect().queries().alterColumn, table));
    }

private:
    struct Bound {
        std::vector<QByteArray> storage;
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        std::vector<unsigned> types;
    };

    static std::vector<const char*> params(std::initializer_list<QString> list)
    {
        // keeps the texts alive in a thread-local ring for the call
        thread_local std::vector<QByteArray> keep;
        keep.clear();
        std::vector<const char*> out;
        for (const auto& s : list)
            keep.push_back(s.toUtf8());
        for (const auto& b : keep)
            out.push_back(b.constData());
        return out;
    }

    // The first column of a catalog query's rows, its one parameter sent
    // as untyped text.
    QStringList firstValues(const QString& sql, const QString& parameter)
    {
        QStringList out;
        Result r(execParams(sql.toUtf8().constData(), 1, nullptr, params({parameter}).data(), nullptr, nullptr, 0));
        check(r.r);
        for (int i = 0; i < PQntuples(r.r); ++i)
            out << QString::fromUtf8(PQgetvalue(r.r, i, 0));
        return out;
    }

    // A wait for a lock ends just before the statement's time-out, so it is
    // reported as busy (and retried), never as a command time-out.
    static int lockWaitMs(int timeoutSeconds) { return std::max(timeoutSeconds * 1000 - 200, 100); }

    // Sets both time-outs of the session, as a select list.
    static QByteArray timeoutConfig(int timeoutSeconds)
    {
        return QByteArray("set_config('statement_timeout', '") + QByteArray::number(timeoutSeconds)
               + "s', false), set_config('lock_timeout', '" + QByteArray::number(lockWaitMs(timeoutSeconds)) + "ms', false)";
    }

    quint32 gateKey() const { return fnv1a32(QByteArrayLiteral("corvane.exclusive")); }

    // An int4[] literal of the IDs (the claims' key space).
    static QString intArray(const std::vector<qint64>& ids)
    {
        QString list = QStringLiteral("{");
        for (size_t i = 0; i < ids.size(); ++i) {
            if (i)
                list += u',';
            list += QString::number(qint32(ids[i]));
        }
        return list + u'}';
    }

    static const QByteArray& unlockText()
    {
        static const QByteArray text("SELECT pg_advisory_unlock(k, x) FROM unnest($1::int4[], $2::int4[]) AS u(k, x)");
        return text;
    }

    // Unlocks the claims (table keys and IDs side by side) in one statement.
    void releaseHeld(const std::vector<qint64>& tables, const std::vector<qint64>& ids)
    {
        if (ids.empty())
            return;
        const Bound b = bindAll({Value(intArray(tables)), Value(intArray(ids))}, false);
        Result r(execDirect(unlockText(), b));
    }

    Bound unlockBound(const QSet<QPair<quint32, quint32>>& keys)
    {
        std::vector<qint64> tables, ids;
        for (const auto& k : keys) {
            tables.push_back(qint32(k.first));
            ids.push_back(qint32(k.second));
        }
        return bindAll({Value(intArray(tables)), Value(intArray(ids))}, false);
    }

    void forgetReleased(const QSet<QPair<quint32, quint32>>& keys)
    {
        for (const auto& k : keys) {
            claims_.remove(k);
            endRelease_.remove(k);
            commitRelease_.remove(k);
        }
    }

    // The transaction has ended: the claims released inside it are given
    // back (with those released at its commit when `committed`).
    void releaseEnded(bool committed)
    {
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

    // Reads the results of a pipeline up to its `syncs`-th sync.
    std::vector<Result> readPipeline(int syncs)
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

    Bound bindAll(const Params& values, bool typedText)
    {
        Bound b;
        const size_t n = values.size();
        b.storage.resize(n);
        b.values.resize(n);
        b.lengths.resize(n);
        b.formats.resize(n);
        b.types.resize(n);
        for (size_t i = 0; i < n; ++i) {
            const Value& v = values[i];
            b.formats[i] = 0;
            checkBoundValue(v, Engine::Postgres);
            switch (v.kind()) {
            case Value::Kind::Null:
                b.values[i] = nullptr;
                b.types[i] = 0;
                continue;
            case Value::Kind::Bool:
                b.storage[i] = v.toBool() ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
                b.types[i] = Int2Oid;
                break;
            case Value::Kind::Int: {
                const qint64 x = v.toLong();
                b.storage[i] = QByteArray::number(x);
                b.types[i] = (x >= INT32_MIN && x <= INT32_MAX) ? Int4Oid : Int8Oid;
                break;
            }
            case Value::Kind::Double:
                b.storage[i] = QByteArray::number(v.toDouble(), 'g', 17);
                b.types[i] = Float8Oid;
                break;
            case Value::Kind::Currency:
                b.storage[i] = v.toCurrency().toString().toLatin1();
                b.types[i] = NumericOid;
                break;
            case Value::Kind::Text: {
                b.storage[i] = v.toString().toUtf8();
                b.types[i] = typedText ? (shared().citextOid ? shared().citextOid : TextOid) : 0;
                break;
            }
            case Value::Kind::Date:
                b.storage[i] = formatDateTime(v.toDateTime()).toLatin1();
                b.types[i] = TimestampOid;
                break;
            case Value::Kind::Binary:
                b.storage[i] = v.toBytes();
                b.types[i] = ByteaOid;
                b.formats[i] = 1;
                break;
            }
            b.values[i] = b.storage[i].constData();
            b.lengths[i] = int(b.storage[i].size());
        }
        return b;
    }

    // A read sent ahead's key: its text, its values' types and the values.
    static QByteArray aheadKey(const QByteArray& typed, const Bound& b)
    {
        QByteArray key = typed;
        for (size_t i = 0; i < b.values.size(); ++i) {
            key += '\0';
            if (!b.values[i]) {
                key += 'N';
                continue;
            }
            key += QByteArray::number(b.lengths[i]) + ':';
            key.append(b.values[i], b.lengths[i]);
        }
        return key;
    }

    // Takes in the answers of the reads sent ahead, in order, up to the n-th.
    void readAheadUpTo(size_t n)
    {
        n = std::min(n, readsAhead_.size());
        while (readsInPipeline_ && readsArrived_ < n) {
            ReadAhead& e = readsAhead_[readsArrived_++];
            std::vector<Result> rs;
            for (int nulls = 0; nulls < 2;) {
                PGresult* res = PQgetResult(conn_);
                if (!res) {
                    if (PQstatus(conn_) != CONNECTION_OK)
                        break;
                    ++nulls; // the end of one statement's results; twice: nothing more is coming
                    continue;
                }
                nulls = 0;
                if (PQresultStatus(res) == PGRES_PIPELINE_SYNC) {
                    PQclear(res);
                    break;
                }
                rs.emplace_back(res);
            }
            if (e.plansBack)
                noteCustomPlansBack(rs.empty() ? nullptr : rs[0].r);
            if (e.answer != AheadAnswer::Read)
                checkoutAnswer(e.answer, rs.empty() ? nullptr : rs[0].r);
            size_t at = 0;
            if (!e.prepareName.isEmpty()) {
                if (!rs.empty() && rs[0].r && PQresultStatus(rs[0].r) == PGRES_COMMAND_OK)
                    prepared_.insert(e.preparedKey, e.prepareName);
                else
                    refused_.insert(e.preparedKey);
                at = 1;
            }
            if (rs.size() > at)
                e.result = std::move(rs[at]);
        }
        if (readsInPipeline_ && readsArrived_ >= readsAhead_.size()) {
            readsInPipeline_ = false;
            PQexitPipelineMode(conn_);
        }
    }

    // The answer of a checkout sent without waiting. One that failed (never
    // expected: another session held the database shared when it was sent)
    // ends the session and is thrown as the checkout's own failure would be.
    void checkoutAnswer(AheadAnswer answer, PGresult* r)
    {
        if (answer == AheadAnswer::Gate && gateUncounted_) {
            ++layerCounters().roundTrips; // nothing went with it: waited for on its own
            gateUncounted_ = false;
        }
        const bool ok = r && PQresultStatus(r) == PGRES_TUPLES_OK
                        && (answer == AheadAnswer::Reset || QByteArray(PQgetvalue(r, 0, 0)) == "t");
        if (ok) {
            if (answer == AheadAnswer::Gate)
                holdShared();
            return;
        }
        const DbError failure =
            answer == AheadAnswer::Reset || !r || PQresultStatus(r) != PGRES_TUPLES_OK
                ? DbError(err::Busy, QStringLiteral("A pooled connection could not be reset."))
                : DbError(err::InUse, QStringLiteral("The database is opened exclusively by another user."));
        PQfinish(conn_);
        conn_ = nullptr;
        readsAhead_.clear();
        readsArrived_ = 0;
        readsInPipeline_ = false;
        throw failure;
    }

    void dropReadsAhead()
    {
        readAheadUpTo(readsAhead_.size());
        readsAhead_.clear();
        readsArrived_ = 0;
    }

    // The rows of a read sent ahead with this text and these values; none
    // when there is none, when it failed (it runs again as it would have,
    // and reports as it would have) or when this program wrote since.
    Result takeReadAhead(const QByteArray& text, const Params& values)
    {
        if (inTx_ || openCursors_ > 0 || shared().writeGeneration != readsWriteGeneration_) {
            dropReadsAhead();
            return Result();
        }
        Bound b;
        try {
            b = bindAll(values, true);
        } catch (const DbError&) {
            return Result();
        }
        const QByteArray key = aheadKey(typedKey(text, b), b);
        for (size_t i = 0; i < readsAhead_.size(); ++i) {
            ReadAhead& e = readsAhead_[i];
            if (e.taken || e.key != key)
                continue;
            readAheadUpTo(i + 1);
            e.taken = true;
            Result r = std::move(e.result);
            if (std::all_of(readsAhead_.begin(), readsAhead_.end(), [](const ReadAhead& x) { return x.taken; }))
                dropReadsAhead();
            if (r.r && PQresultStatus(r.r) == PGRES_TUPLES_OK) {
                ++layerCounters().readsTakenAhead;
                return r;
            }
            return Result();
        }
        return Result();
    }

    // A cursor's FETCH sent ahead: its answer is taken in before anything
    // else is sent.
    void collectAhead()
    {
        if (ahead_)
            ahead_->collect();
        readAheadUpTo(readsAhead_.size());
    }

    // A transaction begun with nothing sent yet: its BEGIN goes first, and
    // so do the statements waiting to be sent.
    void sendBegin()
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
    PGresult* exec(const char* sql)
    {
        sendBegin();
        ++layerCounters().roundTrips;
        countSavepoint(sql);
        return PQexec(conn_, sql);
    }

    static void countSavepoint(const char* sql)
    {
        if (qstrncmp(sql, "SAVEPOINT ", 10) == 0)
            ++layerCounters().savepoints;
    }

    PGresult* execParams(const char* sql, int n, const unsigned* types, const char* const* values, const int* lengths,
                         const int* formats, int resultFormat)
    {
        sendBegin();
        ++layerCounters().roundTrips;
        return PQexecParams(conn_, sql, n, types, values, lengths, formats, resultFormat);
    }

    PGresult* prepareOn(const char* name, const char* text, int n, const unsigned* types)
    {
        sendBegin();
        ++layerCounters().roundTrips;
        return PQprepare(conn_, name, text, n, types);
    }

    PGresult* describePortal(const char* name)
    {
        collectAhead();
        ++layerCounters().roundTrips;
        return PQdescribePortal(conn_, name);
    }

    void sync()
    {
        ++layerCounters().roundTrips;
        PQpipelineSync(conn_);
    }

    // Sends a text without parameters into the pipeline; a plan setting by
    // its prepared name.
    int sendPlain(const char* text)
    {
        if (settingsPrepared_)
            for (const PlanSetting& s : kPlanSettings)
                if (s.text == text)
                    return PQsendQueryPrepared(conn_, s.name, 0, nullptr, nullptr, nullptr, 0);
        return PQsendQueryParams(conn_, text, 0, nullptr, nullptr, nullptr, nullptr, 0);
    }

    Result execDirect(const QByteArray& text, const Bound& b)
    {
        return Result(execParams(text.constData(), int(b.values.size()), b.types.data(), b.values.data(), b.lengths.data(),
                                 b.formats.data(), 0));
    }

    // With `generic` (outside a transaction) the server may keep one plan
    // for the statement: it runs under plan_cache_mode = auto, set before it
    // and set back after it, all in the one exchange and one transaction.
    Result execPrepared(const QByteArray& name, const Bound& b, bool generic = false)
    {
        sendBegin();
        ++layerCounters().roundTrips;
        if (!generic || inTx_ || PQenterPipelineMode(conn_) != 1)
            return Result(PQexecPrepared(conn_, name.constData(), int(b.values.size()), b.values.data(), b.lengths.data(),
                                         b.formats.data(), 0));
        sendPlain(kGenericPlans);
        PQsendQueryPrepared(conn_, name.constData(), int(b.values.size()), b.values.data(), b.lengths.data(), b.formats.data(),
                            0);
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
    void noteCustomPlansBack(PGresult* r)
    {
        if (!r || PQresultStatus(r) != PGRES_TUPLES_OK)
            sessionChanged_ = true;
    }

    // Whether a prepared text may keep one plan, worked out once a name.
    bool planFits(const QByteArray& name, const QByteArray& text)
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
    static bool preparable(const QByteArray& text)
    {
        return text.startsWith("SELECT ") || text.startsWith("UPDATE ") || text.startsWith("DELETE ") || text.startsWith("WITH ");
    }

    // A prepared text's key: the text and the types its values were bound
    // with (a number beyond int4 or a null gives another one).
    static QByteArray typedKey(const QByteArray& text, const Bound& b)
    {
        QByteArray key = text;
        key += '\0';
        key.append(reinterpret_cast<const char*>(b.types.data()), qsizetype(b.types.size() * sizeof(unsigned)));
        return key;
    }

    // Runs a text by its prepared name, preparing it in the same exchange
    // the first time; no result when the server refuses to prepare it (the
    // caller runs it unprepared, which reports what is wrong).
    Result runTypedPrepared(const QByteArray& text, const Bound& b, int parameterCount, bool commitAfter)
    {
        return runPrepared(typedKey(text, b), text, b, parameterCount, commitAfter, b.types.data());
    }

    // The same under `key`, prepared with the parameters' `types` (null for
    // an insert: the server's, from its columns; it plans each run).
    Result runPrepared(const QByteArray& key, const QByteArray& text, const Bound& b, int parameterCount, bool commitAfter,
                       const unsigned* types)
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
    static bool noRowMatched(PGresult* r)
    {
        const char* message = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
        return message && std::strstr(message, kNoRowMatched);
    }

    // After a schema change made through this program since the session's
    // texts were prepared: they are dropped on the server and prepared anew
    // as they are needed. Never called in pipeline mode (nothing would go).
    void dropStalePrepared()
    {
        if (preparedGeneration_ == shared().generation)
            return;
        Q_ASSERT(prepared_.isEmpty() || PQpipelineStatus(conn_) == PQ_PIPELINE_OFF);
        forgetPrepared(QByteArray());
        preparedGeneration_ = shared().generation;
    }

    // Drops one prepared text, or all of them for an empty text.
    void forgetPrepared(const QByteArray& text)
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
    static bool mayBeStale(PGresult* r)
    {
        if (!r || PQresultStatus(r) != PGRES_FATAL_ERROR)
            return false;
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return state && (qstrncmp(state, "0A", 2) == 0 || qstrncmp(state, "22", 2) == 0 || qstrncmp(state, "42", 2) == 0);
    }

    // statements of the transaction whose rows nobody reads, sent with its next exchange
    struct Pending {
        QByteArray text;
        Bound bound;
        bool plain = false; // sent unprepared
    };
    // Where a waiting statement's prepare and run stand among an exchange's results.
    struct WaitingAt {
        static constexpr size_t kNone = size_t(-1);
        QByteArray key;  // its typed key when it runs by a prepared name
        QByteArray name; // that name
        size_t prepareAt = kNone;
        size_t statementAt = 0;
    };

    // One statement of a pipeline: a text without parameters, a statement
    // with its bound values (by its prepared name when it has one), or a
    // prepare.
    struct Step {
        const char* text = nullptr;
        const Bound* bound = nullptr;
        const char* name = nullptr;
        int parameterCount = 0;
        bool prepare = false;
        const unsigned* types = nullptr; // of a prepare: the parameters' types (none: the server's)
        static Step plain(const char* text) { return Step{text, nullptr, nullptr, 0, false, nullptr}; }
        static Step statement(const QByteArray& text, const Bound& b, const QByteArray& name)
        {
            return Step{text.constData(), &b, name.isEmpty() ? nullptr : name.constData(), 0, false, nullptr};
        }
        static Step preparing(const QByteArray& name, const QByteArray& text, int n, const unsigned* types = nullptr)
        {
            return Step{text.constData(), nullptr, name.constData(), n, true, types};
        }
    };

    // Whether the statements of an exchange before its COMMIT (at `commitAt`
    // of `steps`) are writes of one row by its key, one at least (the
    // statements' savepoints and prepares aside).
    bool keyedWritesOnly(const std::vector<Pending>& waiting, const std::vector<Step>& steps, size_t commitAt)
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

    static bool statementSavepoint(const char* text)
    {
        return qstrcmp(text, "SAVEPOINT corvane_stmt") == 0 || qstrcmp(text, "RELEASE SAVEPOINT corvane_stmt") == 0;
    }

    // Where the COMMIT is among the steps (size_t(-1): none).
    static size_t commitIndex(const std::vector<Step>& steps)
    {
        for (size_t i = 0; i < steps.size(); ++i)
            if (!steps[i].bound && !steps[i].prepare && qstrcmp(steps[i].text, "COMMIT") == 0)
                return i;
        return size_t(-1);
    }

    // Rolls a failed statement back to its savepoint; a transaction that
    // planned its keyed writes once plans each run again from here on.
    void undoStatement()
    {
        static const QByteArray undo = "ROLLBACK TO SAVEPOINT corvane_stmt; RELEASE SAVEPOINT corvane_stmt";
        static const QByteArray undoPlans = undo + "; " + kLocalCustomPlans;
        Result r(exec((plansSet_ ? undoPlans : undo).constData()));
        plansSet_ = false;
    }

    // The claims' unlock sent after a COMMIT or ROLLBACK in a pipeline, by
    // the session's prepared name, prepared in the same exchange the first
    // time (unnamed while the catalog changed since the texts were prepared).
    struct Unlock {
        Bound bound;
        QByteArray key, name;
        size_t prepareAt = size_t(-1), at = size_t(-1);
    };
    void addUnlock(std::vector<Step>& steps, Unlock& u, const QSet<QPair<quint32, quint32>>& keys)
    {
        if (keys.isEmpty())
            return;
        u.bound = unlockBound(keys);
        if (preparedGeneration_ == shared().generation) {
            u.key = typedKey(unlockText(), u.bound);
            u.name = prepared_.value(u.key);
            if (u.name.isEmpty() && !refused_.contains(u.key) && prepared_.size() < kMostPrepared) {
                u.name = "corvane_p" + QByteArray::number(++preparedCount_);
                u.prepareAt = steps.size();
                steps.push_back(Step::preparing(u.name, unlockText(), 2, u.bound.types.data()));
            }
        }
        u.at = steps.size();
        steps.push_back(Step::statement(unlockText(), u.bound, u.name));
    }

    // After its exchange: a prepare that ran is the session's; an unlock that
    // did not run although its transaction `ended` goes again unnamed.
    void unlockSent(const std::vector<Result>& rs, const Unlock& u, bool ended)
    {
        if (u.at == size_t(-1))
            return;
        PGresult* p = u.prepareAt < rs.size() ? rs[u.prepareAt].r : nullptr;
        if (p && PQresultStatus(p) == PGRES_COMMAND_OK)
            prepared_.insert(u.key, u.name);
        else if (p && PQresultStatus(p) == PGRES_FATAL_ERROR)
            refused_.insert(u.key);
        PGresult* r = u.at < rs.size() ? rs[u.at].r : nullptr;
        if (ended && !(r && PQresultStatus(r) == PGRES_TUPLES_OK))
            Result again(execDirect(unlockText(), u.bound));
    }

    // A transaction whose first exchange is still to be sent, holding only
    // row updates and deletes so far: that exchange may go without a
    // savepoint a statement (see pipeline). An insert is not among them: sent
    // again after a failure it would take another ID.
    bool mayGoBare(const QByteArray& statement) const
    {
        const auto rowWrite = [](QByteArrayView text) {
            if (text.startsWith(kCheckedWrite))
                text = text.sliced(qsizetype(sizeof kCheckedWrite) - 1);
            return text.startsWith("UPDATE ") || text.startsWith("DELETE ");
        };
        return beginPending_ && openCursors_ == 0 && (statement.isEmpty() || rowWrite(statement))
               && std::all_of(pending_.begin(), pending_.end(), [&](const Pending& p) { return rowWrite(p.text); });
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
    std::vector<Result> pipeline(std::vector<Step> steps, size_t bareCommitAt = size_t(-1), bool* redo = nullptr)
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
        std::vector<WaitingAt> at(waiting.size());
        QHash<QByteArray, QByteArray> preparing; // typed keys prepared in this exchange
        for (size_t w = 0; w < waiting.size(); ++w) {
            Pending& p = waiting[w];
            if (!bare)
                before.push_back(Step::plain("SAVEPOINT corvane_stmt"));
            if (!p.plain && preparable(p.text)) {
                at[w].key = typedKey(p.text, p.bound);
                at[w].name = prepared_.value(at[w].key, preparing.value(at[w].key));
                if (at[w].name.isEmpty() && !refused_.contains(at[w].key) && prepared_.size() + preparing.size() < kMostPrepared) {
                    at[w].name = "corvane_p" + QByteArray::number(++preparedCount_);
                    preparing.insert(at[w].key, at[w].name);
                    at[w].prepareAt = before.size() - first;
                    before.push_back(Step::preparing(at[w].name, p.text, int(p.bound.values.size()), p.bound.types.data()));
                }
            }
            at[w].statementAt = before.size() - first;
            before.push_back(Step::statement(p.text, p.bound, at[w].name));
            if (!bare)
                before.push_back(Step::plain("RELEASE SAVEPOINT corvane_stmt"));
        }
        const size_t prefix = before.size() - first;
        steps.insert(steps.begin(), before.begin(), before.end());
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
            }
            else if (st.name)
                PQsendQueryPrepared(conn_, st.name, int(st.bound->values.size()), st.bound->values.data(),
                                    st.bound->lengths.data(), st.bound->formats.data(), 0);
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
        // a waiting statement that failed is the exchange's error; the rest
        // of it was not run and the transaction goes on without it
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
            return pipeline(asked);
        }
        results.erase(results.begin(), results.begin() + qsizetype(prefix));
        return results;
    }

    // A bare exchange's step before its COMMIT failed (at `failedAt` of its
    // results, the BEGIN's taken off; `prefix` of them are the waiting
    // statements'): see pipeline.
    std::vector<Result> bareFailed(std::vector<Result> results, std::vector<Pending> waiting, const std::vector<WaitingAt>& at,
                                   size_t failedAt, size_t prefix, bool* redo)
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
        pending_.assign(std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.begin() + qsizetype(failedWaiting)));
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
    Result execInSavepoint(const QByteArray& text, const Bound& b, const QByteArray& name = QByteArray(),
                           bool commitAfter = false, const Step* prepareFirst = nullptr, bool* refused = nullptr)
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
    void endedByCommit(const std::vector<Result>& rs, size_t commitAt, const Unlock& unlock,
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
    Result execBare(const QByteArray& text, const Bound& b, const QByteArray& name, const Step* prepareFirst, bool* refused,
                    bool& redo)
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

    // A text that changes the session's own state (settings, prepared or
    // listening names, its transaction): the pool resets it whole.
    static bool changesSession(const QByteArray& text)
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

    static bool failedOnTypes(PGresult* r)
    {
        if (!r || PQresultStatus(r) != PGRES_FATAL_ERROR)
            return false;
        const char* state = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        return state && (qstrcmp(state, "42883") == 0 || qstrcmp(state, "42804") == 0 || qstrcmp(state, "42725") == 0);
    }

    void simple(const char* sql)
    {
        Result r(exec(sql));
        check(r.r);
    }

    void check(PGresult* r)
    {
        if (!r)
            throw DbError(err::Busy, QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
        const auto st = PQresultStatus(r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY)
            return;
        throw resultError(r);
    }

    DbError resultError(PGresult* r)
    {
        const char* stateP = PQresultErrorField(r, PG_DIAG_SQLSTATE);
        const QByteArray state = stateP ? QByteArray(stateP) : QByteArray();
        const char* primary = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
        QString text = primary ? QString::fromUtf8(primary) : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        if (text.isEmpty())
            text = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        const std::int32_t native = state.isEmpty() ? 0 : std::int32_t(fnv1a32(state) & 0x7fffffff);
        if (state == "55P03" || state == "40P01" || state == "40001" || state.startsWith("53") || state.startsWith("08"))
            return DbError(err::Busy, text, native);
        if (state == "57014")
            return DbError(err::Timeout, QStringLiteral("Query timeout expired"), native);
        if (state == "22001")
            return DbError(err::TooLong, text, native);
        if (state == "22003" || state == "22008")
            return DbError(err::TooLong, text, native);
        if (state == "23514") {
            const char* con = PQresultErrorField(r, PG_DIAG_CONSTRAINT_NAME);
            if (const QString column = Dialect::widthCheckColumn(con ? QString::fromUtf8(con) : QString()); !column.isEmpty())
                return DbError(
                    err::TooLong,
                    QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add.").arg(column),
                    native);
            if (con && qstrcmp(con, "byte_check") == 0)
                return DbError(err::TooLong, text, native);
        }
        if (state.startsWith("23"))
            return DbError(err::Integrity, text, native);
        if (state == "28P01" || state == "28000")
            return DbError(err::LogonRefused, text, native);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK)
            return DbError(err::Busy, text, native);
        return DbError(err::Command, text, native);
    }

    static DbError connectError(const QString& msg)
    {
        static const QRegularExpression logon(QStringLiteral(
            "authentication failed|no pg_hba\\.conf entry|role \".*\" does not exist|database \".*\" does not exist|"
            "password|permission denied|Peer authentication"), QRegularExpression::CaseInsensitiveOption);
        if (logon.match(msg).hasMatch())
            return DbError(err::LogonRefused, msg);
        return DbError(err::ServerUnreachable, msg, err::ServerUnreachable);
    }

    StatementResult convert(PGresult* r)
    {
        StatementResult out;
        const QByteArray affected(PQcmdTuples(r));
        out.affected = affected.isEmpty() ? 0 : affected.toLongLong();
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            return out;
        const std::vector<ColumnType> types = describe(r, out);
        const int nr = PQntuples(r);
        out.rows.resize(size_t(nr));
        for (int i = 0; i < nr; ++i)
            out.rows[size_t(i)] = rowOf(r, i, types);
        return out;
    }

    // Row i of a result, its values in the kinds of the columns' types.
    static std::vector<Value> rowOf(const PGresult* r, int i, const std::vector<ColumnType>& types)
    {
        const int nc = std::min(PQnfields(r), int(types.size()));
        std::vector<Value> row;
        row.reserve(size_t(nc));
        for (int c = 0; c < nc; ++c)
            row.push_back(PQgetisnull(r, i, c) ? Value()
                                               : valueOf(PQgetvalue(r, i, c), PQgetlength(r, i, c), PQftype(r, c), types[size_t(c)]));
        return row;
    }

    // The columns of a result (or of a described statement or portal).
    std::vector<ColumnType> describe(PGresult* r, StatementResult& out)
    {
        const int nc = PQnfields(r);
        const SharedDatabase& sh = shared();
        std::vector<ColumnType> types(static_cast<size_t>(nc));
        for (int c = 0; c < nc; ++c) {
            out.columns << QString::fromUtf8(PQfname(r, c));
            const quint32 oid = PQftype(r, c);
            ColumnType t = oidType(oid);
            int width = 0;
            QString table, column;
            const quint32 tableOid = PQftable(r, c);
            const int attnum = PQftablecol(r, c);
            if (tableOid != 0 && attnum > 0) {
                auto it = sh.columnByAttribute.constFind((quint64(tableOid) << 16) | quint64(attnum));
                if (it != sh.columnByAttribute.constEnd()) {
                    table = it->table;
                    column = it->column;
                    t = it->type;
                    width = it->width;
                }
            }
            types[size_t(c)] = t;
            out.types.push_back(t);
            out.widths.push_back(width);
            out.baseTables.push_back(table);
            out.baseColumns.push_back(column);
        }
        return types;
    }

    ColumnType oidType(quint32 oid)
    {
        switch (oid) {
        case BoolOid: return ColumnType::YesNo;
        case Int2Oid: return ColumnType::Integer;
        case Int4Oid: case Int8Oid: case OidOid: return ColumnType::Long;
        case Float4Oid: return ColumnType::Single;
        case Float8Oid: return ColumnType::Double;
        case NumericOid: return ColumnType::Currency;
        case DateOid: case TimestampOid: case TimestamptzOid: return ColumnType::DateTime;
        case ByteaOid: return ColumnType::Binary;
        case TextOid: return ColumnType::Memo;
        default: break;
        }
        return shared().typeByOid.value(oid, ColumnType::Text);
    }

    static Value valueOf(const char* p, int len, quint32 oid, ColumnType t)
    {
        const QByteArray raw = QByteArray::fromRawData(p, len);
        switch (oid) {
        case BoolOid: return Value(raw == "t");
        case Int2Oid: case Int4Oid: case Int8Oid: case OidOid:
            if (t == ColumnType::YesNo)
                return Value(raw.toLongLong() != 0);
            return Value(qint64(raw.toLongLong()));
        case Float4Oid: case Float8Oid: return Value(raw.toDouble());
        case NumericOid: {
            const int dot = raw.indexOf('.');
            if (dot < 0 || raw.size() - dot - 1 <= 4 || t == ColumnType::Currency) {
                if (auto c = Currency::parse(QString::fromLatin1(raw)))
                    return Value(*c);
            }
            return Value(raw.toDouble());
        }
        case DateOid: case TimestampOid: case TimestamptzOid: {
            const QDateTime d = parseDateTime(QString::fromLatin1(raw.left(19)));
            return d.isValid() ? Value(d) : Value(QString::fromLatin1(raw));
        }
        case ByteaOid: {
            if (raw.startsWith("\\x"))
                return Value(QByteArray::fromHex(raw.mid(2)));
            size_t n = 0;
            unsigned char* u = PQunescapeBytea(reinterpret_cast<const unsigned char*>(p), &n);
            QByteArray b(reinterpret_cast<const char*>(u), qsizetype(n));
            PQfreemem(u);
            return Value(b);
        }
        default: break;
        }
        if (t == ColumnType::YesNo)
            return Value(raw.toLongLong() != 0);
        if (t == ColumnType::Currency)
            return Value(Currency::parse(QString::fromLatin1(raw)).value_or(Currency()));
        if (t == ColumnType::Byte || t == ColumnType::Integer || t == ColumnType::Long)
            return Value(qint64(raw.toLongLong()));
        return Value(QString::fromUtf8(p, len));
    }

    PGconn* conn_ = nullptr;
    bool inTx_ = false;
    bool beginPending_ = false; // begun, its BEGIN not sent yet
    bool resetInFlight_ = false; // idle: the reset sent, its answer not read yet
    bool holdsShared_ = false;   // counted in SharedDatabase::sharedHolds
    bool gateUncounted_ = false; // the gate sent without waiting, no round trip counted for it yet
    bool sessionChanged_ = false; // a text changed the session's own state
    bool plansSet_ = false;       // the transaction plans its keyed writes once (kKeyedWritePlans under savepoints)
    bool settingsPrepared_ = false; // kPlanSettings are prepared on the server
    static constexpr qsizetype kMostPrepared = 200;
    QHash<QByteArray, QByteArray> prepared_;   // prepared text -> its name on the server (kept while pooled)
    QHash<QByteArray, bool> keyedFits_;        // text -> keyedWriteFits of it
    QHash<QByteArray, bool> planFits_;         // prepared name -> genericPlanFits of its text (names are never reused)
    QSet<QByteArray> refused_;                 // texts the server would not prepare: run unprepared
    quint64 preparedGeneration_ = 0;           // the catalog generation they were prepared under
    int preparedCount_ = 0;
    int timeoutSeconds_ = 18;
    bool parallelPlans_ = true; // false: max_parallel_workers_per_gather = 0 until released
    QSet<QPair<quint32, quint32>> claims_;
    QSet<QPair<quint32, quint32>> endRelease_; // released inside the transaction: freed when it ends
    QSet<QPair<quint32, quint32>> commitRelease_; // freed by the COMMIT being sent
    std::vector<Pending> pending_;
    // reads sent ahead, in the order sent
    struct ReadAhead {
        QByteArray key;         // text, values' types and values
        QByteArray prepareName; // prepared in the same exchange ("" when not)
        QByteArray preparedKey; // its key in prepared_
        Result result;          // its answer, once taken in
        bool taken = false;
        bool plansBack = false; // not a read: the session's plan setting set back
        // not a read: the answer of a checkout sent without waiting (the last
        // user's reset, the gate), checked when taken in
        AheadAnswer answer = AheadAnswer::Read;
    };
    std::vector<ReadAhead> readsAhead_;
    std::vector<AheadRead> afterCommit_; // reads to send right after the transaction's COMMIT
    size_t readsArrived_ = 0;         // how many of them were taken in
    bool readsInPipeline_ = false;    // the rest are on their way (the connection is in pipeline mode)
    quint64 readsWriteGeneration_ = 0; // SharedDatabase::writeGeneration when they were sent
    int openCursors_ = 0; // cursors of the read transaction still open
    TakesAnswers* ahead_ = nullptr; // the cursor whose FETCH is sent and not answered yet, or the read still streaming
    quint64 cursorSerial_ = 0;
};

} // namespace

std::unique_ptr<Backend> openPostgres(const ConnectionInfo& info)
{
    return std::make_unique<PgBackend>(info);
}

} // namespace db::detail
