/*
 * Builds the code tables' list windows by handing the base window the class name as text, the list
 * half of the table's descriptor and a reference to the matching detail window. Ten of them come
 * from one macro and add no behaviour of their own. The client types list is written out because
 * it also replaces the in-use check that the base prepares for a removal.
 */
#include "codetables/CodeTableLists.h"

#include "codetables/CodeEntryWindow.h"
#include "codetables/CodeTables.h"
#include "codetables/TypeCodes.h"
#include "codetables/frmCaseDocumentTypeMaint.h"
#include "codetables/frmCaseTypeMaint.h"
#include "codetables/frmClientTypeMaint.h"
#include "codetables/frmNoticeMaint.h"
#include "platform/ui/DataGrid.h"

namespace codetables {

// #Name turns the class name into the window's name, so renaming a class renames its window too.
// The descriptor is built afresh for each window and only its list half is used.
#define CODETABLES_LIST(Name, describe, Detail)                                                                                  \
    Name::Name() : core::TableListWindow(QStringLiteral(#Name), describe().list, core::windowRef<Detail>()) { }

CODETABLES_LIST(frmCaseClassesList, CaseClassifications, frmCaseClassMaint)
CODETABLES_LIST(frmEthnicitiesList, Ethnicities, frmEthnicityMaint)
CODETABLES_LIST(frmPaymentTypesList, PaymentTypes, frmPaymentTypesMaint)
CODETABLES_LIST(frmSentencingTypesList, SentencingTypes, frmSentencingTypeMaint)
CODETABLES_LIST(frmRestitutionTypesList, RestitutionTypes, frmRestitutionTypesMaint)
CODETABLES_LIST(frmCompletionList, CompletionCodes, frmCompletionMaint)
CODETABLES_LIST(frmNoticeList, NoticeTypes, frmNoticeMaint)
CODETABLES_LIST(frmPurposesList, WaitingListPurposes, frmPurposeMaint)
CODETABLES_LIST(frmCaseDocumentTypesList, CaseDocumentTypes, frmCaseDocumentTypeMaint)
CODETABLES_LIST(frmCaseTypesList, CaseTypes, frmCaseTypeMaint)

#undef CODETABLES_LIST

frmClientTypeList::frmClientTypeList()
    : core::TableListWindow(QStringLiteral("frmClientTypeList"), ClientTypes().list, core::windowRef<frmClientTypeMaint>())
{
}

core::RemoveSteps frmClientTypeList::removalSteps() const
{
    // Starting from the base's steps keeps the rest of the removal as the descriptor set it.
    core::RemoveSteps steps = core::TableListWindow::removalSteps();
    // the code as the grid shows it
    auto [sql, params] = ClientsOfClientType(grid()->text(grid()->row(), 1));
    // Query and values must change together: code "A" gives one placeholder and one value, an
    // empty code gives none of either.
    steps.inUseSql = sql;
    steps.inUseParams = params;
    return steps;
}

} // namespace codetables
