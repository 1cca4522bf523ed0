/*
 * Finds the photo file that belongs to a client ID and writes it into that client's database row,
 * reporting success only when the row was updated.
 */
#include "cases/CasePhoto.h"

#include "cases/CaseValidation.h"
#include "cases/LongFields.h"
#include "core/Connections.h"
#include "core/FileTools.h"
#include "core/Pictures.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QFileInfo>

#include <limits>

namespace cases {

namespace {

constexpr std::int32_t kSingleWriteLimit = 1048576;

} // namespace

bool StoreClientPhotoInRecord(const QString& clientBox)
{
    if (!IsWholeNumberText(clientBox))
        return false;
    bool ok = false;
    const qlonglong id = clientBox.trimmed().toLongLong(&ok);
    // The ID is handed on as a 32-bit int; 2147483648 would change its value in the cast, so it is
    // refused here.
    if (!ok || id > std::numeric_limits<std::int32_t>::max())
        return false;
    const QString path = core::ClientPhotoPath(int(id));
    const QString found = core::FileExists(path);
    if (found.isEmpty())
        return false;
    // FileExists gives the name it found without the folder, so the folder is put back in front.
    const QString file = QFileInfo(path).absolutePath() + u'/' + found;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    bool stored = false;
    db::Recordset rs;
    try {
        // Pessimistic locking claims the row for the edit, so a row being changed elsewhere ends
        // in the catch below and is not overwritten.
        rs.Open(QStringLiteral("SELECT ID, Photograph FROM Clients WHERE ID = ?"), c, db::CursorType::Keyset,
                db::LockType::Pessimistic, {db::Value(int(id))});
        if (!rs.Eof() && cases::FileToBlob(file, rs[u"Photograph"], kSingleWriteLimit))
            stored = core::UpdateRecord(rs);
    } catch (const db::DbError& e) {
        // a client row someone is changing keeps its photo until the next letter
        if (e.number() != db::err::ClaimedElsewhere)
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\n' + e.description(), ui::vbExclamation);
    }
    // Reached after a database error as well; the recordset is closed before the connection it
    // uses.
    core::CloseRecordset(rs);
    core::CloseConnection(c);
    return stored;
}

} // namespace cases
