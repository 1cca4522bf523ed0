#include "schema/InstallationPlace.h"

#include "platform/base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace schema {

QString InstallationPlace::filePath(Database db) const
{
    if (db == Database::Main && onServer())
        return {};
    const QString folder = db == Database::System ? systemFolder : dataFolder;
    return platform::findFileNoCase(QDir(platform::nativePath(folder)).filePath(fileName(db)));
}

QString InstallationPlace::connectionString(Database db) const
{
    if (db == Database::Main && onServer())
        return serverConnectionString;
    return fileConnectionString(filePath(db));
}

QString fileConnectionString(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path + QStringLiteral(";Persist Security Info=False");
}

void keepToGroup(const QString& path)
{
    QFileDevice::Permissions p = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    if (QFileInfo(path).isDir())
        p |= QFile::ExeOwner | QFile::ExeGroup;
    QFile::setPermissions(path, p);
}

} // namespace schema
