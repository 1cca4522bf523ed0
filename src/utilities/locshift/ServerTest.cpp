/*
 * Tries a logon with a frame's current values and reports the result in a message box.
 * ServerTestInfo turns the entry into connection values, and TestServerLogon opens and closes a
 * connection with them.
 */
#include "utilities/locshift/ServerTest.h"

#include "core/Connections.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

namespace locshift {

db::ConnectionInfo ServerTestInfo(const ServerEntry& entry, const QString& catalog, const QString& storedPassword)
{
    db::ConnectionInfo info;
    info.engine = db::Engine::Postgres;
    info.server = entry.server;
    info.database = catalog;
    info.trusted = entry.trusted;
    // For a trusted logon, the user and password left in the entry are not passed on.
    if (!entry.trusted) {
        info.user = entry.user;
        info.password = entry.password.typed ? entry.password.text : storedPassword;
    }
    return info;
}

bool TestServerLogon(const QString& product, const ServerEntry& entry, const QString& catalog, const QString& storedPassword)
{
    // no server named: nothing to try (the engine would take the local one)
    bool ok = false;
    // Trimming serves this test only; the connection gets the server text as typed.
    if (!entry.server.trimmed().isEmpty()) {
        db::Connection c;
        ok = core::OpenConnection(c, ServerTestInfo(entry, catalog, storedPassword));
        // Closed whether or not the logon succeeded, and before the message box, so no connection
        // stays open while the box waits.
        core::CloseConnection(c);
    }
    if (ok)
        ui::MsgBox(product + QStringLiteral(" test successful."), ui::vbOKOnly | ui::vbInformation, QLatin1String(kProgramTitle));
    else
        ui::MsgBox(product + QStringLiteral(" test failed."), ui::vbOKOnly | ui::vbCritical, QLatin1String(kProgramTitle));
    return ok;
}

} // namespace locshift
