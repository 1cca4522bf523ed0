#include "scheduling/ScheduleMaintChecks.h"

#include "core/DateEntry.h"
#include "platform/ui/MsgBox.h"
#include "scheduling/AgencyCheck.h"
#include "scheduling/frmSchedClientMaint.h"

#include <QLineEdit>

namespace scheduling {

ScheduleMaintChecks::ScheduleMaintChecks(frmSchedClientMaint& w) : w_(w) { }

bool ScheduleMaintChecks::IsValid()
{
    bool valid = CheckDateBox(w_.Text4, false);
    valid = CheckDateBox(w_.Text11, false) && valid;
    valid = CheckEndingDate(w_.Text12, false) && valid;
    valid = CheckAgencyDisqualification() && valid;
    return valid;
}

bool ScheduleMaintChecks::CheckDateBox(QLineEdit* box, bool required)
{
    if (!box->isEnabled())
        return true;
    if (core::ValidateDateEntry(box->text(), required))
        return true;
    if (box->isEnabled())
        box->setFocus();
    return false;
}

bool ScheduleMaintChecks::CheckEndingDate(QLineEdit* box, bool required)
{
    const QString text = box->text();
    if (!core::ValidateDateEntry(text, required)) {
        if (box->isEnabled())
            box->setFocus();
        return false;
    }
    if (text.isEmpty())
        return true;
    const std::optional<QDate> ending = core::ParseDateEntry(text);
    const std::optional<QDate> starting = core::ParseDateEntry(w_.Text11->text());
    if (ending && starting && *starting > *ending) {
        ui::MsgBox(QStringLiteral("Ending date cannot preceed start date."), ui::vbInformation);
        return false;
    }
    return true;
}

bool ScheduleMaintChecks::CheckAgencyDisqualification()
{
    return scheduling::CheckAgencyDisqualification(w_.cancelPressed(), w_.DataCombo1, w_.clientId(), w_.lblQueueStatus);
}

} // namespace scheduling
