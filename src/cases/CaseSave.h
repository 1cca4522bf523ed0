#pragma once
// The write of the case row at a save: the stamps and the unbound columns
// put into the row being edited, then the row and both balances written in
// one short transaction.
#include <QString>

#include <functional>

namespace db {
class Connection;
class Recordset;
}

namespace cases {

// The texts of the unbound boxes (dates as typed, combos' bound values).
struct CaseSaveFields {
    bool addMode = false;
    QString recordsCheckDate;
    QString dateReferred;
    QString registrationDate;
    QString assignedCompletion;
    QString continuanceDate;
    QString dateCompleted;
    QString nextVisitDate;
    QString completionCode;
    QString sentencingType;
    QString probationOfficer;
};

// Puts into the row being edited: the stamps (a new case: Created By and
// Date Created, Updated By empty, Last Updated Null; otherwise Updated By and
// Last Updated), the seven dates (an empty box is Null) and the three codes
// (an empty value or "0" is 0).
void PutCaseSaveFields(db::Recordset& row, const CaseSaveFields& fields);

// Writes the row being edited (its changed columns, checked against what was
// read) and sets both balances to the total less the case's payments of that
// kind, all in one short transaction, with the write helpers' retry and
// failure messages. False when nothing was written.
bool WriteCase(db::Recordset& row);

// What goes with the row's write: both balances set from the totals in the
// edit buffer and the case's payments, read inside the write.
std::function<void(db::Connection&)> CaseBalancesAlongside(db::Recordset& row);

// A code box's bound value as stored: empty or "0" is 0.
int CodeValue(const QString& boundValue);

} // namespace cases
