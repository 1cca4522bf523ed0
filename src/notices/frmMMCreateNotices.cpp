/*
 * Takes a notice type, a notice date and a sent date and passes them to CreateNotices as one
 * request. The constructor builds the controls and hooks the date check to both date boxes;
 * activation loads the types and enables Proceed. A click on Proceed tests the dates, then the
 * type, then starts the creation through run, with callbacks that feed the progress line and the
 * message boxes. Afterwards the progress line is reset and Proceed is enabled for another run.
 */
#include "notices/frmMMCreateNotices.h"

#include "notices/NoticeCreation.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

frmMMCreateNotices::frmMMCreateNotices() : core::RunWindow(QStringLiteral("frmMMCreateNotices"))
{
    setWindowTitle(QStringLiteral("Mail Merge - Create Notices"));
    types.create(this, QStringLiteral("adoData1"));
    const QString today = core::ShortDateText(platform::clock().now().date());
    txtTestDate = core::MakeDateBox(this, QStringLiteral("txtTestDate"), 110, today);
    txtDateSend = core::MakeDateBox(this, QStringLiteral("txtDateSend"), 110, today);
    cmdProceed = core::MakeButton(this, QStringLiteral("&Proceed"), QStringLiteral("cmdProceed"));
    cmdClose = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdClose"));
    progress = core::MakeProgressLine(this, {}, QStringLiteral("lblProgress"), QStringLiteral("pnlProgress"));
    progress.caption->setMinimumWidth(360);
    // Made visible before adjustSize below, because a layout leaves hidden widgets out and the
    // minimum size would then lack this line.
    progress.caption->setVisible(true); // empty until a run

    auto* fields = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {{"Notice Type", types.combo},
                                                     {"Notice Date", txtTestDate},
                                                     {"Date Sent", txtDateSend}};
    int r = 0;
    for (const auto& [prompt, box] : rows) {
        auto* label = new QLabel(QString::fromLatin1(prompt), this);
        label->setBuddy(box);
        // The label uses row r and the box the same row before r++ moves on: Notice Type gets 0,
        // Notice Date 1, Date Sent 2.
        fields->addWidget(label, r, 0);
        fields->addWidget(box, r++, 1, Qt::AlignLeft);
    }
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdProceed);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addLayout(buttons);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(progress.caption);
    all->addWidget(progress.bar);

    setDefaultButton(cmdProceed);
    setCancelButton(cmdClose);
    // Must exist before a date box can lose the focus, since checkDate reads it without a null
    // test.
    cancelWatch_ = new core::CancelPressWatch(cmdClose);
    core::OnLostFocus(txtTestDate, [this] { checkDate(txtTestDate); });
    core::OnLostFocus(txtDateSend, [this] { checkDate(txtDateSend); });
    connect(cmdProceed, &QPushButton::clicked, this, &frmMMCreateNotices::cmdProceed_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });
    adjustSize();
    setMinimumSize(size());
}

void frmMMCreateNotices::onActivate()
{
    types.loadOnce();
    cmdProceed->setEnabled(true);
}

// Returns true without looking at the text while Cancel is being pressed, so a bad date can't hold
// the user in the window. Otherwise a bad date gets the focus back and false is returned.
bool frmMMCreateNotices::checkDate(QLineEdit* box)
{
    if (cancelWatch_->pressed())
        return true;
    if (!core::ValidateDateEntry(box->text(), true)) {
        box->setFocus();
        return false;
    }
    return true;
}

void frmMMCreateNotices::cmdProceed_Click()
{
    // The lost-focus check only moves the focus back and stops nothing, so both dates are tested
    // again here. The dereferenced ParseDateEntry results below rely on it.
    if (!core::ValidateDateEntry(txtTestDate->text(), true)) {
        txtTestDate->setFocus();
        return;
    }
    if (!core::ValidateDateEntry(txtDateSend->text(), true)) {
        txtDateSend->setFocus();
        return;
    }
    const int typeId = types.chosenOrAsk();
    if (typeId == 0)
        return;
    CreationRequest request;
    request.noticeTypeId = typeId;
    request.noticeDate = *core::ParseDateEntry(txtTestDate->text());
    request.dateSent = *core::ParseDateEntry(txtDateSend->text());
    CreationProgress shown;
    // repaint draws the text at once; a plain update would wait for the event loop, which is held
    // up while the creation runs.
    shown.text = [this](const QString& text) {
        progress.caption->setText(text);
        progress.caption->repaint();
    };
    // A maximum of 0 hides the bar, and the range is still kept at 0 to 1 because Qt shows a 0 to
    // 0 range as a busy bar. With value 10 of 40 the bar is shown with range 0 to 40 and then set
    // to 10.
    shown.bar = [this](int value, int maximum) {
        progress.bar->setVisible(maximum > 0);
        progress.bar->setRange(0, std::max(maximum, 1));
        progress.setDone(value);
        ui::DoEvents();
    };
    // the run's messages and its question are this window's
    CreationFeedback feedback;
    feedback.tell = [](const QString& text, int style) { ui::MsgBox(text, style); };
    feedback.ask = [](const QString& text, int style) { return ui::MsgBox(text, style); };
    // Disabled before the run, because DoEvents in the bar callback can deliver another click
    // while the creation is still going.
    cmdProceed->setEnabled(false);
    CreationResult result;
    // On false the method leaves at once and touches no more of the window; Proceed then stays
    // disabled until the next activation.
    if (!run(Close::AfterTheRun, [&] {
            ui::WaitCursor hourglass;
            result = CreateNotices(request, shown, feedback);
        }))
        return;
    // With no cases found, the focus goes to the notice date so that another one can be typed.
    if (result.outcome == CreationResult::Outcome::NoCases)
        txtTestDate->setFocus();
    progress.caption->clear();
    progress.bar->setVisible(false);
    cmdProceed->setEnabled(true);
}

} // namespace notices
