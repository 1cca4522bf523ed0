#pragma once
// File numbers of new cases, handed out by one of two counters: the
// installation-wide one in [Parameters] (first, when it is switched on) or
// the one of the case's case type. Each opens and closes its own connection.
#include <QString>

namespace cases {

// The counters.
enum class ReleasedTo { Nothing, CaseType, Parameters };

// A number handed out, with the counter that gave it (Nothing: none).
struct TakenFileNumber {
    int number = 0;
    ReleasedTo counter = ReleasedTo::Nothing;
    QString caseTypeCode; // the case type's counter: its code
};

// The next number of the counter that applies, or 0: file numbers not in
// use, no counter switched on, the settings or case-type row missing, the
// counter row held by another window for 10 tries 100 ms apart, or an
// increment that did not go through (each of the last two says so). The
// counter row is claimed first; the increment is one statement, and a number
// is answered only once it is written. A Null counter counts as 0.
TakenFileNumber TakeFileNumber(const QString& caseTypeCode);
inline int AssignFileNumber(const QString& caseTypeCode) { return TakeFileNumber(caseTypeCode).number; }

// Gives a number back to the counter that handed it out (and to no other),
// when it is still that counter's last number and the counter is still
// switched on: one conditional update (still at n: set to n - 1). A number
// typed by hand was taken from no counter and is never given back. Quiet.
ReleasedTo ReleaseFileNumber(const TakenFileNumber& taken);

} // namespace cases
