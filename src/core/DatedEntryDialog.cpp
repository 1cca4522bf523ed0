#include "core/DatedEntryDialog.h"

#include "platform/db/Recordset.h"

namespace core {

DatedEntryDialog::~DatedEntryDialog() = default;

bool DatedEntryDialog::openDatedEntry(const std::function<void(db::Recordset&)>& defaults, const QString& newCaption,
                                      const QString& caption)
{
    if (!openEntry(defaults))
        return false;
    showDate(*edit_.recordset());
    showStamps(Label1);
    setWindowTitle(AddMode() ? newCaption : caption);
    return true;
}

void DatedEntryDialog::writeUnbound(db::Recordset& rs) { writeDate(rs); }

} // namespace core
