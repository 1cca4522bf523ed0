#pragma once
// The system's general date form of a date and time, as text in messages
// and notes.
#include <QDateTime>
#include <QString>

namespace core {

// The short date in the workstation's form, always with a four-digit year;
// empty for an invalid date.
QString ShortDateText(const QDate& date);

// The short date and the time with seconds in the workstation's form; the
// date alone at midnight; empty for an invalid value.
QString GeneralDateText(const QDateTime& when);

// GeneralDateText with "/" and ":" given as "_", for a file's name.
QString FileNameDateText(const QDateTime& when);

} // namespace core
