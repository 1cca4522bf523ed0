/*
 * Switches the session's SQL dialect and hands out the Session held by the application context.
 */
#include "core/Session.h"

#include "platform/base/AppContext.h"

namespace core {

void Session::setDialect(bool isAccess)
{
    IsAccess = isAccess;
    IsSQLServer = !isAccess;
    SQLDateDelimiter = isAccess ? QStringLiteral("#") : QStringLiteral("'");
    // Both verbs end in a space, so the FROM clause can follow directly.
    SQLDeleteVerb = isAccess ? QStringLiteral("DELETE * ") : QStringLiteral("DELETE ");
    SQLTrue = isAccess ? QStringLiteral("TRUE") : QStringLiteral("1");
    SQLFalse = isAccess ? QStringLiteral("FALSE") : QStringLiteral("0");
}

Session& session() { return platform::AppContext::instance().get<Session>(); }

} // namespace core
