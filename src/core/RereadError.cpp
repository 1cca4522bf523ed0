/*
 * Puts the record's number into a fixed message and shows it in a box, returning nothing, so what
 * follows is up to the caller.
 */
#include "core/RereadError.h"

#include "platform/ui/MsgBox.h"

#include <QString>

namespace core {

void ShowRereadError(int recordId)
{
    ui::MsgBox(QStringLiteral("Internal Error: Unable to re-read record #") + QString::number(recordId) + u'.',
               ui::vbInformation);
}

void ShowRowNotOnFile(std::int32_t id)
{
    ui::MsgBox(QStringLiteral("Internal Error. Unable to re-read #%1's record.").arg(id), ui::vbOKOnly);
}

} // namespace core
