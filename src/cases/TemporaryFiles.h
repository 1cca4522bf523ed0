#pragma once
// Files that must outlive the action that wrote them (a text editor still
// reading one) but not the program: removed when the program ends.
#include <QString>

namespace cases {

// Removes the file when the program ends (the application context goes).
void RemoveAtProgramEnd(const QString& path);

} // namespace cases
