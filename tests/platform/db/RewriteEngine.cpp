/*
 * Gives tests one way to run Jet texts on either engine and compare the rows as strings. Catalog
 * tables and seed rows are turned into SQL in the engine's own dialect and run as they are, while
 * texts passed to rows() or exec() go through rewriteSql first. Each SQLite engine owns a fresh
 * in-memory database. PostgreSQL engines share one connection and one schema, built on first use,
 * and keep their seed rows inside a transaction that is rolled back when the engine is destroyed.
 */
#include "platform/db/RewriteEngine.h"

#include "platform/db/Error.h"
#include "platform/db/PgFunctions.h"
#include "platform/db/RewriteCatalog.h"
#include "platform/db/SqliteFunctions.h"
#include "support/TestEnv.h"

#include <QUuid>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <stdexcept>

namespace rewritetest {

namespace {

using db::ColumnType;
using db::Engine;

// The test rows, as SQL literals in column order.
struct Seed {
    // Names are stored bare and quoted per engine later; row values are complete SQL literals
    // pasted in unchanged, so an apostrophe must already be doubled, as in 'O''Brien'.
    const char* table;
    std::vector<const char*> columns;
    std::vector<std::vector<const char*>> rows;
};

// Catalog tables without an entry here are still created, but stay empty.
const std::vector<Seed>& seeds()
{
    static const std::vector<Seed> s = {
        {"Clients", {"ID", "Last Name", "First Name", "Type", "Birthdate", "Archived", "Notes"},
         {{"1", "'José'", "'bob'", "'A'", "'1980-12-31 00:00:00'", "1", "'n'"},
          {"2", "NULL", "'Ann'", "'B'", "NULL", "0", "NULL"},
          {"3", "'O''Brien'", "'Pat'", "NULL", "'1975-03-15 00:00:00'", "0", "'x'"},
          {"4", "'  '", "'Blank'", "'A'", "NULL", "0", "''"}}},
        {"Cases", {"ID", "People ID", "Total Fee", "Case Type", "Date Completed", "Docket Number"},
         {{"1", "1", "12.5", "'A'", "'2006-03-15 10:00:00'", "'D-1'"},
          {"2", "3", "0", "'B'", "'2006-03-16 00:00:00'", "'3/15/2006'"}}},
        {"Blacklist", {"ID", "Agency_ID", "Client_ID", "Manually_Entered"},
         {{"1", "1", "1", "0"}, {"2", "1", "2", "1"}, {"3", "2", "3", "0"},
          {"4", "2", "1", "0"}, {"5", "1", "2", "1"}, {"6", "2", "3", "0"}}},
        {"Jurisdictions", {"ID", "Type", "Office Name", "Contact's Name"}, {{"1", "2", "'Court'", "'Judge''s Clerk'"}}},
        {"Agency/Skills Cross Reference", {"ID", "Agency ID"}, {{"1", "2"}, {"2", "3"}}},
        {"Agency Hours Summary", {"ID", "Year", "User"}, {{"1", "2006", "'bob'"}, {"2", "2007", "'Bob'"}}},
    };
    return s;
}

// Text ignores case on both engines, through citext and NOCASE, so 'bob' equals 'Bob'. The names
// yesno, currency and memo are domains that server() must create before any table uses them.
QString columnType(ColumnType t, Engine e)
{
    const bool pg = e == Engine::Postgres;
    switch (t) {
    // PostgreSQL gets no default here, so an insert must supply the ID; SQLite would assign a
    // missing one.
    case ColumnType::AutoNumber: return pg ? QStringLiteral("integer PRIMARY KEY") : QStringLiteral("INTEGER PRIMARY KEY");
    case ColumnType::Long: return QStringLiteral("integer");
    case ColumnType::Text: return pg ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::Memo: return pg ? QStringLiteral("memo") : QStringLiteral("TEXT COLLATE NOCASE");
    case ColumnType::YesNo: return pg ? QStringLiteral("yesno NOT NULL") : QStringLiteral("INTEGER NOT NULL DEFAULT 0");
    case ColumnType::DateTime: return pg ? QStringLiteral("timestamp") : QStringLiteral("TEXT");
    case ColumnType::Currency: return pg ? QStringLiteral("currency") : QStringLiteral("REAL");
    default: return pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    }
}

// Table names carry no schema, so on PostgreSQL they land in the first schema of the search path.
QStringList schemaSql(Engine e)
{
    QStringList sql;
    for (const db::CatalogTable& t : rewriteTables()) {
        QStringList cols;
        for (const db::CatalogColumn& c : t.columns)
            cols << db::quoteIdentifier(c.name, e) + u' ' + columnType(c.type, e);
        sql << QStringLiteral("CREATE TABLE %1 (%2)").arg(db::quoteIdentifier(t.name, e), cols.join(u", "));
    }
    return sql;
}

QStringList seedSql(Engine e)
{
    QStringList sql;
    for (const Seed& s : seeds()) {
        QStringList cols;
        for (const char* c : s.columns)
            cols << db::quoteIdentifier(QString::fromUtf8(c), e);
        for (const auto& row : s.rows) {
            QStringList values;
            for (const char* v : row)
                values << QString::fromUtf8(v);
            // The three-argument arg() substitutes in one pass, so a percent sign inside a value
            // is not taken for a placeholder.
            sql << QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(db::quoteIdentifier(QString::fromUtf8(s.table), e), cols.join(u", "), values.join(u", "));
        }
    }
    return sql;
}

class SqliteEngine : public RewriteEngine {
public:
    SqliteEngine()
    {
        if (sqlite3_open(":memory:", &db_) != SQLITE_OK)
            throw std::runtime_error("cannot open an in-memory database");
        db::registerJetFunctions(db_);
        for (const QString& s : schemaSql(Engine::Sqlite) + seedSql(Engine::Sqlite))
            run(s, {});
    }
    ~SqliteEngine() override { sqlite3_close(db_); }

