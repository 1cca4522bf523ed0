// CVUpdate: started by CV with the hand-off file's path in double quotes;
// brings the database up to CV's version and ends when its window closes.
// The exit status is 0 only when the database is at that version.
#include "core/ProgramStart.h"
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/FormRegistry.h"
#include "startup/DataLocation.h"
#include "startup/frmMessage.h"
#include "updater/frmCVUpdate.h"
#include "updater/steps/Steps.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QApplication app(argc, argv);
    core::StartOneWindowProgram(QStringLiteral("CVUpdate"));
    core::setMessageWindowHooks(startup::MessageWindowHookSet());
    startup::InstallStartupHooks();
    const QString argument = updater::CommandLineArgument(QCoreApplication::arguments());
    auto& window = ui::form<updater::frmCVUpdate>();
    window.plan = updater::StandardUpgradePlan();
    QTimer::singleShot(0, &window, [&window, argument] { window.Form_Load(argument); });
    app.exec();
    const int status = updater::exitStatus();
    platform::AppContext::instance().reset();
    return status;
}
