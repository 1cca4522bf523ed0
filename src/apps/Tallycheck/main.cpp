// Tallycheck: started by hand on a workstation set up for Corvane; takes no
// arguments and ends when its one window closes.
#include "core/ProgramStart.h"
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/FormRegistry.h"
#include "startup/DataLocation.h"
#include "startup/frmMessage.h"
#include "utilities/tallycheck/frmVerifyReceipts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QApplication app(argc, argv);
    core::StartOneWindowProgram(QLatin1String(tallycheck::kProgramTitle));
    core::setMessageWindowHooks(startup::MessageWindowHookSet());
    startup::InstallStartupHooks(); // the locate dialog for a missing database file
    auto& w = ui::form<tallycheck::frmVerifyReceipts>();
    w.Form_Load();
    w.show();
    const int result = app.exec();
    platform::AppContext::instance().reset();
    return result;
}
