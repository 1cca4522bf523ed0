#pragma once
// The upgrade log "CV 2.3 Upgrade.Log": plain text (UTF-8, lines ended by CR
// LF) in the data folder's "Logs" (the program folder is read-only), begun
// by step 2.3 and written by the county and state check.
#include <QString>

namespace updater {

// The log's path: DataFolder + "Logs/CV 2.3 Upgrade.Log".
QString UpgradeLogPath();

// Replaces the log with its head: the program's title, "Upgrading to
// Version 2.3", the date and time in the general form, and a line of 20
// hyphens. Makes "Logs" when it is missing. False when it cannot be written.
bool StartUpgradeLog(const QString& path);

// Appends one entry (it may hold a line break) and a line of 20 hyphens,
// creating the log when it is missing; sets logPath to the log's path and
// raises errorCount by one.
void WriteUpgradeLog(QString& logPath, int& errorCount, const QString& entry);

} // namespace updater
