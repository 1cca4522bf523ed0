/*
 * Chooses the separator by length alone; a code already holding its hyphen has 10 characters and
 * stays unchanged.
 */
#include "core/PostalCode.h"

namespace core {

QString FormatPostalCode(const QString& code)
{
    if (code.size() == 9)
        return code.left(5) + u'-' + code.right(4);
    if (code.size() == 6)
        return code.left(3) + u' ' + code.right(3);
    return code;
}

} // namespace core
