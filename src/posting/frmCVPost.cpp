/*
 * Lets the user choose what to post, starts the run and shows its progress. The constructor builds
 * the controls and fills in the years from the settings. Proceed saves the years, locks the
 * controls and gives RunPosting the options, the log state and a set of callbacks into this
 * window; the outcome decides whether the window closes or allows another try. From its first
 * activation until it unloads, the session counts as posting and the close button is disabled.
 */
#include "posting/frmCVPost.h"

#include "core/FocusEvents.h"
#include "core/Session.h"
#include "core/SettingNames.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DoEvents.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace posting {

namespace {

const QString kStartYear = QStringLiteral("Posting Start Year");
const QString kEndYear = QStringLiteral("Posting End Year");

QLineEdit* yearBox(const char* name, const QString& text, QWidget* parent)
{
    auto* box = core::Named(new QLineEdit(text, parent), name);
    box->setMaxLength(4);
    // Also stops pasted text, which the key test in eventFilter does not see. The pattern accepts
    // an empty box, which YearValue reads as 0.
    box->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
    box->setFixedWidth(70);
    return box;
}

} // namespace

frmCVPost::frmCVPost() : core::RunWindow(QStringLiteral("frmCVPost"))
{
    setWindowTitle(QStringLiteral("Post Transactions "));
    buildControls();
    // The boxes must exist by now, so buildControls comes first. Without saved years the range
    // goes from ten years back to this year: 2015 to 2025 when the clock says 2025.
    const int year = platform::clock().now().date().year();
    txtStartYear->setText(settings::GetSetting(core::kCvApp, core::kControlSection, kStartYear, QString::number(year - 10)));
    txtEndYear->setText(settings::GetSetting(core::kCvApp, core::kControlSection, kEndYear, QString::number(year)));
}

