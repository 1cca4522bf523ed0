/*
 * Turns the password box's state into the PasswordEntry that updates and tests use.
 */
#include "utilities/locshift/PasswordField.h"

namespace locshift {

PasswordEntry PasswordField::entry() const
{
    if (!typed())
        return {};
    return {true, text()};
}

} // namespace locshift
