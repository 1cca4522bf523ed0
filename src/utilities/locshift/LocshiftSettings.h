#pragma once
// What Locshift reads from the settings store and writes back: the products'
// data locations and the server settings of Corvane and of Brevane with its
// companion Sarnel. Corvane's server password lives in libpq's password file
// (keyed by server and user), Brevane's and Sarnel's in the settings store,
// where those products read them; none is ever handed out to be shown.
#include "utilities/locshift/Products.h"

#include <QString>

#include <map>

namespace locshift {

// A server's values as a frame shows them.
struct ServerValues {
    QString server;
    bool trusted = false; // "Trusted Connection" other than exactly "No"
    QString user; // only when not trusted
    bool passwordStored = false; // only when not trusted: the box holds the placeholder
};

// What the window's load shows.
struct LocshiftView {
    // Each product's location as its box shows it; a product whose location
    // is empty gets no frame, except Brevane, which is shown when Brevane or
    // Sarnel has a server name.
    std::map<ProductId, QString> locations;
    bool brevaneShown = false;
    ServerValues brevane; // from "BV" (empty when only Sarnel has a server name)
    bool corvaneOnServer = false; // "Datasource Type" is exactly "SQL Server"
    ServerValues corvane; // from "CV", only on the server

    bool shown(ProductId id) const;
};

LocshiftView ReadLocshiftSettings();

// A password box at Update or Test: left as it was (the stored password
// stays, and a test uses it) or typed (an empty one: no password).
struct PasswordEntry {
    bool typed = false;
    QString text;
};

// A frame's server values at Update or Test.
struct ServerEntry {
    QString server;
    bool trusted = false;
    QString user;
    PasswordEntry password;
};

enum class UpdateOutcome {
    Saved, // written
    NotThere, // the marker file is not at the location: nothing written
    Refused, // a box said why: nothing written
};

// Pellith, Taviel, Quenmar or Dellmor: the location saved when the marker
// file is there.
UpdateOutcome UpdateLocation(const Product& product, const QString& location);

// Corvane: the location and the data source type; on the server also the
// server, the kind of logon, the user and (in the password file) the
// password; a trusted logon removes the user and the password. Under
// "Access" the server values stay as they are. A server name or user with
// ";" is refused (the connection strings are built from them).
UpdateOutcome UpdateCorvane(const QString& location, bool onServer, const ServerEntry& entry);

// Brevane: a location that is not empty is checked and saved, an empty one
// deletes "BV Data Path"; the server values go to "BV" and to "Sarnel", each
// only where a server name is stored already. A password is written only
// when typed; a trusted logon deletes the user and the password.
UpdateOutcome UpdateBrevane(const QString& location, const ServerEntry& entry);

// The password a test uses when the placeholder was left: Corvane's from the
// password file (for the stored server and user), Brevane's from the
// settings store.
QString StoredServerPassword(ProductId id);

} // namespace locshift
