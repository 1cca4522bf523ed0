/*
 * Takes a start and an end date and builds the processing statistics workbook for that range. Both
 * dates are checked when their box loses the focus and again on Proceed, with the checks standing
 * aside while Cancel is being pressed. The build then runs inside run(), letting events through as
 * it works, and the window closes afterwards.
 */
#include "statistics/frmStatsWorksheets.h"

#include "core/CriteriaLayout.h"
#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "statistics/ProcessingStatsWorkbook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

frmStatsWorksheets::frmStatsWorksheets() : core::RunWindow(QStringLiteral("frmStatsWorksheets"))
{
    setWindowTitle(QStringLiteral("Processing Stats Parameters"));
    const QString today = core::ShortDateText(platform::clock().now().date());
    txtStart = core::MakeDateBox(this, QStringLiteral("txtStart"), 100, today);
    txtEnd = core::MakeDateBox(this, QStringLiteral("txtEnd"), 100, today);
    const char* prompts[] = {"Start Date:", "End Date:"};
    QLineEdit* boxes[] = {txtStart, txtEnd};
    auto* fields = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        lblPrompts[i] = new QLabel(QString::fromLatin1(prompts[i]), this);
        lblPrompts[i]->setObjectName(QStringLiteral("lblPrompts_%1").arg(i));
        lblPrompts[i]->setBuddy(boxes[i]);
        fields->addWidget(lblPrompts[i], i, 0);
        fields->addWidget(boxes[i], i, 1, Qt::AlignLeft);
    }
    makeProceedAndCancel(this);
    core::FieldsOverProceedAndCancel(this, fields, *this);
    // Needs cmdCancel, so it follows the creation of the buttons, and it precedes the lost-focus
    // handlers because their checks read it.
    cancelWatch_ = new core::CancelPressWatch(cmdCancel);
    core::OnLostFocus(txtStart, [this] { checkStart(); });
    core::OnLostFocus(txtEnd, [this] { checkEnd(); });
    connect(cmdProceed, &QPushButton::clicked, this, &frmStatsWorksheets::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });
    adjustSize();
    // Widens the fitted window to at least 300 pixels; the next line makes that size the smallest
    // allowed.
    resize(std::max(width(), 300), height());
    setMinimumSize(size());
}

// True lets the user move on, which includes the case where Cancel is being pressed and the date
// was not looked at.
bool frmStatsWorksheets::checkStart()
{
    if (cancelWatch_->pressed())
        return true;
    if (!core::ValidateDateEntry(txtStart->text(), true)) {
        txtStart->setFocus();
        return false;
    }
    return true;
}

bool frmStatsWorksheets::checkEnd()
{
    if (cancelWatch_->pressed())
        return true;
    if (!core::ValidateDateEntry(txtEnd->text(), true)) {
        txtEnd->setFocus();
        return false;
    }
    const auto start = core::ParseDateEntry(txtStart->text());
    const auto end = core::ParseDateEntry(txtEnd->text());
    // The same day in both boxes is accepted. When the end is earlier, the focus goes to the start
    // box, whichever of the two is wrong.
    if (start && end && *end < *start) {
        ui::MsgBox(QStringLiteral("The end date cannot precede the start date."), ui::vbInformation);
        txtStart->setFocus();
        return false;
    }
    return true;
}

void frmStatsWorksheets::cmdProceed_Click()
{
    // A failed start date skips the end date check, so one message is shown at a time.
    if (!checkStart() || !checkEnd())
        return;
    // the dates as validated (the range runs from the start at 00:00 to the end at 23:59:00)
    const QDate start = *core::ParseDateEntry(txtStart->text());
    const QDate end = *core::ParseDateEntry(txtEnd->text());
    // The build lets events through, so with the buttons left on a second click could start
    // another run or close the window in the middle of this one.
    cmdProceed->setEnabled(false);
    cmdCancel->setEnabled(false);
    // The lambda refers to the local dates by reference, so it may be called only while this
    // method is still running.
    if (!run(Close::AfterTheRun, [&] {
            ui::WaitCursor hourglass;
            BuildProcessingStatsWorkbook(start, end, [] { ui::DoEvents(); });
        }))
        return;
    cmdProceed->setEnabled(true);
    cmdCancel->setEnabled(true);
    unload(ui::vbFormCode);
}

} // namespace statistics
