#pragma once
// A server password box (ui::PasswordPlaceholder): masked, never showing a
// stored password; a box left as it was keeps the stored password.
#include "platform/ui/PasswordPlaceholder.h"
#include "utilities/locshift/LocshiftSettings.h"

namespace locshift {

class PasswordField : public ui::PasswordPlaceholder {
public:
    using ui::PasswordPlaceholder::PasswordPlaceholder;

    // Left as it was, or typed (with what was typed).
    PasswordEntry entry() const;
};

} // namespace locshift
