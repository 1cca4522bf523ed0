/*
 * Holds one claim at a time, on a side file for SQLite or on a separate Connection otherwise.
 * take() moves the opened object into its member only after the claim succeeds, so a refusal or an
 * exception destroys it and leaves the guard unheld.
 */
#include "platform/db/RunGuard.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/FileLocks.h"

#include "platform/base/Paths.h"

namespace db {

RunGuard::RunGuard() = default;

RunGuard::~RunGuard() { release(); }

bool RunGuard::take(const QString& connectionString, const QString& name)
{
    // An earlier claim is given up first, even if the new one then fails.
    release();
    const ConnectionInfo info = ConnectionInfo::parse(connectionString);
    if (info.engine == Engine::Sqlite) {
        auto side = std::make_unique<detail::SideFile>(platform::findFileNoCase(platform::nativePath(info.file)));
        if (!side->isOpen())
            throw DbError(err::Command, QStringLiteral("Cannot open the lock file of '%1': %2").arg(info.file, side->error()));
        key_ = detail::fnv1a32(detail::claimKey(name).toUtf8());
        if (!side->tryClaim(key_, 0))
            return false;
        side_ = std::move(side);
    } else {
        auto server = std::make_unique<Connection>();
        server->Open(connectionString);
        if (!server->TryClaim(name, 0))
            return false;
        server_ = std::move(server);
    }
    held_ = true;
    return true;
}

void RunGuard::release()
{
    held_ = false;
    side_.reset(); // closing the description lets its locks go
    if (server_) {
        // The destructor calls this too, and an exception leaving a destructor would end the
        // program.
        try {
            server_->Close();
        } catch (const DbError&) {
        }
        server_.reset();
    }
}

} // namespace db
