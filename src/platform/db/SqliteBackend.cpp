// The SQLite engine: the "Access" data source, one file per database.
#include "platform/db/Backend.h"
#include "platform/db/BoundValues.h"
#include "platform/db/Error.h"
#include "platform/db/FileLocks.h"
#include "platform/db/KeptTexts.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/NamedRow.h"
#include "platform/db/SqliteCaseFolding.h"
#include "platform/db/SqliteCells.h"
#include "platform/db/SqliteSupport.h"
#include "platform/db/StoredDatesZone.h"

#include "platform/base/Paths.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>

namespace db::detail {

namespace {

class SqliteBackend final : public Backend {
public:
    explicit SqliteBackend(const ConnectionInfo& info)
    {
        info_ = info;
        path_ = platform::findFileNoCase(platform::nativePath(info.file));
        QFileInfo fi(path_);
        if (info.file.trimmed().isEmpty() || !fi.exists() || !fi.isFile())
            throw DbError(err::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path_));
        const QByteArray p = QFile::encodeName(path_);
        int rc = sqlite3_open_v2(p.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
            sqlite3_close_v2(db_);
            db_ = nullptr;
            if (rc == SQLITE_CANTOPEN && !QFileInfo::exists(path_))
                throw DbError(err::MissingFile, QStringLiteral("Could not find file '%1'.").arg(path_));
            throw DbError(rc == SQLITE_BUSY ? err::Busy : err::Command, msg, rc);
        }
        struct stat st {};
        if (::stat(p.constData(), &st) == 0) {
            dev_ = st.st_dev;
            ino_ = st.st_ino;
        }
        sqlite3_extended_result_codes(db_, 1);
        busyWaitMs_ = layerSettings().busyWaitMs();
        sqlite3_busy_timeout(db_, busyWaitMs_);
        sqlite3_progress_handler(db_, 10000, &SqliteBackend::progress, this);
        registerSqliteFunctions(db_);
        try {
            // a file that is not a database says so here
            for (const QString& setting : dialect().sessionSetup())
                exec(setting.toUtf8().constData());
            StatementResult r = run(QStringLiteral("PRAGMA journal_mode"), {}, 0);
            if (!r.rows.empty() && r.rows[0][0].toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
                exec("PRAGMA journal_mode = DELETE");
        } catch (...) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            throw;
        }
        side_ = std::make_unique<SideFile>(path_);
        timeoutSeconds_ = layerSettings().commandTimeoutSeconds;
    }

    ~SqliteBackend() override
    {
        for (const Prepared& p : std::as_const(stmts_))
            sqlite3_finalize(p.st);
        if (db_)
            sqlite3_close_v2(db_);
    }

    Engine engine() const override { return Engine::Sqlite; }

    void acquire(bool exclusive) override
    {
        if (!side_->isOpen())
            throw DbError(err::Command, QStringLiteral("Cannot open the lock file of '%1': %2").arg(path_, side_->error()));
        if (!side_->lockGate(exclusive)) {
            if (exclusive)
                throw DbError(err::InUse, QStringLiteral("The database '%1' is in use by another connection; it cannot be opened exclusively.").arg(path_));
            throw DbError(err::InUse, QStringLiteral("The database '%1' is opened exclusively by another user.").arg(path_));
        }
        if (!sameFileAsPath()) {
            // replaced (compacted) between our open and the gate: use the new file
            side_->unlockGate();
            throw DbError(err::Busy, QStringLiteral("The database file was replaced."), ReplacedMarker);
        }
        if (!side_->takeRosterSlot(layerSettings().computerName)) {
            side_->unlockGate();
            throw DbError(err::Busy, QStringLiteral("Too many connections to '%1'.").arg(path_));
        }
        if (!refolded_) {
            refolded_ = true;
            refoldTextIndexes(db_);
        }
        followTimeOuts();
    }

    // A handle taken from the pool waits for locks and runs its commands as
    // the layer's settings say now, not as they said when it was opened.
    void followTimeOuts()
    {
        const LayerSettings& ls = layerSettings();
        if (busyWaitMs_ != ls.busyWaitMs()) {
            busyWaitMs_ = ls.busyWaitMs();
            sqlite3_busy_timeout(db_, busyWaitMs_);
        }
        timeoutSeconds_ = ls.commandTimeoutSeconds;
    }

    void release() override
    {
        if (inTransaction())
            rollback();
        releaseAllClaims();
        side_->leaveRosterSlot();
        side_->unlockGate();
        setCommandTimeout(layerSettings().commandTimeoutSeconds);
        if (cacheKib_)
            setPageCacheKib(0);
    }

    bool healthy() override
    {
        return db_ && sameFileAsPath() && sqlite3_get_autocommit(db_);
    }

