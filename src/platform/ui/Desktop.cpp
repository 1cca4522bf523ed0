/*
 * Opens files and addresses through the desktop and tells of failure by a return value, a later
 * callback or a message. OpenUrl() and OpenInTextEditor() check their input and go to
 * openThroughHook(), which asks the replaceable opener first, then a watched xdg-open when the
 * caller wants late failures, and last QDesktopServices. ShowFile() starts xdg-open itself because
 * it has to wait for the outcome. The replaceable opener is shared through the application
 * context.
 */
#include "platform/ui/Desktop.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace ui {

namespace {

struct DesktopOpener {
    std::function<bool(const QUrl&)> open;
};

// xdg-open, watched until it ends: a failure it reports runs `failed`.
bool openWatched(const QUrl& url, const QString& opener, std::function<void()> failed)
{
    // The process must outlive this call, so the application owns it and it is deleted when it
    // finishes.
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
    // finished() does not come for a process that never started, so it is disposed of here, and
    // the caller learns of the failure from the result, not from `failed`.
    if (!process->waitForStarted(10000)) {
        process->deleteLater();
        return false;
    }
    return true;
}

bool openThroughHook(const QUrl& url, std::function<void()> failedLater = {})
{
    const auto& hook = platform::AppContext::instance().get<DesktopOpener>().open;
    // A replaced opener's answer is final: failedLater is then dropped without being run.
    if (hook)
        return hook(url);
    if (failedLater) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (!opener.isEmpty())
            return openWatched(url, opener, std::move(failedLater));
    }
    // Reached without a callback or without xdg-open; a failure after the start is then not
    // reported.
    return QDesktopServices::openUrl(url);
}

} // namespace

bool OpenInTextEditor(const QString& path, std::function<void()> failedLater)
{
    const QFileInfo file(platform::nativePath(path));
    if (path.isEmpty() || !file.isFile())
        return false;
    return openThroughHook(QUrl::fromLocalFile(file.absoluteFilePath()), std::move(failedLater));
}

QString FileNotShownMessage(const QString& path)
{
    const QFileInfo file(platform::nativePath(path));
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (!file.isFile())
        return QStringLiteral("The file \"") + file.fileName()
               + QStringLiteral("\" could not be opened: it is not in the folder ") + folder + u'.';
    return QStringLiteral("The file \"") + file.fileName()
           + QStringLiteral("\" could not be opened: no text editor could be started.\n\nIt is in the folder ") + folder + u'.';
}

bool ShowInTextEditor(const QString& path)
{
    const QString failed = FileNotShownMessage(path);
    // The callback may run after this function has returned, so it holds its own copy of the text.
    if (OpenInTextEditor(path, [failed] { MsgBox(failed, vbInformation); }))
        return true;
    MsgBox(FileNotShownMessage(path), vbInformation);
    return false;
}

bool OpenUrl(const QUrl& url, std::function<void()> failedLater)
{
    // A bare host name parses as a valid relative URL, so it is the scheme test that turns it
    // away.
    if (!url.isValid() || url.isEmpty() || url.scheme().isEmpty())
        return false;
    return openThroughHook(url, std::move(failedLater));
}

bool ShowFile(const QString& path, int settleMs)
{
    const QUrl url = QUrl::fromLocalFile(QFileInfo(platform::nativePath(path)).absoluteFilePath());
    const auto& hook = platform::AppContext::instance().get<DesktopOpener>().open;
    if (hook)
        return hook(url);
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(url);
    // the opener ends at once when it hands the file over or finds no
    // program; it runs on while it waits for a program it started itself
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({url.toLocalFile()});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // This connection outlives the wait, so a process still running then is deleted when it ends.
    QObject::connect(process, &QProcess::finished, process, [process] { process->deleteLater(); });
    QEventLoop wait;
    bool ended = false;
    bool failed = false;
    // the loop's own connection goes with it when the wait ends first
    QObject::connect(process, &QProcess::finished, &wait, [&](int code, QProcess::ExitStatus status) {
        ended = true;
        failed = status != QProcess::NormalExit || code != 0;
        wait.quit();
    });
    process->start();
    if (!process->waitForStarted(10000)) {
        process->deleteLater();
        return false;
    }
    // The wait ends at whichever comes first. Exit code 3 after 300 ms gives false; an opener
    // still running at settleMs leaves failed unset and counts as shown. With the loop as its
    // context, the timer does not fire once the loop is gone.
    QTimer::singleShot(settleMs, &wait, &QEventLoop::quit);
    // If the process has ended already, quit() had no running loop to stop and exec() would sit
    // out the whole settle time.
    if (!ended)
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    return !failed;
}

QString NotOpenedText(const QString& path, const QString& program)
{
    const QFileInfo file(path);
    return QStringLiteral("The file ") + file.fileName() + QStringLiteral(" could not be opened: no ") + program
           + QStringLiteral(" could be started to show it. It is in the folder ") + QDir::toNativeSeparators(file.absolutePath())
           + u'.';
}

bool OpenFileOrSay(const QString& path, const QString& program)
{
    const QString text = NotOpenedText(path, program);
    const QUrl url = QUrl::fromLocalFile(QFileInfo(platform::nativePath(path)).absoluteFilePath());
    if (OpenUrl(url, [text] { MsgBox(text, vbInformation); }))
        return true;
    MsgBox(text, vbInformation);
    return false;
}

void setDesktopOpener(std::function<bool(const QUrl&)> opener)
{
    platform::AppContext::instance().get<DesktopOpener>().open = std::move(opener);
}

} // namespace ui
