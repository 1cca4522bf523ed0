/*
 * Fills the session with the data location and connection strings read from the settings store.
 * BuildProgramConnectionStrings settles the dialect first, then the folder, then the main database
 * and last the users database, since the database file paths are built from the folder. An
 * incomplete item shows the box through incompleteSetup and makes the result false, while most
 * later steps still run.
 */
#include "startup/ProgramSettings.h"

#include "core/Session.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"

namespace startup {

namespace {

QString dataSetting(const char* key)
{
    return settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QLatin1String(key));
}

void incompleteSetup(const ProgramSetup& setup) { ui::MsgBox(setup.incompleteText, ui::vbOKOnly | ui::vbCritical, setup.title); }

// The main database on the server, or empty (after the box) when its settings are incomplete.
QString serverConnectionString(const ProgramSetup& setup)
{
    const QString server = dataSetting("Server Name");
    if (server.isEmpty()) {
        incompleteSetup(setup);
        return {};
    }
    const QString trusted = dataSetting("Trusted Connection");
    // The comparison is exact: yes in lower case falls through to the set-up box.
    if (trusted == QLatin1String("Yes"))
        return TrustedServerConnectionString(server);
    if (trusted == QLatin1String("No"))
        return UserServerConnectionString(server, dataSetting("Server User ID"));
    incompleteSetup(setup);
    return {};
}

} // namespace

bool BuildProgramConnectionStrings(const ProgramSetup& setup)
{
    core::Session& s = core::session();
    // these programs have no Jet logon
    s.JetUserID.clear();
    s.JetPassword.clear();
    bool complete = true;

    const QString type = dataSetting("Datasource Type");
    // Any type other than exactly Access takes the server branch below.
    const bool access = type == QLatin1String("Access");
    if (type.isEmpty()) {
        incompleteSetup(setup);
        complete = false;
    } else {
        s.setDialect(access);
    }

    const QString folder = dataSetting("CV Data Path");
    // This is the one item that stops the method: the users database and an Access main database
    // are located from the folder.
    if (folder.isEmpty()) {
        incompleteSetup(setup);
        return false;
    }
    s.DataFolder = FolderWithSlash(folder);

    if (access) {
        s.MainDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV.mdb"));
        s.MainConnectionString = AccessMainConnectionString(s.MainDatabaseFile);
    } else {
        s.MainConnectionString = serverConnectionString(setup);
        // The box has already been shown by then, so the empty string only needs recording.
        if (s.MainConnectionString.isEmpty())
            complete = false;
    }

    if (setup.usersDatabase) {
        s.UsersDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV_users.mdb"));
        s.UsersConnectionString = AccessMainConnectionString(s.UsersDatabaseFile);
    }
    return complete;
}

} // namespace startup
