#pragma once
// Numbers typed into the criteria boxes.
#include <QString>

#include <optional>

namespace statistics {

// The number a text stands for, as the workstation writes numbers or with a
// decimal point, blanks around it and a leading currency sign allowed;
// nothing when it is no number.
std::optional<double> NumericValue(const QString& text);

} // namespace statistics
