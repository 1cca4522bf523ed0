// CVProcessDisqualificationsQueue: started by CV when an administrator has
// scheduled the disqualification rebuild; takes no arguments and ends when
// its one window closes.
#include "core/ProgramStart.h"
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormRegistry.h"
#include "queueprocessor/frmProcessDisqualificationsQueue.h"
#include "startup/frmMessage.h"


int main(int argc, char** argv)
{
    platform::prepareProcess();
    ui::Application app(argc, argv);
    core::StartOneWindowProgram(QLatin1String(queueprocessor::kProgramTitle));
    core::setMessageWindowHooks(startup::MessageWindowHookSet());
    ui::form<queueprocessor::frmProcessDisqualificationsQueue>().Form_Load();
    const int result = app.run();
    platform::AppContext::instance().reset();
    return result;
}
