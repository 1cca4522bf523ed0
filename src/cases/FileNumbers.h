#pragma once
// File numbers of new cases, handed out by one of two counters: the
// installation-wide one in [Parameters] (first, when it is switched on) or
// the one of the case's case type. Each opens and closes its own connection.
#include <QString>

namespace cases {

// The next number of the counter that applies, or 0: file numbers not in
// use, no counter switched on, the settings or case-type row missing, the
// counter row held by another window for 10 tries 100 ms apart, or an
// increment that did not go through (each of the last two says so). The
// counter row is claimed first; the increment is one statement, and a number
// is answered only once it is written. A Null counter counts as 0.
int AssignFileNumber(const QString& caseTypeCode);

// Which counter gave a number back.
enum class ReleasedTo { Nothing, CaseType, Parameters };

// Gives the number back when it is still the last one a counter handed out:
// the case type's counter first, then the installation-wide one, each with
// one conditional update (switched on and still at n: set to n - 1). Quiet.
ReleasedTo ReleaseFileNumber(const QString& caseTypeCode, int number);

} // namespace cases