    bool reusableAsIs() const override
    {
        return db_ && sqlite3_get_autocommit(db_) && claims_.isEmpty() && timeoutSeconds_ == layerSettings().commandTimeoutSeconds
               && busyWaitMs_ == layerSettings().busyWaitMs() && cacheKib_ == 0;
    }

    bool sameFileAsPath() const
    {
        struct stat st {};
        if (::stat(QFile::encodeName(path_).constData(), &st) != 0)
            return false;
        return st.st_dev == dev_ && st.st_ino == ino_;
    }

    // Steps a bound statement to its end under the command's clock: `first`
    // once, at the first row or at the end when there is none, `row` at each
    // row; the statement is reset however the steps end.
    template <class First, class OnRow> void stepAll(sqlite3_stmt* st, First&& first, OnRow&& row)
    {
        startClock();
        bool started = false;
        for (;;) {
            const int rc = sqlite3_step(st);
            if (!started && (rc == SQLITE_ROW || rc == SQLITE_DONE)) {
                started = true;
                first();
            }
            if (rc == SQLITE_ROW) {
                row();
                continue;
            }
            if (rc == SQLITE_DONE)
                break;
            timer_.invalidate();
            sqlite3_reset(st);
            throwError(rc);
        }
        timer_.invalidate();
        sqlite3_reset(st);
    }

    StatementResult run(const QString& sql, const Params& params, int parameterCount) override
    {
        Q_UNUSED(parameterCount);
        const BoundRun bound(*this, sql, params);
        StatementResult r;
        int n = 0;
        const std::vector<bool>* declaredPtr = nullptr;
        std::shared_ptr<const ResultDescription> description;
        auto describe = [&] {
            description = described(bound.prepared);
            const ResultDescription& d = *description;
            n = d.size();
            static_cast<ResultColumns&>(r) = d;
            declaredPtr = &d.declared;
        };
        stepAll(bound.st, describe, [&] {
            const std::vector<bool>& declared = *declaredPtr;
            std::vector<Value> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                row.push_back(readCell(bound.st, i, declared[size_t(i)] ? &r.types[size_t(i)] : nullptr));
            r.rows.push_back(std::move(row));
        });
        // expression columns take the kind of their first non-null value
        for (int i = 0; i < n; ++i) {
            if ((*declaredPtr)[size_t(i)])
                continue;
            for (const auto& row : r.rows)
                if (const Value& v = row[size_t(i)]; !v.isNull()) {
                    r.types[size_t(i)] = expressionType(v.kind());
                    break;
                }
        }
        r.affected = sqlite3_changes64(db_);
        r.lastInsertId = sqlite3_last_insert_rowid(db_);
        return r;
    }

    // The rows kept as stored, each cell made a Value when the recordset
    // reads it; the description is the cached statement's own.
    RecordsetResult runForRecordset(const QString& sql, const Params& params, int parameterCount) override
    {
        Q_UNUSED(parameterCount);
        const BoundRun bound(*this, sql, params);
        RecordsetResult r;
        std::vector<const ColumnType*> declared;
        const auto describe = [&] {
            r.description = described(bound.prepared);
            const ResultDescription& d = *r.description;
            declared.resize(size_t(d.size()));
            for (size_t i = 0; i < declared.size(); ++i)
                declared[i] = d.declared[i] ? &d.types[i] : nullptr;
        };
        stepAll(bound.st, describe, [&] { r.rows.emplace_back(storeRow(bound.st, declared, cells_)); });
        // expression columns take the kind of their first non-null value,
        // in a description of this result's own
        const ResultDescription& d = *r.description;
        if (std::find(d.declared.begin(), d.declared.end(), false) != d.declared.end()) {
            auto own = std::make_shared<ResultDescription>(d);
            for (int i = 0; i < own->size(); ++i) {
                if (own->declared[size_t(i)])
                    continue;
                for (const Row& row : r.rows)
                    if (const Value& v = row.at(i, *own); !v.isNull()) {
                        own->types[size_t(i)] = expressionType(v.kind());
                        break;
                    }
            }
            r.description = std::move(own);
        }
        return r;
    }

    StatementResult runReadOnly(const QString& sql, const Params& params, int parameterCount, const QStringList& tables,
                                int timeoutSeconds) override
    {
        return underReadOnlyGuard(sql, tables, [&](const QString& refused) {
            if (!refused.isEmpty())
                throw DbError(err::Command, refused);
            if (timeoutSeconds > 0)
                timeoutSeconds_ = timeoutSeconds;
            return run(sql, params, parameterCount);
        });
    }

    QString readOnlyRefusal(const QString& sql, const Params&, int, const QStringList& tables) override
    {
        return underReadOnlyGuard(sql, tables, [](const QString& refused) { return refused; });
    }

