#pragma once
// Drives the second test process (corvane_dbprobe); its answers are "ok" or
// "err N ...".
#include "support/ProbeProcess.h"

class Probe : public testenv::ProbeProcess {
public:
    explicit Probe(const QString& connectionString, const QString& computerName = QStringLiteral("PROBE"))
        : ProbeProcess(QStringLiteral(CORVANE_DBPROBE), {connectionString, computerName}, 30000)
    {
    }
};
