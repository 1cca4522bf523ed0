/*
 * Compares clients, cases, payments and work schedules with each other and writes a text line for
 * each row whose links do not match. A table of passes describes the reads; Run builds the SQL
 * from it, fetches rows in batches by one of two methods, and hands each row to finding(), which
 * words the result. Run carries the finding count and the stop flag across the passes, while the
 * progress count starts anew in each. The log is opened before the first pass and closed before it
 * may be deleted.
 */
#include "clienttools/LinkCheck.h"

#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/OpenReads.h"
#include "platform/db/QueryCursor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <optional>
#include <span>

namespace clienttools {

namespace {

constexpr qint64 kRefreshMs = 200; // progress shown at most five times a second

// A value in a finding line: "null" where it is missing.
QString orNull(const db::Value& v) { return v.isNull() ? QStringLiteral("null") : v.toString(); }

// The file is opened without text mode, so the CR LF written after each line reaches the disk
// unchanged on every platform.
class Log {
public:
    explicit Log(const QString& path) : file_(path) { }
    bool open() { return file_.open(QIODevice::WriteOnly | QIODevice::Truncate); }
    void line(const QString& text = QString()) { file_.write((text + QStringLiteral("\r\n")).toUtf8()); }
    void close() { file_.close(); }

private:
    QFile file_;
};

// A column of a pass's read: what it selects and the name it is read by.
struct Column {
    const char* expression;
    const char* name;
};

// "Found" is computed with EXISTS and not with a join, so a client with five cases still comes
// back as one row and is checked and counted once. "OrderValue" repeats the ID because pages()
// looks that name up in whatever pass it reads.
const Column kClientColumns[] = {
    {"[Clients].[ID]", "ID"},
    {"[Clients].[ID]", "OrderValue"},
    {"[Clients].[First Name]", "First Name"},
    {"[Clients].[Last Name]", "Last Name"},
    {"CASE WHEN EXISTS (SELECT [Cases].[ID] FROM [Cases] WHERE [Cases].[People ID] = [Clients].[ID]) THEN 1 ELSE 0 END", "Found"},
};
// "Found" is 0 both for a People ID that matches no client and for a null one, since a comparison
// with null is never true. finding() then prints the ID or "null".
const Column kCaseColumns[] = {
    {"[Cases].[ID]", "ID"},
    {"[Cases].[ID]", "OrderValue"},
    {"[Cases].[People ID]", "People ID"},
    {"[Cases].[Docket Number]", "Docket Number"},
    {"[Cases].[File Number]", "File Number"},
    {"CASE WHEN EXISTS (SELECT [Clients].[ID] FROM [Clients] WHERE [Clients].[ID] = [Cases].[People ID]) THEN 1 ELSE 0 END",
     "Found"},
};
// "RowCase" is what the payment itself says, "FoundCase" what the join found. A payment whose case
// does not exist keeps its row through the LEFT JOIN, with null in the three columns taken from
// Cases.
const Column kPaymentColumns[] = {
    {"[Payments Received].[ID]", "ID"},
    {"[Payments Received].[Payment Date]", "OrderValue"},
    {"[Payments Received].[Case ID]", "RowCase"},
    {"[Payments Received].[Client ID]", "RowClient"},
    {"[Cases].[ID]", "FoundCase"},
    {"[Cases].[People ID]", "People ID"},
    {"[Cases].[File Number]", "File Number"},
};
const Column kScheduleColumns[] = {
    {"[Work Schedules].[ID]", "ID"},
    {"[Work Schedules].[Case ID]", "OrderValue"},
    {"[Work Schedules].[Case ID]", "RowCase"},
    {"[Work Schedules].[Client ID]", "RowClient"},
    {"[Cases].[ID]", "FoundCase"},
    {"[Cases].[People ID]", "People ID"},
    {"[Cases].[File Number]", "File Number"},
};

// One pass: its table, its lines and the columns and tables of its read, in
// the order of the log. A pass whose order column may be Null reads the rows
// without it first (by ID), then the others by (column, ID).
struct Pass {
    const char* table;
    const char* header;
    const char* emptyLine;
    const char* orderColumn; // nullptr: by ID alone
    std::span<const Column> columns; // the driving table's ID first, its order value second
    const char* from;
};

// The position is the pass number less one. finding() and the hooks use the same numbers, so a
// pass cannot be moved here without changing its case there.
const Pass kPasses[] = {
    {"Clients", "Verifying clients have at least one case...", "No clients on file. Skipping verification.", nullptr,
     kClientColumns, "[Clients]"},
    {"Cases", "Verifying cases have at least one client...", "No cases on file. Skipping verification.", nullptr, kCaseColumns,
     "[Cases]"},
    {"Payments Received", "Verifying payments...", "No payments on file. Skipping Payment Verification.", "Payment Date",
     kPaymentColumns, "[Payments Received] LEFT JOIN [Cases] ON [Cases].[ID] = [Payments Received].[Case ID]"},
    {"Work Schedules", "Verifying work schedules...", "No work schedules on file. Skipping Work Schedule Verification.",
     "Case ID", kScheduleColumns, "[Work Schedules] LEFT JOIN [Cases] ON [Cases].[ID] = [Work Schedules].[Case ID]"},
};

// "<columns> FROM <tables>", after a SELECT.
QString selectList(const Pass& p)
{
    // The text also serves as the separator test: while it is empty no comma is written. The
    // aliases matter little to the check itself, which reads values by their position in this same
    // list.
    QString sql;
    for (const Column& c : p.columns)
        sql += (sql.isEmpty() ? QString() : QStringLiteral(", ")) + QLatin1String(c.expression) + QStringLiteral(" AS [")
               + QLatin1String(c.name) + u']';
    return sql + QStringLiteral(" FROM ") + QLatin1String(p.from);
}

// Where a pass's columns stand in its rows, found once.
class Columns {
public:
    explicit Columns(std::span<const Column> columns) : columns_(columns) { }
    size_t operator()(const char* column)
    {
        // This compares pointers, not text. The same name from a literal at another address simply
        // misses here, is found by strcmp below and gets an entry of its own, so the answer stays
        // right.
        for (const auto& [name, at] : known_)
            if (name == column)
                return at;
        // A name that is not in the list gives the list's size, one past the last value of a row.
        // Names asked for in finding() and pages() must therefore stand in the column list of the
        // pass.
        size_t at = 0;
        while (at < columns_.size() && std::strcmp(columns_[at].name, column) != 0)
            ++at;
        known_.emplace_back(column, at);
        return at;
    }

private:
    std::span<const Column> columns_;
    std::vector<std::pair<const char*, size_t>> known_;
};

// The finding line of one row, or nothing.
std::optional<QString> finding(int pass, Columns& columns, const std::vector<db::Value>& row)
{
    // Returns a reference into the row, valid only while the batch holding that row is alive; the
    // finished line is a string of its own.
    const auto at = [&](const char* column) -> const db::Value& { return row[columns(column)]; };
    switch (pass) {
    case 1:
        if (at("Found").toLong() != 0)
            return std::nullopt;
        return QStringLiteral("In Clients: No Cases for #") + at("ID").toString() + QStringLiteral(" Name: ")
               + at("First Name").toString() + u' ' + at("Last Name").toString();
    case 2:
        if (at("Found").toLong() != 0)
            return std::nullopt;
        return QStringLiteral("In Cases: Client ") + orNull(at("People ID")) + QStringLiteral(" not found for Case #")
               + at("ID").toString() + QStringLiteral(" Docket #") + at("Docket Number").toString() + QStringLiteral(" File #")
               + at("File Number").toString();
    default:
        break;
    }
    const db::Value& caseId = at("RowCase");
    const db::Value& clientId = at("RowClient");
    // Covers two situations: the row has no Case ID at all, or it has one that no case carries.
    // Payments word both alike through orNull, while work schedules have separate wordings.
    if (at("FoundCase").isNull()) {
        if (pass == 3)
            return QStringLiteral("In Payments: Missing Case ID #") + orNull(caseId) + QStringLiteral(" for Client ID #")
                   + orNull(clientId);
        if (caseId.isNull())
            return QStringLiteral("In Work Schedules: Missing Case ID # null for Client ID #")
                   + (clientId.isNull() ? QStringLiteral(" null") : clientId.toString());
        return QStringLiteral("In Work Schedules: Missing Case ID #") + caseId.toString()
               + (clientId.isNull() ? QStringLiteral(" for Client ID # is null")
                                    : QStringLiteral(" for Client ID #") + clientId.toString());
    }
    const db::Value& owner = at("People ID");
    // A missing client on either side is not reported as a discrepancy. Only two known, different
    // IDs are: a payment with client 12 on a case whose People ID is 15 gives a line, 12 against
    // 12 or null against 15 does not.
    if (clientId.isNull() || owner.isNull() || clientId.toLong() == owner.toLong())
        return std::nullopt;
    return (pass == 3 ? QStringLiteral("Found a client discrepancy.  Payment Client #")
                      : QStringLiteral("Found a client discrepancy. Work Schedule Client #"))
           + clientId.toString() + QStringLiteral(" and Case #") + owner.toString() + QStringLiteral(" File #")
           + at("File Number").toString();
}

// Keeps references to the connection, the log and the hooks, so all three must outlive it. The
// passes share one object so that findings add up and a stop in one pass also holds for the next.
class Run {
public:
    Run(db::Connection& c, Log& log, const LinkCheckHooks& hooks) : c_(c), log_(log), hooks_(hooks) { }