    // Hands `then` the guard's refusal of the text ("" when it only reads
    // the tables), prepared afresh under the authorizer and never left in
    // the cache; a text that cannot be prepared for another reason throws.
    template <typename Then>
    std::invoke_result_t<Then&, const QString&> underReadOnlyGuard(const QString& sql, const QStringList& tables, Then then)
    {
        if (inTransaction())
            throw DbError(err::Command, QStringLiteral("A read-only selection cannot run inside a transaction."));
        ReadOnlyGuard guard;
        for (const QString& t : tables)
            guard.tables.insert(t.toLower());
        forget(sql);
        sqlite3_set_authorizer(db_, &ReadOnlyGuard::authorize, &guard);
        struct Restore {
            SqliteBackend* b;
            const QString& sql;
            int timeout;
            ~Restore()
            {
                sqlite3_set_authorizer(b->db_, nullptr, nullptr);
                b->forget(sql);
                b->timeoutSeconds_ = timeout;
            }
        } restore{this, sql, timeoutSeconds_};
        sqlite3_stmt* st = nullptr;
        try {
            st = prepare(sql).st;
        } catch (const DbError&) {
            if (guard.refused.isEmpty())
                throw;
            return then(guard.refused);
        }
        if (!sqlite3_stmt_readonly(st))
            return then(QStringLiteral("The statement does not only read."));
        return then(QString());
    }

    // A statement of its own (not the cached one of the text), stepped a
    // batch at a time and finalized at close. Once a long read's batch
    // comes back whole, a thread of the cursor's own steps the next batch
    // while the caller works on the last: it makes the numbers, and the texts
    // too while it is the shorter of the two, and copies the other texts' and
    // the dates' bytes for the caller (whose thread keeps the local times it
    // has worked out); nothing else uses the connection until that thread is
    // joined, at the next fetch or at close.
    class Cursor final : public CursorBackend {
    public:
        Cursor(SqliteBackend& b, sqlite3_stmt* st) : b_(b), st_(st) { }
        ~Cursor() override { close(); }

        void bind(const Params& params) { b_.bind(st_, params, texts_); }

        int fetch(std::vector<std::vector<Value>>& rows, int max) override
        {
            if (!st_ || max <= 0)
                return 0;
            Batch batch;
            if (stepping_.joinable()) {
                // a thread done before its batch was asked for is the shorter
                // of the two: it makes the next batch's texts too
                textsAhead_ = stepped_.load(std::memory_order_acquire);
                stepping_.join();
                batch = std::exchange(ahead_, Batch{});
            } else if (!done_) {
                step(batch, max);
            }
            if (!done_ && int(batch.rows.size()) == batch.asked && max >= AheadFrom)
                stepAhead(max);
            // the rows before a failure, then the failure
            const int got = valuesOf(batch, rows);
            if (batch.error)
                std::rethrow_exception(batch.error);
            return got;
        }

        void close() override
        {
            if (stepping_.joinable())
                stepping_.join();
            ahead_ = Batch{};
            if (st_)
                sqlite3_finalize(st_);
            st_ = nullptr;
        }

        qint64 skip(qint64 n) override
        {
            // rows stepped ahead are the caller's to drop
            if (!st_ || done_ || stepping_.joinable())
                return 0;
            qint64 passed = 0;
            b_.startClock();
            while (passed < n) {
                const int rc = sqlite3_step(st_);
                if (rc == SQLITE_ROW) {
                    ++passed;
                    continue;
                }
                b_.timer_.invalidate();
                sqlite3_reset(st_);
                done_ = true;
                if (rc == SQLITE_DONE)
                    return passed;
                b_.throwError(rc);
            }
            b_.timer_.invalidate();
            return passed;
        }

    private:
        // Batches asked for of this many rows or more are stepped ahead.
        static constexpr int AheadFrom = 1024;

        // A batch's rows; a text (a date stored as text too) is kept as its
        // bytes, its value Null until the caller reads them.
        struct StoredText {
            size_t row = 0;
            size_t column = 0;
            size_t offset = 0; // its bytes
            int size = 0;
        };
        struct Batch {
            std::vector<std::vector<Value>> rows;
            std::vector<StoredText> texts;
            std::string bytes;
            bool dates = false; // some of the texts are dates
            int asked = 0;
            std::exception_ptr error;
        };

