/*
 * Looks after the client side of a case: it confirms a typed client ID, logs a change of client,
 * carries the newest records check date over to the client and starts disqualification rebuilds.
 * CarryOverSavedCase ties the later steps together: it rolls the date up first and then rebuilds
 * the clients that ClientsToRebuild names. ReadNewestRecordsCheckWithCommit belongs before that,
 * inside the transaction, and asks ahead for the value the roll-up needs. The rebuild itself goes
 * through a replaceable function kept in the AppContext.
 */
#include "cases/CaseClient.h"

#include "cases/CaseValidation.h"

#include "core/ActivityLog.h"
#include "core/Connections.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "disqualifications/ClientRebuild.h"

#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/db/ReadAfterCommit.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>

namespace cases {

std::optional<int> ClientOnFile(const QString& clientBoxText)
{
    // Text that is no whole number is turned away before a connection is opened.
    if (!IsWholeNumberText(clientBoxText))
        return std::nullopt;
    const int id = clientBoxText.trimmed().toInt();
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return std::nullopt;
    std::optional<int> found;
    try {
        // A missing row reads as Null. A database error also leaves found empty, so an empty
        // result means that the client was not confirmed, not that it is surely absent.
        if (!connection.QueryValue(QStringLiteral("SELECT ID FROM [Clients] WHERE [ID] = ?"), {db::Value(id)}).isNull())
            found = id;
    } catch (const db::DbError&) {
    }
    core::CloseConnection(connection);
    return found;
}

std::optional<int> TakeClientChange(const QString& caseIdText, const QString& clientBoxText)
{
    const auto client = ClientOnFile(clientBoxText);
    if (!client) {
        ui::MsgBox(QStringLiteral("That Client ID is not on file."), ui::vbInformation);
        return std::nullopt;
    }
    // Logged only after the client has been confirmed, so a refused ID leaves no entry.
    core::WriteActivityLog(QStringLiteral("In Case Detail, Changed Client ID for Case ID ") + caseIdText + QStringLiteral(" to ")
                           + QString::number(*client));
    return client;
}

namespace {

// MAX leaves Nulls out on either engine
const QString kNewestRecordsCheckSql = QStringLiteral("SELECT MAX(Records_Check_Date) FROM Cases WHERE [People ID] = ?");

} // namespace

void ReadNewestRecordsCheckWithCommit(db::Connection& connection, const QString& clientBoxText)
{
    // Without an open transaction there is no commit for the read to go with.
    if (!IsWholeNumberText(clientBoxText) || !connection.InTransaction())
        return;
    // Uses the same SQL constant and the same trimmed number as the later RollUpRecordsCheckDate;
    // the two must stay alike for the value read ahead to match that query.
    db::ReadAheadAfterCommit(connection, {{kNewestRecordsCheckSql, {db::Value(clientBoxText.trimmed().toInt())}}});
}

RollUp RollUpRecordsCheckDate(int clientId)
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return RollUp::NothingToDo;
    RollUp result = RollUp::NothingToDo;
    try {
        const db::Value newest = connection.QueryValue(kNewestRecordsCheckSql, {db::Value(clientId)});
        // Null means that none of the client's cases has a records check date; the client row is
        // then not even opened.
        if (!newest.isNull()) {
            db::Recordset client;
            client.Open(QStringLiteral("SELECT * FROM Clients WHERE ID = ?"), connection, db::CursorType::Keyset, db::LockType::Pessimistic,
                        {db::Value(clientId)});
            if (!client.Eof()) {
                const db::Value last = client[u"Last_Records_Check_Date"].value();
                // The date only moves forward. A newest date four days after the client's gives 4
                // and is taken over; the same day gives 0 and an earlier one a negative number,
                // and both leave the client alone. Times of day do not count.
                if (last.isNull() || last.toDate().daysTo(newest.toDate()) > 0) {
                    // The claim comes before the field is changed. If it is not granted, the user
                    // is told, nothing is written and the result is Busy.
                    if (core::CanEditRecord(client[u"Last_Records_Check_Date"], false, &connection) != core::ClaimGranted) {
                        ui::MsgBox(QStringLiteral("Currently unable to update client record with last records date check."),
                                   ui::vbInformation);
                        result = RollUp::Busy;
                    } else {
                        client[u"Last_Records_Check_Date"] = db::Value(newest.toDateTime());
                        // A failed write drops the pending change before the recordset is closed,
                        // and the result stays NothingToDo.
                        if (core::UpdateRecord(client))
                            result = RollUp::Moved;
                        else
                            core::CancelRecordUpdate(client);
                    }
                }
            }
            core::CloseRecordset(client);
        }
    } catch (const db::DbError&) {
    }
    core::CloseConnection(connection);
    return result;
}

// A case moved from client 5 to client 8 gives both, since each one's cases have changed. With a
// loaded ID of 0 only 8 is given. If the client is the same but the charge differs, that one
// client is given; with neither changed the list is empty.
std::vector<int> ClientsToRebuild(int loadedClientId, int savedClientId, int loadedChargeId, int savedChargeId)
{
    std::vector<int> clients;
    const auto add = [&](int id) {
        if (id > 0 && std::find(clients.begin(), clients.end(), id) == clients.end())
            clients.push_back(id);
    };
    if (savedClientId != loadedClientId) {
        add(loadedClientId);
        add(savedClientId);
    } else if (savedChargeId != loadedChargeId) {
        add(savedClientId);
    }
    return clients;
}

std::vector<int> CarryOverSavedCase(const QString& clientBoxText, int loadedClientId, int loadedChargeId, int savedChargeId,
                                    QWidget* caller)
{
    if (!IsWholeNumberText(clientBoxText))
        return {};
    const int clientId = clientBoxText.trimmed().toInt();
    // The result is not looked at, so a busy client row does not hold up the rebuilds below.
    RollUpRecordsCheckDate(clientId);
    const std::vector<int> clients = ClientsToRebuild(loadedClientId, clientId, loadedChargeId, savedChargeId);
    for (const int id : clients)
        caseRebuildFunction()(id, caller);
    return clients;
}

// Returns a reference, so assigning to it replaces the rebuild for later calls. The holder with
// its default function lives in the AppContext and not in a static variable.
RebuildFunction& caseRebuildFunction()
{
    struct Holder {
        RebuildFunction f = [](int clientId, QWidget* caller) {
            disqualifications::RebuildClientDisqualifications(clientId, caller, false, true, false);
        };
    };
    return platform::AppContext::instance().get<Holder>().f;
}

} // namespace cases
