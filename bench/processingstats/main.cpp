// bench_processingstats: the processing statistics "RawData" workbook over
// the visits of the large office (250,000 at scale 1, over the ten years of
// the generator's window), on SQLite and, with CORVANE_BENCH_PG set to a
// server's conninfo, PostgreSQL: one year's visits and every visit, counted
// and written as the run writes them (WriteRawData: the visits read a page
// at a time on SQLite, streamed on a server, each row written as read,
// columns A to H fitted), against the raw engine reading the same rows in
// one statement and writing the same cells with libxlsxwriter directly
// (constant-memory mode, no widths), each side on a connection opened once.
// Then, untimed, the heap in use while the workbooks of one year and of
// every visit are written, sampled every 200 rows.
//   bench_processingstats [--scale F] [--runs N] [--seed N]
#include "generator/Random.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/db/LayerSettings.h"
#include "platform/office/Sheet.h"
#include "statistics/ProcessingStatsWorkbook.h"
#include "support/BenchMain.h"
#include "support/RawQueries.h"
#include "support/ServerConnection.h"
#include "support/Timing.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <malloc.h>
#include <sqlite3.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Scaled by --scale in addVisits, so a scale of 0.1 gives 25,000 visits.
constexpr qint64 kVisitsAtScale1 = 250000;
// Both ends belong to the window. It opens on a Thursday, which addVisits relies on: moving a
// weekend day two days back can't leave the window.
const QDate kFirstDay(2015, 1, 1);
const QDate kLastDay(2024, 12, 31);

// One row of the timing table, filled by measure() for one engine and period. ms and rawMs are
// medians over the timed runs and the min fields the fastest of them. The warm-up pair counts in
// neither.
struct Figure {
    QString engine, period;
    qint64 visits = 0;
    double ms = 0, rawMs = 0, minMs = 0, rawMinMs = 0;
    // The one-minute load averages before the first run and after the last, as "before / after",
    // so a busy machine shows beside its figures.
    QString load;
};

struct Heap {
    QString engine;
    qint64 visits = 0;
    // Stays 0, as growthPerVisit does, when too few samples were taken to judge.
    double peakMb = 0; // above the heap in use before the run
    double growthPerVisit = 0; // bytes, from a quarter of the rows to the end
};

// Takes the first field of /proc/loadavg, the one-minute average, and gives "?" where the file
// can't be opened.
QString loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0);
}

// Adds the bytes in ordinary allocated blocks to those in separately mapped ones. glibc serves
// large requests by mapping them, so the first count alone would miss big buffers.
qint64 heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
}