        // Steps up to max rows into batch; a failure ends it, kept in batch.
        void step(Batch& batch, int max, bool makeTexts = false) noexcept
        {
            batch.asked = max;
            try {
                b_.startClock();
                while (int(batch.rows.size()) < max) {
                    const int rc = sqlite3_step(st_);
                    if (rc == SQLITE_ROW) {
                        if (declared_.empty())
                            describe();
                        const int n = int(types_.size());
                        std::vector<Value>& row = batch.rows.emplace_back();
                        row.reserve(size_t(n));
                        for (int i = 0; i < n; ++i) {
                            const ColumnType* declared = declared_[size_t(i)] ? &types_[size_t(i)] : nullptr;
                            const SqliteCell c = storedCell(st_, i, declared);
                            const bool date = declared && *declared == ColumnType::DateTime;
                            if (c.kind == StoredRow::Kind::Text && !(makeTexts && !date)) {
                                batch.texts.push_back(StoredText{batch.rows.size() - 1, size_t(i), batch.bytes.size(), c.size});
                                batch.dates = batch.dates || date;
                                batch.bytes.append(c.bytes, size_t(c.size));
                                row.emplace_back();
                            } else if (c.kind == StoredRow::Kind::Text && !date) {
                                row.push_back(keptAhead_.text(size_t(i), c.bytes, c.size, declared));
                            } else {
                                row.push_back(storedValue(c.kind, c.integer, c.real, c.bytes, c.size, declared));
                            }
                        }
                        continue;
                    }
                    b_.timer_.invalidate();
                    sqlite3_reset(st_);
                    done_ = true;
                    if (rc == SQLITE_DONE) // the read lock goes at once, not when the cursor is closed
                        return;
                    b_.throwError(rc);
                }
                b_.timer_.invalidate();
            } catch (...) {
                b_.timer_.invalidate();
                done_ = true;
                batch.error = std::current_exception();
            }
        }

        void stepAhead(int max)
        {
            try {
                stepped_.store(false, std::memory_order_relaxed);
                stepping_ = std::thread([this, max, texts = textsAhead_] {
                    step(ahead_, max, texts);
                    stepped_.store(true, std::memory_order_release);
                });
            } catch (const std::system_error&) {
                // no thread: the next fetch steps its batch itself
            }
        }

        // The batch's rows appended to rows, its texts and dates read here
        // (the texts the stepping thread left as bytes: all of them while it
        // is the longer of the two); the calling thread keeps the local times
        // of the days it has read.
        int valuesOf(Batch& batch, std::vector<std::vector<Value>>& rows)
        {
            std::optional<StoredDatesZone> zone;
            if (batch.dates)
                zone.emplace();
            for (const StoredText& t : batch.texts) {
                const ColumnType* declared = declared_[t.column] ? &types_[t.column] : nullptr;
                const char* bytes = batch.bytes.data() + t.offset;
                batch.rows[t.row][t.column] = declared && *declared == ColumnType::DateTime
                                                  ? storedValue(StoredRow::Kind::Text, 0, 0, bytes, t.size, declared)
                                                  : kept_.text(t.column, bytes, t.size, declared);
            }
            rows.reserve(rows.size() + batch.rows.size());
            for (std::vector<Value>& row : batch.rows)
                rows.push_back(std::move(row));
            return int(batch.rows.size());
        }

        void describe()
        {
            const ResultDescription d = describeColumns(st_);
            types_ = d.types;
            declared_ = d.declared;
            if (declared_.empty())
                declared_.push_back(false); // no columns: described all the same
        }

        SqliteBackend& b_;
        sqlite3_stmt* st_;
        std::vector<QByteArray> texts_; // the bound texts, kept while the statement lives
        std::vector<ColumnType> types_;
        std::vector<bool> declared_;
        bool done_ = false;
        KeptTexts kept_; // the texts the caller makes
        KeptTexts keptAhead_; // those the stepping threads make (one at a time, while the caller makes its own)
        Batch ahead_; // the batch the thread steps
        std::thread stepping_;
        std::atomic<bool> stepped_{false}; // the thread has stepped its batch
        bool textsAhead_ = false; // the next thread makes its batch's texts
    };

