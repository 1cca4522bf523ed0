#pragma once
// The client rule as the client and case windows run it: with the message
// window and a report of a failure.
class QWidget;

namespace disqualifications {

// Runs the client rule (ClientRule.h). Unless shownByCaller, the message
// window shows "Updating disqualifications. Please wait..." while it works;
// with showProgress the rule's step texts and counts go there. A failure is
// reported (ReportRuleFailure) and the client's rows stay as they were.
// `owner` is kept for the callers' order of arguments. True when rebuilt.
bool RebuildClientDisqualifications(int clientId, QWidget* owner, bool shownByCaller = false,
                                    bool showProgress = true, bool skipRemoval = false);

} // namespace disqualifications
