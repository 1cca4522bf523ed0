/*
 * Looks for another case with the same docket number and case type, and warns with the client's
 * name. The warning function only shows what the lookup returns; the lookup opens and closes a
 * connection of its own. A database error counts as nothing found, so a failed check never keeps
 * the user from going on.
 */
#include "cases/DuplicateDocket.h"

#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"

namespace cases {

std::optional<QString> FindDuplicateDocket(const QString& caseTypeCode, const QString& docketNumber, int caseId)
{
    if (caseTypeCode.isEmpty() || docketNumber.isEmpty())
        return std::nullopt;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return std::nullopt;
    std::optional<QString> name;
    try {
        // The case type decides first: unless its flag is set, the cases are not searched at all.
        const db::Value verify =
            connection.QueryValue(QStringLiteral("SELECT [Verify Docket Number] FROM [Case Types] WHERE [Code] = ?"), {db::Value(caseTypeCode)});
        if (verify.toBool()) {
            // The case's own ID is excluded, so a saved case does not report itself. The left join
            // keeps a case whose client row is missing, which still counts as a duplicate.
            const db::ResultTable r = connection.Query(
                QStringLiteral("SELECT [Clients].[First Name], [Clients].[Last Name] FROM [Cases] LEFT JOIN [Clients] ON "
                               "[Cases].[People ID] = [Clients].[ID] WHERE [Cases].[Docket Number] = ? AND [Cases].[ID] <> ? "
                               "AND [Cases].[Case Type] = ?"),
                {db::Value(docketNumber), db::Value(caseId), db::Value(caseTypeCode)});
            if (const auto row = db::FirstNamedRow(r))
                name = (*row)[u"First Name"].toString() + u' ' + (*row)[u"Last Name"].toString();
        }
    } catch (const db::DbError&) {
    }
    core::CloseConnection(connection);
    return name;
}

bool CheckDuplicateDocket(const QString& caseTypeCode, const QString& docketNumber, int caseId)
{
    const auto name = FindDuplicateDocket(caseTypeCode, docketNumber, caseId);
    if (!name)
        return false;
    ui::MsgBox(QStringLiteral("WARNING: Docket Number is already on file elsewhere for ") + *name + u'.', ui::vbOKOnly);
    return true;
}

} // namespace cases
