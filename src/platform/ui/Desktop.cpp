#include "platform/ui/Desktop.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ui {

namespace {

struct DesktopOpener {
    std::function<bool(const QUrl&)> open;
};

bool openThroughHook(const QUrl& url)
{
    const auto& hook = platform::AppContext::instance().get<DesktopOpener>().open;
    if (hook)
        return hook(url);
    return QDesktopServices::openUrl(url);
}

} // namespace

bool OpenInTextEditor(const QString& path)
{
    const QFileInfo file(platform::nativePath(path));
    if (path.isEmpty() || !file.isFile())
        return false;
    return openThroughHook(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool OpenUrl(const QUrl& url)
{
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty())
        return false;
    return openThroughHook(url);
}

void setDesktopOpener(std::function<bool(const QUrl&)> opener)
{
    platform::AppContext::instance().get<DesktopOpener>().open = std::move(opener);
}

} // namespace ui
