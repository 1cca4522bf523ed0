#pragma once
// What the combine window shows of a client as its ID is typed, and how it
// reads the typed IDs.
#include <QString>

#include <array>
#include <optional>

namespace db {
class Connection;
}

namespace clienttools {

// A whole number in the 32-bit range typed (or pasted) into a box.
std::optional<int> ParseClientId(const QString& text);

// The six lines of a client: name, the address packed upward from line 1,
// "DOB: " on line 4 and "SSN: " on line 5; "ID not on File" alone when the
// ID has no row. Throws db::DbError.
std::array<QString, 6> CombineDisplayLines(db::Connection& connection, int clientId);

// A stored number in the form "###-##-####" (text that is not digits as stored).
QString FormatSsn(const QString& stored);

// True when the client has a row.
bool ClientOnFile(db::Connection& connection, int clientId);

} // namespace clienttools