// The visits: weekdays of the generator's window, checked in between 8:00
// and 17:00, waiting up to an hour, at seven workstations, with a purpose,
// now and then a note, and the employee who processed them.
void addVisits(const benchsupport::EngineDatabase& database, quint64 seed, double scale)
{
    static const char* const workstations[] = {"FRONT", "WS1", "WS2", "WS3", "WS4", "INTAKE", "CASHIER"};
    static const char* const purposes[] = {"Visit",     "Payment",         "Interview",    "Orientation",
                                           "Paperwork", "Schedule pickup", "Court papers", "Drug screen"};
    static const char* const notes[] = {"Brought ID",       "Needs interpreter", "Called ahead",    "Paid in cash",
                                        "Left before seen", "Referred by court", "Asked for Smith", "Rescheduled",
                                        "O'Brien's family", "Wheelchair access", "Müller, walk-in", "Documents missing"};
    static const char* const employees[] = {"ANN",   "BOB",     "CARLOS", "DANA", "EVE",   "FRANK",
                                            "GRACE", "HIROSHI", "IRENE",  "JOSÉ", "KAREN", "LIAM"};
    // However small the scale, one visit remains, so the batch loop below reaches its final flush.
    const qint64 visits = std::max<qint64>(1, qint64(double(kVisitsAtScale1) * scale));
    const qint64 clients = std::max<qint64>(1, qint64(100000 * scale));
    // The +1 counts the last day too: 3,653 days, three of them leap days.
    const qint64 days = kFirstDay.daysTo(kLastDay) + 1;
    db::Connection c;
    c.Open(database.connectionString);
    const QString sql =
        QStringLiteral("INSERT INTO Clients_Processed_Stats (Client_ID, Workstation_Name, Purpose, Extra_Info, "
                       "Employee_Name, Check_In_Time, Start_Time, Seconds_Waiting) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    std::vector<db::Params> rows;
    for (qint64 i = 0; i < visits; ++i) {
        // Each visit gets its own generator from the seed and its index, so its draws don't depend
        // on the visits before it and both engines get the same rows for the same seed and scale.
        benchgen::Rng rng(seed, 0x5741, quint64(i));
        QDate day = kFirstDay.addDays(rng.below(days));
        // Saturday (6) goes to Thursday and Sunday (7) to Friday, so one step is enough.
        while (day.dayOfWeek() > 5)
            day = day.addDays(-2);
        const QDateTime in(day, QTime(8, 0).addSecs(int(rng.below(9 * 3600))));
        // Stored as Seconds_Waiting and also added to the check-in to give Start_Time, so the two
        // agree: in at 09:12:00 with 754 seconds waited starts at 09:24:34.
        const int waited = int(rng.below(3600));
        // A braced list is evaluated left to right, so the draws come in a fixed order; moving a
        // field that draws changes the generated data. A visit without a note stores NULL, which
        // the raw side leaves as an empty cell.
        rows.push_back({db::Value(int(rng.between(1, clients))), db::Value(rng.pick(workstations)), db::Value(rng.pick(purposes)),
                        rng.chance(30) ? db::Value(rng.pick(notes)) : db::Value(), db::Value(rng.pick(employees)), db::Value(in),
                        db::Value(in.addSecs(waited)), db::Value(waited)});
        // Sends full batches of 20,000 and whatever is left at the last visit. At scale 1 that is
        // twelve full batches and one of 10,000.
        if (rows.size() == 20000 || i + 1 == visits) {
            c.ExecuteBatch(sql, rows);
            rows.clear();
        }
    }
    c.Close();
    benchsupport::settleServer(database);
}

// The raw side's workbook: the same cells, dates with the same format.
class RawBook {
public:
    explicit RawBook(const QString& path)
    {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter keeps only the current row in memory and flushes it when a
        // later one begins. Callers must therefore write rows from top to bottom, as both readers
        // below do.
        options.constant_memory = LXW_TRUE;
        wb_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        ws_ = workbook_add_worksheet(wb_, "RawData");
        date_ = workbook_add_format(wb_);
        format_set_num_format(date_, office::DateTimeFormat().toUtf8().constData());
    }
    void number(lxw_row_t r, lxw_col_t c, double v) { worksheet_write_number(ws_, r, c, v, nullptr); }
    void text(lxw_row_t r, lxw_col_t c, const char* v) { worksheet_write_string(ws_, r, c, v, nullptr); }
    // "2024-03-05 09:12:00" (or with a "T")
    void date(lxw_row_t r, lxw_col_t c, const char* v)
    {
        lxw_datetime dt{};
        int sec = 0;
        // The %*c swallows the one character between date and time, whichever it is, and a
        // fraction after the seconds is left unread. The seconds pass through an int because the
        // library's field is a double, which %d can't fill.
        std::sscanf(v, "%d-%d-%d%*c%d:%d:%d", &dt.year, &dt.month, &dt.day, &dt.hour, &dt.min, &sec);
        dt.sec = sec;
        worksheet_write_datetime(ws_, r, c, &dt, date_);
    }
    // workbook_close assembles the file and frees the workbook with its sheet and format, so call
    // it once, after the last cell, and use none of the pointers afterwards. The raw timing
    // includes this work.
    void close()
    {
        if (workbook_close(wb_) != LXW_NO_ERROR)
            throw std::runtime_error("the raw workbook could not be written");
    }

private:
    // The workbook owns the sheet and the format; neither is freed on its own.
    lxw_workbook* wb_;
    lxw_worksheet* ws_;
    lxw_format* date_;
};

// The columns as the raw side writes them: 0 number, 1 text, 2 date.
constexpr int kKinds[8] = {0, 1, 1, 1, 1, 2, 2, 0};

// The raw engine's connection, opened once as the layer's pooled one is.
class RawSide {
public:
    // Opens one of the two handles and leaves the other null. write() and the destructor tell the
    // engines apart by that.
    explicit RawSide(const benchsupport::EngineDatabase& database)
    {
        if (database.isFile()) {
            if (sqlite3_open_v2(QFile::encodeName(database.file).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
                throw std::runtime_error("sqlite3_open_v2");
        } else {
            pg_ = PQconnectdb(benchsupport::rawServerConninfo(database.connectionString).constData());
            if (PQstatus(pg_) != CONNECTION_OK)
                throw std::runtime_error(PQerrorMessage(pg_));
        }
    }
    // sqlite3_close refuses while a statement is still open, which is why sqlite() finalizes its
    // own before returning.
    ~RawSide()
    {
        if (db_)
            sqlite3_close(db_);
        if (pg_)
            PQfinish(pg_);
    }
    // The read of the statement and its rows written as `out`.
    qint64 write(const benchsupport::RawStatement& s, const QString& out) { return db_ ? sqlite(s, out) : postgres(s, out); }

private:
    // Steps through the result and writes each row as it is read, so the rows are never held
    // together in memory.
    qint64 sqlite(const benchsupport::RawStatement& s, const QString& out)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, s.sql.constData(), int(s.sql.size()), &st, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        // SQLite numbers its parameters from 1. The values are bound as text, and SQLITE_TRANSIENT
        // makes SQLite keep its own copy.
        for (size_t i = 0; i < s.values.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), s.values[i].constData(), int(s.values[i].size()), SQLITE_TRANSIENT);
        RawBook book(out);
        lxw_row_t row = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Column 0 of the select is the ID, which serves the ordering and isn't written. Sheet
            // column k is therefore result column k + 1: k = 0 is Client_ID and k = 7 is
            // Seconds_Waiting.
            for (int k = 0; k < 8; ++k) {
                if (sqlite3_column_type(st, k + 1) == SQLITE_NULL)
                    continue;
                if (kKinds[k] == 0)
                    book.number(row, lxw_col_t(k), sqlite3_column_double(st, k + 1));
                else if (kKinds[k] == 1)
                    book.text(row, lxw_col_t(k), reinterpret_cast<const char*>(sqlite3_column_text(st, k + 1)));
                else
                    book.date(row, lxw_col_t(k), reinterpret_cast<const char*>(sqlite3_column_text(st, k + 1)));
            }
            // Rows start at 0 with no heading, so after the loop this index is also the number of
            // rows written, which measure() checks.
            ++row;
        }
        sqlite3_finalize(st);
        book.close();
        return qint64(row);
    }

    // PQexecParams returns only when the whole result is in client memory, so unlike sqlite() this
    // holds all the rows while the workbook is written.
    qint64 postgres(const benchsupport::RawStatement& s, const QString& out)
    {
        // These pointers reach into s.values, which has to stay unchanged until the call below is
        // over.
        std::vector<const char*> values;
        for (const QByteArray& v : s.values)
            values.push_back(v.constData());
        // With no types given the server infers them from the statement. The final 0 asks for
        // results as text, which atof and the date parser need.
        PGresult* r = PQexecParams(pg_, s.sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK)
            throw std::runtime_error(PQresultErrorMessage(r));
        RawBook book(out);
        const int n = PQntuples(r);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 8; ++k) {
                if (PQgetisnull(r, i, k + 1))
                    continue;
                const char* v = PQgetvalue(r, i, k + 1);
                if (kKinds[k] == 0)
                    book.number(lxw_row_t(i), lxw_col_t(k), std::atof(v));
                else if (kKinds[k] == 1)
                    book.text(lxw_row_t(i), lxw_col_t(k), v);
                else
                    book.date(lxw_row_t(i), lxw_col_t(k), v);
            }
        // PQgetvalue's pointers lead into the result, so it can be cleared only after the last
        // cell is written.
        PQclear(r);
        book.close();
        return n;
    }

    sqlite3* db_ = nullptr;
    PGconn* pg_ = nullptr;
};

