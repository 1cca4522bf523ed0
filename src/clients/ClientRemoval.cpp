/*
 * Builds the step lists by which core removes a client or a client's skill entry, and runs the
 * first of them in RemoveClient. The client's list refuses one found in Cases, deletes the rows of
 * kClientRows over the connection handed to it, and deletes the photo file in afterRemoved.
 * Another dependent table to be cleared with the client is added to kClientRows.
 */
#include "clients/ClientRemoval.h"

#include "core/FileTools.h"
#include "core/Pictures.h"
#include "core/RowWrites.h"
#include "core/SkillEntryRemoval.h"
#include "platform/db/Connection.h"

#include <QFileInfo>

namespace clients {

namespace {

// Deleted before the client row, in this order; an entry open in its
// window elsewhere is waited for.
struct ClientRows {
    const char* table;
    // Takes exactly one placeholder, since the loop in ClientRemovalSteps binds the client's ID as
    // the only value.
    const char* where;
};
constexpr ClientRows kClientRows[] = {
    {"Client Criminal History", "[Client ID] = ?"},
    {"Clients/Skills Cross Reference", "[Client ID] = ?"},
    {"Blacklist", "Client_ID = ?"},
};

void deletePhoto(int clientId)
{
    const QString path = core::ClientPhotoPath(clientId);
    const QString found = core::FileExists(path);
    // The folder comes from the expected path and the name from what FileExists returned; an empty
    // answer means there is no photo, and nothing is deleted.
    if (!found.isEmpty())
        core::DeleteFileChecked(QFileInfo(path).absolutePath() + u'/' + found);
}

} // namespace

core::RemoveSteps ClientRemovalSteps()
{
    core::RemoveSteps steps =
        core::RowRemovalSteps(QStringLiteral("Clients"), QStringLiteral("Are you sure you want to remove Client entry?"),
                              QStringLiteral("That record may be in use elsewhere. Try again later."))
            .refusedWhileUsed(QStringLiteral("SELECT ID FROM Cases WHERE [People ID] = ?"),
                              QStringLiteral("This client has %1 case(s). Cannot delete."));
    steps.deleteDependents = {{[](db::Connection& c, std::int32_t id) {
                                   for (const ClientRows& rows : kClientRows)
                                       core::DeleteRowsNotOpenElsewhere(c, QString::fromLatin1(rows.table),
                                                                        QString::fromLatin1(rows.where), {db::Value(id)});
                               },
                               {}}};
    // the photo only once the removal is committed
    steps.afterRemoved = [](std::int32_t id) { deletePhoto(id); };
    return steps;
}

bool RemoveClient(int clientId) { return core::RemoveRow(clientId, ClientRemovalSteps()); }

core::RemoveSteps ClientSkillRemovalSteps()
{
    return core::SkillEntryRemovalSteps(QStringLiteral("[Clients/Skills Cross Reference]"), QStringLiteral("Client"));
}

} // namespace clients
