#pragma once
// The PostgreSQL engine: the "SQL Server" data source. Internal to the data
// layer. One backend a session; its members are defined by job:
//   PgSession.cpp      the connection and the session: checkout, reset, settings
//   PgStatements.cpp   statements and transactions
//   PgPipeline.cpp     a transaction's statements sent in one exchange, each under its savepoint
//   PgPrepared.cpp     texts prepared once a session, and their plans
//   PgReads.cpp        rows streamed: server cursors and single-row reads
//   PgReadsAhead.cpp   reads sent ahead without waiting, and a checkout's answers among them
//   PgClaims.cpp       row claims, released with their transaction's end
//   PgValues.cpp       values bound and read back, errors mapped
//   PgCatalogReads.cpp the catalog, the indexes and the roster
#include "platform/db/Backend.h"
#include "platform/db/Error.h"

#include <QByteArray>
#include <QSet>

#include <vector>

#include <libpq-fe.h>

namespace db::detail {

class PgBackend final : public Backend {
public:
    Engine engine() const override { return Engine::Postgres; }

    // the connection and the session: checkout, reset, settings (PgSession.cpp)
    explicit PgBackend(const ConnectionInfo& info);
    ~PgBackend() override;
    void acquire(bool exclusive) override;
    void release() override;
    void settle() override;
    bool healthy() override;
    bool reusableAsIs() const override;
    void setCommandTimeout(int seconds) override;
    void setParallelPlans(bool on) override;

    // statements and transactions (PgStatements.cpp)
    StatementResult run(const QString& sql, const Params& values, int parameterCount) override
    {
        return runStatement(sql, values, parameterCount, false);
    }
    StatementResult runAndCommit(const QString& sql, const Params& values, int parameterCount) override;
    StatementResult runReadOnly(const QString& sql, const Params& values, int parameterCount, const QStringList& tables,
                                int timeoutSeconds) override;
    QString readOnlyRefusal(const QString& sql, const Params& values, int parameterCount, const QStringList& tables) override;
    void runMany(const QString& sql, const std::vector<Params>& rows, int parameterCount) override;
    void begin() override;
    void commit() override { commitReleasing({}); }
    void commitReleasing(const std::vector<QPair<QString, qint64>>& keys) override;
    long long updateAndCommit(const QString& sql, const Params& values, int parameterCount,
                              const std::vector<QPair<QString, qint64>>& keys) override;
    void rollback() override;
    void runLater(const QString& sql, const Params& values, int parameterCount) override;
    bool inTransaction() const override { return inTx_; }

    // rows streamed: server cursors and single-row reads (PgReads.cpp)
    std::unique_ptr<CursorBackend> openCursor(const QString& sql, const Params& values, int parameterCount,
                                              std::vector<ColumnType>* columnTypes, bool allRows) override;

    // reads sent ahead without waiting, and a checkout's answers among them (PgReadsAhead.cpp)
    void sendReadsAhead(const std::vector<AheadRead>& reads) override;
    void readAfterCommit(const std::vector<AheadRead>& reads) override;

    // row claims, released with their transaction's end (PgClaims.cpp)
    bool tryClaim(const QString& table, qint64 id) override { return !tryClaims(table, {id}, false).empty(); }
    void releaseClaim(const QString& table, qint64 id) override { releaseClaims({{table, id}}); }
    std::vector<qint64> tryClaims(const QString& table, const std::vector<qint64>& ids, bool commitAfter) override;
    void releaseClaims(const std::vector<QPair<QString, qint64>>& keys) override;
    std::vector<qint64> claimedElsewhere(const QString& table, const std::vector<qint64>& ids) override;
    std::vector<qint64> claimedElsewhere(const QString& table) override;
    QString unclaimedCondition(const QString& table) const override;
    void releaseAllClaims() override;

    // the catalog, the indexes and the roster (PgCatalogReads.cpp)
    void loadCatalog(Catalog& catalog) override;
    void loadCatalogTable(Catalog& catalog, const QString& name) override;
    QStringList physicalIndexes(const QString& table) override { return firstValues(dialect().queries().indexNames, table); }
    QStringList primaryKeyIndexes(const QString& table) override;
    QList<IndexDef> indexDefinitions(const QString& table) override;
    QStringList connectedComputers() override;
    QStringList alterColumnSql(const QString& table, const ColumnDef& c) override;

private:
    static constexpr quint32 BoolOid = 16, ByteaOid = 17, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, TextOid = 25, OidOid = 26,
                             Float4Oid = 700, Float8Oid = 701, BpcharOid = 1042, VarcharOid = 1043, DateOid = 1082,
                             TimestampOid = 1114, TimestamptzOid = 1184, NumericOid = 1700;

