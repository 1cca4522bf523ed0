/*
 * Looks up and adds workstation names in the users database, and keeps this machine's own name in
 * the settings store. The two stores are separate: saving a name here does not list it, and
 * listing one does not make this machine use it. Both database functions open a connection for the
 * one call and find the name through the same query.
 */
#include "administration/WorkstationNames.h"

#include "administration/UserQueries.h"
#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Settings.h"

namespace administration {

namespace {

// Upper case on both sides makes the match ignore case: a typed "Front1" is sent as FRONT1 and
// meets a stored front1.
const QString kNameSql =
    QStringLiteral("SELECT * FROM [Application Workstation List] WHERE UCASE([Workstation Name]) = ?");

} // namespace

bool WorkstationNameExists(const QString& name)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().UsersConnectionString))
        return false;
    try {
        db::Recordset rs;
        rs.Open(kNameSql, c, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {db::Value(name.toUpper())});
        const bool found = !rs.Eof();
        rs.Close();
        core::CloseConnection(c);
        return found;
    } catch (const db::DbError& e) {
        ShowDbError(e);
        return false;
    }
}

bool AddWorkstationName(const QString& name)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().UsersConnectionString))
        return false;
    db::Recordset rs;
    try {
        // Opened for updating because the new row goes in through this recordset. Rows already
        // found are not looked at, so a caller asks WorkstationNameExists first.
        rs.Open(kNameSql, c, db::CursorType::Keyset, db::LockType::Optimistic, {db::Value(name.toUpper())});
        if (!core::AdoAutoAddRS(rs))
            return false;
        rs[u"Workstation Name"] = name;
        rs[u"Active"] = true;
        rs[u"Allow Access"] = true;
        rs[u"Created By"] = core::session().CurrentUserName;
        rs[u"Date Created"] = db::Value(platform::clock().now());
    } catch (const db::DbError& e) {
        ShowDbError(e);
        return false;
    }
    const bool written = core::UpdateRecord(rs);
    core::CloseRecordset(rs);
    core::CloseConnection(c);
    return written;
}

QString RegisteredWorkstationName()
{
    return settings::GetSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"), QStringLiteral("Workstation Name"));
}

void SaveWorkstationName(const QString& name)
{
    settings::SaveSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"), QStringLiteral("Workstation Name"), name);
}

} // namespace administration
