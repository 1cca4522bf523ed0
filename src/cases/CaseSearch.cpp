/*
 * Turns the case list's search controls into one SELECT and the values bound to it.
 * BuildCaseSearch gathers the conditions in a core::SqlWhere, the case type first and then those
 * of the chosen mode, which also sets the order. FileNumberSearchValue decides whether a file
 * number text is usable, so a bad one never gets as far as the bound values.
 */
#include "cases/CaseSearch.h"

#include "core/NameSplit.h"
#include "core/Session.h"
#include "core/SqlWhere.h"

namespace cases {

namespace {

void leaveOutArchived(core::SqlWhere& where)
{
    where.add(QStringLiteral("Clients.Archived = ") + core::session().SQLFalse);
}

} // namespace

std::optional<qint64> FileNumberSearchValue(const QString& text)
{
    const QString t = text.trimmed();
    // 18 digits is the longest text that fits a qint64 whatever the digits are: the maximum,
    // 9223372036854775807, has 19. The toLongLong below therefore cannot overflow.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toLongLong();
}

CaseSearch BuildCaseSearch(const CaseSearchInput& input)
{
    core::SqlWhere where;
    // An empty combo value is turned into Null, so an empty text and no choice give the same
    // condition.
    if (input.specificType)
        where.addEqualsOrNull(QStringLiteral("[Cases].[Case Type]"),
                              input.typeCode.toString().isEmpty() ? db::Value() : input.typeCode);

    QString order;
    switch (input.mode) {
    case CaseSearchMode::Name: {
        order = QStringLiteral(" ORDER BY [Last Name], [First Name]");
        QString text = input.text;
        QString first, last;
        core::SplitPersonName(text, first, last);
        if (!last.isEmpty())
            where.addPrefix(QStringLiteral("Clients.[Last Name]"), last);
        if (!first.isEmpty())
            where.addPrefix(QStringLiteral("Clients.[First Name]"), first);
        if (!input.showArchived)
            leaveOutArchived(where);
        break;
    }
    case CaseSearchMode::DocketNumber:
        order = QStringLiteral(" ORDER BY [Docket Number], [Last Name], [First Name]");
        if (!input.text.isEmpty()) {
            where.addPrefix(QStringLiteral("[Cases].[Docket Number]"), input.text);
            if (!input.showArchived)
                leaveOutArchived(where);
        }
        break;
    case CaseSearchMode::FileNumber:
        order = QStringLiteral(" ORDER BY [File Number], [Last Name], [First Name]");
        if (!input.text.isEmpty()) {
            // "120" gives >= 120 and so finds 120, 121 and on; "12a" gives 1 = 0, so the list
            // comes back empty rather than unfiltered.
            if (const auto from = FileNumberSearchValue(input.text)) {
                where.add(QStringLiteral("[Cases].[File Number] >= ?"));
                where.params().emplace_back(*from);
            } else {
                where.add(QStringLiteral("1 = 0"));
            }
            if (!input.showArchived)
                leaveOutArchived(where);
        }
        break;
    }

    CaseSearch out;
    out.params = where.params();
    out.sql = QStringLiteral("SELECT Clients.[Last Name], Clients.[First Name], Clients.Middle_Name, Cases.* FROM [Cases] "
                             "INNER JOIN [Clients] ON [Cases].[People ID] = Clients.ID")
              + where.text() + order;
    return out;
}

} // namespace cases
