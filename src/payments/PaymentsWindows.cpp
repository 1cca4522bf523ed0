#include "payments/PaymentsWindows.h"

#include "cases/CaseHooks.h"
#include "payments/frmPaymentMaint.h"

namespace payments {

void RegisterPaymentsWindows()
{
    cases::CaseWindowHooks& hooks = cases::caseWindowHooks();
    hooks.paymentWindow = core::windowRef<frmPaymentMaint>();
}

} // namespace payments
