#pragma once
// What a program of one window sets up before it makes its window: the
// application's name, quitting left to the program, the title its messages
// carry, the closing hook of windows, F1's help and the notice of a cut
// paste.
#include <QString>

namespace core {

void StartOneWindowProgram(const QString& programTitle);

} // namespace core
