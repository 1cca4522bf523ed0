#pragma once
// The case window's totals and balances: the balances checked against the
// payments when an editable case loads (said once, when they were wrong), a
// total that is left shifting its balance by the change, and the totals
// written into the case row at a save. The balance boxes only show: the save
// sets both balances from the totals and the payments.
#include "cases/CaseBalances.h"
#include "cases/CaseFacts.h"

#include "platform/db/Currency.h"

#include <functional>

class QLineEdit;

namespace db { class Recordset; }

namespace cases {

class CaseMoney {
public:
    // `changed` runs after a total box was left, with its kind (the tabs
    // and their Add buttons follow the totals).
    CaseMoney(QLineEdit* totalFee, QLineEdit* totalRestitution, QLineEdit* feeBalance, QLineEdit* restitutionBalance,
              std::function<void(BalanceKind)> changed);

    // Shows the row's totals and balances; in an editable window each
    // balance is first checked against the case's payments (`facts`).
    void load(const db::Recordset& row, bool editable, const CaseFacts& facts);
    // The rule of a total box that is left.
    void totalLeft(BalanceKind kind);
    // Puts a total whose box was changed into the row being edited.
    void writeTotals(db::Recordset& row) const;

    db::Currency lastTotal(BalanceKind kind) const { return at(kind).lastTotal; }
    db::Currency lastBalance(BalanceKind kind) const { return at(kind).lastBalance; }

private:
    struct Pair {
        QLineEdit* total;
        QLineEdit* balance;
        db::Currency lastTotal;
        db::Currency lastBalance;
        QString shownTotal; // the total as loaded
    };
    Pair& at(BalanceKind kind) { return kind == BalanceKind::Fee ? fee_ : restitution_; }
    const Pair& at(BalanceKind kind) const { return kind == BalanceKind::Fee ? fee_ : restitution_; }

    Pair fee_;
    Pair restitution_;
    std::function<void(BalanceKind)> changed_;
};

// The column names of a kind's total and balance.
const char16_t* TotalColumn(BalanceKind kind);
const char16_t* BalanceColumn(BalanceKind kind);

} // namespace cases
