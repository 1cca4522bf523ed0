// Locshift: started by hand on a workstation; takes no arguments and ends
// when its one window closes.
#include "core/WindowClosing.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasteNotice.h"
#include "utilities/locshift/frmLocshift.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setProgramTitle(QLatin1String(locshift::kProgramTitle));
    core::InstallWindowHooks();
    ui::installHelpKey(); // F1: the pages of the installed help
    ui::installPasteNotice(); // a paste a box cuts is told
    auto& w = ui::form<locshift::frmLocshift>();
    w.Form_Load();
    w.show();
    const int result = app.exec();
    platform::AppContext::instance().reset();
    return result;
}
