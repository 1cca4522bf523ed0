/*
 * Builds the SQL of payment work as ordered statement lists: creating, opening, saving and
 * unposting payments, totalling them and scanning receipt numbers. RunAll then passes a list to
 * the raw runner one statement at a time. A list is complete before it runs, so no statement can
 * use the result of an earlier one; IDs such as paymentId and dailyId come from the caller. The
 * opening lists leave a row in CV_Lock_Queue, which the saving and unposting lists remove.
 */
#include "RawPaymentWork.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "core/CaseTotals.h"

namespace paybench {

using benchsupport::RawStatement;
using db::Value;

namespace {

// For text with ? placeholders, whose values must stand in params in the same order. The key lock
// bypasses this and writes the server's own $1.
RawStatement sql(db::Connection& c, const QString& text, const db::Params& params = {})
{
    return benchsupport::rawStatement(c, text, params);
}

bool onServer(db::Connection& c) { return c.engine() == db::Engine::Postgres; }

// IMMEDIATE takes SQLite's write lock at once instead of at the first write, so what the
// transaction reads can't be changed by another writer before it writes.
RawStatement begin(db::Connection& c) { return {onServer(c) ? "BEGIN" : "BEGIN IMMEDIATE", {}}; }
RawStatement commit() { return {"COMMIT", {}}; }

// the key lock of a transaction: the server's advisory lock (SQLite's write
// transaction runs alone already)
void keyLock(db::Connection& c, RawList& out)
{
    // Belongs after BEGIN: the lock lasts until the transaction ends, and outside one it would be
    // gone after its own statement. The fixed key makes creating a payment and saving a
    // restitution payment wait for each other.
    if (onServer(c))
        out.push_back({"SELECT pg_advisory_xact_lock($1::bigint)", {"4711"}});
}

Value midnight(const QDate& d) { return Value(QDateTime(d, QTime(0, 0))); }

// Brings its own BEGIN and COMMIT, so it must not be added inside an open transaction. The INSERT
// follows whatever the SELECT finds.
void recordLock(db::Connection& c, const QString& table, qint32 id, RawList& out)
{
    const db::Params key{Value(table), Value(id)};
    out.push_back(begin(c));
    out.push_back(sql(c, QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ? ORDER BY ID"), key));
    out.push_back(sql(c,
                      QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                                     "VALUES (?, ?, 'BENCH', 'WS1', CURRENT_TIMESTAMP)"),
                      key));
    out.push_back(commit());
}

// the lock row looked at and removed
void recordRelease(db::Connection& c, const QString& table, qint32 id, RawList& out)
{
    // Table and ID must be the same as those given to recordLock. The DELETE doesn't look at the
    // user, so it clears every lock row of that record.
    const db::Params key{Value(table), Value(id)};
    out.push_back(sql(c, QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"), key));
    out.push_back(sql(c, QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"), key));
}

} // namespace

RawList CreatingStatements(db::Connection& c, qint32 caseId, bool setting)
{
    RawList out;
    if (setting)
        out.push_back(sql(c, QStringLiteral("SELECT [Auto Assign Receipts] FROM [Parameters] WHERE [ID] = 1")));
    // The lock comes before MAX is read and is held until COMMIT; otherwise two creators could
    // read the same highest number and both build on it.
    out.push_back(begin(c));
    keyLock(c, out);
    out.push_back(sql(c, QStringLiteral("SELECT MAX([Receipt Number]) AS [Highest Receipt] FROM [Payments Received]")));
    // The row starts with amount 0 and gets its date and amount on saving. Its number is the
    // constant kRawReceipt, as the MAX just read can't be carried into the list.
    out.push_back(sql(c,
                      QStringLiteral("INSERT INTO [Payments Received] ([Case ID], Type_ID, [Payment Amount], [Receipt Number]) "
                                     "VALUES (?, 1, 0, ?)"),
                      {Value(caseId), Value(kRawReceipt)}));
    out.push_back(commit());
    return out;
}

RawList FeeOpeningStatements(db::Connection& c, qint32 caseId, qint32 paymentId)
{
    RawList out;
    // The lock row is committed before the payment is read, so the values shown are read under the
    // lock.
    recordLock(c, QStringLiteral("Payments Received"), paymentId, out);
    out.push_back(sql(c, QStringLiteral("SELECT ID, [Docket Number] FROM [Cases] WHERE [ID] = ?"), {Value(caseId)}));
    out.push_back(sql(c, QStringLiteral("SELECT ID, Description FROM Payment_Types ORDER BY Description")));
    out.push_back(sql(c, QStringLiteral("SELECT * FROM [Payments Received] WHERE [ID] = ?"), {Value(paymentId)}));
    out.push_back(sql(c, QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?"), {Value(caseId)}));
    return out;
}

RawList FeeSavingStatements(db::Connection& c, qint32 paymentId)
{
    // A single UPDATE needs no explicit transaction. The lock row goes afterwards, so that it
    // still marks the payment while it is being written.
    RawList out{sql(c,
                    QStringLiteral("UPDATE [Payments Received] SET [Client ID] = 1, Type_ID = 1, [Payment Date] = ?, "
                                   "[Payment Amount] = 25, [Created By] = 'BENCH', [Date Created] = CURRENT_TIMESTAMP "
                                   "WHERE [ID] = ?"),
                    {midnight(QDate(2024, 5, 2)), Value(paymentId)})};
    recordRelease(c, QStringLiteral("Payments Received"), paymentId, out);
    return out;
}

RawList UnpostStatements(db::Connection& c, qint32 caseId, qint32 paymentId, qint64 dailyId, const QDate& date,
                         const db::Value& caseType)
{
    // A comparison with = never matches NULL in SQL, so a case without a type needs IS NULL in the
    // text.
    const QString type = caseType.isNull() ? QStringLiteral("[Payment Type] IS NULL") : QStringLiteral("[Payment Type] = ?");
    db::Params key{midnight(date)};
    // The values must fit the placeholders: date, type and user for a case with a type, but just
    // date and user for one without.
    if (!caseType.isNull())
        key.push_back(caseType);
    key.push_back(Value("BENCH"));
    // The daily amount, the case balance and the posted mark change in one transaction, so none of
    // them is seen without the others. The 25 taken off is the amount that FeeSavingStatements
    // writes.
    RawList out{
        begin(c),
        sql(c, QStringLiteral("SELECT [Case Type] FROM Cases WHERE [ID] = ?"), {Value(caseId)}),
        sql(c,
            QStringLiteral("SELECT TOP 1 ID FROM [Daily Receipts] WHERE [Date] = ? AND %1 AND [User] = ? ORDER BY ID").arg(type),
            key),
        sql(c, QStringLiteral("UPDATE [Daily Receipts] SET Amount = Amount - 25 WHERE ID = ?"), {Value(dailyId)}),
        sql(c, core::CaseBalanceUpdate(core::BalanceKind::Fee, QStringLiteral("ID = ?")), {Value(caseId)}),
        sql(c, QStringLiteral("UPDATE [Payments Received] SET [When Posted] = NULL, [Posted By] = '', [Updated By] = 'BENCH' "
                              "WHERE [ID] = ?"),
            {Value(paymentId)}),
        commit(),
    };
    recordRelease(c, QStringLiteral("Payments Received"), paymentId, out);
    return out;
}

RawList TotalPaidStatements(db::Connection& c, qint32 caseId, const QDate& date)
{
    // Comparing with the next midnight counts payments made at any hour of the date: for 2 May the
    // limit is 3 May 00:00.
    return {sql(c,
                QStringLiteral("SELECT SUM([Payment Amount]) AS [Total Paid] FROM [Payments Received] "
                               "WHERE [Payment Date] < ? AND [Case ID] = ?"),
                {midnight(date.addDays(1)), Value(caseId)})};
}

RawList RestitutionOpeningStatements(db::Connection& c, qint32 orderId, qint32 caseId, qint32 paymentId)
{
    // The first SELECT asks for ID -1, which yields the columns without rows as long as no payment
    // has that ID. The INSERT precedes the lock because the lock names a payment's ID.
    RawList out{
        sql(c, QStringLiteral("SELECT * FROM [Restitution Received] WHERE ID = -1")),
        sql(c, QStringLiteral("SELECT [Client ID], [Case ID] FROM [Restitution Orders] WHERE [ID] = ?"), {Value(orderId)}),
        sql(c,
            QStringLiteral("INSERT INTO [Restitution Received] ([Order ID], [Client ID], [Case ID], [Amount Received]) "
                           "VALUES (?, 1, ?, 0)"),
            {Value(orderId), Value(caseId)}),
    };
    recordLock(c, QStringLiteral("Restitution Received"), paymentId, out);
    out.push_back(sql(c, QStringLiteral("SELECT ID, Description FROM [Restitution Orders] WHERE [ID] = ?"), {Value(orderId)}));
    out.push_back(sql(c, QStringLiteral("SELECT * FROM [Restitution Received] WHERE [ID] = ?"), {Value(paymentId)}));
    return out;
}

RawList RestitutionSavingStatements(db::Connection& c, qint32 orderId, qint32 paymentId)
{
    // The key lock covers both the sum over the order's payments and the writes, so on the server
    // two savers can't each total the order without the other's payment.
    RawList out{begin(c)};
    keyLock(c, out);
    // Paid becomes the sum of the other payments minus -25: others of 100 give 125, and none give
    // 0 + 25 through COALESCE. Leaving out this payment's own row keeps a second save from
    // counting it twice.
    out.push_back(sql(c,
                      QStringLiteral("UPDATE [Restitution Orders] SET Paid = COALESCE((SELECT SUM([Amount Received]) "
                                     "FROM [Restitution Received] WHERE [Order ID] = ? AND [ID] <> ?), 0) - ? WHERE [ID] = ?"),
                      {Value(orderId), Value(paymentId), Value(-25), Value(orderId)}));
    // The amount has to agree with the 25 just added to Paid.
    out.push_back(sql(c,
                      QStringLiteral("UPDATE [Restitution Received] SET [Date Received] = ?, [Amount Received] = 25, "
                                     "[Created By] = 'BENCH', [Date Created] = CURRENT_TIMESTAMP WHERE [ID] = ?"),
                      {midnight(QDate(2024, 5, 2)), Value(paymentId)}));
    out.push_back(commit());
    recordRelease(c, QStringLiteral("Restitution Received"), paymentId, out);
    return out;
}

RawStatement RestitutionNumbers(db::Connection& c, qint64 low, qint64 high)
{
    // Both ends of the range are included. The inner join drops receipts that belong to no
    // restitution payment.
    return sql(c,
               QStringLiteral("SELECT DISTINCT Receipts.[Receipt Number] FROM [Restitution Received] INNER JOIN Receipts "
                              "ON Receipts.[Restitution Payment ID] = [Restitution Received].ID "
                              "WHERE Receipts.[Receipt Number] >= ? AND Receipts.[Receipt Number] <= ?"),
               {Value(low), Value(high)});
}

RawList NumberScanStatements(db::Connection& c, qint64 first, qint64 last)
{
    // A number found by neither scan is unused. For 100001 to 100100 in the prepared office, the
    // first gives 100007, the second lacks 100007 and 100057, so 100057 is free.
    return {
        RestitutionNumbers(c, first, last),
        sql(c,
            QStringLiteral("SELECT DISTINCT Receipts.[Receipt Number] FROM [Payments Received] INNER JOIN Receipts "
                           "ON Receipts.[Fee Payment ID] = [Payments Received].ID "
                           "WHERE Receipts.[Receipt Number] >= ? AND Receipts.[Receipt Number] <= ?"),
            {Value(first), Value(last)}),
    };
}

RawList DateScanStatements(db::Connection& c, const QDate& start, const QDate& end)
{
    // The end day counts in full: 1 to 31 May becomes from 1 May 00:00 up to, but not including, 1
    // June 00:00.
    const db::Params range{midnight(start), midnight(end.addDays(1))};
    const QString restitutionEnd =
        QStringLiteral("SELECT %1(Receipts.[Receipt Number]) FROM [Restitution Received] INNER JOIN Receipts "
                       "ON Receipts.[Restitution Payment ID] = [Restitution Received].ID "
                       "WHERE [Date Received] >= ? AND [Date Received] < ?");
    // MIN and MAX each return one row, holding NULL if no restitution receipt falls in the range.
    // The LEFT JOIN keeps fee payments without a receipt, as rows with a NULL number.
    return {
        sql(c, restitutionEnd.arg(QStringLiteral("MIN")), range),
        sql(c, restitutionEnd.arg(QStringLiteral("MAX")), range),
        sql(c,
            QStringLiteral("SELECT Receipts.[Receipt Number] FROM [Payments Received] LEFT JOIN Receipts "
                           "ON Receipts.[Fee Payment ID] = [Payments Received].ID "
                           "WHERE [Payment Date] >= ? AND [Payment Date] < ? ORDER BY Receipts.[Receipt Number]"),
            range),
    };
}

void RunAll(benchsupport::Raw& raw, const RawList& statements)
{
    // Order matters, as the lists carry their own BEGIN, locks and COMMIT.
    for (const RawStatement& s : statements)
        raw.run(s);
}

} // namespace paybench
