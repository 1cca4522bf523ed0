/*
 * Works out the fee and restitution balances of a case as the total less the payments.
 * ReadCasePaidTotal and CheckBalance together test a stored balance, while ShiftBalance follows a
 * changed total without reading the database. The two writers put the subtraction into the SQL
 * itself, so the balance comes from the payments as they stand at the write and not from a sum
 * read earlier.
 */
#include "cases/CaseBalances.h"

#include "core/CaseTotals.h"
#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"

#include <QLocale>

namespace cases {

std::optional<db::Currency> ReadCasePaidTotal(BalanceKind kind, int caseId)
{
    ui::WaitCursor wait;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return std::nullopt;
    std::optional<db::Currency> paid;
    try {
        paid =
            connection.QueryValue(QStringLiteral("SELECT ") + core::CasePaidSql(kind, QStringLiteral("?")), {db::Value(caseId)})
                .toCurrency();
    } catch (const db::DbError&) {
        // A sum that could not be read must not pass for 0, or CheckBalance would raise the
        // balance to the full total.
        paid.reset();
    }
    core::CloseConnection(connection);
    return paid;
}

// With a total of 100.00, 25.00 paid and 100.00 stored, the balance becomes 75.00 and adjusted is
// set. With 75.00 stored, the two agree and adjusted stays false.
BalanceCheck CheckBalance(const db::Value& total, const db::Value& storedBalance, const std::optional<db::Currency>& paid)
{
    BalanceCheck check;
    check.stored = storedBalance.toCurrency();
    check.balance = check.stored;
    if (total.isNull() || !paid)
        return check;
    const db::Currency balance = total.toCurrency() - *paid;
    if (balance != check.stored) {
        check.adjusted = true;
        check.balance = balance;
    }
    return check;
}

QString CurrencyText(db::Currency amount)
{
    // The amount becomes a double only for display; the sums and comparisons stay in db::Currency.
    return QLocale().toCurrencyString(amount.toDouble());
}

QString BalanceAdjustedMessage(BalanceKind kind, db::Currency from, db::Currency to)
{
    return (kind == BalanceKind::Fee ? QStringLiteral("Balance due has been adjusted from ") : QStringLiteral("Restitution due has been adjusted from "))
           + CurrencyText(from) + QStringLiteral(" to ") + CurrencyText(to);
}

std::optional<TotalShift> ShiftBalance(const QString& totalText, db::Currency lastTotal, db::Currency lastBalance)
{
    TotalShift shift;
    const QString trimmed = totalText.trimmed();
    if (trimmed.isEmpty()) {
        shift.totalText = QStringLiteral("0.00");
        shift.total = db::Currency{};
    } else {
        const auto amount = db::Currency::parse(trimmed);
        if (!amount)
            return std::nullopt;
        // A valid amount keeps the text as typed, outer spaces included; only an empty box is
        // rewritten.
        shift.totalText = totalText;
        shift.total = *amount;
    }
    // With a last total of 100.00 and a last balance of 75.00, a new total of 120.00 gives 75.00 +
    // 20.00 = 95.00. Emptying the box gives 75.00 - 100.00 = -25.00, so a balance can go below
    // zero.
    shift.balance = shift.total == lastTotal ? lastBalance : lastBalance + (shift.total - lastTotal);
    return shift;
}

namespace {

// The leading question mark takes the total. The payments are matched through Cases.ID, the row
// being updated, so the expression needs no case ID parameter of its own.
QString balanceSet(BalanceKind kind)
{
    return QStringLiteral("? - ") + core::CasePaidSql(kind, QStringLiteral("Cases.ID"));
}

} // namespace

void WriteCaseBalances(db::Connection& connection, int caseId, const db::Value& totalFee, const db::Value& totalRestitution)
{
    // both balances in one statement: one write of the case's row
    QStringList sets;
    // The parameters must follow the order of the question marks: fee total, restitution total,
    // then the case ID for the WHERE.
    db::Params params;
    const auto add = [&](BalanceKind kind, QLatin1StringView balance, const db::Value& total) {
        // A Null total adds neither a column nor a parameter, which keeps the two lists in step.
        // With both totals Null no statement is sent.
        if (total.isNull())
            return;
        sets << QStringLiteral("[%1] = ").arg(balance) + balanceSet(kind);
        params.emplace_back(total.toCurrency());
    };
    add(BalanceKind::Fee, QLatin1StringView("Fee Balance Due"), totalFee);
    add(BalanceKind::Restitution, QLatin1StringView("Restitution Balance Due"), totalRestitution);
    if (sets.isEmpty())
        return;
    params.push_back(db::Value(caseId));
    connection.ExecuteWithNext(QStringLiteral("UPDATE Cases SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ?"),
                               params);
}

// Takes no case ID, since the expressions refer to the row that the recordset itself updates.
// Nothing is written until the caller's next Update.
void SetCaseBalancesOnUpdate(db::Recordset& row, const db::Value& totalFee, const db::Value& totalRestitution)
{
    if (!totalFee.isNull())
        row.SetOnUpdate(QStringLiteral("Fee Balance Due"), balanceSet(BalanceKind::Fee), {db::Value(totalFee.toCurrency())});
    if (!totalRestitution.isNull())
        row.SetOnUpdate(QStringLiteral("Restitution Balance Due"), balanceSet(BalanceKind::Restitution),
                        {db::Value(totalRestitution.toCurrency())});
}

} // namespace cases
