/*
 * Keeps one connection and the state of one window-style transaction for a removal. A caller opens
 * it, begins, deletes over the connection, then calls end(), or fail() after a database error.
 * inTrans_ tells every later step, the destructor included, whether a rollback is still due.
 */
#include "core/RemovalSession.h"

#include "core/Connections.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

namespace core {

RemovalSession::~RemovalSession()
{
    try {
        rollback();
        CloseConnection(conn_);
    } catch (const db::DbError&) {
    }
}

bool RemovalSession::open(ControlDatabase database) { return OpenConnection(conn_, ConnectionStringOf(database), false); }

void RemovalSession::begin()
{
    conn_.BeginTrans();
    inTrans_ = true;
}

void RemovalSession::commit()
{
    conn_.CommitTrans();
    // Cleared only once the commit has succeeded: if it throws, the flag stays set and fail() or
    // the destructor rolls back.
    inTrans_ = false;
}

void RemovalSession::rollback()
{
    if (inTrans_) {
        // Cleared first, so a rollback that throws is not tried a second time by the destructor.
        inTrans_ = false;
        conn_.RollbackTrans();
    }
}

bool RemovalSession::end(bool deleted, const QString& inUseMessage)
{
    if (deleted) {
        commit();
        return true;
    }
    rollback();
    if (!inUseMessage.isEmpty())
        ui::MsgBox(inUseMessage, ui::vbInformation);
    return false;
}

void RemovalSession::fail(const db::DbError& error)
{
    try {
        rollback();
    } catch (const db::DbError&) {
    }
    ui::MsgBox(QStringLiteral("Error #") + QString::number(error.number()) + u'\n' + error.description(), ui::vbCritical);
}

} // namespace core
