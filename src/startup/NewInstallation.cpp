/*
 * Creates a new installation in a chosen folder, in a fixed order: settle the server connection if
 * the session uses one, choose the system folder, ask for the first user in a modal dialog, create
 * the databases, then store the folders and repoint the session. The folder settings and session
 * paths are written only after schema::CreateInstallation has returned, so a cancel or an
 * InstallationError leaves them as they were.
 */
#include "startup/NewInstallation.h"

#include "core/Session.h"
#include "platform/db/ConnectionString.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "schema/Installation.h"
#include "schema/InstallationError.h"
#include "startup/ConnectionStrings.h"
#include "startup/DataLocation.h"
#include "startup/ProgramEnd.h"
#include "startup/frmMessage.h"
#include "startup/frmNewInstallation.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace startup {

bool CreateInstallationHere(const QString& folder)
{
    core::Session& s = core::session();
    const QString dataFolder = FolderWithSlash(folder);
    QString server;
    if (s.IsSQLServer) {
        server = StoredServerConnectionString();
        // The server settings are asked for once; if the program is ending or the string is still
        // empty afterwards, the creation is given up.
        if (server.isEmpty()) {
            ShowGetSQLInfo();
            if (ProgramEnding())
                return false;
            server = StoredServerConnectionString();
            if (server.isEmpty())
                return false;
        }
    }
    // A stored system folder that still exists is kept; if the setting is empty or names no
    // folder, the new data folder serves as system folder too.
    QString systemFolder = settings::GetSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("KX Data Path"));
    systemFolder = systemFolder.isEmpty() || !QFileInfo(FolderWithSlash(systemFolder)).isDir() ? dataFolder
                                                                                                : FolderWithSlash(systemFolder);

    frmNewInstallation& dialog = ui::form<frmNewInstallation>();
    QString where = QStringLiteral("in ") + QDir::toNativeSeparators(dataFolder);
    if (!server.isEmpty())
        where += QStringLiteral(", with the main database \"") + QLatin1String(kServerCatalog) + QStringLiteral("\" on the server ")
                 + db::ConnectionInfo::parse(server).server;
    dialog.setPlace(where);
    // Cleared before each showing, so that a true value can only come from this one.
    dialog.accepted = false;
    dialog.showModal();
    // The form is looked up again before the reference is used, because it may have been destroyed
    // while the modal dialog ran.
    if (!ui::findForm<frmNewInstallation>() || !dialog.accepted) {
        if (ui::findForm<frmNewInstallation>())
            dialog.unload();
        return false;
    }
    // The texts are copied before the dialog is unloaded, as its controls may not outlive that.
    // Only the letterhead is trimmed; names and password go on as typed.
    schema::NewInstallation request;
    request.place.dataFolder = dataFolder;
    request.place.serverConnectionString = server;
    request.place.systemFolder = systemFolder;
    request.workstationName = dialog.txtWorkstation->text();
    request.userName = dialog.txtUserName->text();
    request.password = dialog.txtPassword->text();
    request.letterhead = {dialog.txtOrganization->text().trimmed(), dialog.txtAddress[0]->text().trimmed(),
                          dialog.txtAddress[1]->text().trimmed(), dialog.txtAddress[2]->text().trimmed(),
                          dialog.txtPhone->text().trimmed()};
    dialog.unload();

    try {
        // Lives in the try block, so it is gone before the catch body shows its message box.
        ui::WaitCursor wait;
        ShowMessageWindow(ui::programTitle() + QStringLiteral(" Setup"),
                          QStringLiteral("Creating the new installation. Please wait..."));
        schema::CreateInstallation(request);
        CloseMessageWindow();
    } catch (const schema::InstallationError& e) {
        CloseMessageWindow();
        ui::MsgBox(QStringLiteral("The new installation could not be created.\r\n\r\n") + e.message(), ui::vbCritical);
        return false;
    }

    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Data Path"), dataFolder);
    settings::SaveSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("KX Data Path"), systemFolder);
    settings::SaveSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"), QStringLiteral("Workstation Name"),
                          request.workstationName);

    s.DataFolder = dataFolder;
    s.MainDatabaseFile = FileInFolder(dataFolder, s.IsSQLServer ? QStringLiteral("CV_Users.MDB") : QStringLiteral("CV.MDB"));
    // Without a server this is built from the file path assigned just above, so the order of the
    // two lines matters.
    s.MainConnectionString = s.IsSQLServer ? server : AccessMainConnectionString(s.MainDatabaseFile);
    s.UsersDatabaseFile = FileInFolder(dataFolder, QStringLiteral("CV_USERS.MDB"));
    s.UsersConnectionString = AccessConnectionString(s.UsersDatabaseFile);
    s.QueryDatabaseFile = FileInFolder(dataFolder, QStringLiteral("CV_SANDS.MDB"));
    s.QueryConnectionString = AccessConnectionString(s.QueryDatabaseFile);
    ReadSystemDataFolder();
    return true;
}

} // namespace startup
