/*
 * Decides by a lock file whether this is the first copy of the program, and carries the raise
 * request between copies over a local socket. ActivatePreviousInstance is the entry: with the lock
 * it starts listening, without it it sends the request to the copy that listens. Incoming requests
 * go through raiseRequested to the handler, which is RaiseActiveWindow unless another was set.
 */
#include "startup/SingleInstance.h"

#include "platform/base/Paths.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>

namespace startup {

namespace {
// Each try waits up to 250 ms to connect and then sleeps 250 ms, so 20 tries take about 10 seconds
// at most.
constexpr int kConnectTries = 20;
constexpr int kConnectWaitMs = 250;
const QByteArray kRaise("raise\n");
} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent)
    , name_(name)
    , raise_(&RaiseActiveWindow)
{
}

// Defined here because the unique_ptr needs the complete QLockFile, which the header only
// declares.
SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketPath() const { return platform::runtimeFolder() + QStringLiteral("/Corvane-") + name_ + QStringLiteral(".socket"); }

bool SingleInstance::ActivatePreviousInstance()
{
    lock_ = std::make_unique<QLockFile>(platform::runtimeFolder() + QStringLiteral("/Corvane-") + name_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0); // a lock stays until its process ends
    if (lock_->tryLock(0)) {
        listen();
        return false;
    }
    // the first copy may still be starting: give it a moment to listen
    for (int attempt = 0; attempt < kConnectTries; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (socket.waitForConnected(kConnectWaitMs)) {
            socket.write(kRaise);
            socket.waitForBytesWritten(kConnectWaitMs);
            socket.disconnectFromServer();
            return true;
        }
        QThread::msleep(kConnectWaitMs);
    }
    // No copy answered: this one starts without the lock and without listening.
    lock_.reset();
    return false;
}

// Called only once the lock is held, so a socket file found here is a leftover and can be removed.
void SingleInstance::listen()
{
    QLocalServer::removeServer(socketPath()); // a socket left by a copy that died
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath()))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(kRaise.trimmed()))
                    raiseRequested();
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Data may have arrived before readyRead was connected, and no signal would then
            // follow for it.
            if (socket->bytesAvailable() > 0 && socket->readAll().startsWith(kRaise.trimmed()))
                raiseRequested();
        }
    });
}

void SingleInstance::raiseRequested()
{
    if (raise_)
        raise_();
}

void RaiseActiveWindow()
{
    // A modal window comes first because it blocks the others; next the active window, then the
    // last visible form in the list.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target) {
        const auto forms = ui::loadedForms();
        for (auto it = forms.rbegin(); it != forms.rend(); ++it)
            if ((*it)->isVisible()) {
                target = *it;
                break;
            }
    }
    if (target)
        ui::bringToFront(*target);
}

} // namespace startup
