#include "support/Soffice.h"

#include "support/BuildPaths.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace testenv {

namespace {

const QString& convertScript()
{
    static const QString path = sourcePath("tests/support/office-convert.py");
    return path;
}

// This program's own office, when ./test keeps none: ended as the
// application ends.
QString ownOfficeFolder()
{
    static QTemporaryDir* folder = [] {
        auto* d = new QTemporaryDir;
        qAddPostRoutine([] {
            QProcess::execute(convertScript(), {QStringLiteral("--stop"), folder->path()});
            delete folder;
        });
        return d;
    }();
    return folder->path();
}

QString officeFolder()
{
    const QString shared = qEnvironmentVariable("CORVANE_TEST_OFFICE");
    return shared.isEmpty() ? ownOfficeFolder() : shared;
}

} // namespace

bool ConvertWithOffice(const QStringList& files, const QString& format, const QString& outdir, QString* output)
{
    // The office is shared by the run's test programs; when one of them
    // restarts it, a conversion under way in another can end without a word
    // (its bridge torn down). Such a run is tried once more, and a failure
    // says how each run ended.
    output->clear();
    for (int attempt = 1;; ++attempt) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(convertScript(), QStringList{officeFolder(), format, outdir} + files);
        const bool ended = p.waitForFinished(600000);
        if (!ended)
            p.kill();
        *output += QString::fromLocal8Bit(p.readAll());
        if (ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return true;
        *output += QStringLiteral("[run %1: %2]\n")
                       .arg(attempt)
                       .arg(!ended                                   ? QStringLiteral("no end in 10 minutes")
                            : p.exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed")
                                                                     : QStringLiteral("exit code %1").arg(p.exitCode()));
        if (attempt == 2 || !ended)
            return false;
    }
}

} // namespace testenv
