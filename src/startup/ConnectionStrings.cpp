/*
 * Joins connection strings from a file, or from a server, catalog and user, and prepares the
 * folder and file names that go into them. Only the main file database takes its user and password
 * from the session, so these must be set before its string is built.
 */
#include "startup/ConnectionStrings.h"

#include "core/Session.h"
#include "platform/base/Paths.h"

namespace startup {

QString AccessMainConnectionString(const QString& file)
{
    const core::Session& s = core::session();
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file
           + QStringLiteral(";Persist Security Info=False;User ID=") + s.JetUserID + QStringLiteral(";Password=")
           + s.JetPassword + u';';
}

QString AccessConnectionString(const QString& file)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + file + QStringLiteral(";Persist Security Info=False");
}

QString TrustedServerConnectionString(const QString& server, const QString& catalog)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Data Source=") + server
           + QStringLiteral(";Persist Security Info=False;Initial Catalog=") + catalog + u';';
}

QString UserServerConnectionString(const QString& server, const QString& user, const QString& catalog)
{
    return QStringLiteral("Provider=SQLOLEDB.1;Data Source=") + server
           + QStringLiteral(";Persist Security Info=False;Initial Catalog=") + catalog + QStringLiteral(";UID=") + user
           + QStringLiteral(";Pwd=;");
}

QString FolderWithSlash(const QString& folder)
{
    QString f = platform::nativePath(folder);
    // The slash is added only when missing, so "/data" and "/data/" both give "/data/" and the
    // result can be passed in again unchanged.
    if (!f.endsWith(u'/'))
        f += u'/';
    return f;
}

QString FileInFolder(const QString& folder, const QString& name)
{
    // The folder gets its slash first, so the name can be appended directly however the folder was
    // written.
    return platform::findFileNoCase(FolderWithSlash(folder) + name);
}

QString DefaultDataFolder() { return FolderWithSlash(platform::userDataFolder()); }

} // namespace startup