    QStringList rows(const QString& jetText, const QStringList& params) override
    {
        return run(db::rewriteSql(jetText, Engine::Sqlite, catalog_).sql, params);
    }
    void exec(const QString& jetText) override { rows(jetText, {}); }

private:
    // Runs a single statement: the tail pointer passed to prepare is null, so text after the first
    // statement would be ignored. Stepping until the end is also what makes a write sent through
    // exec() take effect.
    QStringList run(const QString& sql, const QStringList& params)
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + text.toStdString());
        std::vector<QByteArray> bound;
        // Parameters count from 0 in the list but from 1 in SQLite, and all are bound as text.
        for (int i = 0; i < params.size(); ++i) {
            bound.push_back(params[i].toUtf8());
            sqlite3_bind_text(st, i + 1, bound.back().constData(), int(bound.back().size()), SQLITE_TRANSIENT);
        }
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QStringList cells;
            // Null is tested first because its text pointer is null. An empty string gives an
            // empty cell, so Ann's first and last name read as "Ann|Null".
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                cells << (sqlite3_column_type(st, c) == SQLITE_NULL
                              ? QStringLiteral("Null")
                              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            out << cells.join(u'|');
        }
        // Finalizing a failed statement reports its error again, so sqlite3_errmsg still describes
        // the failure afterwards.
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in " + text.toStdString());
        return out;
    }

    sqlite3* db_ = nullptr;
    db::Catalog catalog_ = rewriteCatalog();
};

// One schema of the shared scratch database per test program.
struct ServerSchema {
    PGconn* conn = nullptr;
    QString schema;
};
// Null until server() succeeds and again after dropServerSchema().
ServerSchema* g_server = nullptr;

// The caller owns the result and must PQclear it. With tolerateError a failed result is returned
// instead of thrown, so its status has to be checked where it matters.
PGresult* mustRun(PGconn* conn, const QString& sql, const QStringList& params = {}, bool tolerateError = false)
{
    std::vector<QByteArray> values;
    std::vector<const char*> ptrs;
    // The collected pointers survive growth of the vector, because a moved QByteArray keeps its
    // buffer.
    for (const QString& p : params) {
        values.push_back(p.toUtf8());
        ptrs.push_back(values.back().constData());
    }
    const QByteArray text = sql.toUtf8();
    PGresult* r = PQexecParams(conn, text.constData(), int(ptrs.size()), nullptr, ptrs.data(), nullptr, nullptr, 0);
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !tolerateError) {
        // The message is copied before PQclear frees it.
        const std::string msg = std::string(PQresultErrorMessage(r)) + " in " + text.toStdString();
        PQclear(r);
        throw std::runtime_error(msg);
    }
    return r;
}

PGconn* connect(const QString& database)
{
    const QByteArray info = (testenv::pgConnInfo() + QStringLiteral(" dbname=") + database).toUtf8();
    PGconn* conn = PQconnectdb(info.constData());
    if (PQstatus(conn) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error(msg);
    }
    return conn;
}

