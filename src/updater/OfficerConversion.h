#pragma once
// The probation officer conversion: a free-text [Probation Officer] of
// cases turned into a Probation_Officers row that those cases point at.
#include <QString>

namespace updater {

class RunContext;

// The seven values of the conversion (the quick conversion window fills
// them; Ignore leaves them all empty).
struct OfficerAnswer {
    QString firstName, lastName, organization, phone, cell, fax, caseAlert;
    bool operator==(const OfficerAnswer&) const = default;
};

struct OfficerSplit {
    OfficerAnswer answer; // the plain forms' first and last name
    bool ask = false; // a marked text or two or more blanks: the user is asked
};

// The text normalised (blanks cut at both ends, each pair of blanks made
// one) and split: one word is the last name; two words without a comma are
// first and last name; "Last, First" is split at the comma; anything with a
// marker character (/-*$?._&() or a digit), a marker word (SEE NOTE,
// SPEEDING PAYBACK, " ONLY", WORKCREW, TRAFFIC, UNK) or two blanks or more
// goes to the question, with the whole text as first name meanwhile.
OfficerSplit SplitOfficerText(const QString& text);

// Converts one text as it stands in [Cases] (asked through the run's
// askOfficer, outside any transaction, when its form is not plain or a part
// of it is longer than its column): the officer of those names and
// organization is found (letter case ignored) or added (Inactive when none
// of the text's cases is open), every case of the text is linked to it and
// loses its text, and the answer's case alert joins those cases' alerts, as
// one change. An answer with no names and no organization links the cases
// to no officer (ID 0). A value is never cut to its column. False when the
// text stays: nobody could be asked, the answer did not fit, or the change
// was refused (after its message; the run is then incomplete).
bool ConvertProbationOfficerText(RunContext& run, const QString& text);

} // namespace updater