    std::unique_ptr<CursorBackend> openCursor(const QString& sql, const Params& params, int parameterCount,
                                              std::vector<ColumnType>* columnTypes, bool allRows) override
    {
        // the statement describes its own columns; its plan is the same for any number of rows
        Q_UNUSED(parameterCount);
        Q_UNUSED(columnTypes);
        Q_UNUSED(allRows);
        seen(sql, params);
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), 0, &st, nullptr);
        if (rc != SQLITE_OK)
            throwError(rc);
        if (!st)
            throw DbError(err::Command, QStringLiteral("Empty statement."));
        auto cursor = std::make_unique<Cursor>(*this, st);
        cursor->bind(params);
        return cursor;
    }

    void runMany(const QString& sql, const std::vector<Params>& rows, int parameterCount) override
    {
        sqlite3_stmt* st = prepare(sql).st;
        Q_UNUSED(parameterCount);
        BoundTexts texts;
        const BindingsCleared cleared{st};
        startClock();
        for (const auto& p : rows) {
            bind(st, p, texts);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) {
                timer_.invalidate();
                throwError(rc);
            }
        }
        timer_.invalidate();
    }

    StatementResult insertRow(const QString& table, const QString& insertSql, const Params& params, int parameterCount) override
    {
        // RETURNING would make SQLite keep a statement journal for every row;
        // the row read back by its rowid under the same write lock costs less
        const bool own = !inTransaction();
        if (own)
            begin();
        try {
            const StatementResult inserted = run(insertSql, params, parameterCount);
            StatementResult row = run(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE rowid = ?"),
                                      {Value(inserted.lastInsertId)}, 1);
            if (own)
                commit();
            row.affected = inserted.affected;
            row.lastInsertId = inserted.lastInsertId;
            return row;
        } catch (...) {
            if (own)
                rollback();
            throw;
        }
    }

    StatementResult insertRowOrId(const QString& table, const QString& insertSql, const Params& params,
                                  int parameterCount) override
    {
        // an AUTOINCREMENT ID is the rowid: the ID is known without a read
        int autoinc = 0;
        if (sqlite3_table_column_metadata(db_, "main", table.toUtf8().constData(), "ID", nullptr, nullptr, nullptr, nullptr,
                                          &autoinc)
                != SQLITE_OK
            || !autoinc)
            return insertRow(quoteIdentifier(table, Engine::Sqlite), insertSql, params, parameterCount);
        return run(insertSql, params, parameterCount);
    }

    void begin() override
    {
        exec(dialect().beginWrite());
        schemaChanged_ = false;
    }
    void commit() override
    {
        try {
            exec("COMMIT");
        } catch (...) {
            if (sqlite3_get_autocommit(db_))
                releaseAtEnd(); // ended all the same
            throw;
        }
        releaseAtEnd();
    }
    void rollback() override
    {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        releaseAtEnd();
    }
    bool inTransaction() const override { return db_ && !sqlite3_get_autocommit(db_); }

    void setCommandTimeout(int seconds) override { timeoutSeconds_ = seconds; }

    void setPageCacheKib(int kib) override
    {
        if (kib <= 0 && cacheKib_ == 0)
            return;
        if (cacheKib_ == 0)
            defaultCache_ = run(QStringLiteral("PRAGMA cache_size"), {}, 0).rows.at(0).at(0).toLong();
        const qint64 size = kib > 0 ? -qint64(kib) : defaultCache_;
        exec(QByteArray("PRAGMA cache_size = " + QByteArray::number(size)).constData());
        cacheKib_ = kib > 0 ? kib : 0;
    }

    bool tryClaim(const QString& table, qint64 id) override
    {
        const quint32 h = fnv1a32(claimKey(table).toUtf8());
        if (endRelease_.remove(qMakePair(h, quint32(id))))
            return true; // still held: kept after all
        if (!side_->tryClaim(h, quint32(id)))
            return false;
        claims_.insert(qMakePair(h, quint32(id)));
        return true;
    }
    void releaseClaim(const QString& table, qint64 id) override
    {
        const auto key = qMakePair(fnv1a32(claimKey(table).toUtf8()), quint32(id));
        if (inTransaction() && claims_.contains(key)) {
            endRelease_.insert(key);
            return;
        }
        side_->releaseClaim(key.first, key.second);
        claims_.remove(key);
    }
    void releaseAllClaims() override
    {
        for (const auto& c : std::as_const(claims_))
            side_->releaseClaim(c.first, c.second);
        claims_.clear();
        endRelease_.clear();
    }
    // The claims released while the transaction ran, once it has ended.
    void releaseAtEnd()
    {
        for (const auto& c : std::as_const(endRelease_)) {
            side_->releaseClaim(c.first, c.second);
            claims_.remove(c);
        }
        endRelease_.clear();
    }
    std::vector<qint64> claimedElsewhere(const QString& table, const std::vector<qint64>& ids) override
    {
        std::vector<qint64> held;
        if (ids.empty())
            return held;
        const auto [lo, hi] = std::minmax_element(ids.begin(), ids.end());
        if (*lo < 0 || *hi > qint64(0xFFFFFFFF))
            throw DbError(err::Command, QStringLiteral("Row IDs out of range."));
        const quint32 h = fnv1a32(claimKey(table).toUtf8());
        QSet<qint64> claimed;
        for (const std::uint32_t id : side_->claimedByOthers(h, quint32(*lo), quint32(*hi)))
            claimed.insert(qint64(id));
        for (const qint64 id : ids)
            if (claimed.contains(id))
                held.push_back(id);
        return held;
    }

    std::vector<qint64> claimedElsewhere(const QString& table) override
    {
        const quint32 h = fnv1a32(claimKey(table).toUtf8());
        std::vector<qint64> held;
        for (const std::uint32_t id : side_->claimedByOthers(h, 0, 0xFFFFFFFFu))
            held.push_back(qint64(id));
        std::sort(held.begin(), held.end());
        return held;
    }

    void loadCatalog(Catalog& catalog) override
    {
        catalog.clear();
        for (CatalogTable& t : readTables(dialect().queries().tableColumns, {}))
            catalog.addTable(std::move(t));
    }

    void loadCatalogTable(Catalog& catalog, const QString& name) override
    {
        QList<CatalogTable> found = readTables(dialect().queries().tableColumnsOf, {Value(name)});
        found.removeIf([&](const CatalogTable& t) { return !Catalog::sameName(t.name, name); });
        catalog.replaceTables(name, std::move(found));
    }

    // The tables and columns that a catalog query gives.
    QList<CatalogTable> readTables(const QString& sql, const Params& params)
    {
        QList<CatalogTable> out;
        StatementResult cols = run(sql, params, int(params.size()));
        if (cols.rows.empty())
            return out;
        const Column key(cols.columns, u"table_key"), tableName(cols.columns, u"table_name"),
            columnName(cols.columns, u"column_name"), declared(cols.columns, u"declared_type"),
            notNull(cols.columns, u"not_null"), isKey(cols.columns, u"is_key");
        CatalogTable t;
        qint64 tableKey = -1;
        for (const auto& c : cols.rows) {
            if (key(c).toLong() != tableKey) {
                if (!t.name.isEmpty())
                    out << std::move(t);
                t = CatalogTable();
                tableKey = key(c).toLong();
                t.name = tableName(c).toString();
            }
            CatalogColumn col;
            col.name = columnName(c).toString();
            int w = 0;
            const QByteArray decl = declared(c).toString().toUtf8();
            col.type = typeOfDecl(decl.constData(), &w);
            col.width = w;
            col.nullable = notNull(c).toLong() == 0;
            if (isKey(c).toLong() != 0 && col.type == ColumnType::Long) {
                col.type = ColumnType::AutoNumber;
                col.nullable = false;
            }
            t.columns << col;
        }
        if (!t.name.isEmpty())
            out << std::move(t);
        return out;
    }

    QStringList physicalIndexes(const QString& table) override
    {
        QStringList names;
        StatementResult r = run(dialect().queries().indexNames, {Value(table)}, 1);
        for (const auto& row : r.rows)
            names << row[0].toString();
        return names;
    }

    QStringList primaryKeyIndexes(const QString& table) override
    {
        QStringList names;
        StatementResult r = run(dialect().queries().primaryKeyIndex, {Value(table)}, 1);
        for (const auto& row : r.rows)
            names << row[0].toString();
        if (names.isEmpty()) {
            const StatementResult k = rowidKey(table);
            if (k.rows.size() == 1 && Column(k.columns, u"declared_type")(k.rows[0]).toString() == QLatin1String("INTEGER"))
                names << physicalIndexName(table, QStringLiteral("PrimaryKey"));
        }
        return names;
    }

    QList<IndexDef> indexDefinitions(const QString& table) override
    {
        QList<IndexDef> out;
        StatementResult r = run(dialect().queries().indexColumns, {Value(table)}, 1);
        if (!r.rows.empty()) {
            const Column index(r.columns, u"index_name"), unique(r.columns, u"is_unique"), primary(r.columns, u"is_primary"),
                column(r.columns, u"column_name"), descending(r.columns, u"is_descending");
            for (const auto& row : r.rows) {
                const QString name = index(row).toString();
                if (out.isEmpty() || out.back().name != name) {
                    IndexDef d;
                    d.name = name;
                    d.unique = unique(row).toLong() != 0;
                    d.primary = primary(row).toLong() != 0;
                    out << d;
                }
                out.back().columns << column(row).toString();
                out.back().descending << (descending(row).toLong() != 0);
            }
        }
        const QStringList keys = primaryKeyIndexes(table);
        bool listed = false;
        for (const IndexDef& d : out)
            listed = listed || keys.contains(d.name);
        if (!listed && !keys.isEmpty()) {
            IndexDef d;
            d.name = keys.front();
            d.unique = d.primary = true;
            const StatementResult k = rowidKey(table);
            if (!k.rows.empty()) {
                const Column name(k.columns, u"name");
                for (const auto& c : k.rows) {
                    d.columns << name(c).toString();
                    d.descending << false;
                }
            }
            out.prepend(d);
        }
        return out;
    }

    QStringList connectedComputers() override { return SideFile::roster(path_); }

    QStringList alterColumnSql(const QString& table, const ColumnDef& c) override
    {
        Catalog cat;
        loadCatalogTable(cat, table);
        const CatalogTable* t = cat.table(table);
        if (!t)
            throw DbError(err::Command, QStringLiteral("Table '%1' not found in database.").arg(table));
        QStringList indexes;
        for (const auto& row : run(dialect().queries().alterColumn, {Value(t->name)}, 1).rows)
            indexes << row[0].toString();
        return dialect().alterColumn(*t, c, indexes);
    }

