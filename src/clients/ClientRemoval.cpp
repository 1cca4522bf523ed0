#include "clients/ClientRemoval.h"

#include "core/Connections.h"
#include "core/FileTools.h"
#include "core/Pictures.h"
#include "core/RemovalSession.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QFileInfo>

namespace clients {

namespace {

// Deleted before the client row, in this order.
constexpr const char* kClientRows[] = {
    "FROM [Client Criminal History] WHERE [Client ID] = ?",
    "FROM [Clients/Skills Cross Reference] WHERE [Client ID] = ?",
    "FROM Blacklist WHERE Client_ID = ?",
};

void deletePhoto(int clientId)
{
    const QString path = core::ClientPhotoPath(clientId);
    const QString found = core::FileExists(path);
    if (!found.isEmpty())
        core::DeleteFileChecked(QFileInfo(path).absolutePath() + u'/' + found);
}

} // namespace

bool RemoveClient(int clientId)
{
    ui::WaitCursor hourglass;
    const core::Session& s = core::session();
    core::RemovalSession removal;
    if (!removal.open())
        return false;
    db::Connection& conn = removal.connection();
    bool removed = false;
    try {
        const long cases = long(conn.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE [People ID] = ?"),
                                                {db::Value(clientId)})
                                    .toLong());
        if (cases > 0) {
            ui::MsgBox(QStringLiteral("This client has ") + QString::number(cases) + QStringLiteral(" case(s). Cannot delete."),
                       ui::vbInformation);
        } else if (ui::MsgBox(QStringLiteral("Are you sure you want to remove Client entry?"), ui::vbYesNo | ui::vbQuestion)
                   == ui::vbYes) {
            db::Recordset client;
            client.Open(QStringLiteral("SELECT * FROM Clients WHERE [ID] = ?"), conn, db::CursorType::Keyset,
                        db::LockType::Pessimistic, {db::Value(clientId)});
            if (client.Eof()) {
                ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
            } else {
                removal.begin();
                bool ok = true;
                for (const char* rows : kClientRows)
                    ok = ok && core::ExecuteSQL(conn, s.SQLDeleteVerb + QString::fromLatin1(rows), {db::Value(clientId)}) == 0;
                ok = ok && core::DeleteRecord(client, false, s.IsAccess);
                removed = removal.end(ok, QStringLiteral("That record may be in use elsewhere. Try again later."));
                core::RefreshJetCache(conn, s.IsAccess);
            }
            core::CloseRecordset(client);
        }
    } catch (const db::DbError& e) {
        removal.fail(e);
    }
    // the photo only once the removal is committed
    if (removed)
        deletePhoto(clientId);
    return removed;
}

} // namespace clients
