#pragma once
// The case and client columns that the posting passes read with each item:
// a select list and join to append to an item's own, and the facts read back.
#include "posting/EntryTexts.h"

#include <vector>

namespace posting {

// ", Cases.ID, Cases.[People ID], Cases.[Case Type], Cases.[Date Completed],
// Cases.[Docket Number], Clients.ID, Clients.[First Name], Clients.[Last Name]"
extern const char* const kCaseColumns;
// The case's columns are found from `itemCaseColumn` ("[Payments Received].[Case ID]").
QString CaseJoin(const QString& itemTable, const QString& itemCaseColumn);

// The case columns of a row read with kCaseColumns from index `first` on.
struct CaseColumns {
    bool found = false;      // the case row exists
    db::Value peopleId;
    db::Value caseType;
    CaseFacts facts;

    static CaseColumns at(const std::vector<db::Value>& row, size_t first);
    static constexpr size_t Count = 8;
};

} // namespace posting
