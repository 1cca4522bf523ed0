#include "posting/CaseColumns.h"

namespace posting {

const char* const kCaseColumns = ", Cases.ID, Cases.[People ID], Cases.[Case Type], Cases.[Date Completed], "
                                 "Cases.[Docket Number], Clients.ID, Clients.[First Name], Clients.[Last Name]";

QString CaseJoin(const QString& itemTable, const QString& itemCaseColumn)
{
    return QStringLiteral(" FROM (") + itemTable + QStringLiteral(" LEFT JOIN Cases ON ") + itemCaseColumn
           + QStringLiteral(" = Cases.ID) LEFT JOIN Clients ON Cases.[People ID] = Clients.ID");
}

CaseColumns CaseColumns::at(const std::vector<db::Value>& row, size_t first)
{
    CaseColumns c;
    c.found = !row.at(first).isNull();
    c.peopleId = row[first + 1];
    c.caseType = row[first + 2];
    c.facts.dateCompleted = row[first + 3];
    c.facts.docketNumber = row[first + 4];
    c.facts.client.found = !row[first + 5].isNull();
    c.facts.client.firstName = row[first + 6];
    c.facts.client.lastName = row[first + 7];
    return c;
}

} // namespace posting
