#include "core/ProgramStart.h"

#include "core/WindowClosing.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasteNotice.h"

#include <QApplication>

namespace core {

void StartOneWindowProgram(const QString& programTitle)
{
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setQuitOnLastWindowClosed(false);
    ui::setProgramTitle(programTitle);
    InstallWindowHooks();
    ui::installHelpKey(); // F1: the pages of the installed help
    ui::installPasteNotice(); // a paste a box cuts is told
}

} // namespace core
