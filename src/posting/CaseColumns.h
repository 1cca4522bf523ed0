#pragma once
// The case columns that the posting passes read with each item: a select
// list and join to append to an item's own, and the facts read back. The
// case's client, which only an entry names, is read apart and only for the
// items that make one (ReadClients).
#include "platform/db/NamedRow.h"
#include "posting/EntryTexts.h"

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace posting {

// ", Cases.ID AS [Case Row ID], Cases.[People ID], Cases.[Case Type],
// Cases.[Date Completed], Cases.[Docket Number]"
extern const char* const kCaseColumns;
// The case's columns are found from `itemCaseColumn` ("[Payments Received].[Case ID]").
QString CaseJoin(const QString& itemTable, const QString& itemCaseColumn);

// The case columns of a row read with kCaseColumns.
struct CaseColumns {
    bool found = false; // the case row exists
    db::Value peopleId;
    db::Value caseType;
    CaseFacts facts; // facts.client once clientRead
    bool clientRead = false; // facts.client holds the [Clients] row of peopleId (or none)

    // The case columns of a result's rows, found once for them all.
    class Reader {
    public:
        explicit Reader(const db::ResultTable& t);
        CaseColumns operator()(const std::vector<db::Value>& row) const;

    private:
        db::Column caseRow_, peopleId_, caseType_, dateCompleted_, docketNumber_;
    };
};

// Fills facts.client of the cases whose client is not read yet, in one
// statement for them all.
void ReadClients(db::Connection& c, const std::vector<CaseColumns*>& cases);

struct PassItem;

// Reads the clients of the items whose checks made notices (`caseOf`: an
// item's case columns, null when its notices name no case's client) and has
// `check` make those items' notices again, now naming their clients; the
// checks' outcomes do not depend on the client.
void NameClients(db::Connection& c, std::vector<PassItem>& items, const std::function<CaseColumns*(size_t)>& caseOf,
                 const std::function<void(size_t, PassItem&)>& check);

} // namespace posting
