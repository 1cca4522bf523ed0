#pragma once
#include "support/ProbeProcess.h"

#include <QString>

namespace agencytest {

// The second workstation (corvane_agencyprobe), user BOB at WS2: "open ID",
// "name TEXT" (typed, then OK), "cancel", "remove ID", "hold ID [TABLE]",
// "release", "schedule ID" (a work schedule of the agency);
// answers "ok <result>" and " | <box text>" per message box.
class AgencyProbe : public testenv::ProbeProcess {
public:
    AgencyProbe(const QString& connectionString, const QString& systemConnectionString)
        : ProbeProcess(QStringLiteral(CORVANE_AGENCYPROBE), {connectionString, QStringLiteral("BOB"), QStringLiteral("WS2"),
                                                             QStringLiteral("HOST-B"), systemConnectionString})
    {
    }
};

} // namespace agencytest
