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
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(convertScript(), QStringList{officeFolder(), format, outdir} + files);
    const bool ended = p.waitForFinished(600000);
    if (!ended)
        p.kill();
    *output = QString::fromLocal8Bit(p.readAll());
    return ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace testenv
