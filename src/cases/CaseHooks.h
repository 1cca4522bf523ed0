#pragma once
// The windows and outputs of other subsystems that the case window opens,
// registered by those subsystems at start-up (a service of the application
// context). A tab button whose window is not registered stays disabled.
#include "core/Openers.h"

#include <QString>

#include <functional>

namespace cases {

struct CaseWindowHooks {
    // frmPaymentMaint and frmRestitutionOrderMaint (Parent::CaseID).
    core::DetailWindowRef paymentWindow;
    core::DetailWindowRef restitutionOrderWindow;
    // frmSchedClientMaint and frmSchedQuickAddMaint (Parent::CaseID).
    core::DetailWindowRef scheduleWindow;
    core::DetailWindowRef quickAddScheduleWindow;
    // frmGenerateCaseDocument, loaded (or the open one taken) and shown on the case.
    std::function<void(int caseId)> generateCaseDocument;

    // The outputs; RegisterCaseWindows puts the report launchers here.
    std::function<bool()> caseDetailListAvailable;
    std::function<void(int caseId, const QString& clientName, const QString& docketNumber)> showCaseDetailReport;
    std::function<void(int scheduleId, int caseId)> createWorkScheduleLetter;
    std::function<void(int caseId, bool byAgency)> printWorkScheduleReport;
};

CaseWindowHooks& caseWindowHooks();

} // namespace cases