    // A prepared text that fits one plan runs under the server's own choice; the
    // session's own setting (planned each run) comes back after it.
    static constexpr char kGenericPlans[] = "SELECT set_config('plan_cache_mode', 'auto', false)";
    static constexpr char kCustomPlans[] = "SELECT set_config('plan_cache_mode', 'force_custom_plan', false)";
    // A transaction of keyed row writes alone plans each text once a session;
    // the setting ends with the transaction.
    static constexpr char kKeyedWritePlans[] = "SELECT set_config('plan_cache_mode', 'force_generic_plan', true)";
    // Inside a transaction: the server's own choice for one read that fits one
    // plan, and the session's planning each run set back for the transaction.
    static constexpr char kLocalAutoPlans[] = "SELECT set_config('plan_cache_mode', 'auto', true)";
    static constexpr char kLocalCustomPlans[] = "SELECT set_config('plan_cache_mode', 'force_custom_plan', true)";

    // The settings above, prepared once a session under these names: each run
    // then costs the server neither a parse nor a plan.
    struct PlanSetting {
        const char* text;
        const char* name;
    };
    static constexpr PlanSetting kPlanSettings[] = {{kGenericPlans, "corvane_plans_auto"},
                                                    {kCustomPlans, "corvane_plans_custom"},
                                                    {kKeyedWritePlans, "corvane_plans_keyed"},
                                                    {kLocalAutoPlans, "corvane_plans_local_auto"},
                                                    {kLocalCustomPlans, "corvane_plans_local_custom"}};
    // The SQL that prepares them (after a DEALLOCATE ALL, again).
    static const QByteArray& preparePlanSettings();

    // What an UPDATE that must match a row says when it matched none, and how
    // such an update begins.
    static constexpr char kNoRowMatched[] = "corvane: no row matched";
    static constexpr char kCheckedWrite[] = "WITH corvane_written AS (";

    // What an answer in a connection's pipeline is: a read's rows, or the answer
    // of a checkout sent without waiting (the last user's reset, the gate).
    enum class AheadAnswer { Read, Reset, Gate };

    struct Result {
        PGresult* r = nullptr;
        explicit Result(PGresult* p = nullptr) : r(p) { }
        ~Result()
        {
            if (r)
                PQclear(r);
        }
        Result(Result&& o) noexcept : r(o.r) { o.r = nullptr; }
        Result& operator=(Result&& o) noexcept
        {
            if (this != &o) {
                if (r)
                    PQclear(r);
                r = o.r;
                o.r = nullptr;
            }
            return *this;
        }
        Result(const Result&) = delete;
        Result& operator=(const Result&) = delete;
    };

    // What holds the connection with answers still to come (a cursor's FETCH
    // sent ahead, a read's rows): takes them in before anything else is sent.
    class TakesAnswers {
    public:
        virtual void collect() = 0;

    protected:
        ~TakesAnswers() = default;
    };
    class Cursor;
    class Stream;

    struct Bound {
        std::vector<QByteArray> storage;
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        std::vector<unsigned> types;
    };

    // statements of the transaction whose rows nobody reads, sent with its next exchange
    struct Pending {
        QByteArray text;
        Bound bound;
        bool plain = false; // sent unprepared
    };

    // Where a waiting statement's prepare and run stand among an exchange's results.
    struct WaitingAt {
        static constexpr size_t kNone = size_t(-1);
        QByteArray key; // its typed key when it runs by a prepared name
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

    // The claims' unlock sent after a COMMIT or ROLLBACK in a pipeline, by
    // the session's prepared name, prepared in the same exchange the first
    // time (unnamed while the catalog changed since the texts were prepared).
    struct Unlock {
        Bound bound;
        QByteArray key, name;
        size_t prepareAt = size_t(-1), at = size_t(-1);
    };

    static constexpr qsizetype kMostPrepared = 200;

    // A read sent ahead.
    struct ReadAhead {
        QByteArray key; // text, values' types and values
        QByteArray prepareName; // prepared in the same exchange ("" when not)
        QByteArray preparedKey; // its key in prepared_
        Result result; // its answer, once taken in
        bool taken = false;
        bool plansBack = false; // not a read: the session's plan setting set back
        // not a read: the answer of a checkout sent without waiting (the last
        // user's reset, the gate), checked when taken in
        AheadAnswer answer = AheadAnswer::Read;
    };

