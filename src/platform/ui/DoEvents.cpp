/*
 * Handles the events now waiting; does nothing without an application object.
 */
#include "platform/ui/DoEvents.h"

#include <QCoreApplication>

namespace ui {

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

} // namespace ui
