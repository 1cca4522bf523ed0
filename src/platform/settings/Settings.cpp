#include "platform/settings/Settings.h"

#include "platform/base/Paths.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace settings {

namespace {

// QSettings treats "/" (and "\" on some back ends) as a group separator; the
// store's names are flat, so those characters (and "%", to stay reversible)
// are percent-encoded before QSettings sees them. QSettings escapes the rest.
QString flatName(const QString& name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

// The application name becomes a file name: no folder separators, no "." or
// "..". An existing file is found without regard to case, as the registry's
// application names are.
QString fileFor(const QString& app)
{
    QString name = app;
    for (QChar& c : name)
        if (c == u'/' || c == u'\\' || c == QChar(0))
            c = u'_';
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return platform::findFileNoCase(settingsFolder() + u'/' + name + QStringLiteral(".ini"));
}

// The stored spelling of a name: the exact one when present, else one that
// matches without regard to case (the store's names are case-insensitive).
QString storedName(const QStringList& present, const QString& wanted)
{
    if (present.contains(wanted))
        return wanted;
    for (const QString& p : present)
        if (p.compare(wanted, Qt::CaseInsensitive) == 0)
            return p;
    return QString();
}

// Makes the folder (0700) and the file (0600) before QSettings writes, so the
// file is never readable by others, not even for a moment.
bool prepareFile(const QString& path)
{
    const QString folder = settingsFolder();
    if (!QDir().mkpath(folder))
        return false;
    const QByteArray dir = QFile::encodeName(folder);
    ::chmod(dir.constData(), 0700);
    const QByteArray file = QFile::encodeName(path);
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

bool isPasswordKey(const QString& key) { return key.contains(QLatin1String("password"), Qt::CaseInsensitive); }

} // namespace

QString settingsFolder()
{
    const QString env = qEnvironmentVariable("CORVANE_CONFIG_DIR");
    if (!env.isEmpty())
        return QDir::cleanPath(env);
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(base + QStringLiteral("/Corvane"));
}

QString GetSetting(const QString& app, const QString& section, const QString& key, const QString& defaultValue)
{
    const QString path = fileFor(app);
    if (path.isEmpty() || section.isEmpty() || key.isEmpty() || !QFile::exists(path))
        return defaultValue;
    QSettings store(path, QSettings::IniFormat);
    const QString group = storedName(store.childGroups(), flatName(section));
    if (group.isEmpty())
        return defaultValue;
    store.beginGroup(group);
    const QString name = storedName(store.childKeys(), flatName(key));
    if (name.isEmpty())
        return defaultValue;
    const QVariant v = store.value(name);
    // a hand-edited value with unquoted commas reads back as a list
    if (v.userType() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

namespace {

bool isCorvaneApplication(const QString& app)
{
    for (const char* own : {"CV", "KX", "Vantrel Software"})
        if (app.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void save(const QString& app, const QString& section, const QString& key, const QString& value)
{
    const QString path = fileFor(app);
    if (path.isEmpty() || section.isEmpty() || key.isEmpty())
        return;
    if (!prepareFile(path)) {
        qWarning("settings: cannot create %s", qPrintable(path));
        return;
    }
    {
        QSettings store(path, QSettings::IniFormat);
        QString group = storedName(store.childGroups(), flatName(section));
        if (group.isEmpty())
            group = flatName(section);
        store.beginGroup(group);
        QString name = storedName(store.childKeys(), flatName(key));
        if (name.isEmpty())
            name = flatName(key);
        store.setValue(name, value);
        store.endGroup();
        store.sync(); // other programs read the file right after
        if (store.status() != QSettings::NoError)
            qWarning("settings: cannot write %s", qPrintable(path));
    }
    ::chmod(QFile::encodeName(path).constData(), 0600);
}

} // namespace

void SaveSetting(const QString& app, const QString& section, const QString& key, const QString& value)
{
    if (isPasswordKey(key)) {
        qWarning("settings: a password is never kept in the settings store");
        return;
    }
    save(app, section, key, value);
}

void SaveOtherProductPassword(const QString& app, const QString& section, const QString& key, const QString& value)
{
    if (isCorvaneApplication(app)) {
        qWarning("settings: Corvane's passwords are never kept in the settings store");
        return;
    }
    save(app, section, key, value);
}

void DeleteSetting(const QString& app, const QString& section, const QString& key)
{
    const QString path = fileFor(app);
    if (path.isEmpty() || section.isEmpty() || !QFile::exists(path))
        return;
    QSettings store(path, QSettings::IniFormat);
    const QString group = storedName(store.childGroups(), flatName(section));
    if (group.isEmpty())
        return;
    if (key.isEmpty()) {
        store.remove(group);
    } else {
        store.beginGroup(group);
        const QString name = storedName(store.childKeys(), flatName(key));
        if (name.isEmpty())
            return;
        store.remove(name);
        store.endGroup();
    }
    store.sync();
    if (store.status() != QSettings::NoError)
        qWarning("settings: cannot write %s", qPrintable(path));
}

} // namespace settings
