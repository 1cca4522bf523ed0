/*
 * Hands the shared connection builder this program's title and its incomplete-setup text, and
 * returns the builder's answer unchanged.
 */
#include "queueprocessor/QueueSettings.h"

#include "queueprocessor/QueueTypes.h"
#include "startup/ProgramSettings.h"

namespace queueprocessor {

bool BuildQueueConnectionStrings()
{
    return startup::BuildProgramConnectionStrings(
        {QLatin1String(kProgramTitle), QStringLiteral("This workstation has an incomplete setup for Corvane."), true});
}

} // namespace queueprocessor
