#pragma once
// How report values print. Formats an element may name:
//   ""              the value's own form: texts as they are, whole numbers
//                   plain, other numbers with two decimals, money as
//                   "$1,234.50", dates "M/d/yyyy" (with "h:mm AM" when they
//                   hold a time), booleans "True"/"False"
//   "date", "datetime", "time", "date:PATTERN" (a Qt date pattern)
//   "money", "integer" (grouped, no decimals), "number:N" (N decimals, grouped)
//   "yesno"         "Yes"/"No"
#include "platform/db/Value.h"

#include <QString>

namespace report {

QString formatValue(const db::Value& v, const QString& format = QString());

// True when format is one of the forms above.
bool isKnownFormat(const QString& format);

} // namespace report
