#pragma once
// The rules' progress shown in the shared message window, and the report of
// a rebuild that failed.
#include "disqualifications/RuleTypes.h"

namespace disqualifications {

// Shows the message window with the caption and its status line.
void ShowProgressWindow(const QString& caption);
void CloseProgressWindow();
// Progress into the message window (label, status line, caption); yielding
// repaints it and lets pending events other than input through. Without
// details only the yield is wired.
Progress MessageWindowProgress(bool details = true);

// "Error " number, the description, and that the disqualifications were left
// as they were.
void ReportRuleFailure(const RuleResult& result);

// How many automatic entries a rebuild left because windows elsewhere held
// them; nothing when none.
void ReportEntriesLeftHeld(long long held);

} // namespace disqualifications
