/*
 * Has the shared startup code build the session's connection strings, giving it this program's
 * title and its own text for an incomplete setup.
 */
#include "utilities/tallycheck/VerifySettings.h"

#include "startup/ProgramSettings.h"
#include "utilities/tallycheck/VerifyTypes.h"

namespace tallycheck {

bool BuildVerifyConnectionStrings()
{
    return startup::BuildProgramConnectionStrings(
        {QLatin1String(kProgramTitle),
         QStringLiteral("This workstation has an incomplete setup for Corvane. Receipts will not be verified."), false});
}

} // namespace tallycheck
