#pragma once
// The user window's password box (ui::PasswordPlaceholder): masked, of any
// length, never showing a stored password; emptying the box removes the
// password, leaving it keeps the stored one.
#include "platform/db/Value.h"
#include "platform/ui/PasswordPlaceholder.h"

namespace administration {

class PasswordBox : public ui::PasswordPlaceholder {
public:
    // passwords are stored as hashes: the box takes any length, as the logon does
    using ui::PasswordPlaceholder::PasswordPlaceholder;

    // Shows what is stored: the placeholder for a password, empty for none.
    void show(const db::Value& stored) { PasswordPlaceholder::show(!stored.isNull() && !stored.toString().isEmpty()); }
    // True when OK stores a new value (valueToStore): something was typed.
    bool changed() const { return typed() && !showsPlaceholder(); }
    // Null for no password, else the hash of the typed text.
    db::Value valueToStore() const;
};

} // namespace administration
