#pragma once
// The case window's controls and their layout: the case fields above at
// fixed places, the tabs below taking the room the window gains, the
// buttons at the right. The first size is the smallest.
#include <vector>

class QWidget;

namespace cases {

class frmCaseMaint;

// Makes every control of the window (the members of frmCaseMaint) and lays
// them out; the Tab order follows the controls' tab indexes.
void LayOutCaseWindow(frmCaseMaint& w);

// The controls by tab index (0 to 63); index 0 and the indexes of no
// control are null.
std::vector<QWidget*> CaseTabIndexes(const frmCaseMaint& w);

} // namespace cases
