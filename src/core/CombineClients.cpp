#include "core/CombineClients.h"

#include "core/ClientPhotoMerge.h"
#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

namespace {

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

class Combination {
public:
    Combination(int destination, int source, int savedPointer)
        : destination_(destination), source_(source), saved_(savedPointer) {}

    // True once the source client's row has been deleted.
    bool sourceDeleted() const { return sourceDeleted_; }

    CombineOutcome run()
    {
        if (!OpenConnection(conn_, session().MainConnectionString, false))
            return CombineOutcome::Refused;
        try {
            // rows moved to a client that is not there would be lost with the source
            if (conn_.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE ID = ?"), {db::Value(destination_)}).toInt() == 0) {
                box(QStringLiteral("Cannot find destination client record. This should never happen."), ui::vbCritical);
                CloseConnection(conn_);
                return CombineOutcome::Refused;
            }
            for (const ClientKeyedTable& t : kTables)
                moveRows(t);
            if (complete_)
                deleteSource();
            if (complete_) {
                // a combination already finished (no source, nothing of it
                // left to move) is not recorded a second time
                if (sourceDeleted_ || moved_ > 0)
                    recordInDestination();
            } else
                box(QStringLiteral("Not all the client information transferred.\r\n"
                                   "Make sure everyone is out of the client record and try again."),
                    ui::vbInformation);
        } catch (const db::DbError& e) {
            // a statement that cannot run ends the work; what moved stays moved
            complete_ = false;
            box(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description()
                    + QStringLiteral("\r\n\r\nNot all the client information transferred.\r\n"
                                     "Make sure everyone is out of the client record and try again."),
                ui::vbCritical);
        }
        CloseConnection(conn_);
        return complete_ ? CombineOutcome::Complete : CombineOutcome::Incomplete;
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

    // Claims the row through the field; a refusal (shown) ends the moving.
    bool claim(db::Recordset& rs, const QString& column)
    {
        if (CanEditRecord(rs[column], true, &conn_) == ClaimGranted)
            return true;
        complete_ = false;
        return false;
    }

    void moveRows(const ClientKeyedTable& t)
    {
        const QString client = QString::fromLatin1(t.clientColumn);
        QString columns = QStringLiteral("ID, ") + bracketed(t.clientColumn);
        if (t.duplicateColumn)
            columns += QStringLiteral(", ") + bracketed(t.duplicateColumn);
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns, bracketed(t.table), bracketed(t.clientColumn)),
                conn_, db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(source_)});
        while (!rs.Eof()) {
            // once one row is refused, the rest are still claimed (each busy
            // one is reported) but none is changed
            if (claim(rs, client) && complete_) {
                if (t.duplicateColumn && destinationHas(t, rs.value(QString::fromLatin1(t.duplicateColumn)))) {
                    if (DeleteRecord(rs))
                        ++moved_;
                    else
                        giveUp(rs);
                } else {
                    rs[client] = db::Value(destination_);
                    if (UpdateRecord(rs))
                        ++moved_;
                    else
                        giveUp(rs);
                }
            } else if (rs.editMode() != db::EditMode::None) {
                rs.CancelUpdate(); // release the claim without writing
            }
            rs.MoveNext();
        }
        CloseRecordset(rs);
    }

    // A row that could not be written keeps its client, so the source must stay.
    void giveUp(db::Recordset& rs)
    {
        complete_ = false;
        if (rs.editMode() != db::EditMode::None)
            rs.CancelUpdate();
    }

    bool destinationHas(const ClientKeyedTable& t, const db::Value& value)
    {
        db::Recordset dup;
        dup.Open(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? AND %3 = ?")
                     .arg(bracketed(t.table), bracketed(t.duplicateColumn), bracketed(t.clientColumn)),
                 conn_, db::CursorType::Keyset, db::LockType::ReadOnly, {value, db::Value(destination_)});
        const bool found = !dup.Eof();
        CloseRecordset(dup);
        return found;
    }

    void deleteSource()
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Clients WHERE ID = ?"), conn_, db::CursorType::Keyset, db::LockType::Pessimistic,
                {db::Value(source_)});
        if (rs.RecordCount() > 1) {
            box(QStringLiteral("Found multiple client records to delete. This should never happen."), ui::vbCritical);
        } else if (!rs.Eof() && claim(rs, QStringLiteral("First Name"))) {
            if (DeleteRecord(rs))
                sourceDeleted_ = true;
            else
                giveUp(rs);
        }
        CloseRecordset(rs);
    }

    void recordInDestination()
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Clients WHERE ID = ?"), conn_, db::CursorType::Keyset, db::LockType::Pessimistic,
                {db::Value(destination_)});
        if (rs.Eof()) {
            box(QStringLiteral("Cannot find destination client record. This should never happen."), ui::vbCritical);
        } else if (!claim(rs, QStringLiteral("First Name"))) {
            box(QStringLiteral("Unable to record combine in client record."), ui::vbCritical);
        } else {
            const QString line = QStringLiteral("Transferred %1 to %2 on %3 by %4")
                                     .arg(QString::number(source_), QString::number(destination_),
                                          GeneralDateText(platform::clock().now()), session().CurrentUserName);
            const QString notes = rs[u"Notes"].toString();
            rs[u"Notes"] = db::Value(notes.isEmpty() ? line : notes + QStringLiteral("\r\n") + line);
            if (!UpdateRecord(rs))
                giveUp(rs);
        }
        CloseRecordset(rs);
    }

    const int destination_;
    const int source_;
    const int saved_;
    db::Connection conn_;
    bool complete_ = true;
    bool sourceDeleted_ = false;
    int moved_ = 0; // rows of the source moved to the destination (or dropped as duplicates)
};

} // namespace

CombineOutcome CombineClientRecords(int destinationId, int sourceId, QWidget*)
{
    // the duplicate tests would find the source's own rows and delete them
    if (destinationId == sourceId)
        return CombineOutcome::Refused;
    const int saved = ui::mousePointer();
    ui::WaitCursor hourglass;
    Combination combination(destinationId, sourceId, saved);
    const CombineOutcome outcome = combination.run();
    // the photo follows a source that is gone; a source that stays keeps it
    if (outcome == CombineOutcome::Complete || combination.sourceDeleted())
        MergeClientPhoto(destinationId, sourceId);
    return outcome;
}

} // namespace core
