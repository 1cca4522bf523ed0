/*
 * Resolves the databases of a place to paths and connection strings, and sets the modes of what is
 * created there. A main database on a server has no file, so its path is empty and its connection
 * string is the server's own.
 */
#include "schema/InstallationPlace.h"

#include "platform/base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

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

// Sets the mode outright instead of masking the old one: a 0644 file becomes 0660, and a 02755
// folder becomes 02770. A path that cannot be examined is left alone.
void keepToGroup(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st { };
    if (::stat(name.constData(), &st) != 0)
        return;
    // a folder keeps its set-group-ID bit, so that new files keep getting its group
    const mode_t mode = S_ISDIR(st.st_mode) ? (0770 | (st.st_mode & S_ISGID)) : 0660;
    ::chmod(name.constData(), mode);
}

} // namespace schema
