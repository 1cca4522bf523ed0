#pragma once
// Reads the date texts that the system writes into SQL (#3/15/2006#,
// '3/15/2006 11:59PM', #2026-12-13 14:05#) and gives them back in the
// stored form "YYYY-MM-DD HH:MM:SS".
#include <QString>
#include <QStringView>
#include <optional>

namespace db::sql {

struct DateLiteralForm {
    bool monthFirst = false;   // m/d/yyyy (or m-d-yy ...)
    bool iso = false;          // yyyy-mm-dd
    bool hasDate = false;      // false: a time alone
};

// The stored form of a date text: month/day/year (two-digit years as Jet
// reads them, 00-29 -> 20xx), year-month-day, or a time alone (on Jet's day
// zero, 1899-12-30); each with an optional time h[:mm[:ss]] [AM|PM]. An hour
// above 12 with PM is taken as it stands ("23:59PM" is 23:59). Empty when the
// whole text is not such a date.
std::optional<QString> parseDateLiteral(QStringView text, DateLiteralForm* form = nullptr);

} // namespace db::sql
