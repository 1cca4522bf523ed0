/*
 * Finds out whether an administrator with access remains besides a given user, and shows database
 * errors. One overload works on the caller's connection and lets errors through; the other opens
 * its own, calls the first and turns an error into a message and an empty result.
 */
#include "administration/UserQueries.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

namespace administration {

// Both flags have to be set on the same row: an administrator without access does not count.
bool OtherAdministratorExists(db::Connection& connection, std::int32_t userId)
{
    return connection
               .QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Application User List] WHERE [Allow Access] = TRUE "
                                          "AND [Administrator] = TRUE AND [ID] <> ?"),
                           {db::Value(userId)})
               .toLong()
           > 0;
}

std::optional<bool> OtherAdministratorExists(std::int32_t userId)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().UsersConnectionString))
        return std::nullopt;
    try {
        // Two arguments select the overload above, so this is not a recursion.
        const bool exists = OtherAdministratorExists(c, userId);
        core::CloseConnection(c);
        return exists;
    } catch (const db::DbError& e) {
        ShowDbError(e);
        return std::nullopt;
    }
}

void ShowDbError(const db::DbError& error)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(error.number()) + QStringLiteral("\r\n") + error.description(),
               ui::vbCritical);
}

} // namespace administration
