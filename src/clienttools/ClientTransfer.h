#pragma once
// Sending one client of a laptop's main database, with everything that hangs
// from it, to the office's main database (always a file: the office file in
// the folder of "Remote CV Data Path"). Add copies it as a new client;
// Replace overwrites the office client of the same ID. Each runs in one
// transaction on the office database: every row or none.
#include <QString>

#include <array>

namespace db {
class Connection;
}

namespace clienttools {

// "CV.mdb" in the folder of the "Remote CV Data Path" setting, found without
// regard to letter case; "" when no folder is set.
QString RemoteDatabaseFile();

// Opens the office file by its path (never by a connection string built
// from it, so any folder name opens that file). Throws db::DbError.
void OpenRemoteDatabase(db::Connection& connection, const QString& file);

// One side of the window's comparison.
struct ClientBlock {
    bool found = false;
    std::array<QString, 4> address; // name, then the address lines packed upward, then the city line
    QString ssn; // as stored; "None on file." when missing or empty
    QString birthDate; // "None on file." when missing
    QString created, createdBy, updated, updatedBy;
};

// The client's block from `connection` (throws db::DbError).
ClientBlock ReadClientBlock(db::Connection& connection, int clientId);

enum class TransferResult {
    Transferred, // every row written (nothing shown)
    Declined, // No at the duplicate question: nothing written
    NotTransferred, // refused or failed, rolled back; the person was told
};

// Add: the local client (session's main database) as a new client of the
// office file, with the duplicate question first.
TransferResult AddClientToRemote(int clientId, const QString& remoteFile);

// Replace: the office client of the same ID overwritten, its dependent rows
// deleted and the local ones copied again.
TransferResult ReplaceRemoteClient(int clientId, const QString& remoteFile);

} // namespace clienttools
