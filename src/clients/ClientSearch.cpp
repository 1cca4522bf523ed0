/*
 * Turns the search controls into one SELECT by adding conditions to a SqlWhere, whose text and
 * values are taken together at the end so that they match in order.
 */
#include "clients/ClientSearch.h"

#include "core/NameSplit.h"
#include "core/Session.h"
#include "core/SqlWhere.h"

namespace clients {

ClientSearch BuildClientSearch(const ClientSearchInput& input)
{
    ClientSearch out;
    core::SqlWhere where;
    if (input.specificType)
        where.addEqualsOrNull(QStringLiteral("[Type]"), input.typeCode);

    if (input.blankLastNamesOnly) {
        where.add(QStringLiteral("([Last Name] IS NULL OR LEN(RTRIM([Last Name])) = 0)"));
    } else {
        // For ", Jo" last stays empty and only [First Name] is tested; when both parts are empty,
        // no name condition is added.
        QString text = input.nameText;
        QString first, last;
        core::SplitPersonName(text, first, last);
        if (!last.isEmpty())
            where.addPrefix(QStringLiteral("[Last Name]"), last);
        if (!first.isEmpty())
            where.addPrefix(QStringLiteral("[First Name]"), first);
    }

    if (!input.showArchived) {
        // Goes into the SQL as text, not as a bound value.
        const QString no = core::session().SQLFalse;
        where.add(QStringLiteral("Archived = ") + no + QStringLiteral(" AND Deceased = ") + no);
    }
    out.params = where.params();
    out.sql = QStringLiteral("SELECT * FROM Clients") + where.text() + QStringLiteral(" ORDER BY [Last Name], [First Name]");
    return out;
}

} // namespace clients
