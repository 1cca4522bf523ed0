/*
 * Runs a child process and talks to it in lines over its standard input and output. Answers are
 * matched to commands by order alone, so the answer to a post() must be read before the next
 * send().
 */
#include "support/ProbeProcess.h"

#include "support/BuildPaths.h"

#include <QDir>

namespace testenv {

ProbeProcess::ProbeProcess(const QString& program, const QStringList& arguments, int timeoutMs) : timeoutMs_(timeoutMs)
{
    process_.setProgram(QDir::isRelativePath(program) ? buildPath(program.toUtf8().constData()) : program);
    process_.setArguments(arguments);
    process_.start();
    process_.waitForStarted();
}

ProbeProcess::~ProbeProcess()
{
    kill();
}

void ProbeProcess::post(const QString& command)
{
    process_.write((command + u'\n').toUtf8());
    process_.waitForBytesWritten();
}

QString ProbeProcess::answer()
{
    // The timeout starts again with each piece of output, so a line arriving in parts can take
    // longer in all.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(timeoutMs_))
            return QStringLiteral("no answer");
    return QString::fromUtf8(process_.readLine()).trimmed();
}

QString ProbeProcess::send(const QString& command)
{
    post(command);
    return answer();
}

void ProbeProcess::kill()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

} // namespace testenv
