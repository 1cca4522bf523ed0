// Tallycheck: started by hand on a workstation set up for Corvane; takes no
// arguments and ends when its one window closes.
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasteNotice.h"
#include "startup/DataLocation.h"
#include "startup/frmMessage.h"
#include "utilities/tallycheck/frmVerifyReceipts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setProgramTitle(QLatin1String(tallycheck::kProgramTitle));
    core::InstallWindowHooks();
    ui::installHelpKey(); // F1: the pages of the installed help
    ui::installPasteNotice(); // a paste a box cuts is told
    core::setMessageWindowHooks(startup::MessageWindowHookSet());
    startup::InstallStartupHooks(); // the locate dialog for a missing database file
    auto& w = ui::form<tallycheck::frmVerifyReceipts>();
    w.Form_Load();
    w.show();
    const int result = app.exec();
    platform::AppContext::instance().reset();
    return result;
}
