/*
 * Looks up a client's names on the main connection and passes them with the ID to
 * clients::PutOnWaitingList, whose result it returns. A connection that does not open gives a
 * default result.
 */
#include "cases/CaseWaitingList.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"

namespace cases {

clients::WaitingListResult PutCaseClientOnWaitingList(int clientId)
{
    QString first, last;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return {};
    try {
        const db::ResultTable t = c.Query(
            QStringLiteral("SELECT [Last Name], Middle_Name, [First Name] FROM Clients WHERE ID = ?"), {db::Value(clientId)});
        if (const auto row = db::FirstNamedRow(t)) {
            const auto text = [](const db::Value& v) { return v.isNull() ? QString() : v.toString(); };
            last = text((*row)[u"Last Name"]);
            first = text((*row)[u"First Name"]);
        }
    } catch (const db::DbError& e) {
        core::CloseConnection(c);
        // A failed read ends here with ID 0 and the error text, so no entry is attempted.
        return {0, QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description(), QString()};
    }
    // Closed before the entry is written, since the names are already copied out.
    core::CloseConnection(c);
    return clients::PutOnWaitingList(clientId, first, last);
}

} // namespace cases
