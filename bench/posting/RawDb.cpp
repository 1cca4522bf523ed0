/*
 * Runs SQL for the posting benchmark on either a sqlite3 handle or a libpq connection behind one
 * interface. Callers get an engine from the two factory functions at the end and then pass texts
 * with "?" placeholders. The SQLite side keeps each prepared statement under its text and binds
 * values by type, while the PostgreSQL side rewrites the placeholders to $n and sends values as
 * text. Neither side opens a transaction by itself, so callers issue BEGIN and COMMIT through
 * exec. An engine holds one connection with its caches and frees them in its destructor.
 */
#include "RawDb.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QFile>
#include <QHash>

#include <stdexcept>
#include <string>

namespace benchposting {

// Units are ten-thousandths: 125000 becomes the double 12.5 on SQLite and the text "12.5000" on
// PostgreSQL, whose four fixed decimals keep the last unit.
RawValue RawDb::money(qint64 units) const
{
    if (isSqlite())
        return double(units) / 10000.0;
    return QByteArray::number(double(units) / 10000.0, 'f', 4);
}

namespace {

class Sqlite : public RawDb {
public:
    explicit Sqlite(const QString& path)
    {
        // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
        // NOMUTEX means two threads must not use this handle at the same time.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr)
            != SQLITE_OK)
            fail("open");
        // A lock held by another connection is waited for up to 5000 ms before a statement fails
        // as busy.
        sqlite3_busy_timeout(db_, 5000);
    }
    ~Sqlite() override
    {
        // Statements are finalized first, because sqlite3_close_v2 keeps the connection alive for
        // as long as one of them remains.
        for (sqlite3_stmt* s : std::as_const(statements_))
            sqlite3_finalize(s);
        sqlite3_close_v2(db_);
    }
    bool isSqlite() const override { return true; }
    void exec(const char* sql) override
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(sql);
    }
    RawRows query(const QByteArray& sql, const RawParams& params) override
    {
        sqlite3_stmt* s = bound(sql, params);
        RawRows rows;
        const int n = sqlite3_column_count(s);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            std::vector<RawCell> row(static_cast<size_t>(n));
            // A Null column keeps its cell at nullopt, which sets it apart from an empty text.
            for (int i = 0; i < n; ++i)
                if (sqlite3_column_type(s, i) != SQLITE_NULL)
                    row[size_t(i)] = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
            rows.push_back(std::move(row));
        }
        finish(s, rc, sql);
        return rows;
    }
    // Meant for statements that return no rows: a single step that answers SQLITE_ROW is not
    // SQLITE_DONE, so finish throws.
    qint64 run(const QByteArray& sql, const RawParams& params) override
    {
        sqlite3_stmt* s = bound(sql, params);
        finish(s, sqlite3_step(s), sql);
        return sqlite3_changes(db_);
    }
    void batch(const QByteArray& sql, const std::vector<RawParams>& rows) override
    {
        // Each row reuses the one statement kept for the text. Outside a transaction of the caller
        // every row would commit alone.
        for (const RawParams& p : rows)
            run(sql, p);
    }