// Gives 0 for an empty list, where there is no element to dereference.
double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// Times the layer's count and write against the raw read and write, in alternating pairs, so that
// a change in the machine's load tends to touch both sides.
Figure measure(const benchsupport::EngineDatabase& database, const QString& period, const QDate& start, const QDate& end,
               int runs, const QString& folder)
{
    Figure f;
    f.engine = database.engine;
    f.period = period;
    db::Connection c;
    c.Open(database.connectionString);
    // Both sides get the same period. The upper bound is 23:59 on the last day, well after the
    // latest generated check-in, which is before 17:00. Building the statement is outside the
    // timed part.
    const benchsupport::RawStatement raw = benchsupport::rawStatement(
        c,
        QStringLiteral("SELECT ID, Client_ID, Workstation_Name, Purpose, Extra_Info, Employee_Name, Check_In_Time, Start_Time, "
                       "Seconds_Waiting FROM Clients_Processed_Stats WHERE Check_In_Time >= ? AND Check_In_Time <= ? "
                       "ORDER BY Check_In_Time, ID"),
        {db::Value(start.startOfDay()), db::Value(QDateTime(end, QTime(23, 59)))});
    // Opened before the loop, like the layer's connection, so no run pays for connecting.
    RawSide rawSide(database);
    const QString ours = folder + QStringLiteral("/ours.xlsx");
    const QString theirs = folder + QStringLiteral("/raw.xlsx");
    const QString before = loadAverage();
    std::vector<double> times, rawTimes;
    // With 5 runs this makes six pairs, of which the last five are recorded.
    for (int run = 0; run <= runs; ++run) { // the first pair warms up
        qint64 written = 0, rawRows = 0;
        // The count is part of the layer's time, as it is in a real run; the raw side has no such
        // step.
        const double ms = benchsupport::timedStep(database.engine, period, "corvane", run, [&] {
            f.visits = statistics::CountProcessingStats(c, start, end);
            written = statistics::WriteRawData(c, start, end, ours);
        });
        const double rawMs =
            benchsupport::timedStep(database.engine, period, "raw", run, [&] { rawRows = rawSide.write(raw, theirs); });
        // Times are comparable only if both sides wrote every counted visit, so a difference ends
        // this engine's measurement.
        if (written != f.visits || rawRows != f.visits)
            throw std::runtime_error("the sides wrote different rows");
        std::fprintf(stderr, "%s %s: run %d: %.0f ms, raw %.0f ms\n", qPrintable(database.engine), qPrintable(period), run, ms,
                     rawMs);
        if (run == 0)
            continue;
        times.push_back(ms);
        rawTimes.push_back(rawMs);
    }
    f.ms = benchsupport::median(times);
    f.rawMs = benchsupport::median(rawTimes);
    f.minMs = minimum(times);
    f.rawMinMs = minimum(rawTimes);
    f.load = before + QStringLiteral(" / ") + loadAverage();
    return f;
}

