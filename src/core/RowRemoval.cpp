#include "core/RowRemoval.h"

#include "core/Connections.h"
#include "core/RowWrites.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

namespace {

// The connection and window-style transaction of a removal: each delete
// commits at once and a rollback puts the rows back, so the waits of
// DeleteRecord hold no database transaction.
class RemovalSession {
public:
    RemovalSession() = default;
    RemovalSession(const RemovalSession&) = delete;
    RemovalSession& operator=(const RemovalSession&) = delete;
    // Rolls back what is not committed and closes the connection.
    ~RemovalSession()
    {
        try {
            rollback();
            CloseConnection(conn_);
        } catch (const db::DbError&) {
        }
    }

    // Opens the database; false (already told) when it cannot.
    bool open(ControlDatabase database) { return OpenConnection(conn_, ConnectionStringOf(database), false); }
    db::Connection& connection() { return conn_; }

    void begin()
    {
        conn_.BeginTrans();
        inTrans_ = true;
    }
    // Ends what begin() started: commits when `deleted`, otherwise puts it
    // back and shows `inUseMessage` (when there is one). Answers `deleted`.
    bool end(bool deleted, const QString& inUseMessage)
    {
        if (deleted) {
            conn_.CommitTrans();
            inTrans_ = false;
            return true;
        }
        rollback();
        if (!inUseMessage.isEmpty())
            ui::MsgBox(inUseMessage, ui::vbInformation);
        return false;
    }
    // After an unexpected error: rolls back without throwing again, then
    // shows it by `show`, or "Error #" with the number and the description.
    void fail(const db::DbError& error, const std::function<void(const db::DbError&)>& show)
    {
        try {
            rollback();
        } catch (const db::DbError&) {
        }
        if (show)
            show(error);
        else
            ui::MsgBox(QStringLiteral("Error #") + QString::number(error.number()) + u'\n' + error.description(), ui::vbCritical);
    }

private:
    // Puts back what the transaction wrote; nothing when none is open.
    void rollback()
    {
        if (inTrans_) {
            inTrans_ = false;
            conn_.RollbackTrans();
        }
    }

    db::Connection conn_;
    bool inTrans_ = false;
};

// The in-use queries of the steps in their order, with their messages.
std::vector<RemoveSteps::InUseCheck> inUseChecks(const RemoveSteps& steps)
{
    std::vector<RemoveSteps::InUseCheck> checks;
    if (!steps.inUseSql.isEmpty())
        checks.push_back({steps.inUseSql, steps.inUseMessage});
    checks.insert(checks.end(), steps.moreInUse.begin(), steps.moreInUse.end());
    return checks;
}

void refuse(const RemoveSteps::InUseCheck& check, long rows)
{
    ui::MsgBox(check.message ? check.message(rows) : QString(), ui::vbInformation);
}

// Refuses the entry with the message of the first query that finds rows
// (the first bound to `first`, the others to the ID); true when one did.
bool refusedInUse(db::Connection& c, const std::vector<RemoveSteps::InUseCheck>& checks, const db::Params& first,
                  const db::Params& key)
{
    for (const RemoveSteps::InUseCheck& check : checks)
        if (const long rows = CountInUse(c, check.sql, &check == &checks.front() ? first : key); rows > 0) {
            refuse(check, rows);
            return true;
        }
    return false;
}

// The first row guard that keeps the row, or none.
const RowGuard* firstRowGuard(db::Connection& c, const RemoveSteps& steps, const db::Params& key)
{
    for (const RowGuard& g : steps.rowGuards)
        if (CountInUse(c, g.sql, key) > 0)
            return &g;
    return nullptr;
}

// The message of a delete that failed or was given up in dependents' part
// `part` (-1: in the row's own delete).
const QString& failedMessage(const RemoveSteps& steps, int part)
{
    if (part >= 0 && !steps.deleteDependents[std::size_t(part)].failedMessage.isEmpty())
        return steps.deleteDependents[std::size_t(part)].failedMessage;
    return steps.lockedMessage;
}

} // namespace

