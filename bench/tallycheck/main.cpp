// bench_tallycheck: a whole receipt verification on the large office (a
// receipt for every fee payment, a tenth of them without a date) on SQLite
// and, with CORVANE_BENCH_PG set, PostgreSQL; against the raw engine doing
// the same lookups and date writes in the same groups and transactions.
//   bench_tallycheck [--scale F] [--runs N] [--seed N]
#include "RawDb.h"

#include "support/BenchMain.h"
#include "support/ServerConnection.h"
#include "support/Timing.h"

#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "utilities/tallycheck/VerifyReceipts.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QSysInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

namespace {

// Receipts in one group of rawVerify: the limit of each read, and so also the most payments in a
// lookup and the most dates in one transaction.
constexpr int kGroup = 500;

struct Figure {
    QString engine;
    qint64 receipts = 0;
    // Counted afresh before each verification; the table shows the last run's count.
    qint64 undated = 0;
    double layerMs = 0;
    double rawMs = 0;
};

// The parameter marks of an IN list, not the values: 3 gives (?,?,?), and the caller passes the
// values separately in the same order.
QByteArray inList(size_t n)
{
    QByteArray s = "(";
    for (size_t i = 0; i < n; ++i)
        s += i ? ",?" : "?";
    return s + ')';
}

// Takes every tenth receipt's date away again (untimed, between runs).
void undateTenth(benchposting::RawDb& raw)
{
    raw.exec("BEGIN");
    // The same receipts each time, those with IDs 10, 20, 30 and so on, so that each run of either
    // side has the same dates to write.
    raw.run("UPDATE \"Receipts\" SET \"Receipt_Date\" = NULL WHERE \"ID\" % 10 = 0");
    raw.exec("COMMIT");
}

// The verification's reads and writes on the raw engine: each pass a group
// of receipts at a time in ID order, the group's fee payments in one lookup,
// and in the second pass the group's dates in one transaction with the look
// at the record locks.
void rawVerify(benchposting::RawDb& raw)
{
    // The dated receipts come first and are only read; the undated ones follow and are written.
    for (const bool dated : {true, false}) {
        // below every ID; the server types the parameter as the column's 32-bit integer
        qint64 after = std::numeric_limits<qint32>::min();
        // Each group continues after the last ID of the one before instead of at a row offset. The
        // second pass needs this: the rows it dates leave the IS NULL filter, so an offset would
        // skip others, while rows that stay undated would be read again without the ID bound. If
        // IDs run without gaps, its first group is 10 to 5000 and the next starts above 5000.
        const QByteArray select =
            QByteArray("SELECT \"ID\", \"Receipt Number\", \"Fee Payment ID\", \"Restitution Payment "
                       "ID\", \"Date Printed\", \"Created By\" FROM \"Receipts\" WHERE \"Receipt_Date\" IS ")
            + (dated ? "NOT NULL" : "NULL") + " AND \"ID\" > ? ORDER BY \"ID\" LIMIT " + QByteArray::number(kGroup);
        for (;;) {
            const benchposting::RawRows rows = raw.query(select, {after});
            if (rows.empty())
                break;
            benchposting::RawParams fees;
            // A null or zero payment ID means that the receipt has no fee payment to look up.
            for (const auto& r : rows)
                if (r[2] && r[2]->toLongLong() != 0)
                    fees.push_back(r[2]->toLongLong());
            benchposting::RawRows payments;
            if (!fees.empty())
                payments = raw.query(
                    "SELECT \"ID\", \"Payment Date\" FROM \"Payments Received\" WHERE \"ID\" IN " + inList(fees.size()), fees);
            if (!dated && !payments.empty()) {
                QHash<qint64, QByteArray> dates;
                // A payment without a date is left out of the map, so its receipt gets no write.
                for (const auto& p : payments)
                    if (p[1])
                        dates.insert(p[0]->toLongLong(), *p[1]);
                std::vector<benchposting::RawParams> writes;
                // The table name fills the first mark of the lock query and the receipt IDs follow
                // it. That is why the list there has one mark fewer than ids has entries: 50
                // receipts make 51 parameters.
                benchposting::RawParams ids{QByteArray("Receipts")};
                for (const auto& r : rows) {
                    const auto it = r[2] ? dates.constFind(r[2]->toLongLong()) : dates.constEnd();
                    if (it != dates.constEnd()) {
                        writes.push_back({*it, r[0]->toLongLong()});
                        ids.push_back(r[0]->toLongLong());
                    }
                }
                raw.exec("BEGIN");
                // The rows are read for their cost alone; the answer does not change what is
                // written.
                raw.query("SELECT \"Table_ID\" FROM \"CV_Lock_Queue\" WHERE \"Table_Name\" = ? AND \"Table_ID\" IN "
                              + inList(ids.size() - 1),
                          ids);
                // The IS NULL condition keeps a date that was set after the group was read from
                // being overwritten.
                raw.batch("UPDATE \"Receipts\" SET \"Receipt_Date\" = ? WHERE \"ID\" = ? AND \"Receipt_Date\" IS NULL", writes);
                raw.exec("COMMIT");
            }
            after = rows.back()[0]->toLongLong();
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    // Set before the options are parsed, so that it serves as the default.
    options.runs = 5;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options,
                                       "usage: bench_tallycheck [--scale F] [--runs N] [--seed N]\n"))
        return 2;
    QTemporaryDir dataFolder;
    QList<Figure> figures;
    const int failed = benchsupport::forEachEngine("bench_tallycheck", QStringLiteral("tallycheck"), [&](const auto& d) {
        benchsupport::prepareOffice(d, options.seed, options.scale);
        // VerifyReceipts is given no connection, so the session is pointed at this engine's
        // database before the runs.
        core::Session& s = core::session();
        s.MainConnectionString = d.connectionString;
        s.setDialect(d.isFile());
        s.DataFolder = dataFolder.path() + u'/';
        std::unique_ptr<benchposting::RawDb> raw =
            d.isFile() ? benchposting::openRawSqlite(d.file)
                       : benchposting::openRawPostgres(benchsupport::rawServerConninfo(d.connectionString));
        Figure f{d.engine};
        {
            db::Connection c;
            c.Open(d.connectionString);
            // Gives each fee payment a receipt that carries the payment's own ID and date. A date
            // taken away later can therefore be found again through the payment, which is what
            // both sides are timed doing.
            c.Execute(QStringLiteral("INSERT INTO Receipts ([Receipt Number], [Fee Payment ID], [Restitution Payment ID], "
                                     "Receipt_Date, [Date Printed], [Created By]) SELECT ID, ID, 0, [Payment Date], "
                                     "[Payment Date], 'BENCH' FROM [Payments Received]"));
            f.receipts = c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Receipts")).toLong();
        }
        // Done before the statistics are gathered, so that the planner sees the share of missing
        // dates the runs will meet. It has also committed by then, as VACUUM cannot run inside a
        // transaction.
        undateTenth(*raw);
        raw->exec(raw->isSqlite() ? "ANALYZE" : "VACUUM ANALYZE");
        std::vector<double> ours, theirs;
        for (int run = 0; run <= options.runs; ++run) { // the first pair warms up
            undateTenth(*raw);
            // The number of receipts the verification must date; the check after it compares
            // against this.
            f.undated =
                qint64(raw->query("SELECT COUNT(*) FROM \"Receipts\" WHERE \"Receipt_Date\" IS NULL")[0][0]->toLongLong());
            tallycheck::VerifyResult result;
            const double layer = benchsupport::timed([&] { result = tallycheck::VerifyReceipts({}); });
            // A verification that stopped early or left receipts undated would give a time for
            // less work than the raw side does, so it ends the run instead of entering the
            // figures.
            if (!result.ran || result.errors != 0 || result.dated != f.undated)
                throw db::DbError(db::err::Command, QStringLiteral("the verification did not date every receipt"));
            // The layer has just dated these receipts; the raw side needs them undated again to
            // have the same work.
            undateTenth(*raw);
            const double rawMs = benchsupport::timed([&] { rawVerify(*raw); });
            std::fprintf(stderr, "%s: run %d: %.0f ms, raw %.0f ms\n", qPrintable(d.engine), run, layer, rawMs);
            if (run > 0) {
                ours.push_back(layer);
                theirs.push_back(rawMs);
            }
        }
        f.layerMs = benchsupport::median(ours);
        f.rawMs = benchsupport::median(theirs);
        figures << f;
    });
    if (failed)
        return failed;
    std::printf("\nbench_tallycheck, %s, %s, scale %g, %d runs\n\n",
                qPrintable(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                qPrintable(QSysInfo::prettyProductName()), options.scale, options.runs);
    std::printf("| engine | receipts | without a date | whole verification (median) | raw engine | ratio |\n"
                "|---|---:|---:|---:|---:|---:|\n");
    // The ratio is the layer's time over the raw engine's: 600 ms against 400 ms prints 1.50, and
    // a raw time of zero prints 0.00 instead of dividing by it.
    for (const Figure& f : figures)
        std::printf("| %s | %lld | %lld | %.0f ms | %.0f ms | %.2f |\n", qPrintable(f.engine), static_cast<long long>(f.receipts),
                    static_cast<long long>(f.undated), f.layerMs, f.rawMs, f.rawMs > 0 ? f.layerMs / f.rawMs : 0.0);
    return 0;
}