void frmCVPost::buildControls()
{
    Frame1 = core::Named(new QGroupBox(QStringLiteral("Entries to Post..."), this), "Frame1");
    chkPayments = core::Named(new QCheckBox(QStringLiteral("Payments"), Frame1), "chkPayments");
    chkRestitution = core::Named(new QCheckBox(QStringLiteral("Restitution"), Frame1), "chkRestitution");
    chkSchedule = core::Named(new QCheckBox(QStringLiteral("Work Schedule"), Frame1), "chkSchedule");
    auto* kinds = new QVBoxLayout(Frame1);
    kinds->addWidget(chkPayments);
    kinds->addWidget(chkRestitution);
    kinds->addWidget(chkSchedule);

    Frame2 = core::Named(new QGroupBox(QStringLiteral("Show Errors in..."), this), "Frame2");
    optLog2Screen = core::Named(new QRadioButton(QStringLiteral("Log to Screen"), Frame2), "optLog2Screen");
    optLog2File = core::Named(new QRadioButton(QStringLiteral("Log to File"), Frame2), "optLog2File");
    // The buttons share a parent and so exclude each other. With one set from the start, options()
    // needs to ask only this one.
    optLog2Screen->setChecked(true);
    auto* destinations = new QVBoxLayout(Frame2);
    destinations->addWidget(optLog2Screen);
    destinations->addWidget(optLog2File);
    destinations->addStretch();

    chkClear = core::Named(new QCheckBox(QStringLiteral("Clear All Posted Transactions First?"), this), "chkClear");
    chkDates = core::Named(new QCheckBox(QStringLiteral("Check Registration/Completion Dates?"), this), "chkDates");
    lblPrompts[0] = core::Named(new QLabel(QStringLiteral("Valid Years - Staring:"), this), "lblPrompts_0");
    txtStartYear = yearBox("txtStartYear", QString(), this);
    lblPrompts[1] = core::Named(new QLabel(QStringLiteral("Ending:"), this), "lblPrompts_1");
    txtEndYear = yearBox("txtEndYear", QString(), this);
    lblPrompts[2] = core::Named(new QLabel(QStringLiteral("This option lets you post all the transactions on file and, optionally, "
                                                    "rebuild the payment and work schedule total tables."),
                                     this),
                          "lblPrompts_2");
    lblPrompts[2]->setWordWrap(true);
    lblPrompts[2]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdProceed = core::Named(new QPushButton(QStringLiteral("&Proceed"), this), "cmdProceed");
    cmdCancel = core::Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    progress = core::MakeProgressLine(this, {}, QStringLiteral("lblStatus"), QStringLiteral("pnlProgress"));
    progress.caption->setVisible(true); // empty until a run
    progress.bar->setTextVisible(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdProceed);
    buttons->addWidget(cmdCancel);
    auto* years = new QGridLayout;
    years->addWidget(lblPrompts[0], 0, 0);
    years->addWidget(txtStartYear, 0, 1);
    years->addWidget(lblPrompts[1], 1, 0);
    years->addWidget(txtEndYear, 1, 1);
    years->setColumnStretch(0, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addSpacing(8);
    right->addLayout(years);
    right->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(Frame1, 0, 0);
    grid->addWidget(Frame2, 0, 1);
    grid->addLayout(right, 0, 2);
    auto* checks = new QVBoxLayout;
    checks->addWidget(chkClear);
    checks->addWidget(chkDates);
    checks->addStretch();
    grid->addLayout(checks, 1, 0, 1, 2);
    grid->addWidget(lblPrompts[2], 1, 2, 2, 1);
    grid->addWidget(progress.caption, 2, 0, 1, 2);
    grid->addWidget(progress.bar, 3, 0, 1, 2);
    grid->setColumnStretch(2, 1);
    progress.bar->setMinimumHeight(18);
    // the bar keeps its room while hidden, so the window does not jump
    QSizePolicy keep = progress.bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    progress.bar->setSizePolicy(keep);

    // The tab order is a chain of pairs, each starting with the widget that ended the one before.
    // A new control has to be linked to both its neighbours.
    setTabOrder(chkPayments, chkRestitution);
    setTabOrder(chkRestitution, chkSchedule);
    setTabOrder(chkSchedule, optLog2Screen);
    setTabOrder(optLog2Screen, optLog2File);
    setTabOrder(optLog2File, chkClear);
    setTabOrder(chkClear, chkDates);
    setTabOrder(chkDates, txtStartYear);
    setTabOrder(txtStartYear, txtEndYear);
    setTabOrder(txtEndYear, cmdProceed);
    setTabOrder(cmdProceed, cmdCancel);
    setDefaultButton(cmdProceed);
    setCancelButton(cmdCancel);
    for (QLineEdit* box : {txtStartYear, txtEndYear}) {
        // Routes the events of both boxes through eventFilter, which refuses wrong keys and
        // selects the text on focus.
        box->installEventFilter(this);
        core::KeepSelectionOnClick(box);
    }

    connect(cmdProceed, &QPushButton::clicked, this, &frmCVPost::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmCVPost::cmdCancel_Click);
    // Has to come after the layouts are filled, because the size hint is taken from them. The
    // width is at least 520: a hint of 480 by 300 becomes 520 by 300.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

bool frmCVPost::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return ui::Form::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        // a typed character other than a digit or Backspace is refused with a beep
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Backspace, Enter and Ctrl combinations carry no text or a control character, so they
        // pass. Returning true keeps a refused key from reaching the box.
        if (text.size() == 1 && text[0].isPrint() && !text[0].isDigit()) {
            QApplication::beep();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        core::SelectAllText(box);
    }
    return ui::Form::eventFilter(watched, event);
}

void frmCVPost::onActivate()
{
    // A window is activated again whenever the user comes back to it; the flag lets only the first
    // time through.
    if (activated_)
        return;
    activated_ = true;
    core::session().PostingInProgress = true;
    setCloseButtonDisabled(true);
}

void frmCVPost::onUnload()
{
    // a log left open by a refused attempt gets its footer
    ClosePostingLog(state_);
    core::session().PostingInProgress = false;
}

void frmCVPost::cmdCancel_Click() { unload(); }

PostingOptions frmCVPost::options() const
{
    PostingOptions o;
    o.payments = chkPayments->isChecked();
    o.restitution = chkRestitution->isChecked();
    o.schedules = chkSchedule->isChecked();
    o.clear = chkClear->isChecked();
    o.checkDates = chkDates->isChecked();
    o.destination = optLog2Screen->isChecked() ? LogDestination::Screen : LogDestination::File;
    o.startYearText = txtStartYear->text();
    o.endYearText = txtEndYear->text();
    return o;
}

// The callbacks keep a pointer to this window, so they may be called only while it exists.
PostingFeedback frmCVPost::feedback()
{
    PostingFeedback f;
    f.status = [this](const QString& text) {
        progress.caption->setText(text);
        // setText only asks for a paint that waits for the event loop; repaint shows the new
        // status at once, even in the middle of the work.
        progress.caption->repaint();
    };
    f.showProgress = [this](long maximum) { progress.begin(maximum); };
    f.setProgress = [this](long value) { progress.setDone(value); };
    f.hideProgress = [this] { progress.bar->hide(); };
    f.yield = [] { ui::DoEvents(); };
    return f;
}

// Leaves out Proceed and Cancel, which cmdProceed_Click switches itself: after a refused run those
// two come back while the options stay locked.
void frmCVPost::setOptionsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, txtStartYear, txtEndYear, chkClear, chkDates})
        w->setEnabled(enabled);
}

void frmCVPost::cmdProceed_Click()
{
    // Saved before the run starts, so the years are kept for the next time whatever the outcome
    // is.
    settings::SaveSetting(core::kCvApp, core::kControlSection, kStartYear, txtStartYear->text());
    settings::SaveSetting(core::kCvApp, core::kControlSection, kEndYear, txtEndYear->text());
    cmdProceed->setEnabled(false);
    cmdCancel->setEnabled(false);
    setOptionsEnabled(false);
    // posting is never stopped half-way: a close during the run waits for its end
    if (!run(Close::AfterTheRun, [this] { lastRun_ = RunPosting(options(), state_, feedback()); }))
        return;
    switch (lastRun_.outcome) {
    case RunOutcome::Refused:
        // the options stay as they are for the next Proceed
        cmdProceed->setEnabled(true);
        cmdCancel->setEnabled(true);
        break;
    // Here the options open up as well, so the user can pick the other log destination before
    // trying again.
    case RunOutcome::LogNotCreated:
        setOptionsEnabled(true);
        cmdProceed->setEnabled(true);
        cmdCancel->setEnabled(true);
        break;
    case RunOutcome::Completed:
    case RunOutcome::Stopped:
        // A run that ended either way closes the window, and onUnload then closes the log and
        // takes back the session's posting mark.
        unload();
        break;
    }
}

} // namespace posting