// g_server is assigned last, so a setup that throws partway is started again from the beginning by
// the next call.
ServerSchema& server()
{
    if (g_server)
        return *g_server;
    if (testenv::pgConnInfo().isEmpty())
        throw std::runtime_error("CORVANE_TEST_PG is not set: run the tests through ./test");
    const QString database = QStringLiteral("corvane_rewrite_test");
    {
        // made once per cluster; test programs running side by side may race to make it
        PGconn* admin = connect(QStringLiteral("postgres"));
        // CREATE DATABASE has no IF NOT EXISTS, so "already exists" is tolerated. Any other
        // failure shows when connecting to the database below. template0 allows an encoding and
        // locale that differ from the cluster's default.
        PQclear(mustRun(admin, QStringLiteral("CREATE DATABASE ") + database
                                   + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C.UTF-8'"),
                        {}, true));
        PQfinish(admin);
    }
    auto s = std::make_unique<ServerSchema>();
    s->conn = connect(database);
    // Even with IF NOT EXISTS, two programs creating the extension at once can collide, hence the
    // retries. If all 20 fail, the error surfaces at the memo domain, which needs citext.
    for (int attempt = 0; attempt < 20; ++attempt) {
        PGresult* r = mustRun(s->conn, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"), {}, true);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        if (ok)
            break;
    }
    // "rw_" and 16 lowercase hex digits need no quoting and keep parallel programs apart.
    s->schema = QStringLiteral("rw_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    // The search path must change before the domains, functions and tables are created, so that
    // they land in the new schema. The currency domain has four decimals: 12.5 reads back as
    // 12.5000, but as 12.5 from SQLite.
    const QStringList prep = {
        QStringLiteral("SET client_min_messages TO warning"),
        QStringLiteral("CREATE SCHEMA ") + s->schema,
        QStringLiteral("SET search_path TO ") + s->schema + QStringLiteral(", public"),
        QStringLiteral("CREATE DOMAIN yesno AS smallint DEFAULT 0"),
        QStringLiteral("CREATE DOMAIN currency AS numeric(19,4)"),
        QStringLiteral("CREATE DOMAIN memo AS citext"),
    };
    for (const QString& sql : prep + db::postgresSupportFunctions() + schemaSql(Engine::Postgres))
        PQclear(mustRun(s->conn, sql));
    g_server = s.release();
    return *g_server;
}

class PostgresEngine : public RewriteEngine {
public:
    // All engines share this connection and hence its one transaction, so one must be destroyed
    // before the next is opened.
    PostgresEngine() : conn_(server().conn)
    {
        PQclear(mustRun(conn_, QStringLiteral("BEGIN")));
        for (const QString& s : seedSql(Engine::Postgres))
            PQclear(mustRun(conn_, s));
    }
    // Errors are tolerated so that the destructor does not throw over a failed ROLLBACK.
    ~PostgresEngine() override { PQclear(mustRun(conn_, QStringLiteral("ROLLBACK"), {}, true)); }

    // After a failed statement PostgreSQL refuses everything until the rollback, so a test that
    // provokes an error needs a new engine to go on; SQLite has no such limit here.
    QStringList rows(const QString& jetText, const QStringList& params) override
    {
        PGresult* r = mustRun(conn_, db::rewriteSql(jetText, Engine::Postgres, catalog_).sql, params);
        QStringList out;
        for (int row = 0; row < PQntuples(r); ++row) {
            QStringList cells;
            for (int c = 0; c < PQnfields(r); ++c)
                cells << (PQgetisnull(r, row, c) ? QStringLiteral("Null") : QString::fromUtf8(PQgetvalue(r, row, c)));
            out << cells.join(u'|');
        }
        PQclear(r);
        return out;
    }
    void exec(const QString& jetText) override { rows(jetText, {}); }

private:
    PGconn* conn_;
    db::Catalog catalog_ = rewriteCatalog();
};

} // namespace

std::unique_ptr<RewriteEngine> RewriteEngine::open(Engine engine)
{
    if (engine == Engine::Sqlite)
        return std::make_unique<SqliteEngine>();
    return std::make_unique<PostgresEngine>();
}

// Call it once the last PostgreSQL engine is gone, since engines keep the raw connection closed
// here. CASCADE takes the tables, domains and functions along; the database and citext stay for
// other programs.
void RewriteEngine::dropServerSchema()
{
    if (!g_server)
        return;
    PQclear(mustRun(g_server->conn, QStringLiteral("DROP SCHEMA ") + g_server->schema + QStringLiteral(" CASCADE"), {},
                    true));
    PQfinish(g_server->conn);
    delete g_server;
    g_server = nullptr;
}

} // namespace rewritetest
