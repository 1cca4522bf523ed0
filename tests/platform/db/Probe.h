#pragma once
// Drives the second test process (corvane_dbprobe).
#include <QProcess>
#include <QString>

class Probe {
public:
    explicit Probe(const QString& connectionString, const QString& computerName = QStringLiteral("PROBE"))
    {
        process_.setProgram(QStringLiteral(CORVANE_DBPROBE));
        process_.setArguments({connectionString, computerName});
        process_.start();
        process_.waitForStarted();
    }
    ~Probe() { kill(); }

    // Sends one command and returns the answer line ("ok" or "err N ...").
    QString send(const QString& command)
    {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten();
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(30000))
                return QStringLiteral("no answer");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    QProcess process_;
};
