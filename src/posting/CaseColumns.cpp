/*
 * Supplies the SQL pieces that join a case to each posting item, reads them back into CaseColumns,
 * and fetches client names later, only where they are wanted. NameClients() picks the items whose
 * first check made notices, has ReadClients() fill the facts through the case pointers, then runs
 * the check again so that the notices carry the names. clientRead marks the cases that need no
 * further read.
 */
#include "posting/CaseColumns.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "posting/ItemPass.h"

#include <QHash>

#include <algorithm>
#include <cstddef>

namespace posting {

// Starts with a comma because it follows an item's own select list; the alias keeps the case's ID
// apart from an item's ID column.
const char* const kCaseColumns = ", Cases.ID AS [Case Row ID], Cases.[People ID], Cases.[Case Type], "
                                 "Cases.[Date Completed], Cases.[Docket Number]";

QString CaseJoin(const QString& itemTable, const QString& itemCaseColumn)
{
    return QStringLiteral(" FROM ") + itemTable + QStringLiteral(" LEFT JOIN Cases ON ") + itemCaseColumn
           + QStringLiteral(" = Cases.ID");
}

CaseColumns::Reader::Reader(const db::ResultTable& t)
    : caseRow_(t, u"Case Row ID"),
      peopleId_(t, u"People ID"),
      caseType_(t, u"Case Type"),
      dateCompleted_(t, u"Date Completed"),
      docketNumber_(t, u"Docket Number")
{
}

CaseColumns CaseColumns::Reader::operator()(const std::vector<db::Value>& row) const
{
    CaseColumns c;
    // The LEFT JOIN keeps items without a case; their joined ID is Null, which is how a missing
    // case shows.
    c.found = !caseRow_(row).isNull();
    c.peopleId = peopleId_(row);
    c.caseType = caseType_(row);
    c.facts.dateCompleted = dateCompleted_(row);
    c.facts.docketNumber = docketNumber_(row);
    // no case or no client ID: no client to read
    c.clientRead = !c.found || c.peopleId.isNull();
    return c;
}

void ReadClients(db::Connection& c, const std::vector<CaseColumns*>& cases)
{
    db::Params ids;
    QHash<qint64, std::vector<CaseColumns*>> byId;
    for (CaseColumns* k : cases) {
        if (k->clientRead)
            continue;
        // Cases of one client share a bucket and its ID is asked for once: client IDs 3, 3 and 5
        // make two parameters, not three.
        auto& those = byId[k->peopleId.toLong()];
        if (those.empty())
            ids.push_back(k->peopleId);
        those.push_back(k);
    }
    for (size_t at = 0; at < ids.size(); at += ItemPass::ChunkSize) {
        const size_t n = std::min(ids.size() - at, size_t(ItemPass::ChunkSize));
        const db::Params some(ids.begin() + std::ptrdiff_t(at), ids.begin() + std::ptrdiff_t(at + n));
        const db::ResultTable t =
            c.Query(QStringLiteral("SELECT ID, [First Name], [Last Name] FROM Clients WHERE ID ") + InList(n), some);
        const db::Column id(t, u"ID"), first(t, u"First Name"), last(t, u"Last Name");
        for (const auto& row : t.rows)
            for (CaseColumns* k : byId.value(id(row).toLong()))
                k->facts.client = {true, first(row), last(row)};
    }
    for (CaseColumns* k : cases)
        k->clientRead = true; // not found: facts.client stays "no client"
}

void NameClients(db::Connection& c, std::vector<PassItem>& items, const std::function<CaseColumns*(size_t)>& caseOf,
                 const std::function<void(size_t, PassItem&)>& check)
{
    std::vector<size_t> again;
    // These pointers must stay valid until the checks below have run, since the names reach the
    // checks through them.
    std::vector<CaseColumns*> cases;
    for (size_t i = 0; i < items.size(); ++i)
        if (!items[i].notices.empty() || !items[i].postedNotices.empty())
            if (CaseColumns* k = caseOf(i); k && !k->clientRead) {
                again.push_back(i);
                cases.push_back(k);
            }
    if (again.empty())
        return;
    ReadClients(c, cases);
    for (size_t i : again) {
        // Only the ID is carried over, so the first run's notices are not doubled; the check has
        // to set everything else again.
        PassItem item;
        item.id = items[i].id;
        check(i, item);
        items[i] = std::move(item);
    }
}

} // namespace posting