    bool stopped() const { return stop_; }
    int discrepancies() const { return found_; }

    // Numbers start at 1. The row count decides between the two header texts and is handed to the
    // window as the total. A stop ends the reading of rows but not this method, so the headers of
    // later passes are still written.
    void pass(int number)
    {
        const Pass& p = kPasses[number - 1];
        const QString table = u'[' + QString::fromLatin1(p.table) + u']';
        const qint64 total = c_.QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLong();
        log_.line();
        log_.line(QString::fromLatin1(total == 0 ? p.emptyLine : p.header));
        log_.line();
        if (total == 0)
            return;
        if (hooks_.started)
            hooks_.started(number, total);
        done_ = 0;
        // Started here because check() measures elapsed time against it; the first timed refresh
        // of a pass thus comes no sooner than one interval after this point.
        clock_.start();
        Columns columns(p.columns);
        const QString list = selectList(p);
        const QString id = table + QStringLiteral(".[ID]");
        const QString order =
            p.orderColumn ? table + QStringLiteral(".[") + QString::fromLatin1(p.orderColumn) + u']' : QString();
        // Two ways to read, chosen by engine, with the same row order: rows without an order value
        // by ID, then the others by value and ID. A change to the order in one branch needs the
        // same change in the other.
        if (!db::ReadsHoldWriters(c_.engine())) {
            // the whole table in one statement, streamed: planned once for every row
            const QString select = QStringLiteral("SELECT ") + list;
            if (!p.orderColumn) {
                stream(number, columns, select + QStringLiteral(" ORDER BY ") + id);
            } else {
                // the rows without a value come first, as the system's sort puts them
                stream(number, columns, select + QStringLiteral(" WHERE ") + order + QStringLiteral(" IS NULL ORDER BY ") + id);
                stream(number, columns,
                       select + QStringLiteral(" WHERE ") + order + QStringLiteral(" IS NOT NULL ORDER BY ") + order
                           + QStringLiteral(", ") + id);
            }
        } else {
            // no statement left open while the window takes its input
            const QString select = QStringLiteral("SELECT TOP %1 ").arg(hooks_.pageRows) + list;
            // Ordering by the unique-looking key alone would not be enough for the passes with an
            // order column, so those take two walks: one by ID over the null rows, and one over
            // the rest.
            if (!p.orderColumn) {
                pages(number, columns, select + QStringLiteral(" WHERE ") + id + QStringLiteral(" > ? ORDER BY ") + id, {},
                      false);
            } else {
                pages(number, columns,
                      select + QStringLiteral(" WHERE ") + order + QStringLiteral(" IS NULL AND ") + id
                          + QStringLiteral(" > ? ORDER BY ") + id,
                      {}, false);
                // The first statement has no parameters; the second takes the last value twice and
                // then the last ID. After a row with Case ID 40 and ID 17, it goes on with 40 and
                // ID 18, or with 41 and ID 3, but not with 40 and ID 12. Without the ID, rows
                // sharing a value across a page end would be lost or repeated.
                pages(number, columns,
                      select + QStringLiteral(" WHERE ") + order + QStringLiteral(" IS NOT NULL ORDER BY ") + order
                          + QStringLiteral(", ") + id,
                      // ">=" first, so that the engine reads on along the column's index
                      select + QStringLiteral(" WHERE ") + order + QStringLiteral(" >= ? AND (") + order
                          + QStringLiteral(" > ? OR ") + id + QStringLiteral(" > ?) ORDER BY ") + order + QStringLiteral(", ")
                          + id,
                      true);
            }
        }
        // Reports the final count, which the timed calls may have missed.
        if (hooks_.progress)
            hooks_.progress(number, done_);
    }

private:
    // Checks a batch of rows; false once stopped.
    bool check(int number, Columns& columns, const std::vector<std::vector<db::Value>>& rows)
    {
        // The stop is asked for before each row, so done_ counts just the rows that were really
        // checked. A finding is written to the log at once and not collected, which keeps its
        // lines in reading order.
        for (const auto& row : rows) {
            if (stop())
                return false;
            if (const std::optional<QString> line = finding(number, columns, row)) {
                log_.line(*line);
                ++found_;
            }
            ++done_;
            if (hooks_.progress && clock_.elapsed() >= kRefreshMs) {
                hooks_.progress(number, done_);
                clock_.restart();
            }
        }
        return true;
    }

