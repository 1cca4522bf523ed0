#pragma once
// The list windows of the code tables: each passes its table's list values
// and its detail window.
#include "core/TableListWindow.h"

namespace codetables {

#define CODETABLES_LIST(Name)                                                                                                    \
    class Name : public core::TableListWindow {                                                                                  \
    public:                                                                                                                      \
        Name();                                                                                                                  \
    };

CODETABLES_LIST(frmCaseClassesList)
CODETABLES_LIST(frmEthnicitiesList)
CODETABLES_LIST(frmPaymentTypesList)
CODETABLES_LIST(frmSentencingTypesList)
CODETABLES_LIST(frmRestitutionTypesList)
CODETABLES_LIST(frmCompletionList)
CODETABLES_LIST(frmNoticeList)
CODETABLES_LIST(frmPurposesList)
CODETABLES_LIST(frmCaseDocumentTypesList)
CODETABLES_LIST(frmCaseTypesList)

#undef CODETABLES_LIST

// The client types list: a type's removal looks for clients with the code
// that the grid shows.
class frmClientTypeList : public core::TableListWindow {
public:
    frmClientTypeList();

protected:
    core::RemoveSteps removalSteps() const override;
};

} // namespace codetables
