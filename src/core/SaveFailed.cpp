/*
 * Tells the user in an information box that a save wrote nothing.
 */
#include "core/SaveFailed.h"

#include "platform/ui/MsgBox.h"

namespace core {

void ShowNothingSaved()
{
    ui::MsgBox(QStringLiteral("Nothing was saved. The window stays open with what you entered."), ui::vbInformation);
}

} // namespace core
