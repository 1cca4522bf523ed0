#pragma once
// The case window's controls and their layout: the case fields above at
// fixed places, the tabs below taking the room the window gains, the
// buttons at the right. The first size is the smallest.
#include <vector>

class QWidget;

namespace cases {

struct CaseControls;

// Makes every control of the window into `c` and lays them out on it; the
// Tab order follows the controls' tab indexes.
void LayOutCaseWindow(QWidget& window, CaseControls& c);

// The controls by tab index (0 to 63); index 0 and the indexes of no
// control are null.
std::vector<QWidget*> CaseTabIndexes(const CaseControls& c);

} // namespace cases
