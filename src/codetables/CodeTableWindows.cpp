/*
 * Ties the list windows to the places that open them. One template function shows a window of a
 * given class, and its address is stored under the class name as a menu target and, for two
 * windows, in the client windows' hooks. Nothing is opened during registration.
 */
#include "codetables/CodeTableWindows.h"

#include "clients/ClientHooks.h"
#include "codetables/CodeTableLists.h"
#include "core/MenuTargets.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"

namespace codetables {

namespace {

template <class F> void show()
{
    // Lives to the end of the function, so the wait cursor covers both creating and raising the
    // window.
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<F>());
}

template <class F> void add(const char* name) { core::registerMenuTarget(QString::fromLatin1(name), &show<F>); }

} // namespace

void RegisterCodeTableWindows()
{
    add<frmCaseClassesList>("frmCaseClassesList");
    add<frmEthnicitiesList>("frmEthnicitiesList");
    add<frmPaymentTypesList>("frmPaymentTypesList");
    add<frmSentencingTypesList>("frmSentencingTypesList");
    add<frmRestitutionTypesList>("frmRestitutionTypesList");
    add<frmCompletionList>("frmCompletionList");
    add<frmNoticeList>("frmNoticeList");
    add<frmPurposesList>("frmPurposesList");
    add<frmCaseDocumentTypesList>("frmCaseDocumentTypesList");
    add<frmCaseTypesList>("frmCaseTypesList");
    add<frmClientTypeList>("frmClientTypeList");
    // Plain function pointers, so the client code can open these two lists without including their
    // classes.
    clients::clientWindowHooks().showCaseTypesList = &show<frmCaseTypesList>;
    clients::clientWindowHooks().showClientTypeList = &show<frmClientTypeList>;
}

} // namespace codetables
