/*
 * Turns menu choices into calls on the menu-target registry: windows open by class name, and
 * reports go either to an opener registered under their own id or to the general report runner.
 * Lookups come before the hourglass, so a name that is not registered returns false without the
 * pointer changing.
 */
#include "mainwindow/MenuCommands.h"

#include "core/DateEntry.h"
#include "core/GeneralDate.h"
#include "mainwindow/DateTimeText.h"
#include "mainwindow/MenuTargets.h"
#include "mainwindow/ReportRequests.h"
#include "platform/base/Clock.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace mainwindow {

namespace {

bool runReport(const QString& id, const QDate& date = QDate())
{
    // a report with a launcher of its own
    if (date.isNull() && hasMenuTarget(id)) {
        ui::WaitCursor hourglass;
        return openMenuTarget(id);
    }
    // Requests with a date always take this way, since an opener is given only the id and could
    // not receive the date.
    const ReportRunner run = menuTargets().reportRunner();
    if (!run)
        return false;
    ui::WaitCursor hourglass;
    run(menuReportRequest(id, date));
    return true;
}

} // namespace

bool OpenMenuWindow(const QString& windowClass)
{
    if (!hasMenuTarget(windowClass))
        return false;
    ui::WaitCursor hourglass;
    return openMenuTarget(windowClass);
}

bool RunMenuReport(const QString& id) { return runReport(id); }

void RunSummaryByEntryPerson()
{
    QString proposed = core::ShortDateText(platform::clock().now().date());
    for (;;) {
        const QString answer =
            ui::InputBox(QStringLiteral("Enter Date to Report:"), QStringLiteral("Daily Receipts by Person"), proposed);
        if (answer.isEmpty())
            return;
        if (const auto date = core::ParseDateEntry(answer)) {
            runReport(QStringLiteral("R4"), *date);
            return;
        }
        ui::MsgBox(QStringLiteral("That is not a valid date. Please re-enter or cancel."), ui::vbOKOnly);
        // The rejected text is offered again for correction, in place of today's date.
        proposed = answer;
    }
}

void ConfirmPosting()
{
    const int answer = ui::MsgBox(QStringLiteral("Posting requires that no one be using Corvane while it is "
                                                 "processing.\n\n"
                                                 "Do you wish to proceed at this time?"),
                                  ui::vbYesNo, QStringLiteral("Confirm Posting"));
    // OpenMenuWindow puts up the hourglass only now, after the question has been answered.
    if (answer == ui::vbYes)
        OpenMenuWindow(QStringLiteral("frmCVPost"));
}

void ShowNotYetImplemented() { ui::MsgBox(QStringLiteral("Not yet implemented."), ui::vbOKOnly); }

} // namespace mainwindow
