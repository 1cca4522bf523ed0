/*
 * Deletes rows of the main database by opening a recordset on them and passing it to DeleteRecord.
 * A skill removal asks first, then opens a RemovalSession, finds the row and deletes it between
 * begin and end, whose result goes back to the caller. ClearPendingNotices uses a plain
 * connection, asks nothing and swallows database errors.
 */
#include "core/SharedRemovals.h"

#include "core/Connections.h"
#include "core/RemovalSession.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace core {

namespace {

bool removeSkill(const QString& question, const QString& table, int entryId)
{
    // The question comes before the connection, so any answer but Yes leaves the database
    // untouched.
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return false;
    RemovalSession removal;
    if (!removal.open())
        return false;
    try {
        db::Recordset rs;
        // The table name is put into the text because a parameter can stand only for a value; the
        // ID is bound.
        rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(table), removal.connection(), db::CursorType::Keyset,
                db::LockType::Pessimistic, {db::Value(entryId)});
        // Tested before begin, which is therefore not reached when the row is already gone.
        if (rs.Eof()) {
            ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
            return false;
        }
        removal.begin();
        const bool removed = removal.end(DeleteRecord(rs),
                                         QStringLiteral("That skill may be in use elsewhere. Try again later."));
        RefreshJetCache(removal.connection(), session().IsAccess);
        return removed;
    } catch (const db::DbError& e) {
        removal.fail(e);
    }
    return false;
}

} // namespace

bool RemoveClientSkill(int entryId)
{
    return removeSkill(QStringLiteral("Are you sure you want to remove Client/Skill entry?"),
                       QStringLiteral("Clients/Skills Cross Reference"), entryId);
}

bool RemoveAgencySkill(int entryId)
{
    return removeSkill(QStringLiteral("Are you sure you want to remove Agency/Skill entry?"),
                       QStringLiteral("Agency/Skills Cross Reference"), entryId);
}

void ClearPendingNotices(int noticeTypeId, const QDate& date)
{
    db::Connection conn;
    if (!OpenConnection(conn, session().MainConnectionString, false))
        return;
    try {
        const db::ResultTable type = conn.Query(QStringLiteral("SELECT [Use Completion Date] FROM [Notice Types] WHERE ID = ?"),
                                                {db::Value(noticeTypeId)});
        // A notice type that is not on file gives no row, and then nothing is deleted.
        if (!type.rows.empty()) {
            // completion-date types clear everything before the date, others that day only
            const bool before = type.rows.front().at(0).toBool();
            db::Recordset rs;
            // Given 10 May, a completion-date type selects the notices dated before 10 May,
            // another type those dated 10 May.
            rs.Open(QStringLiteral("SELECT * FROM [Mail Merge Notices] WHERE [Notice Type ID] = ? AND [Notice Date] %1 ?")
                        .arg(before ? QStringLiteral("<") : QStringLiteral("=")),
                    conn, db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(noticeTypeId), db::Value(date)});
            while (!rs.Eof()) {
                // The result is ignored, so the loop moves on past a notice that was not deleted.
                DeleteRecord(rs);
                rs.MoveNext();
            }
            CloseRecordset(rs);
        }
    } catch (const db::DbError&) {
        // reports nothing: the notices that could not be deleted stay
    }
    CloseConnection(conn);
}

} // namespace core
