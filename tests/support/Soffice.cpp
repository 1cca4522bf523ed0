#include "support/Soffice.h"

#include <QProcess>

namespace testenv {

namespace {

enum class Run { Done, Crashed, Failed };

Run runOnce(const QString& soffice, const QStringList& args, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, args);
    const bool ended = p.waitForFinished(300000);
    if (!ended)
        p.kill();
    *output = QString::fromLocal8Bit(p.readAll());
    if (ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return Run::Done;
    if (ended && (p.exitStatus() == QProcess::CrashExit || output->contains(QLatin1String("Fatal exception"))))
        return Run::Crashed;
    return Run::Failed;
}

} // namespace

bool RunSoffice(const QString& soffice, const QStringList& args, QString* output)
{
    Run r = runOnce(soffice, args, output);
    if (r == Run::Crashed)
        r = runOnce(soffice, args, output);
    return r == Run::Done;
}

} // namespace testenv
