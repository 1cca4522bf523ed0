/*
 * Builds the two sets of wording that the shared rebuild rules show, one for each program.
 */
#include "disqualifications/RuleTypes.h"

namespace disqualifications {

RuleTexts RuleTexts::mainProgram()
{
    // The values fill RuleTexts by position, so they must stay in the order its fields are
    // declared.
    return {QStringLiteral("Updating Agency Disqualifications. Please wait..."), QStringLiteral("Disqualifications"),
            QStringLiteral("Unable to remove Agency disqualification entry."),
            QStringLiteral("Unable to remove client disqualification entry.")};
}

RuleTexts RuleTexts::queueProcessor()
{
    return {QStringLiteral("Updating Agency Blacklist. Please wait..."), QStringLiteral("Blacklist"),
            QStringLiteral("Unable to remove Agency blacklist entry."),
            QStringLiteral("Unable to remove client blacklist entry.")};
}

} // namespace disqualifications
