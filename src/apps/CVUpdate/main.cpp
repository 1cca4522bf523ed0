// CVUpdate: started by CV with the hand-off file's path in double quotes;
// brings the database up to CV's version and ends when its window closes.
// The exit status is 0 only when the database is at that version.
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasteNotice.h"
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
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    core::InstallWindowHooks();
    ui::installHelpKey(); // F1: the pages of the installed help
    ui::installPasteNotice(); // a paste a box cuts is told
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
