/*
 * Checks date boxes for the schedule windows and ends an edit at Cancel. The answers tell the
 * window whether it may go on: true to proceed, false to stay.
 */
#include "scheduling/ScheduleDateChecks.h"

#include "core/DateEntry.h"
#include "core/DetailWindowSession.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

namespace scheduling {

bool CheckDateBox(QLineEdit* box, bool required)
{
    if (!box->isEnabled())
        return true;
    if (core::ValidateDateEntry(box->text(), required))
        return true;
    if (box->isEnabled())
        box->setFocus();
    return false;
}

bool CheckEndingDate(QLineEdit* box, const QLineEdit* starting, bool required)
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
    const std::optional<QDate> start = core::ParseDateEntry(starting->text());
    // Equal dates pass; a start of 5 May with an end of 4 May is refused.
    if (ending && start && *start > *ending) {
        ui::MsgBox(QStringLiteral("Ending date cannot preceed start date."), ui::vbInformation);
        return false;
    }
    return true;
}

bool CancelScheduleEdit(core::DetailWindowSession& edit)
{
    if (edit.cancel())
        return true;
    // Reached after a failed cancel; a failed undo of an existing row gets no message from here.
    if (edit.createdRow())
        ui::MsgBox(QStringLiteral("Unable to remove new entry."), ui::vbInformation);
    return false;
}

} // namespace scheduling
