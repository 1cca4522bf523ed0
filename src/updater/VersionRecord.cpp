/*
 * Stamps the run's target version on the settings row with ID 1, opened with a pessimistic lock; a
 * missing row gives a message and false, and no row is added.
 */
#include "updater/VersionRecord.h"

#include "core/RowWrites.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"

namespace updater {

bool WriteDatabaseVersion(RunContext& run)
{
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Parameters] WHERE [ID] = 1"), run.db(), db::CursorType::Keyset,
            db::LockType::Pessimistic);
    if (rs.Eof()) {
        ui::MsgBox(QStringLiteral("Cannot find parameters. This should never happen."), ui::vbCritical);
        return false;
    }
    rs[u"Major Version Number"] = db::Value(run.target.major);
    rs[u"Minor Version Number"] = db::Value(run.target.minor);
    rs[u"Revision Number"] = db::Value(run.target.revision);
    const bool written = core::UpdateRecord(rs);
    // A write given up can leave the row in edit, so the edit is cancelled before the recordset
    // closes.
    if (!written && rs.editMode() != db::EditMode::None)
        rs.CancelUpdate();
    rs.Close();
    return written;
}

} // namespace updater
