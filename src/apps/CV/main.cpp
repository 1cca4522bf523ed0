// CV: the logon window first; the program ends when its last window has gone.
#include "apps/CV/ConnectLayers.h"
#include "platform/base/AppContext.h"
#include "platform/base/Process.h"
#include "platform/report/PdfWriter.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/SpareForms.h"
#include "startup/SingleInstance.h"
#include "startup/VTLogon.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::prepareProcess();
    ui::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    int result = 0;
    {
        startup::SingleInstance instance(QStringLiteral("CV"));
        if (!instance.ActivatePreviousInstance()) {
            cv::ConnectLayers();
            ui::spareForms().allow(); // the detail windows made ahead once the main window shows
            report::prepareFontsInBackground(); // while the logon waits for the user
            ui::form<startup::VTLogon>().show();
            result = app.run();
        }
    }
    platform::AppContext::instance().reset();
    return result;
}
