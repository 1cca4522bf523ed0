/*
 * Works out at start-up where the databases are and puts the answer into the session: the dialect,
 * the folders, the file names and the connection strings. The stored settings are the source; when
 * they lead to no database a dialog is shown and the settings are read again, until the files are
 * found or the program is ending. The data source type has to be settled first, because it decides
 * which file proves the data folder and whether server settings are needed.
 */
#include "startup/DataLocation.h"

#include "core/Connections.h"
#include "core/FileTools.h"
#include "core/Session.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"
#include "startup/GetDataPath.h"
#include "startup/ProgramEnd.h"
#include "startup/frmGetSQLInfo.h"
#include "startup/frmSetupLaptop.h"

namespace startup {

namespace {

QString setting(const char* app, const char* section, const char* key, const QString& def = QString())
{
    return settings::GetSetting(QLatin1String(app), QLatin1String(section), QLatin1String(key), def);
}

// The users and select-and-sort databases of the data folder.
void setCompanionFiles(bool makeWritable)
{
    core::Session& s = core::session();
    s.UsersDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV_USERS.MDB"));
    // The laptop path passes false here and leaves the permissions of both companion files as they
    // are.
    if (makeWritable)
        core::MakeFileWritable(s.UsersDatabaseFile);
    s.UsersConnectionString = AccessConnectionString(s.UsersDatabaseFile);
    s.QueryDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV_SANDS.MDB"));
    if (makeWritable)
        core::MakeFileWritable(s.QueryDatabaseFile);
    s.QueryConnectionString = AccessConnectionString(s.QueryDatabaseFile);
}

} // namespace

bool ResolveDataSourceType()
{
    core::Session& s = core::session();
    const QString stored = setting("CV", "Data", "Datasource Type");
    bool access = false;
    if (stored.isEmpty()) {
        const QString title = ui::programTitle();
        const int answer = ui::MsgBox(
            QStringLiteral("Click YES if you using the SQLite version of ") + title + QStringLiteral(".\r\n\r\n")
                + QStringLiteral("Click NO if you are using PostgreSQL.\r\n\r\n")
                + QStringLiteral("Click CANCEL if you are not sure and ask your system administrator."),
            ui::vbYesNoCancel, title + QStringLiteral(" Database Type"));
        if (answer == ui::vbYes) {
            access = true;
            settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Datasource Type"), QStringLiteral("Access"));
        } else if (answer == ui::vbNo) {
            settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Datasource Type"), QStringLiteral("SQL Server"));
        } else {
            // Cancel stores nothing, so the question comes back at the next start; the session's
            // dialect is not set either, and the caller has to stop on false.
            ui::MsgBox(title + QStringLiteral(" terminated."), ui::vbInformation);
            EndProgram();
            return false;
        }
    } else {
        // The comparison is exact, so a stored text other than "Access" selects the server.
        access = stored == QLatin1String("Access");
    }
    s.setDialect(access);
    return true;
}

QString StoredServerConnectionString(const QString& app)
{
    const QString server = settings::GetSetting(app, QStringLiteral("Data"), QStringLiteral("Server Name"));
    // An empty result is the sign for "not set up": ResolveDataLocation then shows the server
    // dialog, and BuildRemoteDataPaths falls back to the local file.
    if (server.isEmpty())
        return {};
    const QString trusted = settings::GetSetting(app, QStringLiteral("Data"), QStringLiteral("Trusted Connection"));
    if (trusted == QLatin1String("Yes"))
        return TrustedServerConnectionString(server);
    if (trusted == QLatin1String("No"))
        return UserServerConnectionString(server, settings::GetSetting(app, QStringLiteral("Data"), QStringLiteral("Server User ID")));
    // Reached when the trusted setting is missing or is neither "Yes" nor "No", so a server name
    // alone is not enough.
    return {};
}

void ReadSystemDataFolder()
{
    core::Session& s = core::session();
    const QString kx = setting("KX", "Data", "KX Data Path");
    if (kx.isEmpty()) {
        // Only the flag changes here; code that uses the system folder or its connection string
        // has to look at the flag first.
        s.SystemDatabaseFound = false;
        return;
    }
    s.SystemDatabaseFound = true;
    s.SystemDataFolder = FolderWithSlash(kx);
    s.SystemDatabasePath = FileInFolder(s.SystemDataFolder, QStringLiteral("VTSYS.MDB"));
    s.SystemConnectionString = AccessConnectionString(s.SystemDatabasePath);
    core::MakeFileWritable(s.SystemDatabasePath);
}

bool ResolveDataLocation()
{
    if (!ResolveDataSourceType())
        return false;
    core::Session& s = core::session();
    // Each pass reads the settings afresh, because the locate dialog stores the folder it was
    // given and this loop would otherwise test the old one again. A cancelled dialog ends the
    // program, which the check at the top of the next pass notices.
    for (;;) {
        if (ProgramEnding())
            return false;
        s.IsLaptopMode = false;
        s.DataFolder = FolderWithSlash(setting("CV", "Data", "CV Data Path", DefaultDataFolder()));
        // With the server the main data is not in the folder, so the users file has to prove it;
        // MainDatabaseFile then holds the path of that users file.
        const QString probe = s.IsAccess ? QStringLiteral("CV.MDB") : QStringLiteral("CV_Users.MDB");
        s.MainDatabaseFile = FileInFolder(s.DataFolder, probe);
        // FileExists answers a name, and an empty one means that the file is not there.
        if (core::FileExists(s.MainDatabaseFile).isEmpty()) {
            ShowGetDataPath(probe);
            continue;
        }
        core::MakeFileWritable(s.MainDatabaseFile);
        if (s.IsAccess) {
            s.MainConnectionString = AccessMainConnectionString(s.MainDatabaseFile);
            break;
        }
        const QString server = StoredServerConnectionString();
        if (server.isEmpty()) {
            ShowGetSQLInfo();
            // The next pass probes the folder again before it reaches the server settings, so both
            // have to hold in the same pass.
            continue;
        }
        s.MainConnectionString = server;
        break;
    }
    // Runs only after the loop has settled the data folder, from which both companion paths are
    // built.
    setCompanionFiles(true);
    ReadSystemDataFolder();
    return true;
}

bool BuildRemoteDataPaths()
{
    core::Session& s = core::session();
    for (;;) {
        if (ProgramEnding())
            return false;
        const QString local = setting("CV", "Data", "CV Data Path");
        const QString remote = setting("CV", "Data", "Remote CV Data Path");
        // A stored office folder hands the whole job to the laptop set-up: the loop is left here,
        // and none of the session values below are set by this function.
        if (!remote.isEmpty()) {
            ui::form<frmSetupLaptop>().showModal();
            return !ProgramEnding();
        }
        s.IsLaptopMode = false;
        s.DataFolder = local.isEmpty() ? QString() : FolderWithSlash(local);
        s.MainDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV.MDB"));
        if (!core::FileExists(s.MainDatabaseFile).isEmpty())
            break;
        ShowGetDataPath(QStringLiteral("CV.MDB"));
    }
    // a laptop without an office folder: the server when one is set up fully
    const QString server = StoredServerConnectionString();
    // A complete set of server settings wins over the local file, even though the file had to be
    // found to get this far.
    s.MainConnectionString = server.isEmpty() ? AccessMainConnectionString(s.MainDatabaseFile) : server;
    // This name is joined as it stands, without the search that ignores letter case and without a
    // test that the file exists.
    s.ListsDatabaseFile = s.DataFolder + QStringLiteral("CV_LISTS.MDB");
    setCompanionFiles(false);
    ReadSystemDataFolder();
    return true;
}

void ShowGetDataPath(const QString& dbFile)
{
    GetDataPath& dialog = ui::form<GetDataPath>();
    // The file name must be set before prepare, which takes the title, the texts and the starting
    // folder from it. Calling prepare here also keeps onActivate from doing it a second time.
    dialog.dbFile = dbFile;
    dialog.prepare();
    dialog.showModal();
}

void ShowGetSQLInfo()
{
    frmGetSQLInfo& dialog = ui::form<frmGetSQLInfo>();
    dialog.AppID = QStringLiteral("CV");
    dialog.loadSettings();
    dialog.showModal();
}

bool LocateMissingDatabase(const QString& fileName)
{
    ShowGetDataPath(fileName);
    // True says only that the program goes on, not that the file was found; the dialog can also
    // close after a file could not be made writable.
    return !ProgramEnding();
}

void InstallStartupHooks() { core::setMissingDatabaseHandler(&LocateMissingDatabase); }

} // namespace startup
