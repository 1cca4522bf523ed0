// Locshift: started by hand on a workstation; takes no arguments and ends
// when its one window closes.
#include "core/ProgramStart.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/ui/FormRegistry.h"
#include "utilities/locshift/frmLocshift.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::prepareProcess();
    QApplication app(argc, argv);
    core::StartOneWindowProgram(QLatin1String(locshift::kProgramTitle));
    auto& w = ui::form<locshift::frmLocshift>();
    w.Form_Load();
    w.show();
    const int result = app.exec();
    platform::AppContext::instance().reset();
    return result;
}
