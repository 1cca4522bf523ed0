#pragma once
// Drives a test's second process: it reads one command a line and answers
// each with one line.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testenv {

class ProbeProcess {
public:
    // A relative program is one of the build's (support/BuildPaths.h).
    ProbeProcess(const QString& program, const QStringList& arguments, int timeoutMs = 60000);
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    // Sends a command without waiting for its answer.
    void post(const QString& command);
    // The next answer line; "no answer" when none comes in time.
    QString answer();
    QString send(const QString& command);
    void kill();

private:
    QProcess process_;
    int timeoutMs_;
};

} // namespace testenv
