#pragma once
// The one meaning of a case's balance due, as SQL: the case's total less
// every payment of that kind recorded on it, posted or not (a Null total
// gives Null). Posting, clearing and the case window agree on it.
#include <QString>

namespace posting {

// "UPDATE Cases SET [Fee Balance Due] = ..." for the cases of `where`
// (a condition on Cases, "" for every case).
QString FeeBalanceUpdate(const QString& where);
QString RestitutionBalanceUpdate(const QString& where);

} // namespace posting
