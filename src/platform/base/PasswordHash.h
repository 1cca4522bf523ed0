#pragma once
// The stored form of logon passwords: an Argon2id hash string (libsodium) of
// the password in upper case, so that logons compare without regard to case
// while the password itself is never stored. A stored Null means "no
// password"; that case is the caller's (it never reaches these functions).
//
// The cost is the interactive cost meant for logons; only the test harness
// lowers it (setLowestPasswordCost), never a program or its environment.
#include <QString>

namespace platform {

// Tests: the lowest cost the algorithm allows, until the application context
// is reset (the test harness sets it at the start of every test).
void setLowestPasswordCost(bool lowest);

// A new hash of the password (upper-cased first), with a fresh salt.
// Throws std::runtime_error when the hash cannot be made (out of memory).
QString hashPassword(const QString& password);

// True when stored is a hash of the password in upper case. A stored text
// that is not a hash (see isPasswordHash) never verifies.
bool verifyPassword(const QString& password, const QString& stored);

// True when text has the form of a stored hash ("$argon2id$...").
bool isPasswordHash(const QString& text);

} // namespace platform