private:
    sqlite3_stmt* bound(const QByteArray& sql, const RawParams& params)
    {
        // The reference points into the hash, so a text seen for the first time has its null slot
        // filled by the prepare below. A failed prepare leaves the slot null, and the next call
        // tries again.
        sqlite3_stmt*& s = statements_[sql];
        if (!s && sqlite3_prepare_v3(db_, sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            fail(sql.constData());
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite numbers its parameters from 1, the vector from 0.
            const int at = int(i) + 1;
            const RawValue& v = params[i];
            if (std::holds_alternative<qint64>(v))
                sqlite3_bind_int64(s, at, std::get<qint64>(v));
            else if (std::holds_alternative<double>(v))
                sqlite3_bind_double(s, at, std::get<double>(v));
            else if (std::holds_alternative<QByteArray>(v))
                sqlite3_bind_text(s, at, std::get<QByteArray>(v).constData(), int(std::get<QByteArray>(v).size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(s, at);
        }
        return s;
    }
    // Resets the kept statement before any throw, so it is ready for its next use and holds no
    // read open. Clearing the bindings stops values of this call from reaching the next one.
    void finish(sqlite3_stmt* s, int rc, const QByteArray& sql)
    {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        if (rc != SQLITE_DONE)
            fail(sql.constData());
    }
    [[noreturn]] void fail(const char* what) const
    {
        throw std::runtime_error(std::string("sqlite3 ") + what + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
    QHash<QByteArray, sqlite3_stmt*> statements_;
};

class Postgres : public RawDb {
public:
    explicit Postgres(const QByteArray& conninfo) : conn_(PQconnectdb(conninfo.constData()))
    {
        // PQconnectdb hands back an object for a refused connection too, and its status and
        // message tell what happened.
        if (PQstatus(conn_) != CONNECTION_OK)
            fail("connect");
    }
    ~Postgres() override { PQfinish(conn_); }
    bool isSqlite() const override { return false; }
    void exec(const char* sql) override { check(PQexec(conn_, sql), sql); }
    RawRows query(const QByteArray& sql, const RawParams& params) override
    {
        // The bound texts must outlive the call, since libpq receives only pointers to them. The
        // final 0 asks for results as text, the form RawCell holds.
        Bound b(params);
        PGresult* r = PQexecParams(conn_, numbered(sql).constData(), int(b.values.size()), nullptr, b.values.data(), nullptr,
                                   nullptr, 0);
        // Only a statement with a result set passes here; one that merely completes is refused,
        // unlike on SQLite.
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            PQclear(r);
            fail(sql.constData());
        }
        RawRows rows(size_t(PQntuples(r)));
        const int n = PQnfields(r);
        for (int i = 0; i < int(rows.size()); ++i) {
            rows[size_t(i)].resize(size_t(n));
            for (int k = 0; k < n; ++k)
                if (!PQgetisnull(r, i, k))
                    rows[size_t(i)][size_t(k)] = QByteArray(PQgetvalue(r, i, k), PQgetlength(r, i, k));
        }
        PQclear(r);
        return rows;
    }
    qint64 run(const QByteArray& sql, const RawParams& params) override
    {
        Bound b(params);
        PGresult* r = PQexecParams(conn_, numbered(sql).constData(), int(b.values.size()), nullptr, b.values.data(), nullptr,
                                   nullptr, 0);
        // The count is read before check, which frees the result. A command without a count gives
        // an empty text and so 0.
        const qint64 affected = QByteArray(PQcmdTuples(r)).toLongLong();
        check(r, sql.constData());
        return affected;
    }
    // Prepared once, then every row sent in pipeline mode with a sync every 500.
    void batch(const QByteArray& sql, const std::vector<RawParams>& rows) override
    {
        if (rows.empty())
            return;
        // The prepare comes before pipeline mode, in which libpq refuses synchronous calls such as
        // PQprepare and PQexec.
        check(PQprepare(conn_, "b", numbered(sql).constData(), 0, nullptr), "prepare");
        PQenterPipelineMode(conn_);
        std::vector<Bound> held;
        size_t pending = 0;
        // Sends a sync and reads results until the sync's own result arrives. A null from
        // PQgetResult only separates one statement's results from the next, so it does not end the
        // loop. With 1200 rows this runs after 500, 1000 and 1200.
        auto drain = [&] {
            PQpipelineSync(conn_);
            for (;;) {
                PGresult* r = PQgetResult(conn_);
                if (!r)
                    continue;
                const auto st = PQresultStatus(r);
                PQclear(r);
                if (st == PGRES_PIPELINE_SYNC)
                    break;
                if (st == PGRES_FATAL_ERROR)
                    fail("batch");
            }
            held.clear();
            pending = 0;
        };
        for (const RawParams& p : rows) {
            held.emplace_back(p);
            PQsendQueryPrepared(conn_, "b", int(held.back().values.size()), held.back().values.data(), nullptr, nullptr, 0);
            if (++pending == 500)
                drain();
        }
        if (pending)
            drain();
        PQexitPipelineMode(conn_);
        // Frees the name "b", which the next batch prepares again for its own text.
        check(PQexec(conn_, "DEALLOCATE b"), "deallocate");
    }

private:
    // Parameters in libpq's form: storage owns the texts and values points into them, index by
    // index.
    struct Bound {
        explicit Bound(const RawParams& params)
        {
            storage.reserve(params.size());
            for (const RawValue& v : params) {
                // Numbers travel as text; 17 significant digits are enough to bring a double back
                // unchanged.
                if (std::holds_alternative<qint64>(v))
                    storage.push_back(QByteArray::number(std::get<qint64>(v)));
                else if (std::holds_alternative<double>(v))
                    storage.push_back(QByteArray::number(std::get<double>(v), 'g', 17));
                else if (std::holds_alternative<QByteArray>(v))
                    storage.push_back(std::get<QByteArray>(v));
                else
                    storage.push_back(QByteArray());
                // Null needs a real null pointer, because constData() of a null QByteArray points
                // at an empty string and would be sent as one.
                values.push_back(std::holds_alternative<std::monostate>(v) ? nullptr : storage.back().constData());
            }
        }
        std::vector<QByteArray> storage;
        std::vector<const char*> values;
    };
    // Turns "a = ? AND b = '?' AND c = ?" into "a = $1 AND b = '?' AND c = $2" and remembers the
    // outcome per text. A doubled quote inside a literal flips the flag twice and leaves it as it
    // was.
    QByteArray numbered(const QByteArray& sql)
    {
        auto it = numbered_.constFind(sql);
        if (it != numbered_.constEnd())
            return *it;
        QByteArray out;
        int n = 0;
        bool quoted = false;
        for (char c : sql) {
            if (c == '\'')
                quoted = !quoted;
            if (c == '?' && !quoted)
                out += '$' + QByteArray::number(++n);
            else
                out += c;
        }
        numbered_.insert(sql, out);
        return out;
    }
    // Takes over the result and frees it on success and failure alike, so callers must read what
    // they need beforehand. A null result counts as a fatal error to PQresultStatus and throws as
    // well.
    void check(PGresult* r, const char* what)
    {
        const auto st = PQresultStatus(r);
        PQclear(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK)
            fail(what);
    }
    [[noreturn]] void fail(const char* what) const
    {
        throw std::runtime_error(std::string("libpq ") + what + ": " + PQerrorMessage(conn_));
    }

    PGconn* conn_;
    QHash<QByteArray, QByteArray> numbered_;
};

} // namespace

std::unique_ptr<RawDb> openRawSqlite(const QString& path) { return std::make_unique<Sqlite>(path); }
std::unique_ptr<RawDb> openRawPostgres(const QByteArray& conninfo) { return std::make_unique<Postgres>(conninfo); }

} // namespace benchposting