private:
    static int progress(void* self)
    {
        auto* b = static_cast<SqliteBackend*>(self);
        if (b->timeoutSeconds_ > 0 && b->timer_.isValid() && b->timer_.elapsed() > qint64(b->timeoutSeconds_) * 1000) {
            b->timedOut_ = true;
            return 1;
        }
        return 0;
    }

    void startClock()
    {
        timedOut_ = false;
        timer_.start();
    }

    void exec(const char* sql)
    {
        char* msg = nullptr;
        startClock();
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        timer_.invalidate();
        if (rc != SQLITE_OK) {
            const QString text = msg ? QString::fromUtf8(msg) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_free(msg);
            throw mapError(rc, text);
        }
    }

    // The key columns of a table keyed by its rowid, which no index on file names.
    StatementResult rowidKey(const QString& table) { return run(dialect().queries().rowidKey, {Value(table)}, 1); }

    // What a read-only selection may do: read the main database's own tables.
    struct ReadOnlyGuard {
        QSet<QString> tables; // lower case
        QString refused;
        static int authorize(void* self, int action, const char* a, const char* b, const char* dbName, const char*)
        {
            auto* g = static_cast<ReadOnlyGuard*>(self);
            switch (action) {
            case SQLITE_SELECT:
            case SQLITE_RECURSIVE:
                return SQLITE_OK;
            case SQLITE_READ: {
                const QString table = QString::fromUtf8(a).toLower();
                if (dbName && qstrcmp(dbName, "main") == 0 && g->tables.contains(table))
                    return SQLITE_OK;
                g->refused = QStringLiteral("it reads %1, which is not a table of the database.").arg(QString::fromUtf8(a));
                return SQLITE_DENY;
            }
            case SQLITE_FUNCTION: {
                static const char* const unsafe[] = {"load_extension", "readfile", "writefile", "edit", "fts3_tokenizer"};
                for (const char* f : unsafe)
                    if (b && qstricmp(b, f) == 0) {
                        g->refused = QStringLiteral("the function %1 is not allowed.").arg(QString::fromUtf8(b));
                        return SQLITE_DENY;
                    }
                return SQLITE_OK;
            }
            default:
                g->refused = QStringLiteral("it does more than read the database's tables.");
                return SQLITE_DENY;
            }
        }
    };

    void forget(const QString& sql)
    {
        auto it = stmts_.find(sql);
        if (it == stmts_.end())
            return;
        sqlite3_finalize(it->st);
        stmts_.erase(it);
    }

    struct Prepared {
        sqlite3_stmt* st = nullptr;
        int reprepared = -1;          // the engine's count of new preparations when described
        // shared with the recordsets that read it; a new one when the
        // engine prepares the statement again
        std::shared_ptr<const ResultDescription> description;
    };

    // The statement's description, read after its first step: a cached
    // statement is prepared again there when the schema changed (a "SELECT *"
    // after ADD COLUMN), and only then is it worked out again.
    static const std::shared_ptr<const ResultDescription>& described(Prepared& prepared)
    {
        const int reprepared = sqlite3_stmt_status(prepared.st, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (prepared.reprepared != reprepared || !prepared.description) {
            auto d = std::make_shared<ResultDescription>(describeColumns(prepared.st));
            d->findTable();
            prepared.description = std::move(d);
            prepared.reprepared = reprepared;
        }
        return prepared.description;
    }

    Prepared& prepare(const QString& sql)
    {
        auto it = stmts_.find(sql);
        if (it != stmts_.end())
            return *it;
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
        if (rc != SQLITE_OK)
            throwError(rc);
        if (!st)
            throw DbError(err::Command, QStringLiteral("Empty statement."));
        if (tail && *tail) {
            // one statement per call; allow only trailing blanks and ";"
            for (const char* c = tail; *c; ++c)
                if (*c != ' ' && *c != ';' && *c != '\n' && *c != '\r' && *c != '\t') {
                    sqlite3_finalize(st);
                    throw DbError(err::Command, QStringLiteral("Characters found after end of SQL statement."));
                }
        }
        if (stmts_.size() > 200) {
            for (const Prepared& p : std::as_const(stmts_))
                sqlite3_finalize(p.st);
            stmts_.clear();
        }
        return *stmts_.insert(sql, Prepared{st, -1, nullptr});
    }

    // The UTF-8 forms of the values bound, kept until the statement has run
    // (bound without a copy).
    using BoundTexts = std::vector<QByteArray>;
    struct BindingsCleared {
        sqlite3_stmt* st;
        ~BindingsCleared() { sqlite3_clear_bindings(st); }
    };

    // A cached statement with the values of one run bound: the statement
    // recorded for the benchmarks, prepared (or taken from the cache), its
    // bound texts kept and its bindings cleared when the run ends.
    struct BoundRun {
        BoundRun(SqliteBackend& backend, const QString& sql, const Params& params)
            : prepared((backend.seen(sql, params), backend.prepare(sql))), st(prepared.st), cleared{st}
        {
            backend.bind(st, params, texts);
        }
        Prepared& prepared;
        sqlite3_stmt* const st;
        BoundTexts texts;
        const BindingsCleared cleared;
    };

    void bind(sqlite3_stmt* st, const Params& params, BoundTexts& texts)
    {
        const int expected = sqlite3_bind_parameter_count(st);
        if (int(params.size()) != expected) {
            sqlite3_clear_bindings(st);
            throw parameterCountError(expected, params.size());
        }
        texts.clear();
        texts.reserve(params.size());
        for (int i = 0; i < expected; ++i) {
            const Value& v = params[size_t(i)];
            try {
                checkBoundValue(v, Engine::Sqlite);
            } catch (...) {
                sqlite3_clear_bindings(st);
                throw;
            }
            int rc = SQLITE_OK;
            switch (v.kind()) {
            case Value::Kind::Null: rc = sqlite3_bind_null(st, i + 1); break;
            case Value::Kind::Bool: rc = sqlite3_bind_int(st, i + 1, v.toBool() ? 1 : 0); break;
            case Value::Kind::Int: rc = sqlite3_bind_int64(st, i + 1, v.toLong()); break;
            case Value::Kind::Double: rc = sqlite3_bind_double(st, i + 1, v.toDouble()); break;
            case Value::Kind::Currency: rc = sqlite3_bind_double(st, i + 1, v.toCurrency().toDouble()); break;
            case Value::Kind::Text: {
                const QByteArray& b = texts.emplace_back(v.toString().toUtf8());
                rc = sqlite3_bind_text64(st, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_STATIC, SQLITE_UTF8);
                break;
            }
            case Value::Kind::Date: {
                const QByteArray& b = texts.emplace_back(formatDateTime(v.toDateTime()).toUtf8());
                rc = sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_STATIC);
                break;
            }
            case Value::Kind::Binary: {
                const QByteArray& b = texts.emplace_back(v.toBytes());
                rc = sqlite3_bind_blob64(st, i + 1, b.constData(), sqlite3_uint64(b.size()), SQLITE_STATIC);
                break;
            }
            }
            if (rc != SQLITE_OK)
                throwError(rc);
        }
    }

    DbError mapError(int rc, const QString& text)
    {
        const int primary = rc & 0xff;
        if (primary == SQLITE_INTERRUPT && timedOut_)
            return DbError(err::Timeout, QStringLiteral("Query timeout expired"), rc);
        switch (primary) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_PROTOCOL:
            return DbError(err::Busy, text, rc);
        case SQLITE_CONSTRAINT: {
            static const QLatin1String failed("CHECK constraint failed: ");
            const qsizetype at = text.indexOf(failed);
            if (const QString column = at < 0 ? QString() : Dialect::widthCheckColumn(text.mid(at + failed.size()));
                !column.isEmpty())
                return DbError(
                    err::TooLong,
                    QStringLiteral("The field '%1' is too small to accept the amount of data you attempted to add.").arg(column),
                    rc);
            static const QRegularExpression range(QStringLiteral("CHECK constraint failed: r:(.*)$"));
            const auto r = range.match(text);
            if (r.hasMatch())
                return DbError(err::TooLong, QStringLiteral("The value is out of range for the field '%1'.").arg(r.captured(1)), rc);
            return DbError(err::Integrity, text, rc);
        }
        case SQLITE_TOOBIG:
            return DbError(err::TooLong, text, rc);
        default:
            return DbError(err::Command, text, rc);
        }
    }

    [[noreturn]] void throwError(int rc)
    {
        throw mapError(rc, QString::fromUtf8(sqlite3_errmsg(db_)));
    }

    sqlite3* db_ = nullptr;
    QString path_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    std::unique_ptr<SideFile> side_;
    QSet<QPair<quint32, quint32>> claims_;
    QSet<QPair<quint32, quint32>> endRelease_; // released inside the transaction: freed when it ends
    QHash<QString, Prepared> stmts_;
    std::vector<SqliteCell> cells_; // storeRow()'s cells of one row
    int timeoutSeconds_ = 18;
    int busyWaitMs_ = 0; // what sqlite3_busy_timeout was last given
    int cacheKib_ = 0; // a page cache set for batch work; 0: the default
    qint64 defaultCache_ = 0; // PRAGMA cache_size before it was set
    QElapsedTimer timer_;
    bool timedOut_ = false;
    bool refolded_ = false;
};

} // namespace

std::unique_ptr<Backend> openSqlite(const ConnectionInfo& info)
{
    return std::make_unique<SqliteBackend>(info);
}

} // namespace db::detail
