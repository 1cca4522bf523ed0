/*
 * Fills a generated office with receipts, daily receipts and restitution orders by set-based SQL,
 * then picks the case or order that a numbered run works on. AddReceiptsAndOrders comes first,
 * since OrderOfRun draws from the orders it inserts. Its inserts don't look for rows from an
 * earlier call, so it expects an office not yet prepared. The picks depend only on the run number
 * and the highest ID, which makes them repeatable.
 */
#include "PaymentOffice.h"

#include "platform/db/Connection.h"

#include <algorithm>
#include <stdexcept>

namespace paybench {

AddedRows AddReceiptsAndOrders(db::Connection& c)
{
    // Checked before any insert, so an office without the settings row is refused with no rows
    // added.
    if (c.Execute(QStringLiteral("UPDATE [Parameters] SET [Auto Assign Receipts] = TRUE WHERE [ID] = 1")) != 1)
        throw std::runtime_error("the office has no settings row");
    // Restitution payment 1 gets 100000 + 50 - 43 = 100007, the number fee payment 7 left free,
    // and payment 3 gets 100107; 100057 stays unused.
    AddedRows n;
    // a fee payment's number is its ID + 100000: the IDs 50k + 7 have no receipt
    n.feeReceipts = c.Execute(QStringLiteral("INSERT INTO Receipts ([Receipt Number], [Fee Payment ID], [Date Printed], Receipt_Date, "
                                     "[Created By]) SELECT [Receipt Number], ID, [Payment Date], [Payment Date], 'BENCH' "
                                     "FROM [Payments Received] WHERE ID % 50 <> 7"));
    // restitution payment k (odd, up to 10,000) takes the number of fee payment 50k - 43
    n.restitutionReceipts = c.Execute(
        QStringLiteral("INSERT INTO Receipts ([Receipt Number], [Restitution Payment ID], [Date Printed], Receipt_Date, "
                       "[Created By]) SELECT 100000 + 50 * ID - 43, ID, [Date Received], [Date Received], 'BENCH' "
                       "FROM [Restitution Received] WHERE ID <= 10000 AND ID % 2 = 1"));
    // the daily receipt rows that posting made of the posted fee payments
    n.dailyReceipts = c.Execute(
        QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) "
                       "SELECT [Payments Received].[Payment Date], Cases.[Case Type], [Payments Received].[Created By], "
                       "SUM([Payments Received].[Payment Amount]) FROM [Payments Received] INNER JOIN Cases "
                       "ON Cases.ID = [Payments Received].[Case ID] WHERE [Payments Received].[When Posted] IS NOT NULL "
                       "GROUP BY [Payments Received].[Payment Date], Cases.[Case Type], [Payments Received].[Created By]"));
    // the generator's cases 1, 5, 9, ... owe restitution: one order each
    n.orders = c.Execute(
        QStringLiteral("INSERT INTO [Restitution Orders] ([Client ID], [Case ID], Description, Total, Paid, [Created By]) "
                       "SELECT [People ID], ID, 'Restitution', [Total Restitution], 0, 'BENCH' FROM Cases WHERE ID % 4 = 1"));
    // Has to run before Paid is summed, because that sum finds an order's payments through [Order
    // ID]. MIN picks one order if a case has several; a case without an order leaves NULL.
    c.Execute(QStringLiteral("UPDATE [Restitution Received] SET [Order ID] = (SELECT MIN(ID) FROM [Restitution Orders] "
                             "WHERE [Restitution Orders].[Case ID] = [Restitution Received].[Case ID])"));
    c.Execute(QStringLiteral("UPDATE [Restitution Orders] SET Paid = COALESCE((SELECT SUM([Amount Received]) FROM "
                             "[Restitution Received] WHERE [Restitution Received].[Order ID] = [Restitution Orders].ID), 0)"));
    c.Execute(QStringLiteral("ANALYZE"));
    return n;
}

qint32 CaseOfRun(db::Connection& c, int run)
{
    const qint64 cases = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM Cases")).toLong();
    // With 1000 cases, run 1 gives 1 + 7919 % 1000 = 920 and run 2 gives 839. The product is taken
    // in 64 bits because an int would overflow from about run 271,000. A maximum of 0 divides by 1
    // and gives ID 1.
    return qint32(1 + (qint64(run) * 7919) % std::max<qint64>(cases, 1));
}

Order OrderOfRun(db::Connection& c, int run)
{
    const qint64 orders = c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Restitution Orders]")).toLong();
    // With 250 orders, run 3 gives 1 + 18339 % 250 = 90. This counts on IDs running from 1 without
    // gaps.
    const qint32 id = qint32(1 + (qint64(run) * 6113) % std::max<qint64>(orders, 1));
    const db::Value caseId = c.QueryValue(QStringLiteral("SELECT [Case ID] FROM [Restitution Orders] WHERE ID = ?"), {db::Value(id)});
    if (caseId.isNull())
        throw std::runtime_error("the office has no such restitution order");
    return {id, qint32(caseId.toLong())};
}

} // namespace paybench
