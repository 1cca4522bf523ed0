/*
 * Finds the LibreOffice suite, checks which components it has and asks it for its version.
 * findSuite gives the program and the folders, hasComponent looks for a component's library there,
 * and suiteVersion runs the program. GetWordVersion and GetExcelVersion take one component through
 * these steps, while DetectOfficeApps handles both and also updates the session. The folders and
 * the time limit come from the OfficeSearch in the application context.
 */
#include "startup/OfficeDetection.h"

#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/ui/MousePointer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace startup {

namespace {

const QString kNone = QStringLiteral("None");
const QString kUnknown = QStringLiteral("Unknown");

struct Suite {
    QString program; // soffice, empty when the suite is not installed
    QStringList folders; // where its components are looked for
};

// PATH goes before the configured folders, and on PATH soffice goes before libreoffice. An empty
// program tells the callers that no suite was found.
Suite findSuite()
{
    const OfficeSearch& search = officeSearch();
    Suite suite;
    for (const QString& name : {QStringLiteral("soffice"), QStringLiteral("libreoffice")}) {
        suite.program = QStandardPaths::findExecutable(name);
        if (!suite.program.isEmpty())
            break;
    }
    if (suite.program.isEmpty()) {
        for (const QString& folder : search.programFolders) {
            const QFileInfo fi(QDir(folder).filePath(QStringLiteral("soffice")));
            if (fi.isFile() && fi.isExecutable()) {
                suite.program = fi.filePath();
                break;
            }
        }
    }
    if (suite.program.isEmpty())
        return suite;
    // The program found may be a symbolic link, and the libraries lie beside its target, not
    // beside the link. The canonical path is empty when it cannot be resolved; then the path as
    // found is used.
    const QString real = QFileInfo(suite.program).canonicalFilePath();
    suite.folders << QFileInfo(real.isEmpty() ? suite.program : real).absolutePath() << search.programFolders;
    return suite;
}

// A component is installed when its library lies in the suite's program
// folder (Writer: libswlo.so, Calc: libsclo.so).
bool hasComponent(const Suite& suite, const QString& library)
{
    for (const QString& folder : suite.folders)
        if (QFileInfo::exists(QDir(folder).filePath(library)))
            return true;
    return false;
}

// "soffice --version" answers e.g. "LibreOffice 7.4.7.2 40(Build:2)".
QString suiteVersion(const Suite& suite)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // its own process group, so that a suite that does not answer goes with
    // every process it started
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start(suite.program, {QStringLiteral("--version")});
    const int timeout = officeSearch().versionTimeoutMs;
    // A program that cannot be started counts as not installed, unlike one that starts but does
    // not answer in time.
    if (!process.waitForStarted(timeout))
        return kNone;
    if (!process.waitForFinished(timeout)) {
        // A negative number addresses a whole process group; setpgid(0, 0) in the child made the
        // group's number equal to its process id.
        if (process.processId() > 0)
            ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        process.kill();
        // Gives the killed process up to a second to be reaped before the QProcess is destroyed.
        process.waitForFinished(1000);
        return kUnknown;
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    const auto m = QRegularExpression(QStringLiteral(R"((?<![\w.])(\d+(?:\.\d+)+)(?![\w.]))")).match(output);
    return m.hasMatch() ? m.captured(1) : kUnknown;
}

QString componentVersion(const Suite& suite, const QString& library)
{
    if (suite.program.isEmpty() || !hasComponent(suite, library))
        return kNone;
    return suiteVersion(suite);
}

const QString kWriterLibrary = QStringLiteral("libswlo.so");
const QString kCalcLibrary = QStringLiteral("libsclo.so");

} // namespace

OfficeSearch& officeSearch() { return platform::AppContext::instance().get<OfficeSearch>(); }

QString GetWordVersion()
{
    ui::WaitCursor hourglass;
    return componentVersion(findSuite(), kWriterLibrary);
}

QString GetExcelVersion()
{
    ui::WaitCursor hourglass;
    return componentVersion(findSuite(), kCalcLibrary);
}

bool MailroomToolkitInstalled() { return false; }

QString DetectOfficeApps()
{
    ui::WaitCursor hourglass;
    const Suite suite = findSuite();
    const bool writer = !suite.program.isEmpty() && hasComponent(suite, kWriterLibrary);
    const bool calc = !suite.program.isEmpty() && hasComponent(suite, kCalcLibrary);
    // one run of the suite answers for both programs
    const QString version = (writer || calc) ? suiteVersion(suite) : kNone;
    // "None" can still arrive here when the suite fails to start, and then counts as not
    // installed. "Unknown" is kept, so the text can read "LibreOffice Writer Unknown".
    const QString wordVersion = writer && version != kNone ? version : QString();
    const QString calcVersion = calc && version != kNone ? version : QString();
    // Assigned even when empty, so that no version from an earlier detection remains.
    core::session().WordVersion = wordVersion;

    QStringList apps;
    if (MailroomToolkitInstalled())
        apps << QStringLiteral("Satori Mailroom Toolkit");
    if (!wordVersion.isEmpty())
        apps << QStringLiteral("LibreOffice Writer ") + wordVersion;
    if (!calcVersion.isEmpty())
        apps << QStringLiteral("LibreOffice Calc ") + calcVersion;
    return apps.join(QStringLiteral(", "));
}

} // namespace startup
