// Inserting the same client rows into an empty [Clients] table (its full
// shape, indexes and checks included), all in one transaction: through the
// layer (ExecuteBatch, one Execute per row, Recordset AddNew/Update per row)
// and through the raw engine APIs (a reused sqlite3 prepared statement;
// a libpq prepared statement sent in pipeline mode).
#include "layer/BenchConfig.h"
#include "layer/BenchDatabases.h"
#include "layer/Benchmarks.h"
#include "layer/InsertData.h"
#include "layer/RawEngines.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "schema/Schema.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace benchlayer {

namespace {

// The process's peak resident size so far (kB).
double peakResidentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmHWM:   123456 kB": six characters of label are cut, the padding is
    // trimmed, and the first word left is the number.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// An empty [Clients] table before each pass (not timed).
void resetClients(const QString& cs)
{
    db::Connection c;
    c.Open(cs);
    // Dropping the table takes the rows and indexes of the previous pass with it, so each pass
    // starts from the same state whichever case ran before on this shared database.
    if (c.TableExists(QStringLiteral("Clients")))
        c.DropTable(QStringLiteral("Clients"));
    c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, u"Clients"), schema::Current));
}

using Body = std::function<void(const QString& cs, const InsertData& data)>;

// Registers one insert case; nothing runs yet. The lambda holds copies of config, cs and body
// because Google Benchmark calls it after this function has returned. The counters set at the end
// are what Figures reads to get from time per pass to time per row.
void registerCase(const BenchConfig& config, db::Engine engine, const QString& cs, const char* method, int iterations, Body body)
{
    const QString name = QStringLiteral("insert/%1/%2").arg(engineName(engine), QLatin1String(method));
    benchmark::RegisterBenchmark(name.toUtf8().constData(), [config, cs, body](benchmark::State& state) {
        try {
            // Fetched before the loop, so generating the rows on first use is not part of the
            // timing.
            const InsertData& data = insertData(config.insertRows, config.seed);
            double growth = -1;
            for (auto _ : state) {
                state.PauseTiming();
                resetClients(cs);
                const double before = peakResidentKb();
                state.ResumeTiming();
                body(cs, data);
                // Only the first pass is measured: the peak never falls, so a later pass would
                // show just what it adds to the first. For the same reason a case that stays below
                // the peak of an earlier case shows 0.
                if (growth < 0)
                    growth = (peakResidentKb() - before) / 1024.0;
            }
            state.counters["peak_growth_MB"] = growth;
        } catch (const std::exception& e) {
            // The error marks the run as failed, and Figures then leaves the case out of the
            // table.
            state.SkipWithError(e.what());
            return;
        }
        state.counters["rows"] = double(config.insertRows);
        // A rate divides the count by the time, and inverting it gives time per row: 100000 rows
        // in 3 passes taking 6 s are 50000 rows a second, shown as 20 µs.
        state.counters["per_row"] = benchmark::Counter(double(config.insertRows) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    })->Iterations(iterations)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The connection is opened inside the timed pass, as it is in the other bodies, raw ones included,
// so the comparison stays even.
void layerExecuteBatch(const QString& cs, const InsertData& data)
{
    db::Connection c;
    c.Open(cs);
    c.BeginTransaction();
    c.ExecuteBatch(data.layerSql, data.rows);
    c.CommitTransaction();
}

void layerExecuteBatchMultiRow(const QString& cs, const InsertData& data)
{
    db::Connection c;
    c.Open(cs);
    c.BeginTransaction();
    c.ExecuteBatch(data.multiSql, data.multiRows);
    // The tail statement has fewer placeholders than multiSql and so needs its own call. With 250
    // rows, multiRows holds two groups of 100 and tailRow the last 50; with 300 rows tailSql is
    // empty and the call is left out.
    if (!data.tailSql.isEmpty())
        c.ExecuteBatch(data.tailSql, {data.tailRow});
    c.CommitTransaction();
}

void layerExecutePerRow(const QString& cs, const InsertData& data)
{
    db::Connection c;
    c.Open(cs);
    c.BeginTransaction();
    for (const db::Params& row : data.rows)
        c.Execute(data.layerSql, row);
    c.CommitTransaction();
}

void layerAddNew(const QString& cs, const InsertData& data)
{
    db::Connection c;
    c.Open(cs);
    db::Recordset rs;
    // The condition is meant to match no client: the recordset opens for its columns only, and the
    // rows come from AddNew.
    rs.Open(QStringLiteral("SELECT * FROM [Clients] WHERE [ID] = -1"), c, db::CursorType::Keyset, db::LockType::Optimistic);
    c.BeginTransaction();
    for (const db::Params& row : data.rows) {
        rs.AddNew();
        // columns and each row both leave out the ID, so position k means the same field in both.
        for (qsizetype k = 0; k < data.columns.size(); ++k)
            rs[data.columns[k]] = row[size_t(k)];
        rs.Update();
    }
    c.CommitTransaction();
    rs.Close();
}

void rawSqlite(const QString& cs, const InsertData& data)
{
    RawSqlite db(BenchDatabases::filePath(cs));
    sqlite3_stmt* st = db.prepare(data.nativeSql);
    db.exec("BEGIN IMMEDIATE");
    for (const NativeRow& row : data.native) {
        for (size_t k = 0; k < row.size(); ++k) {
            const NativeValue& v = row[k];
            // SQLite numbers statement parameters from 1.
            const int at = int(k) + 1;
            switch (v.kind) {
            case NativeValue::Kind::Null: sqlite3_bind_null(st, at); break;
            case NativeValue::Kind::Int: sqlite3_bind_int64(st, at, v.i); break;
            case NativeValue::Kind::Real: sqlite3_bind_double(st, at, v.d); break;
            // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds because the
            // text belongs to data.native, which outlives the statement's use here.
            case NativeValue::Kind::Text: sqlite3_bind_text(st, at, v.text.data(), int(v.text.size()), SQLITE_STATIC); break;
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            db.fail("insert");
        // A statement must be reset before it can be bound again. The old bindings survive the
        // reset, but the loop binds each parameter anew, nulls included.
        sqlite3_reset(st);
    }
    db.exec("COMMIT");
}

void rawLibpqPipeline(const QByteArray& conninfo, const InsertData& data)
{
    RawPostgres pg(conninfo);
    PGconn* conn = pg.handle();
    // Prepared before pipeline mode starts, because libpq refuses its synchronous calls inside it;
    // BEGIN and COMMIT stay outside for the same reason. No parameter types are given, so the
    // server infers them from the columns.
    pg.check(PQprepare(conn, "ins", data.nativePgSql.constData(), 0, nullptr), "prepare");
    pg.exec("BEGIN");
    if (PQenterPipelineMode(conn) != 1)
        throw std::runtime_error("libpq: no pipeline mode");
    std::vector<const char*> values(data.columns.size());
    auto drain = [&] { pg.syncPipeline("insert"); };
    size_t sent = 0;
    for (const NativeRow& row : data.native) {
        // A null pointer stands for SQL NULL. The others point into data.native and are sent as
        // text, which is why NativeValue carries a text form for numbers too.
        for (size_t k = 0; k < row.size(); ++k)
            values[k] = row[k].kind == NativeValue::Kind::Null ? nullptr : row[k].text.c_str();
        PQsendQueryPrepared(conn, "ins", int(values.size()), values.data(), nullptr, nullptr, 0);
        // Results are collected every 500 rows. Left unread, they could fill the buffers on both
        // sides until client and server each wait for the other to read.
        if (++sent % 500 == 0)
            drain();
    }
    // Collects what came after the last full 500, such as the final 200 of 1200 rows. Pipeline
    // mode can only be left once no results are pending.
    drain();
    PQexitPipelineMode(conn);
    pg.exec("COMMIT");
}

} // namespace

void registerInsertBenchmarks(const BenchConfig& config, BenchDatabases& databases)
{
    for (db::Engine engine : {db::Engine::Sqlite, db::Engine::Postgres}) {
        if (engine == db::Engine::Postgres && !databases.hasPostgres())
            continue;
        // One database serves all insert cases of the engine, which works because registerCase()
        // re-creates the table before each pass.
        const QString cs = databases.create(engine, QStringLiteral("insert"));
        const bool sqlite = engine == db::Engine::Sqlite;
        if (sqlite) {
            registerCase(config, engine, cs, "raw sqlite3 prepared", 3, rawSqlite);
        } else {
            const QByteArray conninfo = databases.libpqConnInfo(cs);
            // The common body signature passes the layer's connection string, which libpq cannot
            // use, so the lambda carries its own conninfo and ignores that argument.
            registerCase(config, engine, cs, "raw libpq pipelined", 3,
                         [conninfo](const QString&, const InsertData& data) { rawLibpqPipeline(conninfo, data); });
        }
        registerCase(config, engine, cs, "layer ExecuteBatch", 3, layerExecuteBatch);
        registerCase(config, engine, cs, "layer ExecuteBatch, 100 rows a statement", 3, layerExecuteBatchMultiRow);
        registerCase(config, engine, cs, "layer Execute per row", sqlite ? 3 : 1, layerExecutePerRow);
        registerCase(config, engine, cs, "layer Recordset AddNew/Update", sqlite ? 3 : 1, layerAddNew);
    }
}

} // namespace benchlayer
