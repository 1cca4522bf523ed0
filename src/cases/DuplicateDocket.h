#pragma once
// The warning about a docket number that another case of the same case type
// has already, for case types that verify their docket numbers.
#include <QString>

#include <optional>

namespace cases {

// The name ("First Last") of the client of another case with this docket
// number and case type, when the case type verifies docket numbers; nothing
// otherwise (no case type, an unknown one, one that does not verify, no such
// case).
std::optional<QString> FindDuplicateDocket(const QString& caseTypeCode, const QString& docketNumber, int caseId);

// Runs the check for the box that was left and shows "WARNING: Docket Number
// is already on file elsewhere for <name>." when it finds a case. Nothing
// for an empty docket number. True when it warned.
bool CheckDuplicateDocket(const QString& caseTypeCode, const QString& docketNumber, int caseId);

} // namespace cases
