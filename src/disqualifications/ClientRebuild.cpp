/*
 * Runs the client rule for a window, wrapping it in a wait cursor, the message window and a
 * failure report.
 */
#include "disqualifications/ClientRebuild.h"

#include "disqualifications/ClientRule.h"
#include "disqualifications/ProgressWindow.h"
#include "platform/ui/MousePointer.h"

namespace disqualifications {

bool RebuildClientDisqualifications(int clientId, QWidget*, bool shownByCaller, bool showProgress, bool skipRemoval)
{
    ui::WaitCursor hourglass;
    if (!shownByCaller)
        ShowProgressWindow(QStringLiteral("Updating disqualifications. Please wait..."));
    ClientRebuildOptions options;
    options.skipRemoval = skipRemoval;
    options.showProgress = showProgress;
    const RuleResult r = RebuildClientDisqualifications(clientId, options, MessageWindowProgress(showProgress));
    // Closed before the failure is reported, so the report does not appear beside a progress
    // window opened here.
    if (!shownByCaller)
        CloseProgressWindow();
    if (!r)
        ReportRuleFailure(r);
    return r.ok;
}

} // namespace disqualifications
