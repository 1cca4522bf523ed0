#pragma once
// The connection and window-style transaction of a removal: each delete
// commits at once and a rollback puts the rows back, so the waits of
// DeleteRecord hold no database transaction.
#include "core/DataControls.h"
#include "platform/db/Connection.h"

namespace db {
class DbError;
}

namespace core {

class RemovalSession {
public:
    RemovalSession() = default;
    RemovalSession(const RemovalSession&) = delete;
    RemovalSession& operator=(const RemovalSession&) = delete;
    // Rolls back what is not committed and closes the connection.
    ~RemovalSession();

    // Opens the database; false (already told) when it cannot.
    bool open(ControlDatabase database = ControlDatabase::Main);
    db::Connection& connection() { return conn_; }

    void begin();
    // Ends what begin() started: commits when `deleted`, otherwise puts it
    // back and shows `inUseMessage` (when there is one). Answers `deleted`.
    bool end(bool deleted, const QString& inUseMessage);
    // After an unexpected error: rolls back without throwing again, then
    // shows "Error #" with the number and the description.
    void fail(const db::DbError& error);

private:
    void commit();
    // Puts back what the transaction wrote; nothing when none is open.
    void rollback();

    db::Connection conn_;
    bool inTrans_ = false;
};

} // namespace core