    // the connection and the session: checkout, reset, settings (PgSession.cpp)
    void holdShared();
    void endSharedHold();
    // A wait for a lock ends just before the statement's time-out, so it is
    // reported as busy (and retried), never as a command time-out; the
    // layer's busy wait, when set, ends it sooner.
    static int lockWaitMs(int timeoutSeconds);
    // The session's time-outs are those the layer's settings give.
    bool timeOutsFollowSettings() const;
    static QByteArray timeoutConfig(int timeoutSeconds);
    quint32 gateKey() const { return fnv1a32(QByteArrayLiteral("corvane.exclusive")); }
    void checkoutAnswer(AheadAnswer answer, PGresult* r);
    static DbError connectError(const QString& msg);

    // statements and transactions (PgStatements.cpp)
    StatementResult runStatement(const QString& sql, const Params& values, int parameterCount, bool commitAfter);
    template <typename Then>
    Result underReadOnlyBound(const QString& sql, const Params& values, int parameterCount, const QStringList& tables,
                              const QByteArray& start, QString& refused, Then then);
    Result checkReadOnlyBound(const QByteArray& text, const Bound& b, const QStringList& tables, QString& refused);
    bool prepareBatch(const QByteArray& text, int parameterCount);
    void drainToSync(QString& firstError, std::int32_t& firstNumber);
    std::vector<Result> readPipeline(int syncs);
    void sendBegin();
    PGresult* exec(const char* sql);
    static void countSavepoint(const char* sql);
    PGresult* execParams(const char* sql, int n, const unsigned* types, const char* const* values, const int* lengths,
                         const int* formats, int resultFormat);
    PGresult* prepareOn(const char* name, const char* text, int n, const unsigned* types);
    PGresult* describePortal(const char* name);
    void sync();
    int sendPlain(const char* text);
    Result execDirect(const QByteArray& text, const Bound& b);
    static bool changesSession(const QByteArray& text);
    static bool failedOnTypes(PGresult* r);
    void simple(const char* sql);

    // a transaction's statements sent in one exchange, each under its savepoint (PgPipeline.cpp)
    bool keyedWritesOnly(const std::vector<Pending>& waiting, const std::vector<Step>& steps, size_t commitAt);
    static bool statementSavepoint(const char* text);
    static size_t commitIndex(const std::vector<Step>& steps);
    void undoStatement();
    bool mayGoBare(const QByteArray& statement) const;
    std::vector<WaitingAt> addWaiting(std::vector<Step>& steps, size_t first, const std::vector<Pending>& waiting, bool bare);
    std::vector<Result> sendSteps(const std::vector<Step>& steps, bool readsAfter);
    bool waitingFailed(const std::vector<Result>& results, std::vector<Pending>& waiting, const std::vector<WaitingAt>& at);
    std::vector<Result> pipeline(std::vector<Step> steps, size_t bareCommitAt = size_t(-1), bool* redo = nullptr);
    std::vector<Result> bareFailed(std::vector<Result> results, std::vector<Pending> waiting, const std::vector<WaitingAt>& at,
                                   size_t failedAt, size_t prefix, bool* redo);
    Result execInSavepoint(const QByteArray& text, const Bound& b, const QByteArray& name = QByteArray(),
                           bool commitAfter = false, const Step* prepareFirst = nullptr, bool* refused = nullptr);
    void endedByCommit(const std::vector<Result>& rs, size_t commitAt, const Unlock& unlock,
                       const QSet<QPair<quint32, quint32>>& freed);
    Result execBare(const QByteArray& text, const Bound& b, const QByteArray& name, const Step* prepareFirst, bool* refused,
                    bool& redo);

    // texts prepared once a session, and their plans (PgPrepared.cpp)
    Result execPrepared(const QByteArray& name, const Bound& b, bool generic = false);
    void noteCustomPlansBack(PGresult* r);
    bool planFits(const QByteArray& name, const QByteArray& text);
    static bool preparable(const QByteArray& text);
    static QByteArray typedKey(const QByteArray& text, const Bound& b);
    Result runTypedPrepared(const QByteArray& text, const Bound& b, int parameterCount, bool commitAfter);
    Result runPrepared(const QByteArray& key, const QByteArray& text, const Bound& b, int parameterCount, bool commitAfter,
                       const unsigned* types);
    static bool noRowMatched(PGresult* r);
    void dropStalePrepared();
    void forgetPrepared(const QByteArray& text);
    static bool mayBeStale(PGresult* r);

    // rows streamed: server cursors and single-row reads (PgReads.cpp)
    std::unique_ptr<CursorBackend> openStream(const QString& sql, const Params& values, std::vector<ColumnType>* columnTypes);

