/*
 * Makes frmCVPost a menu target whose handler brings the form to the front, with a wait cursor
 * shown meanwhile.
 */
#include "posting/PostingWindows.h"

#include "posting/frmCVPost.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

namespace posting {

void RegisterPostingWindows()
{
    core::registerMenuTarget(QStringLiteral("frmCVPost"), [] {
        ui::WaitCursor hourglass;
        ui::bringToFront(ui::form<frmCVPost>());
    });
}

} // namespace posting
