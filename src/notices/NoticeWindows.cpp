/*
 * Connects menu names and the case window's document hook to the notice windows.
 * RegisterNoticeWindows must run before either is used.
 */
#include "notices/NoticeWindows.h"

#include "notices/frmGenerateCaseDocument.h"
#include "notices/frmMMCreateNotices.h"
#include "notices/frmMMExportNotices.h"
#include "notices/frmMMListNotices.h"
#include "notices/frmMMRemoveNotices.h"

#include "cases/CaseHooks.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

namespace notices {

namespace {

// Each form type gets its own function without parameters, so its address can be registered
// directly.
template <class F> void showWindow()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<F>());
}

} // namespace

void RegisterNoticeWindows()
{
    core::registerMenuTarget(QStringLiteral("frmMMCreateNotices"), &showWindow<frmMMCreateNotices>);
    core::registerMenuTarget(QStringLiteral("frmMMExportNotices"), &showWindow<frmMMExportNotices>);
    core::registerMenuTarget(QStringLiteral("frmMMListNotices"), &showWindow<frmMMListNotices>);
    core::registerMenuTarget(QStringLiteral("frmMMRemoveNotices"), &showWindow<frmMMRemoveNotices>);
    // Unlike the menu targets, this one is passed a case ID.
    cases::caseWindowHooks().generateCaseDocument = &ShowCaseDocumentWindow;
}

} // namespace notices
