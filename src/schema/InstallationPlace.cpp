#include "schema/InstallationPlace.h"

#include "platform/base/Paths.h"

#include <QDir>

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

} // namespace schema
