#pragma once
// A window's Tab order, declared once as the chain of its controls. A
// multi-line box in the chain passes Tab on to the next control instead of
// typing a tab character.
#include <initializer_list>
#include <vector>

class QTabWidget;
class QWidget;

namespace core {

void SetTabOrder(std::initializer_list<QWidget*> chain);
// The same for a chain built by code; null entries are left out.
void SetTabOrder(const std::vector<QWidget*>& chain);

// Tab and Shift+Tab along `chain` through every page of `pages`: the next
// control that can take the focus gets it, its page shown first when it lies
// on a page that is not current (a page whose tab is hidden is passed over,
// as are disabled controls and the unchecked options of a group). False when
// the focus is not in the chain (Qt's own order applies then).
bool FocusAcrossPages(const std::vector<QWidget*>& chain, QTabWidget* pages, bool forward);

// Every multi-line box of the window passes Tab on, those of its pages made
// later (core::LazyPage) as they are made (the detail-window base does this
// for each of its windows when it first loads its record).
void TabLeavesMultiLineBoxes(QWidget* window);

} // namespace core
