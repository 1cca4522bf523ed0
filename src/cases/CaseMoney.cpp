/*
 * Keeps the fee and restitution totals of a case in step with their balances. load fills the boxes
 * and remembers the amounts, totalLeft moves a balance when its total was edited, and writeTotals
 * puts edited totals into the row. The remembered amounts are the base for the next shift, so load
 * has to run before the other two.
 */
#include "cases/CaseMoney.h"

#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

namespace cases {

namespace {

QString moneyText(const db::Value& v) { return v.isNull() ? QString() : v.toCurrency().toMoneyText(); }

} // namespace

const char16_t* TotalColumn(BalanceKind kind) { return kind == BalanceKind::Fee ? u"Total Fee" : u"Total Restitution"; }

const char16_t* BalanceColumn(BalanceKind kind)
{
    return kind == BalanceKind::Fee ? u"Fee Balance Due" : u"Restitution Balance Due";
}

CaseMoney::CaseMoney(QLineEdit* totalFee, QLineEdit* totalRestitution, QLineEdit* feeBalance, QLineEdit* restitutionBalance,
                     std::function<void(BalanceKind)> changed)
    : fee_{totalFee, feeBalance, {}, {}, {}}, restitution_{totalRestitution, restitutionBalance, {}, {}, {}},
      changed_(std::move(changed))
{
}

void CaseMoney::load(const db::Recordset& row, bool editable, const CaseFacts& facts)
{
    for (BalanceKind kind : {BalanceKind::Fee, BalanceKind::Restitution}) {
        Pair& p = at(kind);
        const db::Value total = row.value(TotalColumn(kind));
        const db::Value stored = row.value(BalanceColumn(kind));
        p.lastTotal = total.isNull() ? db::Currency{} : total.toCurrency();
        p.shownTotal = moneyText(total);
        p.total->setText(p.shownTotal);
        BalanceCheck check;
        check.balance = check.stored = stored.isNull() ? db::Currency{} : stored.toCurrency();
        if (editable)
            check = CheckBalance(total, stored, facts.paid(kind));
        if (check.adjusted) {
            ui::MsgBox(BalanceAdjustedMessage(kind, check.stored, check.balance), ui::vbInformation);
            p.balance->setText(CurrencyText(check.balance));
        } else {
            // The stored value is shown rather than check.balance, so that a Null balance stays an
            // empty box and does not appear as zero.
            p.balance->setText(moneyText(stored));
        }
        p.lastBalance = check.balance;
    }
}

void CaseMoney::totalLeft(BalanceKind kind)
{
    Pair& p = at(kind);
    const std::optional<TotalShift> shift = ShiftBalance(p.total->text(), p.lastTotal, p.lastBalance);
    if (!shift)
        return; // no amount: the case check refuses it
    if (p.total->text() != shift->totalText)
        p.total->setText(shift->totalText);
    // Merely passing through the total box leaves the balance text alone, so an empty one stays
    // empty.
    if (shift->total != p.lastTotal)
        p.balance->setText(CurrencyText(shift->balance));
    // Stored before the callback runs, so that it can read the new amounts through lastTotal and
    // lastBalance.
    p.lastTotal = shift->total;
    p.lastBalance = shift->balance;
    if (changed_)
        changed_(kind);
}

void CaseMoney::writeTotals(db::Recordset& row) const
{
    for (BalanceKind kind : {BalanceKind::Fee, BalanceKind::Restitution}) {
        const Pair& p = at(kind);
        // Compared with the text set by load, not with lastTotal, so a total that reads as it was
        // loaded is not written at all. Text that does not parse as an amount is stored as Null.
        if (p.total->text() == p.shownTotal)
            continue;
        const auto amount = db::Currency::parse(p.total->text());
        row[TotalColumn(kind)] = amount ? db::Value(*amount) : db::Value();
    }
}

} // namespace cases
