#pragma once
// Drives a test's second process: it reads one command a line and answers
// each with one line.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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

// The probes of trials that each use one up (killed, say): the next trial's
// starts while the trial before it runs.
template <class Probe> class ProbesAhead {
public:
    using Make = std::function<std::unique_ptr<Probe>(int trial)>;
    explicit ProbesAhead(Make make) : make_(std::move(make)), next_(make_(0)) { }

    // The probe of the next trial (the first is 0); the one after it starts now.
    std::unique_ptr<Probe> take()
    {
        std::unique_ptr<Probe> p = std::move(next_);
        next_ = make_(++trial_);
        return p;
    }

private:
    Make make_;
    std::unique_ptr<Probe> next_;
    int trial_ = 0;
};

} // namespace testenv
