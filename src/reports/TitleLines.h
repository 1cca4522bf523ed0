#pragma once
// The four title lines of a report request: from its properties, or from
// the organisation's letterhead in [Parameters].
#include "reports/ReportRequest.h"

#include <QStringList>
#include <array>
#include <optional>

namespace reports {

using TitleLines = std::array<QString, 4>;

// Line 1 is Title1 or else ReportTitle, line 2 Title2 or else the
// organisation's name, lines 3 and 4 Title3 and Title4.
TitleLines FillTitleLinesFromProperties(const ReportRequest& request, const QString& organizationName);

// Licensee, Address Line 1, Address Line 2 and Contact Phone fill the lines
// from line 1 down; an empty one is skipped without a gap; lines that
// receive nothing keep what they hold.
TitleLines FillTitleLinesFromLetterhead(TitleLines current, const QStringList& letterhead);

// The letterhead columns of [Parameters] row 1 (Null read as empty), or
// nothing when the row is missing or cannot be read (the connection's own
// messages are shown).
std::optional<QStringList> ReadLetterhead(const QString& connectionString);

} // namespace reports
