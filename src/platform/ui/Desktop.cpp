#include "platform/ui/Desktop.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ui {

namespace {

struct DesktopOpener {
    std::function<bool(const QUrl&)> open;
};

// xdg-open, watched until it ends: a failure it reports runs `failed`.
bool openWatched(const QUrl& url, const QString& opener, std::function<void()> failed)
{
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            failed();
    });
    process->start();
    if (!process->waitForStarted(10000)) {
        process->deleteLater();
        return false;
    }
    return true;
}

bool openThroughHook(const QUrl& url, std::function<void()> failedLater = {})
{
    const auto& hook = platform::AppContext::instance().get<DesktopOpener>().open;
    if (hook)
        return hook(url);
    if (failedLater) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            return openWatched(url, opener, std::move(failedLater));
    }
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

bool OpenUrl(const QUrl& url, std::function<void()> failedLater)
{
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty())
        return false;
    return openThroughHook(url, std::move(failedLater));
}

void setDesktopOpener(std::function<bool(const QUrl&)> opener)
{
    platform::AppContext::instance().get<DesktopOpener>().open = std::move(opener);
}

} // namespace ui
