#pragma once
// The plain functions behind the user windows, on the users database.
#include <cstdint>
#include <optional>

namespace db {
class Connection;
class DbError;
} // namespace db

namespace administration {

// True when a user other than `userId` is an administrator with access.
// Throws db::DbError.
bool OtherAdministratorExists(db::Connection& connection, std::int32_t userId);
// The same on a connection of its own; nothing when the users database
// could not be read (told).
std::optional<bool> OtherAdministratorExists(std::int32_t userId);

// "Error #<number>" and the description, critical.
void ShowDbError(const db::DbError& error);

} // namespace administration
