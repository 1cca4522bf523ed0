#pragma once
// A window's Tab order, declared once as the chain of its controls. A
// multi-line box in the chain passes Tab on to the next control instead of
// typing a tab character.
#include <initializer_list>
#include <vector>

class QWidget;

namespace core {

void SetTabOrder(std::initializer_list<QWidget*> chain);
// The same for a chain built by code; null entries are left out.
void SetTabOrder(const std::vector<QWidget*>& chain);

// Every multi-line box of the window passes Tab on (the detail-window base
// does this for each of its windows when it first loads its record).
void TabLeavesMultiLineBoxes(QWidget* window);

} // namespace core
