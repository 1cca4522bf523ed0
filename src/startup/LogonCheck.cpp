/*
 * Decides whether a user may log on at a workstation, from the users database the session names.
 * CheckLogon opens its own connection, finds the user, has passwordMatches compare the typed
 * password, then looks up the workstation through the same recordset. The caller's AcceptedLogon
 * is filled only when both lookups pass. PasswordProves gives the same comparison without touching
 * the database.
 */
#include "startup/LogonCheck.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/base/PasswordHash.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <stdexcept>

namespace startup {

namespace {

bool passwordMatches(const db::Value& stored, const QString& typed, bool& plain)
{
    plain = false;
    // A Null leaves plain false, so CheckLogon writes no hash for a user without a password.
    if (stored.isNull())
        return typed.isEmpty();
    const QString text = stored.toString();
    if (platform::isPasswordHash(text))
        return platform::verifyPassword(typed, text);
    // Set before the comparison, so plain can be true for a wrong password too; it counts only
    // together with a true result.
    plain = true;
    return text.toUpper() == typed.toUpper();
}

// Replaces a password kept as text by its hash; a failure leaves it as it was.
void hashStoredPassword(db::Connection& c, int userID, const QString& password)
{
    // Errors are swallowed because the logon has already passed; the text stays in place and the
    // next accepted logon tries again.
    try {
        c.Execute(QStringLiteral("UPDATE [Application User List] SET [Password] = ? WHERE [ID] = ?"),
                  {db::Value(platform::hashPassword(password)), db::Value(userID)});
    } catch (const db::DbError&) {
    } catch (const std::runtime_error&) {
    }
}

} // namespace

bool PasswordProves(const db::Value& stored, const QString& typed)
{
    bool plain = false;
    return passwordMatches(stored, typed, plain);
}

LogonOutcome CheckLogon(const QString& userName, const QString& password, const QString& workstation, AcceptedLogon& out)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().UsersConnectionString))
        return LogonOutcome::NoConnection;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Application User List] WHERE UCASE([User Name]) = ?"), c, db::CursorType::Keyset,
                db::LockType::ReadOnly, {db::Value(userName.toUpper())});
        bool plain = false;
        // Eof is tested first so that no field is read without a row.
        if (rs.Eof() || !passwordMatches(rs.value(u"Password"), password, plain) || !rs.value(u"Allow Access").toBool())
            return LogonOutcome::Refused;
        AcceptedLogon accepted;
        accepted.userName = rs.value(u"User Name").toString();
        accepted.userID = rs.value(u"ID").toInt();
        accepted.isAdministrator = rs.value(u"Administrator").toBool();
        rs.Close();

        rs.Open(QStringLiteral("SELECT * FROM [Application Workstation List] WHERE UCASE([Workstation Name]) = ?"), c,
                db::CursorType::Keyset, db::LockType::ReadOnly, {db::Value(workstation.toUpper())});
        if (rs.Eof() || !rs.value(u"Active").toBool() || !rs.value(u"Allow Access").toBool())
            return LogonOutcome::Refused;
        accepted.workstationID = rs.value(u"ID").toInt();
        rs.Close();
        // Reached only after the workstation has passed too, so a refused logon leaves the stored
        // password unchanged.
        if (plain)
            hashStoredPassword(c, accepted.userID, password);
        core::CloseConnection(c);
        out = accepted;
        return LogonOutcome::Accepted;
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" while checking the logon.\r\n")
                       + e.description(),
                   ui::vbCritical);
        return LogonOutcome::Refused;
    }
}

} // namespace startup
