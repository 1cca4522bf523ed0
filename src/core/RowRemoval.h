#pragma once
// The one removal flow of the list windows and the sub-record grids: the
// reserved rows, the in-use check, the question, the re-read of the row, the
// delete (the in-use check run again in the delete's own short transaction,
// a row locked elsewhere waited for), and what follows a committed removal.
#include "core/DataControls.h"
#include "platform/ui/MsgBox.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
class DbError;
}

namespace core {

// A rule of the row itself that keeps it: when `sql` ("?" is the row's ID)
// selects rows, the removal is refused with `message`.
struct RowGuard {
    QString sql;
    QString message;
    int icon = ui::vbInformation;
};

struct RemoveSteps {
    QString inUseSql;                               // the rows that still use the entry ("?" is its ID); "" for none
    std::function<QString(long rows)> inUseMessage; // the refusal when it has rows (information)
    QString question;                               // asked with Yes and No (question icon)
    QString rereadSql;                              // the row itself ("?" is its ID)
    QString lockedMessage;                          // when the delete fails or is given up (information)
    bool askAfterReread = false;                    // the question after the re-read instead of before
    // Checked in order once the row was read again (a row gone is "no
    // longer on file" first), and counted again in the delete's own
    // transaction: a row that no longer qualifies stays.
    std::vector<RowGuard> rowGuards;
    // Rows that can never be removed: refused with reservedMessage
    // (information) before anything is read.
    std::function<bool(std::int32_t id)> reserved;
    QString reservedMessage;
    // What goes with the row (dependent rows), deleted in the same short
    // transaction just before it, part by part in this order; each throws
    // db::DbError. A part's failedMessage, when set, is shown in place of
    // lockedMessage when the delete fails or is given up in that part.
    struct Dependents {
        std::function<void(db::Connection&, std::int32_t id)> remove;
        QString failedMessage;
    };
    std::vector<Dependents> deleteDependents;
    // Once the removal is committed (files that go with the row).
    std::function<void(std::int32_t id)> afterRemoved;
    // Further in-use queries ("?" is the ID), checked in order after inUseSql,
    // each refused with its own message; the delete counts them all again.
    struct InUseCheck {
        QString sql;
        std::function<QString(long rows)> message;
    };
    std::vector<InUseCheck> moreInUse;
    // The database of the row (a list window sets its own).
    ControlDatabase database = ControlDatabase::Main;
    // The values of inUseSql when they are not the ID (a code the list
    // shows); the further queries and the row guards keep the ID.
    std::optional<db::Params> inUseParams;
    bool askFirst = false; // the question before the database is opened (and only then)
    // Shows an unexpected database error in place of "Error #" (after the
    // rollback).
    std::function<void(const db::DbError&)> showError;

    // Refused (information) while `sql` ("?" is the ID) finds rows, with
    // `message`; a "%1" in it is how many.
    RemoveSteps& refusedWhileUsed(const QString& sql, const QString& message);
    // The same, as a further query (moreInUse).
    RemoveSteps& alsoRefusedWhileUsed(const QString& sql, const QString& message);
};

// The steps of removing a row of `table` (as the SQL names it), read again by
// its [ID], after `question`; `locked` when the delete fails or is given up.
RemoveSteps RowRemovalSteps(const QString& table, const QString& question, const QString& locked = QString());

// Removes the entry `id` by `steps`; true when it was removed. The in-use
// query and the row guards are counted by the engine (no rows are fetched).
// An entry that comes into use (or meets a row guard) between the check and
// the delete stays and is refused with that message; one that another
// person has open waits and reminds as DeleteRecord does, and giving up
// shows the locked message (when there is one). An unexpected
// error puts back what was deleted and shows "Error #".
bool RemoveRow(std::int32_t id, const RemoveSteps& steps);

} // namespace core
