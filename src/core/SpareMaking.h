#pragma once
// The making of a window class that has spares (platform/ui/SpareForms.h),
// in three steps of the window's own: the reads its first load runs sent
// ahead, the widgets (nothing of the database, the settings or the session),
// and what the session decides (the databases of its record and lists, what
// the settings show or hide, its size). Made for use, all three in that order
// inside one settings read; made as a spare, the widgets only (their layouts
// sized ahead), the other two when it is taken.
#include "platform/ui/SpareForms.h"

#include <functional>

class QWidget;

namespace core {

struct MakingSteps {
    std::function<void()> sendReadsAhead;
    std::function<void()> makeWidgets;
    std::function<void()> useSession;
};

// The constructor's work.
void MakeWindow(QWidget& window, ui::Making making, const MakingSteps& steps);
// A spare taken for use.
void TakeUpWindow(const MakingSteps& steps);

} // namespace core
