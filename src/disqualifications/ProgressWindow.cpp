/*
 * Connects the rules' progress callbacks to the shared message window and words the closing
 * messages. The callbacks change a window that is already there, so ShowProgressWindow comes
 * before them and CloseProgressWindow after the run.
 */
#include "disqualifications/ProgressWindow.h"

#include "core/WindowClosing.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>

namespace disqualifications {

namespace {

// Clicks and keys stay queued while the window repaints, so the person cannot start another
// command in the middle of a transaction.
void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

void ShowProgressWindow(const QString& caption)
{
    core::ShowMessageStatus(caption, QString());
    core::SetMessageWindowStatus(QString());
}

void CloseProgressWindow() { core::ShowMessageStatus(QString(), QString()); }

Progress MessageWindowProgress(bool details)
{
    Progress p;
    // Set before the details are looked at, so a run without texts still lets the program repaint.
    p.yield = &letEventsThrough;
    if (!details)
        return p;
    p.caption = &core::SetMessageWindowCaption;
    p.step = &core::SetMessageWindowText;
    p.count = &core::SetMessageWindowStatus;
    return p;
}

void ReportRuleFailure(const RuleResult& result)
{
    ui::MsgBox(QStringLiteral("Error %1\r%2\r\rThe disqualifications were not rebuilt; they were left as they were.")
                   .arg(result.errorNumber)
                   .arg(result.description),
               ui::vbOKOnly | ui::vbExclamation);
}

void ReportEntriesLeftHeld(long long held)
{
    if (held > 0)
        ui::MsgBox(QStringLiteral("%1 automatic disqualifications are being updated elsewhere and were left as they are. "
                                  "Run Rebuild Disqualifications again later to rebuild them.")
                       .arg(held),
                   ui::vbOKOnly | ui::vbInformation);
}

} // namespace disqualifications