namespace {

std::function<QString(long)> countedMessage(const QString& message)
{
    return [message](long rows) { return message.contains(QLatin1String("%1")) ? message.arg(rows) : message; };
}

} // namespace

RemoveSteps& RemoveSteps::refusedWhileUsed(const QString& sql, const QString& message)
{
    inUseSql = sql;
    inUseMessage = countedMessage(message);
    return *this;
}

RemoveSteps& RemoveSteps::alsoRefusedWhileUsed(const QString& sql, const QString& message)
{
    moreInUse.push_back({sql, countedMessage(message)});
    return *this;
}

RemoveSteps RowRemovalSteps(const QString& table, const QString& question, const QString& locked)
{
    RemoveSteps steps;
    steps.question = question;
    steps.rereadSql = QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE [ID] = ?");
    steps.lockedMessage = locked;
    return steps;
}

bool RemoveRow(std::int32_t id, const RemoveSteps& steps)
{
    if (steps.reserved && steps.reserved(id)) {
        ui::MsgBox(steps.reservedMessage, ui::vbInformation);
        return false;
    }
    auto ask = [&steps] { return ui::MsgBox(steps.question, ui::vbYesNo | ui::vbQuestion) == ui::vbYes; };
    if (steps.askFirst && !ask())
        return false;
    ui::WaitCursor hourglass;
    RemovalSession removal;
    if (!removal.open(steps.database))
        return false;
    db::Connection& c = removal.connection();
    const db::Params key{db::Value(id)};
    const db::Params inUseParams = steps.inUseSql.isEmpty() ? key : steps.inUseParams.value_or(key);
    const bool askBeforeReread = !steps.askFirst && !steps.askAfterReread;
    const bool askAfterReread = !steps.askFirst && steps.askAfterReread;
    bool removed = false;
    db::Recordset row;
    try {
        const std::vector<RemoveSteps::InUseCheck> checks = inUseChecks(steps);
        if (refusedInUse(c, checks, inUseParams, key)) {
            // refused
        } else if (!askBeforeReread || ask()) {
            row.Open(steps.rereadSql, c, db::CursorType::Keyset, db::LockType::Pessimistic, key);
            const RowGuard* kept = row.Eof() ? nullptr : firstRowGuard(c, steps, key);
            if (row.Eof()) {
                ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
            } else if (kept) {
                ui::MsgBox(kept->message, kept->icon);
            } else if (!askAfterReread || ask()) {
                removal.begin();
                DeleteGuard guard;
                guard.inUseSql = steps.inUseSql;
                guard.params = inUseParams;
                guard.alsoParams = key;
                for (const RemoveSteps::InUseCheck& more : steps.moreInUse)
                    guard.alsoInUse.push_back(more.sql);
                for (const RowGuard& g : steps.rowGuards)
                    guard.alsoInUse.push_back(g.sql);
                std::size_t part = 0; // the part of the dependents being deleted
                if (!steps.deleteDependents.empty())
                    guard.before = [&steps, &part, id](db::Connection& conn) {
                        for (part = 0; part < steps.deleteDependents.size(); ++part)
                            steps.deleteDependents[part].remove(conn, id);
                    };
                const bool deleted = DeleteRecordGuarded(row, guard);
                if (guard.inUse > 0) {
                    removal.end(false, QString());
                    const size_t by = size_t(guard.refusedBy);
                    if (guard.refusedBy < 0)
                        refuse(checks.front(), guard.inUse);
                    else if (by < steps.moreInUse.size())
                        refuse(steps.moreInUse[by], guard.inUse);
                    else
                        ui::MsgBox(steps.rowGuards[by - steps.moreInUse.size()].message,
                                   steps.rowGuards[by - steps.moreInUse.size()].icon);
                } else {
                    removed = removal.end(deleted, failedMessage(steps, guard.beforeFailed ? int(part) : -1));
                }
                RefreshJetCache(c, IsFileDatabase(steps.database));
            }
        }
    } catch (const db::DbError& e) {
        removal.fail(e, steps.showError);
    }
    CloseRecordset(row);
    if (removed && steps.afterRemoved)
        steps.afterRemoved(id);
    return removed;
}

} // namespace core
