#include "core/CombineClients.h"

#include "core/ClientPhotoMerge.h"
#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/HeldRows.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <algorithm>
#include <optional>

namespace core {

namespace {

using db::Value;

// A client-keyed table: the column that names the client and, for the two
// tables whose rows the destination may already have, the column that tells
// a duplicate.
struct ClientKeyedTable {
    const char* table;
    const char* clientColumn;
    const char* duplicateColumn;
};

// In the order the rows move.
constexpr ClientKeyedTable kTables[] = {
    {"Client Criminal History", "Client ID", nullptr},
    {"Blacklist", "Client_ID", "Agency_ID"},
    {"Cases", "People ID", nullptr},
    {"Clients/Skills Cross Reference", "Client ID", "Skill ID"},
    {"Payments Received", "Client ID", nullptr},
    {"Restitution Orders", "Client ID", nullptr},
    {"Restitution Received", "Client ID", nullptr},
    {"Work Schedules", "Client ID", nullptr},
    {"Work Schedule Line Items", "Client ID", nullptr},
    {"Mail Merge Notices", "Client ID", nullptr},
};

QString bracketed(const char* name) { return u'[' + QString::fromLatin1(name) + u']'; }

const QString kNotAllMoved = QStringLiteral("Not all the client information transferred.\r\n"
                                            "Make sure everyone is out of the client record and try again.");

class Combination {
public:
    Combination(int destination, int source, int savedPointer, const std::function<void(const char*)>& afterStep)
        : destination_(destination), source_(source), saved_(savedPointer), afterStep_(afterStep)
    {
    }

    CombineOutcome run()
    {
        if (!OpenConnection(conn_, session().MainConnectionString, false))
            return CombineOutcome::Refused;
        CombineOutcome outcome = CombineOutcome::Incomplete;
        try {
            // rows moved to a client that is not there would be lost with the source
            if (conn_.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE ID = ?"), {Value(destination_)}).toInt()
                == 0) {
                box(QStringLiteral("Cannot find destination client record. This should never happen."), ui::vbCritical);
                outcome = CombineOutcome::Refused;
            } else {
                outcome = combineAll();
            }
        } catch (const db::DbError& e) {
            box(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description()
                    + QStringLiteral("\r\n\r\n") + kNotAllMoved,
                ui::vbCritical);
        }
        CloseConnection(conn_);
        return outcome;
    }

private:
    // A box of the operation itself is shown with the pointer the caller had.
    int box(const QString& prompt, int style)
    {
        const int hourglass = ui::mousePointer();
        ui::setMousePointer(saved_);
        const int answer = ui::MsgBox(prompt, style);
        ui::setMousePointer(hourglass);
        return answer;
    }

    void step(const char* name)
    {
        if (afterStep_)
            afterStep_(name);
    }

    // All of it in one transaction: a row that a window elsewhere holds is
    // waited for, with a reminder now and then, as DeleteRecord waits; the
    // transaction is never open while the person is asked.
    CombineOutcome combineAll()
    {
        std::optional<db::DbError> failure;
        const RetryOutcome retried = RetryDelete(
            [this] {
                conn_.SetBatchMode(true);
                conn_.BeginTransaction();
                try {
                    combineOnce();
                    conn_.CommitTransaction();
                } catch (...) {
                    if (conn_.InTransaction())
                        conn_.RollbackTransaction();
                    throw;
                }
            },
            true, failure);
        if (retried == RetryOutcome::Failed && failure)
            throw *failure;
        if (retried != RetryOutcome::Done) {
            box(kNotAllMoved, ui::vbInformation);
            return CombineOutcome::Incomplete;
        }
        return CombineOutcome::Complete;
    }

    void combineOnce()
    {
        // the rows of both clients and of the source's tables held still, and
        // none of them open in a window elsewhere (one look a table)
        const HeldRows clients = FindHeldRows(
            conn_, {QStringLiteral("Clients"), QStringLiteral("ID IN (?, ?)"), {Value(source_), Value(destination_)}, {}});
        if (clients.any())
            throw HeldRowsError(clients);
        bool moved = false;
        for (const ClientKeyedTable& t : kTables) {
            const HeldRows rows = FindHeldRows(
                conn_, {QString::fromLatin1(t.table), bracketed(t.clientColumn) + QStringLiteral(" = ?"), {Value(source_)}, {}});
            if (rows.any())
                throw HeldRowsError(rows);
            moved = moved || !rows.ids.empty();
        }
        const bool sourceOnFile = std::find(clients.ids.begin(), clients.ids.end(), qint64(source_)) != clients.ids.end();
        if (!sourceOnFile && !moved)
            return; // combined already: nothing is moved or noted a second time
        if (!std::count(clients.ids.begin(), clients.ids.end(), qint64(destination_)))
            throw db::DbError(db::err::RowChanged, QStringLiteral("Cannot find destination client record."));
        for (const ClientKeyedTable& t : kTables) {
            if (t.duplicateColumn)
                dropDuplicates(t);
            conn_.Execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(bracketed(t.table), bracketed(t.clientColumn)),
                          {Value(destination_), Value(source_)});
            step(t.table);
        }
        conn_.Execute(QStringLiteral("DELETE FROM Clients WHERE ID = ?"), {Value(source_)});
        step("Clients");
        recordInDestination();
        step("Notes");
    }

    // The source's rows that the destination has already (or that repeat an
    // earlier row of the source) are dropped, not moved.
    void dropDuplicates(const ClientKeyedTable& t)
    {
        const QString table = bracketed(t.table);
        const QString client = bracketed(t.clientColumn);
        const QString value = bracketed(t.duplicateColumn);
        conn_.Execute(
            QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IN (SELECT %3 FROM %1 WHERE %2 = ?)").arg(table, client, value),
            {Value(source_), Value(destination_)});
        conn_.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ? AND %3 IS NOT NULL AND ID NOT IN "
                                     "(SELECT MIN(ID) FROM %1 WHERE %2 = ? GROUP BY %3)")
                          .arg(table, client, value),
                      {Value(source_), Value(source_)});
    }

    void recordInDestination()
    {
        const QString line = QStringLiteral("Transferred %1 to %2 on %3 by %4")
                                 .arg(QString::number(source_), QString::number(destination_),
                                      GeneralDateText(platform::clock().now()), session().CurrentUserName);
        const QString notes =
            conn_.QueryValue(QStringLiteral("SELECT Notes FROM Clients WHERE ID = ?"), {Value(destination_)}).toString();
        conn_.Execute(QStringLiteral("UPDATE Clients SET Notes = ? WHERE ID = ?"),
                      {Value(notes.isEmpty() ? line : notes + QStringLiteral("\r\n") + line), Value(destination_)});
    }

    const int destination_;
    const int source_;
    const int saved_;
    const std::function<void(const char*)>& afterStep_;
    db::Connection conn_;
};

} // namespace

CombineOutcome CombineClientRecords(int destinationId, int sourceId, QWidget*, const std::function<void(const char*)>& afterStep)
{
    // the duplicate tests would find the source's own rows and delete them
    if (destinationId == sourceId)
        return CombineOutcome::Refused;
    const int saved = ui::mousePointer();
    ui::WaitCursor hourglass;
    const CombineOutcome outcome = Combination(destinationId, sourceId, saved, afterStep).run();
    // the photo follows a source that is gone; a source that stays keeps it
    if (outcome == CombineOutcome::Complete)
        MergeClientPhoto(destinationId, sourceId);
    return outcome;
}

} // namespace core
