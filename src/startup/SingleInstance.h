#pragma once
// One copy of a program per user: the first copy holds a lock file and
// listens on a local socket in the user's runtime folder; a later copy asks
// it, through the socket, to bring its most recent window to the front, and
// ends.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLockFile;

namespace startup {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` tells the programs apart ("CV").
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy is running and was asked to come to the front:
    // this copy then ends. False when this copy is the first (it now listens)
    // or when the running copy cannot be reached (this copy starts normally).
    bool ActivatePreviousInstance();

    // What the first copy does when a later one starts; by default it brings
    // its most recently active window to the front.
    void setRaiseHandler(std::function<void()> handler) { raise_ = std::move(handler); }

    QString socketPath() const;

private:
    void listen();
    void raiseRequested();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
    std::function<void()> raise_;
};

// Brings the program's most recently active visible window to the front.
void RaiseActiveWindow();

} // namespace startup
