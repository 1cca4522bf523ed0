#include "queueprocessor/QueueSettings.h"

#include "core/Session.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"
#include "queueprocessor/QueueTypes.h"
#include "startup/ConnectionStrings.h"

namespace queueprocessor {

namespace {

QString dataSetting(const char* key)
{
    return settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QLatin1String(key));
}

void incompleteSetup()
{
    ui::MsgBox(QStringLiteral("This workstation has an incomplete setup for Corvane."), ui::vbOKOnly | ui::vbCritical,
               QLatin1String(kProgramTitle));
}

// The main database on the server, or empty (after the box) when its settings are incomplete.
QString serverConnectionString()
{
    const QString server = dataSetting("Server Name");
    if (server.isEmpty()) {
        incompleteSetup();
        return {};
    }
    const QString trusted = dataSetting("Trusted Connection");
    if (trusted == QLatin1String("Yes"))
        return startup::TrustedServerConnectionString(server);
    if (trusted == QLatin1String("No"))
        return startup::UserServerConnectionString(server, dataSetting("Server User ID"));
    incompleteSetup();
    return {};
}

} // namespace

bool BuildQueueConnectionStrings()
{
    core::Session& s = core::session();
    // this program has no Jet logon
    s.JetUserID.clear();
    s.JetPassword.clear();
    bool complete = true;

    const QString type = dataSetting("Datasource Type");
    const bool access = type == QLatin1String("Access");
    if (type.isEmpty()) {
        incompleteSetup();
        complete = false;
    } else {
        s.setDialect(access);
    }

    const QString folder = dataSetting("CV Data Path");
    if (folder.isEmpty()) {
        incompleteSetup();
        return false;
    }
    s.DataFolder = startup::FolderWithSlash(folder);

    if (access) {
        s.MainDatabaseFile = startup::FileInFolder(s.DataFolder, QStringLiteral("CV.mdb"));
        s.MainConnectionString = startup::AccessMainConnectionString(s.MainDatabaseFile);
    } else {
        s.MainConnectionString = serverConnectionString();
        if (s.MainConnectionString.isEmpty())
            complete = false;
    }

    s.UsersDatabaseFile = startup::FileInFolder(s.DataFolder, QStringLiteral("CV_users.mdb"));
    s.UsersConnectionString = startup::AccessMainConnectionString(s.UsersDatabaseFile);
    return complete;
}

} // namespace queueprocessor
