/*
 * Connects menu target names to functions that bring up the administration windows. Registration
 * stores only the address of one show instantiation per name, so no window is asked for until its
 * target is run.
 */
#include "administration/AdministrationWindows.h"

#include "administration/UserList.h"
#include "administration/WorkstationList.h"
#include "administration/frmChangeUserPassword.h"
#include "administration/frmChangeWorkstationName.h"
#include "administration/frmCurrentUsersList.h"
#include "administration/frmLockQueueList.h"
#include "administration/frmOptions.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

namespace administration {

namespace {

template <class F> void show()
{
    // This local lives until show returns, so it spans both getting the form, which may be slow
    // the first time, and bringing it to the front.
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<F>());
}

} // namespace

void RegisterAdministrationWindows()
{
    core::registerMenuTarget(QStringLiteral("UserList"), &show<UserList>);
    core::registerMenuTarget(QStringLiteral("WorkstationList"), &show<WorkstationList>);
    core::registerMenuTarget(QStringLiteral("frmOptions"), &show<frmOptions>);
    core::registerMenuTarget(QStringLiteral("frmCurrentUsersList"), &show<frmCurrentUsersList>);
    core::registerMenuTarget(QStringLiteral("frmLockQueueList"), &show<frmLockQueueList>);
    core::registerMenuTarget(QStringLiteral("frmChangeUserPassword"), &show<frmChangeUserPassword>);
    core::registerMenuTarget(QStringLiteral("frmChangeWorkstationName"), &show<frmChangeWorkstationName>);
}

} // namespace administration
