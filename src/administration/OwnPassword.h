#pragma once
// The logged-on user's change of the own password, as a plain function.
#include <QString>

#include <cstdint>

namespace administration {

enum class PasswordChange {
    Changed,      // the hash of the new password (or none for an empty one) is stored
    NoUserRecord, // the user's row is gone
    WrongCurrent, // the typed current password does not prove the stored one
    CopiesDiffer, // the two copies of the new password differ (letter case aside)
    NotWritten,   // the row could not be written, or the person gave up waiting for it
};

// Checks `current` against the stored password of user `userId` and stores
// `newPassword` when its two copies agree. A row being changed elsewhere is
// asked about (OK tries again, Cancel gives up); a write error is told.
PasswordChange ChangeOwnPassword(std::int32_t userId, const QString& current, const QString& newPassword,
                                 const QString& verify);

} // namespace administration
