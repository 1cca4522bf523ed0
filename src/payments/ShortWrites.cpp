/*
 * Runs a write through core::RetryWrite and reduces its outcome to true or false, showing the
 * error when the outcome is Failed.
 */
#include "payments/ShortWrites.h"

#include "core/RetryRules.h"
#include "platform/ui/MsgBox.h"

namespace payments {

bool WriteWithRetry(const std::function<void()>& write)
{
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = core::RetryWrite(write, false, failure);
    if (outcome == core::RetryOutcome::Failed)
        ui::MsgBox(QStringLiteral("Error ") + QString::number(failure->number()) + QStringLiteral(" during record update.")
                       + failure->description() + QStringLiteral("\n\n** Update Failed **\n")
                       + QStringLiteral("Contact your System Administrator if this continues."),
                   ui::vbCritical);
    // An outcome other than Done or Failed also gives false, but without a message from here.
    return outcome == core::RetryOutcome::Done;
}

} // namespace payments
