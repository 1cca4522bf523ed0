#pragma once
// Dates typed into date boxes: reading them and checking an entry.
#include <QDate>
#include <QString>

#include <optional>

namespace core {

// The date that a typed text stands for, read as the regional settings
// write dates (numeric day, month and year in the locale's order, or with a
// month name), or as yyyy-MM-dd; two-digit years 00-29 are 2000-2029 and
// 30-99 are 1930-1999. Nothing when the text is no date.
std::optional<QDate> ParseDateEntry(const QString& text);

// While one lives on a thread, ParseDateEntry on that thread reads each text
// once and answers it again from what it read (for the locale it read it
// in): an OK checks and writes the same boxes several times. Nested scopes
// share the outermost one's readings.
class DateEntriesReadOnce {
public:
    DateEntriesReadOnce();
    ~DateEntriesReadOnce();
    DateEntriesReadOnce(const DateEntriesReadOnce&) = delete;
    DateEntriesReadOnce& operator=(const DateEntriesReadOnce&) = delete;
};

// True for an acceptable entry: an empty text when not required, or a date
// of the year 1800 or later. Otherwise shows "A date is required for this
// field." (critical), "That is not a valid date. Please try again." or "Year
// cannot be less than 1800. Please try again." (exclamation) and answers
// false. The caller puts the focus back on the field.
bool ValidateDateEntry(const QString& text, bool required);
// The same, answering in `date` the date the text stands for (nothing for an
// empty text), read once.
bool ValidateDateEntry(const QString& text, bool required, std::optional<QDate>& date);

} // namespace core
