/*
 * Takes the next file number from a counter row in the database and can give it back.
 * TakeFileNumber picks the installation-wide counter or the case type's and lets takeNumber claim
 * and raise it; the result carries the number together with its counter. ReleaseFileNumber needs
 * that pair to lower the right counter, so callers should keep the whole result and not just the
 * number.
 */
#include "cases/FileNumbers.h"

#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace cases {

namespace {

constexpr int kTries = 10;

// Says where a counter lives, so that takeNumber serves both tables with the same code. The table
// and key go into the SQL text as they stand and must be fixed texts; only keyValue is passed as a
// parameter.
struct Counter {
    QString table;     // as written in the texts
    QString key;       // "ID = ?" or "[Code] = ?"
    db::Value keyValue;
    QString windowName; // in the give-up message
};

void sayUnable(const Counter& c)
{
    ui::MsgBox(QStringLiteral("Unable to auto-assign file number. Make sure somebody doesn't have the ") + c.windowName
                   + QStringLiteral(" detail window open.\r\nCancel case add and try again later."),
               ui::vbInformation);
}

// Claims the counter row (as its own window would meet it), takes the next
// number with one statement and lets the claim go. 0 when not switched on,
// missing, held for every try, or not written.
int takeNumber(db::Connection& connection, const Counter& c)
{
    const QString select = QStringLiteral("SELECT * FROM ") + c.table + QStringLiteral(" WHERE ") + c.key;
    int failed = 0;
    // The row is opened afresh on each try, so a switch turned off while waiting is noticed and
    // ends the loop with 0 and no message.
    for (;;) {
        db::Recordset rs;
        rs.Open(select, connection, db::CursorType::Keyset, db::LockType::Pessimistic, {c.keyValue});
        if (rs.Eof() || !rs[u"Auto_Assign_File_Number"].toBool())
            return 0;
        if (core::CanEditRecord(rs[u"Last_File_Number_Assigned"], true, &connection) == core::ClaimGranted) {
            int number = 0;
            try {
                // Adding and reading back in one statement means the number returned is the one
                // written: a counter at 41 becomes 42 and 42 is returned, a Null counter gives 1.
                const db::ResultTable r = connection.Query(
                    QStringLiteral("UPDATE ") + c.table
                        + QStringLiteral(" SET Last_File_Number_Assigned = COALESCE(Last_File_Number_Assigned, 0) + 1 WHERE ")
                        + c.key + QStringLiteral(" RETURNING Last_File_Number_Assigned"),
                    {c.keyValue});
                if (!r.rows.empty())
                    number = r.rows.front().front().toInt();
            } catch (const db::DbError&) {
                number = 0;
            }
            // The number was written by the statement above, so the recordset's own edit is
            // cancelled, which gives up the claim without writing the row a second time.
            core::CancelRecordUpdate(rs);
            core::CloseRecordset(rs);
            if (number <= 0)
                sayUnable(c);
            return std::max(number, 0);
        }
        core::CloseRecordset(rs);
        // The tenth failure returns before the pause, so a held row costs nine pauses, about 900
        // ms, before the message appears.
        if (++failed >= kTries) {
            sayUnable(c);
            return 0;
        }
        platform::clock().sleep(100);
    }
}

} // namespace

TakenFileNumber TakeFileNumber(const QString& caseTypeCode)
{
    TakenFileNumber taken;
    if (!core::GetUseFileNumber())
        return taken;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return taken;
    try {
        // Three outcomes: switched on uses this counter, switched off falls to the case type's,
        // and Null (no row or no value) uses neither.
        const db::Value installationWide = connection.QueryValue(QStringLiteral("SELECT Auto_Assign_File_Number FROM [Parameters] WHERE ID = 1"));
        if (installationWide.toBool()) {
            taken.number = takeNumber(
                connection, {QStringLiteral("[Parameters]"), QStringLiteral("ID = ?"), db::Value(1), QStringLiteral("Options")});
            taken.counter = ReleasedTo::Parameters;
        } else if (!installationWide.isNull() && !caseTypeCode.isEmpty()) {
            taken.number = takeNumber(connection, {QStringLiteral("[Case Types]"), QStringLiteral("[Code] = ?"),
                                                   db::Value(caseTypeCode), QStringLiteral("Case Types")});
            taken.counter = ReleasedTo::CaseType;
            taken.caseTypeCode = caseTypeCode;
        }
    } catch (const db::DbError&) {
        taken.number = 0;
    }
    // The counter is filled in even when takeNumber returned 0, so the result is reset as a whole;
    // a counter other than Nothing then always comes with a number above 0.
    if (taken.number <= 0)
        taken = {};
    core::CloseConnection(connection);
    return taken;
}

ReleasedTo ReleaseFileNumber(const TakenFileNumber& taken)
{
    if (taken.number <= 0 || taken.counter == ReleasedTo::Nothing)
        return ReleasedTo::Nothing;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return ReleasedTo::Nothing;
    // The old value in the condition guards against numbers taken since. Giving back 42 sets 41
    // only while the counter still stands at 42; if another case has taken 43, no row matches and
    // 42 stays unused.
    const QString lower = QStringLiteral(" SET Last_File_Number_Assigned = ? WHERE Auto_Assign_File_Number = ")
                          + core::session().SQLTrue + QStringLiteral(" AND Last_File_Number_Assigned = ? AND ");
    ReleasedTo released = ReleasedTo::Nothing;
    try {
        const bool caseType = taken.counter == ReleasedTo::CaseType;
        const long long rows =
            caseType ? connection.Execute(QStringLiteral("UPDATE [Case Types]") + lower + QStringLiteral("[Code] = ?"),
                                          {db::Value(taken.number - 1), db::Value(taken.number), db::Value(taken.caseTypeCode)})
                     : connection.Execute(QStringLiteral("UPDATE [Parameters]") + lower + QStringLiteral("ID = 1"),
                                          {db::Value(taken.number - 1), db::Value(taken.number)});
        if (rows > 0)
            released = taken.counter;
    } catch (const db::DbError&) {
    }
    core::CloseConnection(connection);
    return released;
}

} // namespace cases
