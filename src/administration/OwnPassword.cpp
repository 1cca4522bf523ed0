/*
 * Changes one user's password in a fixed order: read the row, prove the current password, compare
 * the two copies, claim the row, then write. A step that fails returns before the write. The claim
 * comes after the checks, so a mistyped entry never has to wait for another window.
 */
#include "administration/OwnPassword.h"

#include "administration/UserQueries.h"
#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/base/PasswordHash.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "startup/LogonCheck.h"

namespace administration {

namespace {

// Claims the row, asking while another window holds it; false when given up.
bool claimRow(db::Recordset& rs)
{
    for (;;) {
        switch (core::CanEditRecord(rs.Fields(QStringLiteral("Password")), false)) {
        case core::ClaimGranted:
            return true;
        case core::ClaimBusyElsewhere:
            if (ui::MsgBox(QStringLiteral("Your user record is apparently being updated elsewhere.\n\n"
                                          "Then click OK to continue or click Cancel to quit."),
                           ui::vbOKCancel | ui::vbInformation)
                != ui::vbOK)
                return false;
            // This leaves the switch but not the loop, so the claim is tried again after OK.
            break;
        default:
            return false;
        }
    }
}

} // namespace

PasswordChange ChangeOwnPassword(std::int32_t userId, const QString& current, const QString& newPassword,
                                 const QString& verify)
{
    // Declared before the recordset, so on an early return the recordset is destroyed first and
    // its connection after it.
    db::Connection c;
    if (!core::OpenConnection(c, core::session().UsersConnectionString))
        return PasswordChange::NotWritten;
    db::Recordset rs;
    try {
        rs.Open(QStringLiteral("SELECT * FROM [Application User List] WHERE [ID] = ?"), c, db::CursorType::Keyset,
                db::LockType::Pessimistic, {db::Value(userId)});
        if (rs.Eof())
            return PasswordChange::NoUserRecord;
        if (!startup::PasswordProves(rs.value(u"Password"), current))
            return PasswordChange::WrongCurrent;
        // "Abc" and "abc" count as agreeing; the hash is then made from the first copy,
        // `newPassword`.
        if (newPassword.toLower() != verify.toLower())
            return PasswordChange::CopiesDiffer;
        if (!claimRow(rs))
            return PasswordChange::NotWritten;
        // This only sets the field; UpdateRecord below writes the row. An empty password is stored
        // as null, as PasswordBox does.
        rs[u"Password"] = newPassword.isEmpty() ? db::Value() : db::Value(platform::hashPassword(newPassword));
    } catch (const db::DbError& e) {
        ShowDbError(e);
        return PasswordChange::NotWritten;
    }
    const bool written = core::UpdateRecord(rs);
    core::CloseRecordset(rs);
    core::CloseConnection(c);
    return written ? PasswordChange::Changed : PasswordChange::NotWritten;
}

} // namespace administration
