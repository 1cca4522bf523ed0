#pragma once
// Settings of the data layer itself (in the application context).
#include <QString>

namespace db {

struct LayerSettings {
    QString computerName;          // shown in the roster; the host name by default
    QString applicationName = QStringLiteral("Corvane");
    int commandTimeoutSeconds = 18;
    int busyTimeoutMs = 1000;      // SQLite waits this long for a lock before "busy"
    int poolSizePerDatabase = 4;
};

LayerSettings& layerSettings();

} // namespace db
