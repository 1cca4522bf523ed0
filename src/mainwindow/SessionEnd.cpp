#include "mainwindow/SessionEnd.h"

#include "core/Session.h"
#include "core/WindowClosing.h"
#include "mainwindow/CVMenu.h"
#include "platform/base/AppContext.h"
#include "platform/ui/FormRegistry.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace mainwindow {

namespace {

// The write end that the signal handler reaches (a signal handler can touch
// nothing else); the read end is watched by the event loop.
int signalWriteFd = -1;

void onSignal(int signal)
{
    const char byte = char(signal);
    if (signalWriteFd >= 0)
        [[maybe_unused]] const auto n = ::write(signalWriteFd, &byte, 1);
}

// The watch of the read end, kept by the application context.
struct SessionEndWatch {
    std::unique_ptr<QSocketNotifier> notifier;
    int readFd = -1;
    ~SessionEndWatch()
    {
        notifier.reset();
        if (readFd >= 0) {
            for (int s : {SIGTERM, SIGHUP, SIGINT})
                std::signal(s, SIG_DFL);
            ::close(readFd);
            ::close(signalWriteFd);
            signalWriteFd = -1;
        }
    }
};

} // namespace

void CloseForSessionEnd(ui::CloseReason reason)
{
    if (CVMenu* menu = ui::findForm<CVMenu>())
        menu->unload(reason);
    // the last one to go logs the session off (the closing hook)
    ui::unloadAllForms(reason);
    if (!ui::loadedForms().empty()) {
        // a window refused: the program ends all the same
        if (core::session().LoggedOn)
            core::LogOff();
        QCoreApplication::quit();
    }
}

void InstallSessionEndHandlers()
{
    auto& watch = platform::AppContext::instance().get<SessionEndWatch>();
    if (watch.readFd >= 0 || !QCoreApplication::instance())
        return;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    watch.readFd = fds[0];
    signalWriteFd = fds[1];
    watch.notifier = std::make_unique<QSocketNotifier>(fds[0], QSocketNotifier::Read);
    QObject::connect(watch.notifier.get(), &QSocketNotifier::activated, [fd = fds[0]] {
        char byte = 0;
        if (::read(fd, &byte, 1) == 1)
            CloseForSessionEnd(ui::vbAppTaskManager);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(s, &action, nullptr);

    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                         [](QSessionManager&) { CloseForSessionEnd(ui::vbAppWindows); });
}

} // namespace mainwindow
