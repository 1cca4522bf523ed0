/*
 * Moves the window's texts into a case's edit buffer, then writes that row and its two balances as
 * one unit. PutCaseSaveFields must run first, while the row is open for editing. WriteCase then
 * passes the row to core::UpdateRecordWith, with the step from CaseBalancesAlongside.
 */
#include "cases/CaseSave.h"

#include "cases/CaseBalances.h"

#include "core/DateEntry.h"
#include "core/RowWrites.h"
#include "core/Session.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace cases {

namespace {

// Any text that ParseDateEntry finds no date in becomes Null, not only an empty box, and no
// message is given here.
db::Value dateValue(const QString& text)
{
    const auto date = core::ParseDateEntry(text.trimmed());
    return date ? db::Value(*date) : db::Value();
}

} // namespace

// QString::toInt gives 0 for text that is no whole number: " 12 " is stored as 12, "abc" as 0.
int CodeValue(const QString& boundValue)
{
    const QString t = boundValue.trimmed();
    return t.isEmpty() ? 0 : t.toInt();
}

void PutCaseSaveFields(db::Recordset& row, const CaseSaveFields& f)
{
    const QString& user = core::session().CurrentUserName;
    const QDateTime now = platform::clock().now();
    if (f.addMode) {
        row[u"Created By"] = db::Value(user);
        row[u"Date Created"] = db::Value(now);
        row[u"Updated By"] = db::Value(QString());
        row[u"Last Updated"] = db::Value();
    } else {
        row[u"Updated By"] = db::Value(user);
        row[u"Last Updated"] = db::Value(now);
    }
    row[u"Records_Check_Date"] = dateValue(f.recordsCheckDate);
    row[u"Date Referred"] = dateValue(f.dateReferred);
    row[u"Registration Date"] = dateValue(f.registrationDate);
    row[u"Assigned Completion"] = dateValue(f.assignedCompletion);
    row[u"Continuance Date"] = dateValue(f.continuanceDate);
    row[u"Date Completed"] = dateValue(f.dateCompleted);
    row[u"Next Scheduled Visit"] = dateValue(f.nextVisitDate);
    row[u"Completion Code"] = db::Value(CodeValue(f.completionCode));
    row[u"Sentencing Type ID"] = db::Value(CodeValue(f.sentencingType));
    row[u"Probation_Officer_ID"] = db::Value(CodeValue(f.probationOfficer));
}

// The step keeps a reference to the row, so the row must outlive it.
std::function<void(db::Connection&)> CaseBalancesAlongside(db::Recordset& row)
{
    return [&row](db::Connection& connection) {
        // With the edit still open the balances are handed to the row itself; otherwise they are
        // written by the case's ID over the connection passed in.
        if (row.editMode() == db::EditMode::InProgress)
            SetCaseBalancesOnUpdate(row, row[u"Total Fee"].value(), row[u"Total Restitution"].value());
        else
            WriteCaseBalances(connection, row.value(u"ID").toInt(), row[u"Total Fee"].value(), row[u"Total Restitution"].value());
    };
}

bool WriteCase(db::Recordset& row)
{
    return core::UpdateRecordWith(row, CaseBalancesAlongside(row));
}

} // namespace cases
