#pragma once
// Dates in the date boxes of the client windows: the workstation's short
// date form with the year in four digits, so that what a box shows reads
// back as the same date (a two-digit year would read as 1930-2029).
#include <QDate>
#include <QString>

namespace clients {

// Empty for an invalid date.
QString DateBoxText(const QDate& date);

} // namespace clients
