#include "mainwindow/ErrorMessage.h"

#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

namespace mainwindow {

void ShowUnexpectedError(const db::DbError& error)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(error.number()) + QStringLiteral(" has occurred.\n\n")
                   + error.description() + QStringLiteral("\n\nContact your System Administrator."),
               ui::vbCritical);
}

} // namespace mainwindow
