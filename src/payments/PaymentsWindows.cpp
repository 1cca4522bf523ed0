/*
 * Connects the payment windows to the places that open them: two go into the hooks shared with the
 * case windows, and the missing-receipts check becomes a menu target.
 */
#include "payments/PaymentsWindows.h"

#include "cases/CaseHooks.h"
#include "core/MenuTargets.h"
#include "payments/frmMissingReceipts.h"
#include "payments/frmPaymentMaint.h"
#include "payments/frmRestitutionOrderMaint.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/SpareForms.h"

namespace payments {

void RegisterPaymentsWindows()
{
    cases::CaseWindowHooks& hooks = cases::caseWindowHooks();
    hooks.paymentWindow = core::windowRef<frmPaymentMaint>();
    ui::spareForms().addKind<frmPaymentMaint>();
    hooks.restitutionOrderWindow = core::windowRef<frmRestitutionOrderMaint>();
    core::registerMenuTarget(QStringLiteral("frmMissingReceipts"), [] {
        // Lives until the lambda returns, so it spans obtaining and raising the form.
        ui::WaitCursor hourglass;
        ui::bringToFront(ui::form<frmMissingReceipts>());
    });
}

} // namespace payments
