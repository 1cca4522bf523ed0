#pragma once
// The second workstation of the disqualification tests (the case tests'
// probe, CORVANE_CASEPROBE): holds rows as windows do.
#include "support/ProbeProcess.h"

namespace testenv {

class Workstation : public ProbeProcess {
public:
    explicit Workstation(const QString& connectionString)
        : ProbeProcess(QStringLiteral(CORVANE_CASEPROBE),
                       {connectionString, QStringLiteral("BOB"), QStringLiteral("WS2"), QStringLiteral("HOST-B")})
    {
    }
};

} // namespace testenv
