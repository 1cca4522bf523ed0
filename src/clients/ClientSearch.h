#pragma once
// The client list's search: the SQL text and its bound values built from the
// list window's search controls. Names are matched as prefixes without regard
// to case; what the person typed is bound, with the LIKE wildcards in it
// matched literally.
#include "core/SqlWhere.h"
#include "platform/db/Value.h"

#include <QString>

namespace clients {

struct ClientSearchInput {
    bool specificType = false;       // "Specific" chosen (else "All")
    db::Value typeCode;              // the type combo's bound value; Null when none is chosen
    bool blankLastNamesOnly = false; // "Blank Last Names Only": the name text is not read
    QString nameText;                // the search box as typed
    bool showArchived = false;       // "Show Archived": archived and deceased clients too
};

struct ClientSearch {
    QString sql;
    db::Params params;
};

// "SELECT * FROM Clients WHERE ... ORDER BY [Last Name], [First Name]".
// The name text is split as SplitPersonName does: "Smith" is a last name,
// "Smith, Jo" last and first name, "Jo Smith" first and last name, ", Jo" a
// first name only. A blank last name is Null, empty or all blanks.
ClientSearch BuildClientSearch(const ClientSearchInput& input);

using core::PrefixRange;

} // namespace clients
