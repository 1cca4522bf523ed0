/*
 * Names the receipt verification log after its start time and gives core::RunLog the title for its
 * head; the base class does the writing.
 */
#include "utilities/tallycheck/VerifyLog.h"

#include "core/GeneralDate.h"

namespace tallycheck {

QString VerifyLogPath(const QString& dataFolder, const QDateTime& when)
{
    return dataFolder + QStringLiteral("Verify Receipts Log ") + core::FileNameDateText(when) + QStringLiteral(".log");
}

bool VerifyLog::open(const QString& path, const QDateTime& started)
{
    return RunLog::open(path, true, QStringLiteral("Verify Receipts Log"), started, {});
}

} // namespace tallycheck
