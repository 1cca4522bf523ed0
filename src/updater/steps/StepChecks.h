#pragma once
// The first half of every check: its text on lblStatus, the presence test
// under the hourglass, and, for a missing item, the run's backup.
#include <QString>

#include <functional>

namespace updater {

class RunContext;

// True when the item is to be made now; false when it is there, or was
// left out because the backup was refused (the run is then incomplete).
bool CheckNeedsChange(RunContext& run, const QString& checkText, const std::function<bool()>& present);

// "Checking for [table.column] field...": the text of a check for a column.
QString fieldCheckText(const QString& table, const QString& column);

} // namespace updater
