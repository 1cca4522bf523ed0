#pragma once
// Test SQL: a logon to the server with a frame's values, each handed to the
// server as a value of its own (no connection string is made of them, so a
// ";" or "=" typed into a box is part of that box's value). Nothing is saved.
#include "utilities/locshift/LocshiftSettings.h"

#include "platform/db/ConnectionString.h"

namespace locshift {

// The connection values of a test: the typed server, the catalog and, unless
// trusted (the operating-system user's own logon), the typed user and the
// typed password, or `storedPassword` where the placeholder was left.
db::ConnectionInfo ServerTestInfo(const ServerEntry& entry, const QString& catalog, const QString& storedPassword);

// Connects with those values through the system's opening rules (which say
// what went wrong themselves) and says "<product> test successful." or
// "<product> test failed."; true when the logon went through.
bool TestServerLogon(const QString& product, const ServerEntry& entry, const QString& catalog, const QString& storedPassword);

} // namespace locshift
