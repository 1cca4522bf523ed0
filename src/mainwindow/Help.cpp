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
    const QString failed = QStringLiteral("No web browser could be started to show the help page ") + path + u'.';
    // the opener may tell only afterwards that no browser took the page
    if (ui::OpenUrl(QUrl::fromLocalFile(path), [failed] { ui::MsgBox(failed, ui::vbInformation); }))
        return true;
    ui::MsgBox(failed, ui::vbInformation);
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