// The heap in use while the workbook of the period's visits is written, sampled every 200 rows.
Heap heap(const benchsupport::EngineDatabase& database, const QDate& start, const QDate& end, const QString& folder)
{
    Heap h;
    h.engine = database.engine;
    db::Connection c;
    c.Open(database.connectionString);
    std::vector<qint64> samples;
    // Taken once the connection is open, so the connection's own memory isn't charged to the
    // workbook.
    const qint64 before = heapInUse();
    h.visits =
        statistics::WriteRawData(c, start, end, folder + QStringLiteral("/heap.xlsx"), [&] { samples.push_back(heapInUse()); });
    // Fewer than eight samples, roughly under 1,600 visits, are too few for a trend, so the peak
    // and the growth stay 0.
    if (samples.size() < 8)
        return h;
    h.peakMb = double(*std::max_element(samples.begin(), samples.end()) - before) / (1 << 20);
    // Leaves out the first quarter, where buffers are still filling, and divides by the remaining
    // three quarters of the visits. With 250,000 visits, a rise of 1,875,000 bytes over the last
    // 187,500 gives 10 bytes a visit.
    h.growthPerVisit = double(samples.back() - samples[samples.size() / 4]) / (0.75 * double(h.visits));
    return h;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin when constructed.
    benchsupport::defaultToOffscreen();
    platform::prepareProcess();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 5;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options,
                                       "usage: bench_processingstats [--scale F] [--runs N] [--seed N]\n"))
        return 2;
    // a whole read of every visit may outlast the command time-out on a busy machine
    db::layerSettings().commandTimeoutSeconds = 0;
    QList<Figure> figures;
    QList<Heap> heaps;
    bool failed = false;
    const int rc = benchsupport::forEachEngine("bench_processingstats", QStringLiteral("ps"), [&](const auto& database) {
        benchsupport::prepareOffice(database, options.seed, options.scale);
        std::fprintf(stderr, "%s visits...\n", qPrintable(database.engine));
        addVisits(database, options.seed, options.scale);
        // One folder for each engine, removed with its workbooks when the lambda ends. Later runs
        // write to the same file names.
        QTemporaryDir folder;
        try {
            figures << measure(database, QStringLiteral("one year"), QDate(2024, 1, 1), kLastDay, options.runs, folder.path());
            figures << measure(database, QStringLiteral("every visit"), kFirstDay, kLastDay, options.runs, folder.path());
            // Run after the timings, so the sampling can't slow them.
            heaps << heap(database, QDate(2024, 1, 1), kLastDay, folder.path());
            heaps << heap(database, kFirstDay, kLastDay, folder.path());
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "bench_processingstats: %s\n", e.what());
            failed = true;
        }
    });
    // A code from forEachEngine takes precedence over the 1 for a caught failure.
    if (rc != 0 || failed)
        return rc != 0 ? rc : 1;
    std::printf("\nbench_processingstats, %s, %s, scale %g, %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs);
    std::printf(
        "| engine | visits | RawData workbook (min / median) | raw read + libxlsxwriter (min / median) | ratio of medians | "
        "load (1 min, before / after) |\n|---|---:|---:|---:|---:|---|\n");
    // The ratio is the layer's median over the raw one, so 1.50 means half as long again; a raw
    // median of 0 prints 0.00.
    for (const Figure& f : figures)
        std::printf("| %s, %s | %lld | %.0f / %.0f ms | %.0f / %.0f ms | %.2f | %s |\n", qPrintable(f.engine),
                    qPrintable(f.period), f.visits, f.minMs, f.ms, f.rawMinMs, f.rawMs, f.rawMs > 0 ? f.ms / f.rawMs : 0.0,
                    qPrintable(f.load));
    std::printf("\n| engine | visits | heap peak above the start | growth from a quarter of the rows to the end |\n"
                "|---|---:|---:|---:|\n");
    for (const Heap& h : heaps)
        std::printf("| %s | %lld | %.1f MB | %.1f bytes a visit |\n", qPrintable(h.engine), h.visits, h.peakMb, h.growthPerVisit);
    return 0;
}