    // reads sent ahead without waiting, and a checkout's answers among them (PgReadsAhead.cpp)
    void queueReads(const std::vector<AheadRead>& reads);
    static QByteArray aheadKey(const QByteArray& typed, const Bound& b);
    void readAheadUpTo(size_t n);
    void dropReadsAhead();
    Result takeReadAhead(const QByteArray& text, const Params& values);
    void collectAhead();

    // row claims, released with their transaction's end (PgClaims.cpp)
    static QString claimsElsewhereSql(quint32 tableKey);
    QSet<quint32> claimedIds(const QString& sql, std::initializer_list<QString> values);
    static QString intArray(const std::vector<qint64>& ids);
    static const QByteArray& unlockText();
    void releaseHeld(const std::vector<qint64>& tables, const std::vector<qint64>& ids);
    Bound unlockBound(const QSet<QPair<quint32, quint32>>& keys);
    void forgetReleased(const QSet<QPair<quint32, quint32>>& keys);
    void releaseEnded(bool committed);
    void addUnlock(std::vector<Step>& steps, Unlock& u, const QSet<QPair<quint32, quint32>>& keys);
    void unlockSent(const std::vector<Result>& rs, const Unlock& u, bool ended);

    // values bound and read back, errors mapped (PgValues.cpp)
    Bound bindAll(const Params& values, bool typedText);
    void check(PGresult* r);
    DbError resultError(PGresult* r);
    StatementResult convert(PGresult* r);
    static std::vector<Value> rowOf(const PGresult* r, int i, const std::vector<ColumnType>& types);
    std::vector<ColumnType> describe(PGresult* r, StatementResult& out);
    ColumnType oidType(quint32 oid);
    static Value valueOf(const char* p, int len, quint32 oid, ColumnType t);

    // the catalog, the indexes and the roster (PgCatalogReads.cpp)
    static std::vector<const char*> params(std::initializer_list<QString> list);
    QStringList firstValues(const QString& sql, const QString& parameter);
    QList<CatalogTable> readTables(const QString& widthSql, const QString& columnsSql, const QString* name,
                                   QHash<quint64, SharedDatabase::AttributeColumn>& attributes);

    PGconn* conn_ = nullptr;
    bool inTx_ = false;
    bool beginPending_ = false; // begun, its BEGIN not sent yet
    bool resetInFlight_ = false; // idle: the reset sent, its answer not read yet
    bool holdsShared_ = false; // counted in SharedDatabase::sharedHolds
    bool gateUncounted_ = false; // the gate sent without waiting, no round trip counted for it yet
    bool sessionChanged_ = false; // a text changed the session's own state
    bool plansSet_ = false; // the transaction plans its keyed writes once (kKeyedWritePlans under savepoints)
    bool settingsPrepared_ = false; // kPlanSettings are prepared on the server
    QHash<QByteArray, QByteArray> prepared_; // prepared text -> its name on the server (kept while pooled)
    QHash<QByteArray, bool> keyedFits_; // text -> keyedWriteFits of it
    QHash<QByteArray, bool> planFits_; // prepared name -> genericPlanFits of its text (names are never reused)
    QSet<QByteArray> refused_; // texts the server would not prepare: run unprepared
    quint64 preparedGeneration_ = 0; // the catalog generation they were prepared under
    int preparedCount_ = 0;
    int timeoutSeconds_ = 18;
    int lockWaitMs_ = 0; // the session's lock_timeout
    bool parallelPlans_ = true; // false: max_parallel_workers_per_gather = 0 until released
    QSet<QPair<quint32, quint32>> claims_;
    QSet<QPair<quint32, quint32>> endRelease_; // released inside the transaction: freed when it ends
    QSet<QPair<quint32, quint32>> commitRelease_; // freed by the COMMIT being sent
    std::vector<Pending> pending_;
    std::vector<ReadAhead> readsAhead_; // in the order sent
    std::vector<AheadRead> afterCommit_; // reads to send right after the transaction's COMMIT
    size_t readsArrived_ = 0; // how many of them were taken in
    bool readsInPipeline_ = false; // the rest are on their way (the connection is in pipeline mode)
    quint64 readsWriteGeneration_ = 0; // SharedDatabase::writeGeneration when they were sent
    int openCursors_ = 0; // cursors of the read transaction still open
    TakesAnswers* ahead_ = nullptr; // the cursor whose FETCH is sent and not answered yet, or the read still streaming
    quint64 cursorSerial_ = 0;
};

} // namespace db::detail
