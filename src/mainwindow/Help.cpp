/*
 * Works out which folder holds the help pages and passes it with a page name to the ui layer,
 * which opens the page. The folder is looked up again for each page, so a changed HelpFilePath
 * counts from the next call.
 */
#include "mainwindow/Help.h"

#include "core/Session.h"
#include "platform/base/Paths.h"
#include "platform/ui/HelpKey.h"

#include <QFileInfo>

namespace mainwindow {

namespace {

bool openPage(const QString& page) { return ui::openHelpPage(HelpFolder(), page); }

} // namespace

QString HelpFolder()
{
    const QString path = platform::nativePath(core::session().HelpFilePath);
    if (path.isEmpty())
        return QString();
    const QFileInfo fi(path);
    if (fi.isDir())
        return fi.absoluteFilePath();
    // A path such as "D:/help/Index.HTML" gives "D:/help"; only the suffix is tested, not whether
    // the page exists.
    if (fi.suffix().compare(u"html", Qt::CaseInsensitive) == 0)
        return fi.absolutePath();
    return ui::installedHelpFolder();
}

QString InstalledHelpFilePath()
{
    const QString contents = ui::installedHelpFolder() + QStringLiteral("/contents.html");
    return QFileInfo::exists(contents) ? contents : QString();
}

QString HelpTopicPage(int context) { return ui::helpContextPage(context); }

bool ShowHelpContents() { return openPage(QStringLiteral("contents.html")); }

bool ShowHelpIndex() { return openPage(QStringLiteral("index.html")); }

bool ShowHelpTopic(int context) { return openPage(HelpTopicPage(context)); }

bool ShowWindowHelp(const QString& windowName) { return ui::openWindowHelpPage(HelpFolder(), windowName); }

void InstallHelpKey() { ui::installHelpKey(&ShowHelpTopic, &ShowWindowHelp); }

} // namespace mainwindow
