/*
 * Builds the UPDATE statements that recompute a case's balances; both public functions fill one
 * template and differ only in column and table names.
 */
#include "posting/BalanceSql.h"

namespace posting {

namespace {

QString balanceUpdate(const char* balance, const char* total, const char* payments, const char* amount, const QString& where)
{
    // SUM over no payments is Null; COALESCE makes it 0, so a total of 100 leaves 100 due.
    QString sql = QStringLiteral("UPDATE Cases SET [%1] = [%2] - COALESCE((SELECT SUM([%3].[%4]) FROM [%3] WHERE [%3].[Case ID] = Cases.ID), 0)")
                      .arg(QLatin1String(balance), QLatin1String(total), QLatin1String(payments), QLatin1String(amount));
    // Appended after arg() has run, so a % in the condition is not taken for a placeholder.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return sql;
}

} // namespace

QString FeeBalanceUpdate(const QString& where)
{
    return balanceUpdate("Fee Balance Due", "Total Fee", "Payments Received", "Payment Amount", where);
}

QString RestitutionBalanceUpdate(const QString& where)
{
    return balanceUpdate("Restitution Balance Due", "Total Restitution", "Restitution Received", "Amount Received", where);
}

} // namespace posting
