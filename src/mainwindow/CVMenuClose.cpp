// The main window's close guard and unload.
#include "core/Session.h"
#include "core/WindowClosing.h"
#include "mainwindow/CVMenu.h"
#include "mainwindow/RebuildSchedule.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QTimer>

namespace mainwindow {

bool CVMenu::queryUnload(ui::CloseReason reason)
{
    const core::Session& s = core::session();
    const bool fromSystem = reason == ui::vbAppWindows || reason == ui::vbAppTaskManager;
    if (core::ProgramEnding())
        return true; // a fatal error was reported: the program ends without more questions
    if (!fromSystem && !s.PostingInProgress && ui::loadedForms().size() > 1) {
        ui::MsgBox(QStringLiteral("You cannot close the Corvane Main Menu without closing all other forms first."),
                   ui::vbInformation);
        return false;
    }
    if (!s.PostingInProgress && s.IsAdministrator && ScheduleDisqualificationRebuild())
        OfferQueueProcessorStart();
    return true;
}

void CVMenu::onUnload()
{
    Timer1->stop();
    core::session().MainWindowShown = false;
    // the closing hook follows (it logs the session off with the last window);
    // help pages open in the browser stay open
}

} // namespace mainwindow
