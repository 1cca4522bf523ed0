#pragma once
// The printed form of a stored postal code.
#include <QString>

namespace core {

// By length alone: 9 characters become "12345-6789", 6 characters "K1A 0B1";
// any other length is returned unchanged.
QString FormatPostalCode(const QString& code);

} // namespace core
