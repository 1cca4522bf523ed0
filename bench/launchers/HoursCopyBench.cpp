/*
 * Times one job done two ways: clearing a user's rows, reading a year's posted hours and inserting
 * them again, once through the data layer and once directly on SQLite or libpq. The three
 * statements are kept as layer text and translated once per measurement, so the raw side does not
 * pay for rewriting. Every copy starts with the delete, which lets the runs repeat on one database
 * without piling up rows. The summary rows have to be there first, as they are the source of the
 * copy.
 */
#include "launchers/HoursCopyBench.h"

#include "launchers/RawParams.h"
#include "layer/RawEngines.h"
#include "support/Timing.h"

#include "platform/db/Connection.h"
#include "reports/AgencyHoursReport.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <random>
#include <stdexcept>

namespace benchlaunchers {

namespace {

const int Year = 2024;
const QString User = QStringLiteral("BENCH");
const QString Delete = QStringLiteral("DELETE FROM [Agency Hours Report Table] WHERE [User] = ?");
// The column order is a contract with both raw copies, which address the results by position 0 to
// 6. Rows with neither hours nor minutes completed are skipped.
const QString Read = QStringLiteral(
    "SELECT [Agency ID], [Year], [Type], [Hours Assigned], [Minutes_Assigned], [Hours Completed], [Minutes_Completed] "
    "FROM [Agency Hours Summary] WHERE [Year] = ? AND [Type] = ? AND ([Hours Completed] <> 0 OR [Minutes_Completed] <> 0)");
const QString Insert = QStringLiteral(
    "INSERT INTO [Agency Hours Report Table] ([User], [Agency ID], [Year], [Type], [Hours Assigned], [Minutes_Assigned], "
    "[Time_Assigned], [Hours Completed], [Minutes_Completed], [Time_Completed]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// MIN makes the choice repeatable: the same data gives the same type, whatever order the rows are
// stored in.
QString firstCaseType(db::Connection& c)
{
    return c.QueryValue(QStringLiteral("SELECT MIN([Code]) FROM [Case Types]")).toString();
}

// The three texts in the engine's own SQL, as UTF-8 bytes ready for the C interfaces.
struct Statements {
    QByteArray del, read, insert;
};

// The raw copy: one transaction, the delete, the read, a prepared insert per row.
int rawSqliteCopy(benchlayer::RawSqlite& raw, const Statements& s, const QString& type)
{
    raw.exec("BEGIN");
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(raw.handle(), s.del.constData(), int(s.del.size()), &del, nullptr);
    bindSqlite(del, {User});
    if (sqlite3_step(del) != SQLITE_DONE)
        raw.fail("delete");
    sqlite3_finalize(del);
    sqlite3_stmt* read = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(raw.handle(), s.read.constData(), int(s.read.size()), &read, nullptr);
    sqlite3_prepare_v2(raw.handle(), s.insert.constData(), int(s.insert.size()), &insert, nullptr);
    bindSqlite(read, {Year, type});
    int rows = 0;
    while (sqlite3_step(read) == SQLITE_ROW) {
        // Joins hours and minutes into decimal hours: 7 and 30 give 7 + 30 / 60.0 = 7.5. The table
        // wants this total beside the two parts.
        const auto hours = [read](int h, int m) { return double(sqlite3_column_int64(read, h)) + double(sqlite3_column_int64(read, m)) / 60.0; };
        // SQLite may keep the pointer without copying, because a string literal lives as long as
        // the program. The 5 is its length in bytes.
        sqlite3_bind_text(insert, 1, "BENCH", 5, SQLITE_STATIC);
        for (int k = 0; k < 3; ++k)
            sqlite3_bind_value(insert, 2 + k, sqlite3_column_value(read, k));
        // Result columns count from 0 and parameters from 1. The user takes parameter 1 and the
        // computed total takes 7, so columns 3 and 4 land on 5 and 6, but columns 5 and 6 on 8 and
        // 9.
        sqlite3_bind_value(insert, 5, sqlite3_column_value(read, 3));
        sqlite3_bind_value(insert, 6, sqlite3_column_value(read, 4));
        sqlite3_bind_double(insert, 7, hours(3, 4));
        sqlite3_bind_value(insert, 8, sqlite3_column_value(read, 5));
        sqlite3_bind_value(insert, 9, sqlite3_column_value(read, 6));
        sqlite3_bind_double(insert, 10, hours(5, 6));
        if (sqlite3_step(insert) != SQLITE_DONE)
            raw.fail("insert");
        // A reset is needed before the statement can run again. It keeps the old bindings, which
        // is harmless as all ten are bound anew for each row.
        sqlite3_reset(insert);
        ++rows;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(insert);
    raw.exec("COMMIT");
    return rows;
}

int rawPgCopy(benchlayer::RawPostgres& raw, const Statements& s, const QString& type)
{
    // The transaction spans the delete and the inserts, so other sessions see the old rows or the
    // new ones, not the gap between.
    PGconn* conn = raw.handle();
    raw.exec("BEGIN");
    const PgParams user({User});
    raw.check(PQexecParams(conn, s.del.constData(), 1, nullptr, user.data(), nullptr, nullptr, 0), "delete");
    const PgParams key({Year, type});
    PGresult* read = PQexecParams(conn, s.read.constData(), 2, nullptr, key.data(), nullptr, nullptr, 0);
    if (PQresultStatus(read) != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("libpq read: ") + PQresultErrorMessage(read));
    // Prepared before pipeline mode starts, since libpq refuses its synchronous calls inside it.
    // The empty name is the unnamed statement, and the server infers the parameter types.
    raw.check(PQprepare(conn, "", s.insert.constData(), 0, nullptr), "prepare");
    const int n = PQntuples(read);
    if (PQenterPipelineMode(conn) != 1)
        throw std::runtime_error("libpq: no pipeline mode");
    for (int i = 0; i < n; ++i) {
        // A Null has to become a null pointer, because PQgetvalue gives an empty string for it.
        // The pointers belong to the read result, which is therefore cleared only after the loop.
        const auto at = [read, i](int k) { return PQgetisnull(read, i, k) ? nullptr : PQgetvalue(read, i, k); };
        // to_string writes six decimals, so 7 hours 20 minutes is sent as 7.333333.
        const auto hours = [&](int h, int m) { return std::to_string(std::atof(at(h)) + std::atof(at(m)) / 60.0); };
        const std::string assigned = hours(3, 4), completed = hours(5, 6);
        const char* values[10] = {"BENCH", at(0), at(1), at(2), at(3), at(4), assigned.c_str(), at(5), at(6), completed.c_str()};
        PQsendQueryPrepared(conn, "", 10, values, nullptr, nullptr, 0);
    }
    // libpq leaves pipeline mode only once the queued results have been dealt with, so the sync
    // comes before the exit, and the exit before the commit.
    raw.syncPipeline("insert");
    PQexitPipelineMode(conn);
    PQclear(read);
    raw.exec("COMMIT");
    return n;
}

} // namespace

void addPostedHours(const QString& connectionString, quint64 seed)
{
    db::Connection c;
    c.Open(connectionString);
    // Every number from 1 to the highest ID is taken as an agency, so the IDs are expected to have
    // no gaps.
    const qint64 agencies = c.QueryValue(QStringLiteral("SELECT MAX([ID]) FROM [Agencies]")).toLong();
    const db::ResultTable types = c.Query(QStringLiteral("SELECT [Code] FROM [Case Types]"));
    std::mt19937_64 rng(seed);
    std::vector<db::Params> rows;
    for (int year = 2019; year <= Year; ++year)
        for (const auto& t : types.rows)
            for (qint64 a = 1; a <= agencies; ++a) {
                // Assigned is 0 to 399 and done is 0 to assigned; the + 1 lets done reach assigned
                // and avoids a division by zero when assigned is 0. Draws happen in written order,
                // also inside the braces below, so one seed gives the same rows again.
                const int assigned = int(rng() % 400), done = int(rng() % (assigned + 1));
                rows.push_back({a, year, t[0], assigned, int(rng() % 60), done, int(rng() % 60)});
            }
    c.ExecuteBatch(QStringLiteral("INSERT INTO [Agency Hours Summary] ([Agency ID], [Year], [Type], [Hours Assigned], "
                                  "[Minutes_Assigned], [Hours Completed], [Minutes_Completed]) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   rows);
    c.Close();
}

CopyFigure measureHoursCopy(const QString& engine, const QString& connectionString, const QString& sqliteFile,
                            const QByteArray& pgConninfo, int runs)
{
    CopyFigure f;
    f.engine = engine;
    db::Connection c;
    c.Open(connectionString);
    const QString type = firstCaseType(c);
    const Statements s{engineSql(c, Delete), engineSql(c, Read), engineSql(c, Insert)};
    c.Close();

    std::vector<double> layer, raw;
    std::unique_ptr<benchlayer::RawSqlite> lite;
    std::unique_ptr<benchlayer::RawPostgres> pg;
    // The file name decides the raw engine: with one it is SQLite, without one the server.
    // Connecting here keeps it out of the raw time.
    if (!sqliteFile.isEmpty())
        lite = std::make_unique<benchlayer::RawSqlite>(sqliteFile);
    else
        pg = std::make_unique<benchlayer::RawPostgres>(pgConninfo);
    for (int i = 0; i < runs; ++i) {
        // The layer's time includes opening and closing its connection, which the raw time does
        // not. The two sides take turns, so a slow spell of the machine tends to touch both.
        layer.push_back(benchsupport::timed([&] {
            db::Connection conn;
            conn.Open(connectionString);
            const reports::AgencyHoursCopy copy = reports::CopyAgencyHours(conn, User, Year, type);
            if (copy.outcome != reports::AgencyHoursCopy::Outcome::Copied)
                throw std::runtime_error(copy.error.toStdString());
            f.rows = copy.rows;
            conn.Close();
        }));
        raw.push_back(benchsupport::timed([&] { f.rows = lite ? rawSqliteCopy(*lite, s, type) : rawPgCopy(*pg, s, type); }));
    }
    f.layerMs = benchsupport::median(layer);
    f.rawMs = benchsupport::median(raw);
    return f;
}

} // namespace benchlaunchers
