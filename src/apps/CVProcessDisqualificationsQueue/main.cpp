// CVProcessDisqualificationsQueue: started by CV when an administrator has
// scheduled the disqualification rebuild; takes no arguments and ends when
// its one window closes.
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasteNotice.h"
#include "queueprocessor/frmProcessDisqualificationsQueue.h"
#include "startup/frmMessage.h"


int main(int argc, char** argv)
{
    platform::prepareProcess();
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setProgramTitle(QLatin1String(queueprocessor::kProgramTitle));
    core::InstallWindowHooks();
    ui::installHelpKey(); // F1: the pages of the installed help
    ui::installPasteNotice(); // a paste a box cuts is told
    core::setMessageWindowHooks(startup::MessageWindowHookSet());
    ui::form<queueprocessor::frmProcessDisqualificationsQueue>().Form_Load();
    const int result = app.run();
    platform::AppContext::instance().reset();
    return result;
}
