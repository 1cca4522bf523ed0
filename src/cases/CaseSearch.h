#pragma once
// The case list's search: the SQL text and its bound values built from the
// list window's search controls. What the person typed is always bound.
#include "platform/db/Value.h"

#include <QString>

#include <optional>

namespace cases {

enum class CaseSearchMode { Name, DocketNumber, FileNumber };

struct CaseSearchInput {
    CaseSearchMode mode = CaseSearchMode::Name;
    bool specificType = false; // "Specify" chosen (else "All")
    db::Value typeCode;        // the type combo's bound value; Null when none is chosen
    QString text;              // the search box as it stands
    bool showArchived = false; // "Show Archived"
};

struct CaseSearch {
    QString sql;
    db::Params params;
};

// "SELECT Clients.[Last Name], Clients.[First Name], Clients.Middle_Name,
// Cases.* FROM [Cases] INNER JOIN [Clients] ..." with the conditions of the
// mode and its order:
// - Name: the text split as SplitPersonName does, each part a prefix of its
//   column ("%" and "_" typed match themselves); archived clients are left
//   out unless shown, whatever the text.
// - Docket Number: dockets starting with the text; archived clients are left
//   out only when a text is given and they are not shown.
// - File Number: file numbers from the text up, the text read as a whole
//   number (typed or pasted; a text that is no whole number finds nothing);
//   archived clients as for dockets.
CaseSearch BuildCaseSearch(const CaseSearchInput& input);

// The file number that a file-number search text stands for: digits only,
// blanks at either end ignored; nothing otherwise.
std::optional<qint64> FileNumberSearchValue(const QString& text);

} // namespace cases
