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
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return false;
    RemovalSession removal;
    if (!removal.open())
        return false;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(table), removal.connection(), db::CursorType::Keyset,
                db::LockType::Pessimistic, {db::Value(entryId)});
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

// The first dependent table that holds a row of the case, with its refusal.
struct Refusal {
    const char* table;
    const char* message;
};
constexpr Refusal kRefusals[] = {
    {"Payments Received", "This case has one or more payments."},
    {"Restitution Received", "This case has one or more restitution payments."},
    {"Work Schedules", "This case has one or more work schedules."},
};

// Deleted with the case, in this order.
constexpr const char* kCaseDependents[] = {"Work Schedules", "Case Notice Dates", "Restitution Orders"};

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

bool RemoveCase(int caseId)
{
    RemovalSession removal;
    if (!removal.open())
        return false;
    db::Connection& conn = removal.connection();
    try {
        for (const Refusal& r : kRefusals) {
            const db::Value found = conn.QueryValue(
                QStringLiteral("SELECT TOP 1 ID FROM [%1] WHERE [Case ID] = ?").arg(QString::fromLatin1(r.table)), {db::Value(caseId)});
            if (!found.isNull()) {
                ui::MsgBox(QString::fromLatin1(r.message) + QStringLiteral("\n\nYou cannot remove it."), ui::vbInformation);
                return false;
            }
        }
        if (ui::MsgBox(QStringLiteral("Are you sure you want to remove case entry?"), ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
            return false;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Cases WHERE ID = ?"), conn, db::CursorType::Keyset, db::LockType::Pessimistic,
                {db::Value(caseId)});
        if (rs.Eof()) {
            ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
            return false;
        }
        removal.begin();
        // any delete that fails takes the whole removal back
        bool removed = true;
        for (const char* table : kCaseDependents)
            removed = removed
                      && ExecuteSQL(conn, session().SQLDeleteVerb + QStringLiteral("FROM [%1] WHERE [Case ID] = ?").arg(QString::fromLatin1(table)),
                                    {db::Value(caseId)})
                             == 0;
        removed = removed && DeleteRecord(rs);
        return removal.end(removed, QStringLiteral("The case may be in use elsewhere. Try again later."));
    } catch (const db::DbError& e) {
        removal.fail(e);
    }
    return false;
}

void ClearPendingNotices(int noticeTypeId, const QDate& date)
{
    db::Connection conn;
    if (!OpenConnection(conn, session().MainConnectionString, false))
        return;
    try {
        const db::ResultTable type = conn.Query(QStringLiteral("SELECT [Use Completion Date] FROM [Notice Types] WHERE ID = ?"),
                                                {db::Value(noticeTypeId)});
        if (!type.rows.empty()) {
            // completion-date types clear everything before the date, others that day only
            const bool before = type.rows.front().at(0).toBool();
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM [Mail Merge Notices] WHERE [Notice Type ID] = ? AND [Notice Date] %1 ?")
                        .arg(before ? QStringLiteral("<") : QStringLiteral("=")),
                    conn, db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(noticeTypeId), db::Value(date)});
            while (!rs.Eof()) {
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
