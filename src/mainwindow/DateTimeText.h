#pragma once
// Dates and times as the system shows them and as people type them.
#include <QDateTime>
#include <QString>

#include <optional>

namespace mainwindow {


// A typed date and time: a date (as core::ParseDateEntry reads it) followed
// by an optional time ("17:05", "5:05 PM", "5:05:30 pm"); a date alone is
// midnight, a time alone lies on 30 December 1899. Nothing when the text is
// neither.
std::optional<QDateTime> ParseDateTimeEntry(const QString& text);

} // namespace mainwindow
