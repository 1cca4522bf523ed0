/*
 * Turns the box's text into a storable value: null when empty, otherwise a hash.
 */
#include "administration/PasswordBox.h"

#include "platform/base/PasswordHash.h"

namespace administration {

// To be called only when changed() is true, as writeUnbound in UserMaint does.
db::Value PasswordBox::valueToStore() const
{
    const QString typed = text();
    if (typed.isEmpty())
        return db::Value();
    return db::Value(platform::hashPassword(typed));
}

} // namespace administration
