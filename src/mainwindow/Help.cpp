#include "mainwindow/Help.h"

#include "core/Session.h"
#include "platform/base/Paths.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace mainwindow {

namespace {

QString installedHelpFolder() { return platform::programDataFolder() + QStringLiteral("/help"); }

bool openPage(const QString& page)
{
    const QString folder = HelpFolder();
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(page);
    if (!QFileInfo::exists(path))
        return false;
    if (ui::OpenUrl(QUrl::fromLocalFile(path)))
        return true;
    ui::MsgBox(QStringLiteral("No web browser could be started to show the help page ") + path + u'.', ui::vbInformation);
    return false;
}

} // namespace

QString HelpFolder()
{
    const QString path = platform::nativePath(core::session().HelpFilePath);
    if (path.isEmpty())
        return QString();
    const QFileInfo fi(path);
    if (fi.isDir())
        return fi.absoluteFilePath();
    if (fi.suffix().compare(u"html", Qt::CaseInsensitive) == 0)
        return fi.absolutePath();
    return installedHelpFolder();
}

QString InstalledHelpFilePath()
{
    const QString contents = installedHelpFolder() + QStringLiteral("/contents.html");
    return QFileInfo::exists(contents) ? contents : QString();
}

QString HelpTopicPage(int context) { return QStringLiteral("context-") + QString::number(context) + QStringLiteral(".html"); }

bool ShowHelpContents() { return openPage(QStringLiteral("contents.html")); }

bool ShowHelpIndex() { return openPage(QStringLiteral("index.html")); }

bool ShowHelpTopic(int context) { return openPage(HelpTopicPage(context)); }

} // namespace mainwindow
