/*
 * Moves the workstation's folder settings between the settings store, a DataLocationValues and the
 * shared session. Reading fills both the values and part of the session, saving writes only the
 * store, and applying writes only the session. A caller that edits the values therefore saves
 * first, which also completes the folders in place, and then applies the same object so that the
 * file paths are built from completed folders.
 */
#include "administration/DataLocations.h"

#include "core/Session.h"
#include "core/SettingNames.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"

namespace administration {

namespace {

// Sets the values that depend on the system folder together, so path and connection string can't
// point to different folders. Callers pass a non-empty folder, and that alone is what turns
// SystemDatabaseFound on.
void useSystemFolder(const QString& folder)
{
    core::Session& s = core::session();
    s.SystemDataFolder = folder;
    s.SystemDatabasePath = startup::FileInFolder(folder, QStringLiteral("VTSYS.MDB"));
    s.SystemConnectionString = startup::AccessConnectionString(s.SystemDatabasePath);
    s.SystemDatabaseFound = true;
}

} // namespace

QString FolderValue(const QString& folder) { return folder.isEmpty() ? folder : startup::FolderWithSlash(folder); }

DataLocationValues ReadDataLocations()
{
    core::Session& s = core::session();
    DataLocationValues v;
    v.data = FolderValue(settings::GetSetting(core::kCvApp, core::kDataSection, core::kDataPathKey));
    s.DataFolder = v.data;
    // With no stored data folder, DataFolder becomes empty but MainDatabaseFile keeps its earlier
    // value.
    if (!v.data.isEmpty())
        s.MainDatabaseFile = startup::FileInFolder(v.data, QStringLiteral("CV.MDB"));
    v.remote = FolderValue(settings::GetSetting(core::kCvApp, core::kDataSection, QStringLiteral("Remote CV Data Path")));
    v.common = FolderValue(settings::GetSetting(core::kCvApp, core::kDataSection, QStringLiteral("CV Common Path")));
    v.system = FolderValue(settings::GetSetting(core::kSystemApp, core::kDataSection, QStringLiteral("KX Data Path")));
    if (!v.system.isEmpty()) {
        useSystemFolder(v.system);
    } else {
        s.SystemDataFolder.clear();
        s.SystemDatabasePath.clear();
        s.SystemDatabaseFound = false;
    }
    v.laptop = settings::GetSetting(core::kVantrelApp, core::kSettingsSection, QStringLiteral("Laptop"), QStringLiteral("No"))
               == QLatin1String("Yes");
    return v;
}

void SaveDataLocations(DataLocationValues& v)
{
    // The loop works through pointers to change the caller's object, so the caller sees the same
    // completed folders that are stored.
    for (QString* folder : {&v.data, &v.remote, &v.common, &v.system})
        *folder = FolderValue(*folder);
    // The test comes after completion, so a lone backslash has already become "/" and is refused
    // as well. Only this one value is held back: the others are still stored below, and empty ones
    // are accepted there, which lets a user clear them.
    if (v.data.isEmpty() || v.data == QLatin1String("/"))
        ui::MsgBox(QStringLiteral("ERROR CV-1: Saving ") + core::kDataPathKey
                       + QStringLiteral(" to settings failed with value of '") + v.data + QStringLiteral("'."),
                   ui::vbCritical);
    else
        settings::SaveSetting(core::kCvApp, core::kDataSection, core::kDataPathKey, v.data);
    settings::SaveSetting(core::kCvApp, core::kDataSection, QStringLiteral("Remote CV Data Path"), v.remote);
    settings::SaveSetting(core::kCvApp, core::kDataSection, QStringLiteral("CV Common Path"), v.common);
    settings::SaveSetting(core::kSystemApp, core::kDataSection, QStringLiteral("KX Data Path"), v.system);
    settings::SaveSetting(core::kVantrelApp, core::kSettingsSection, QStringLiteral("Laptop"),
                          v.laptop ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void ApplyDataLocations(const DataLocationValues& v)
{
    core::Session& s = core::session();
    // The session's current mode picks the folder, not v.laptop. With IsLaptopMode set and a
    // remote folder of "/mnt/cv/", DataFolder becomes "/mnt/cv/" and all four database files are
    // taken from there.
    const QString folder = s.IsLaptopMode ? v.remote : v.data;
    if (!folder.isEmpty() && folder != QLatin1String("/")) {
        s.DataFolder = folder;
        s.MainDatabaseFile = startup::FileInFolder(folder, QStringLiteral("CV.MDB"));
        s.ListsDatabaseFile = startup::FileInFolder(folder, QStringLiteral("CV_LISTS.MDB"));
        s.UsersDatabaseFile = startup::FileInFolder(folder, QStringLiteral("CV_USERS.MDB"));
        s.QueryDatabaseFile = startup::FileInFolder(folder, QStringLiteral("CV_SANDS.MDB"));
    }
    if (!v.system.isEmpty())
        useSystemFolder(v.system);
    else
        s.SystemDatabaseFound = false;
}

} // namespace administration