    // A batch read is a moment the window may take its input.
    void batchRead(int number)
    {
        // Restarting the clock keeps check() from reporting again right after this call.
        if (hooks_.progress) {
            hooks_.progress(number, done_);
            clock_.restart();
        }
    }

    // Reads one statement to its end through a cursor, a page's worth of rows at a time.
    void stream(int number, Columns& columns, const QString& sql)
    {
        db::CursorStatement statement = c_.PrepareCursor(sql);
        statement.allRows = true;
        // The cursor belongs to this method and is released on each way out: at the end of the
        // rows, on a stop, or when a read throws.
        const std::unique_ptr<db::QueryCursor> cursor = c_.OpenCursor(statement, {});
        std::vector<std::vector<db::Value>> rows;
        while (!stop()) {
            rows.clear();
            const int n = cursor->Fetch(rows, hooks_.pageRows);
            // Fewer rows than asked for mean the end of the statement. The batch is checked first,
            // so a short last one is not dropped. pageRows must be at least 1 for this test to
            // work.
            if (!check(number, columns, rows) || n < hooks_.pageRows)
                return;
            batchRead(number);
        }
    }

    // Reads page after page: by ID (`next` with the last ID), or by the order
    // column and ID (`first`, then `next` with the last value and ID).
    void pages(int number, Columns& columns, const QString& first, const QString& next, bool byValue)
    {
        // Looked up once per walk, as the positions are the same in every page.
        const size_t idAt = columns("ID");
        const size_t valueAt = columns("OrderValue");
        db::Value lastValue;
        qint64 lastId = 0;
        bool begun = false;
        while (!stop()) {
            db::ResultTable t;
            // In a walk by ID the same statement serves all pages, starting above 0. In a walk by
            // value the first page has no last row to go on from, so it needs a statement without
            // parameters.
            if (!byValue)
                t = c_.Query(first, {db::Value(lastId)});
            else if (!begun)
                t = c_.Query(first);
            else
                t = c_.Query(next, {lastValue, lastValue, db::Value(lastId)});
            begun = true;
            if (!check(number, columns, t.rows))
                return;
            // With 2000 rows per page, 4500 rows take three queries, the last returning 500.
            // Exactly 4000 also take three, the last returning none; leaving here keeps back()
            // below from being called on an empty page.
            if (t.rows.size() < size_t(hooks_.pageRows))
                return;
            // The last row of the page is where the next one begins, which is right only because
            // the statement sorts by these same columns.
            lastId = t.rows.back()[idAt].toLong();
            lastValue = t.rows.back()[valueAt];
            batchRead(number);
        }
    }

