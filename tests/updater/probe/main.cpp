// The updater tests' second process.
//   corvane_updaterprobe "<hand-off path>"
//       CVUpdate itself (as CV starts it), with its message boxes answered from
//       CORVANE_PROBE_ANSWERS (button numbers separated by commas, used in
//       order; a box beyond them is answered as Escape answers it); every
//       box's text goes to stderr, and so does a file handed to the text
//       editor. Exits with CVUpdate's status.
//   corvane_updaterprobe step <main connection string> <data folder>
//       step 2.3 alone on that database (boxes answered No or OK).
//   corvane_updaterprobe convert <data folder> <base name>
//       the rebuild of one file.
// With CORVANE_PROBE_PAUSE set to a point of the run, the probe prints
// "paused <point>" when it gets there and waits for a line on stdin.
#include "core/Session.h"
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "startup/DataLocation.h"
#include "updater/FormatConversion.h"
#include "updater/RunContext.h"
#include "updater/frmCVUpdate.h"
#include "updater/steps/Steps.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

void pauseAt(const char* point)
{
    if (qEnvironmentVariable("CORVANE_PROBE_PAUSE") != QLatin1String(point))
        return;
    std::cout << "paused " << point << std::endl;
    std::string line;
    std::getline(std::cin, line);
}

// Message boxes answered from the list; each one's text to stderr.
void scriptBoxes()
{
    auto& script = platform::AppContext::instance().get<ui::MsgBoxScript>();
    script.activate([](const QString&) {});
    for (const QString& a : qEnvironmentVariable("CORVANE_PROBE_ANSWERS").split(u',', Qt::SkipEmptyParts))
        script.expectAnswer(a.toInt());
}

void reportBoxes()
{
    for (const ui::ShownBox& b : platform::AppContext::instance().get<ui::MsgBoxScript>().shown())
        std::cerr << "box: " << QString(b.prompt).replace(u'\r', u'/').replace(u'\n', u'/').toStdString() << std::endl;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    scriptBoxes();
    ui::setDesktopOpener([](const QUrl& url) {
        std::cerr << "opened: " << url.toLocalFile().toStdString() << std::endl;
        return true;
    });
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);
    int status = 0;
    if (mode != QLatin1String("step") && mode != QLatin1String("convert")) {
        core::InstallWindowHooks();
        startup::InstallStartupHooks();
        auto& window = ui::form<updater::frmCVUpdate>();
        window.plan = updater::StandardUpgradePlan();
        window.testPoint = &pauseAt;
        const QString argument = updater::CommandLineArgument(args);
        QTimer::singleShot(0, &window, [&window, argument] { window.Form_Load(argument); });
        app.exec();
        status = updater::exitStatus();
    } else if (mode == QLatin1String("step") && args.size() >= 4) {
        core::Session& s = core::session();
        s.MainConnectionString = args[2];
        s.setDialect(args[2].contains(QLatin1String("Jet.OLEDB")));
        s.DataFolder = args[3];
        s.MainDatabaseFile = args[3] + QStringLiteral("CV.MDB");
        updater::RunContext run;
        run.target = {2, 3, 0};
        run.testPoint = &pauseAt;
        try {
            status = updater::UpgradeTo2_3(run) ? 0 : 1;
        } catch (const updater::RunStopped&) {
            status = 1;
        }
    } else if (mode == QLatin1String("convert") && args.size() >= 4) {
        updater::RunContext run;
        run.testPoint = &pauseAt;
        run.statusSink = [](const QString& t) {
            if (t.startsWith(QLatin1String("Copying [")) && t.endsWith(QLatin1String(" 50%")))
                pauseAt("half");
        };
        try {
            updater::ConvertDatabaseFormat(run, args[3], args[2]);
        } catch (const updater::RunStopped&) {
            status = 1;
        }
    } else {
        return 2;
    }
    reportBoxes();
    platform::AppContext::instance().reset();
    return status;
}
