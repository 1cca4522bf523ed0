/*
 * Turns rows computed on demand into multi-row INSERT statements and runs them in batches inside
 * bounded transactions. The writer first settles how many rows one statement takes, builds that
 * text once, then flattens each group of rows into one parameter list for it. Rows that don't fill
 * a whole statement go out in a shorter one. A failure undoes only the open transaction, so rows
 * committed before it stay in the table.
 */
#include "generator/TableWriter.h"

#include "platform/db/Connection.h"

namespace benchgen {

QString insertText(const TableRows& rows, int rowsPerStatement)
{
    QStringList names, marks;
    for (const QString& c : rows.columns) {
        names << u'[' + c + u']';
        marks << QStringLiteral("?");
    }
    const QString one = u'(' + marks.join(QStringLiteral(", ")) + u')';
    QStringList tuples;
    for (int i = 0; i < rowsPerStatement; ++i)
        tuples << one;
    return QStringLiteral("INSERT INTO [") + rows.table + QStringLiteral("] (") + names.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES ") + tuples.join(QStringLiteral(", "));
}

// Needs at least one column on PostgreSQL, where the column count is the divisor. Ten columns give
// min(100, 800) = 100 rows, 200 columns give 40, and the outer max keeps one row for a very wide
// table.
int rowsPerStatement(const db::Connection& connection, const TableRows& rows)
{
    if (connection.engine() == db::Engine::Sqlite)
        return 1;
    // well under PostgreSQL's 65535 parameters per statement
    return std::max(1, std::min(100, 8000 / int(rows.columns.size())));
}

void writeRows(db::Connection& connection, const TableRows& rows, qint64 first, qint64 count,
               const std::function<void(qint64 done)>& progress)
{
    const int perStatement = rowsPerStatement(connection, rows);
    const qint64 perBatch = 20000;                 // rows per ExecuteBatch call
    const qint64 perTransaction = 200000;
    const QString full = insertText(rows, perStatement);
    const qsizetype columns = rows.columns.size();

    std::vector<db::Params> batch;
    qint64 done = 0, inTransaction = 0;
    connection.BeginTransaction();
    try {
        while (done < count) {
            const qint64 n = std::min(perBatch, count - done);
            // Integer division rounds down to full statements: at 98 rows per statement a batch of
            // 20000 gives 204 * 98 = 19992 here and leaves 8 for the shorter statement.
            const qint64 whole = n / perStatement * perStatement;
            batch.clear();
            for (qint64 k = 0; k < whole; k += perStatement) {
                db::Params p;
                p.reserve(size_t(columns * perStatement));
                for (int j = 0; j < perStatement; ++j) {
                    db::Params row = rows.row(first + done + k + j);
                    Q_ASSERT(row.size() == size_t(columns));
                    std::move(row.begin(), row.end(), std::back_inserter(p));
                }
                batch.push_back(std::move(p));
            }
            if (!batch.empty())
                connection.ExecuteBatch(full, batch);
            if (whole < n) {
                // the rest in one shorter statement
                db::Params p;
                for (qint64 k = whole; k < n; ++k) {
                    db::Params row = rows.row(first + done + k);
                    std::move(row.begin(), row.end(), std::back_inserter(p));
                }
                connection.ExecuteBatch(insertText(rows, int(n - whole)), {p});
            }
            done += n;
            inTransaction += n;
            // Comes true after ten full batches. The second test avoids opening a fresh
            // transaction when no rows are left, as the commit after the loop closes the current
            // one.
            if (inTransaction >= perTransaction && done < count) {
                connection.CommitTransaction();
                connection.BeginTransaction();
                inTransaction = 0;
            }
            if (progress)
                progress(done);
        }
        connection.CommitTransaction();
    } catch (...) {
        // A begin or commit can itself be what failed, with no transaction left to roll back.
        if (connection.InTransaction())
            connection.RollbackTransaction();
        throw;
    }
}

} // namespace benchgen