    // Once the answer was yes it stays yes, and the hook is not asked again.
    bool stop()
    {
        if (!stop_ && hooks_.stopRequested && hooks_.stopRequested())
            stop_ = true;
        return stop_;
    }

    db::Connection& c_;
    Log& log_;
    const LinkCheckHooks& hooks_;
    QElapsedTimer clock_;
    qint64 done_ = 0;
    int found_ = 0;
    bool stop_ = false;
};

} // namespace

// The folder and "Logs" are joined as they stand, so DataFolder has to end in a separator.
QString DiscrepancyLogPath() { return core::session().DataFolder + QStringLiteral("Logs/discrepancy.log"); }

LinkCheckResult VerifyClientCaseLinks(db::Connection& connection, const QString& logPath, const LinkCheckHooks& hooks)
{
    LinkCheckResult result;
    // The result is not looked at: if the folder cannot be made, opening the log fails just below
    // and the default result says that nothing ran.
    QDir().mkpath(QFileInfo(logPath).absolutePath());
    Log log(logPath);
    if (!log.open())
        return result;
    result.logCreated = true;
    log.line(QStringLiteral("Verify Client/Case Integrity"));
    log.line(QStringLiteral("Run at: ") + core::GeneralDateText(platform::clock().now()));
    log.line();
    Run run(connection, log, hooks);
    try {
        for (int pass = 1; pass <= 4; ++pass)
            run.pass(pass);
    } catch (...) {
        // An exception leaves the log on disk even when it holds no finding yet; the removal
        // further down is not reached.
        log.close();
        throw;
    }
    log.line();
    log.line((run.stopped() ? QStringLiteral("Cancelled by User at: ") : QStringLiteral("Completed at: "))
             + core::GeneralDateText(platform::clock().now()));
    log.close();
    result.discrepancies = run.discrepancies();
    result.cancelled = run.stopped();
    // This applies to a cancelled run too, so logCreated may be true while no file remains. The
    // log is closed first because some platforms refuse to delete an open file.
    if (result.discrepancies == 0)
        QFile::remove(logPath);
    return result;
}

} // namespace clienttools
