#pragma once
// The screen's mouse pointer: one value for the whole program, as the system
// uses it ("remember the pointer, show the hourglass, put it back").

namespace ui {

enum MousePointerValue : int {
    vbDefault = 0,
    vbArrow = 1,
    vbCrosshair = 2,
    vbIbeam = 3,
    vbHourglass = 11,
    vbArrowHourglass = 13,
};

// The pointer shown over every window of the program (vbDefault: each
// window's own).
int mousePointer();
void setMousePointer(int pointer);

// The hourglass for the life of the object; the previous pointer comes back.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    int saved_;
};

} // namespace ui
