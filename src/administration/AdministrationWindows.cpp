#include "administration/AdministrationWindows.h"

#include "administration/UserList.h"
#include "administration/WorkstationList.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

namespace administration {

namespace {

template <class F> void show()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<F>());
}

} // namespace

void RegisterAdministrationWindows()
{
    core::registerMenuTarget(QStringLiteral("UserList"), &show<UserList>);
    core::registerMenuTarget(QStringLiteral("WorkstationList"), &show<WorkstationList>);
}

} // namespace administration
