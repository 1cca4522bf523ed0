/*
 * Collects the period, case date, wage and threshold of the jurisdiction success analysis, checks
 * them and builds the workbook while showing progress. The check functions serve twice: when a box
 * loses the focus, and again in a fixed order when Proceed is clicked. They pass without a message
 * while the window is being cancelled, so a half-typed value does not hold the user back. A run
 * goes from the checks to runAnalysis, which takes a snapshot through criteria() and hands the
 * builder callbacks that draw on the status label and the two progress lines.
 */
#include "statistics/frmRptCVR026.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/PromptRows.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "statistics/NumericText.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace statistics {

frmRptCVR026::frmRptCVR026() : core::RunWindow(QStringLiteral("frmRptCVR026"))
{
    setWindowTitle(QStringLiteral("Referral Source by Jurisdiction (Excel)"));
    // Creates the boxes and buttons, so it has to come before the lines below that fill and
    // connect them.
    layOut();
    const QString today = core::ShortDateText(platform::clock().now().date());
    txtStartDate->setText(today);
    txtEndDate->setText(today);
    Option4->setChecked(true);
    optThreshold[0]->setChecked(true);
    // Called by hand because the options' toggled signals are not connected yet; without it the
    // percent and number boxes would both start enabled under "No Threshold".
    optThreshold_Click();

    setDefaultButton(cmdProceed);
    setCancelButton(cmdCancel);
    // Has to exist before a lost-focus check can run, because each check asks cancelling(), which
    // reads this pointer.
    cancelWatch_ = new core::CancelPressWatch(cmdCancel);
    for (QLineEdit* box : {txtStartDate, txtEndDate})
        core::SelectAllOnFocus(box);
    // The digit filter goes on the two threshold boxes but not on the wage, which needs a decimal
    // point, as in its starting value 7.50.
    for (QLineEdit* box : {txtPercent, txtMinCases})
        box->installEventFilter(this);
    core::OnLostFocus(txtStartDate, [this] { checkStartDate(); });
    core::OnLostFocus(txtEndDate, [this] { checkEndDate(); });
    core::OnLostFocus(txtMinWage, [this] { checkMinWage(); });
    core::OnLostFocus(txtPercent, [this] { checkPercent(); });
    core::OnLostFocus(txtMinCases, [this] { checkMinCases(); });
    // A change of option toggles two buttons, the one going off and the one coming on. Testing
    // `on` refreshes the boxes once, after the new choice is set.
    for (QRadioButton* o : optThreshold)
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                optThreshold_Click();
        });
    connect(udPercentUp, &QToolButton::clicked, this, [this] { stepPercent(1); });
    connect(udPercentDown, &QToolButton::clicked, this, [this] { stepPercent(-1); });
    connect(cmdProceed, &QPushButton::clicked, this, [this] {
        // The checks are repeated here because a box may not have lost the focus since it was last
        // changed, for instance when Proceed is triggered by the Enter key.
        if (!ValidateSuccessAnalysisCriteria())
            return;
        // the window stays with its progress until the run has ended
        if (run(Close::AfterTheRun, [this] { runAnalysis(); }))
            unload(ui::vbFormCode);
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Set before unloading, so that a check set off by the focus leaving a box during the
        // close passes quietly.
        cancelled_ = true;
        unload(ui::vbFormCode);
    });

    // the window is never made smaller than it is first laid out
    adjustSize();
    setMinimumSize(size());
}

void frmRptCVR026::layOut()
{
    auto* dates = new QGroupBox(QStringLiteral("Check Which Case Date? "), this);
    auto* datesLayout = new QVBoxLayout(dates);
    Option1 = core::Named(new QRadioButton(QStringLiteral("Creation Date"), dates), QStringLiteral("Option1"));
    Option2 = core::Named(new QRadioButton(QStringLiteral("Referral Date"), dates), QStringLiteral("Option2"));
    Option3 = core::Named(new QRadioButton(QStringLiteral("Registration Date"), dates), QStringLiteral("Option3"));
    Option4 = core::Named(new QRadioButton(QStringLiteral("Completion Date"), dates), QStringLiteral("Option4"));
    for (QRadioButton* o : {Option1, Option2, Option3, Option4})
        datesLayout->addWidget(o);

    // The number is the label's index in lblPrompts. Entries 2 and 3 stay null, so code that walks
    // the array must skip them. Label 4 starts blank and shows the status text during a run.
    const std::pair<int, const char*> prompts[] = {{0, "Starting Date:"}, {1, "Ending Date:"}, {4, ""}, {5, "Minimum Wage:"}};
    for (const auto& [i, text] : prompts)
        lblPrompts[i] = core::Named(new QLabel(QString::fromLatin1(text), this), QStringLiteral("lblPrompts_%1").arg(i));
    txtStartDate = core::MakeDateBox(this, QStringLiteral("txtStartDate"), 100);
    txtEndDate = core::MakeDateBox(this, QStringLiteral("txtEndDate"), 100);
    txtMinWage = core::MakeLineBox(this, QStringLiteral("txtMinWage"));
    txtMinWage->setText(QStringLiteral("7.50"));
    core::SizeAsDateBox(txtMinWage, 100); // lines up with the dates
    lblPrompts[0]->setBuddy(txtStartDate);
    lblPrompts[1]->setBuddy(txtEndDate);
    lblPrompts[5]->setBuddy(txtMinWage);

    auto* threshold = new QGroupBox(QStringLiteral("Jurisdiction Case Threshold "), this);
    auto* thresholdLayout = new QGridLayout(threshold);
    const char* thresholds[] = {"No Threshold", "Minimum Percent", "Minimum Number"};
    for (int i = 0; i < 3; ++i) {
        optThreshold[i] =
            core::Named(new QRadioButton(QString::fromLatin1(thresholds[i]), threshold), QStringLiteral("optThreshold_%1").arg(i));
        thresholdLayout->addWidget(optThreshold[i], i, 0);
    }
    txtPercent = core::Named(new QLineEdit(QStringLiteral("0"), threshold), QStringLiteral("txtPercent"));
    txtMinCases = core::Named(new QLineEdit(QStringLiteral("0"), threshold), QStringLiteral("txtMinCases"));
    for (QLineEdit* box : {txtPercent, txtMinCases})
        box->setMaximumWidth(60);
    // the up-down control beside the percent
    udPercentUp = core::Named(new QToolButton(threshold), QStringLiteral("udPercentUp"));
    udPercentDown = core::Named(new QToolButton(threshold), QStringLiteral("udPercentDown"));
    udPercentUp->setArrowType(Qt::UpArrow);
    udPercentDown->setArrowType(Qt::DownArrow);
    auto* upDown = new QVBoxLayout;
    upDown->setSpacing(0);
    for (QToolButton* b : {udPercentUp, udPercentDown}) {
        b->setFixedSize(18, 11);
        // Without a focus policy the arrows leave the focus where it is when clicked, so stepping
        // does not set off the percent box's lost-focus check.
        b->setFocusPolicy(Qt::NoFocus);
        upDown->addWidget(b);
    }
    auto* percent = new QHBoxLayout;
    percent->setSpacing(1);
    percent->addWidget(txtPercent);
    percent->addLayout(upDown);
    percent->addStretch(1);
    // Rows 1 and 2 put each box beside its own option, as the loop above placed option i in row i.
    thresholdLayout->addLayout(percent, 1, 1);
    thresholdLayout->addWidget(txtMinCases, 2, 1, Qt::AlignLeft);

    auto* fields = new QGridLayout;
    core::AddPromptRows(fields, {{lblPrompts[0], txtStartDate}, {lblPrompts[1], txtEndDate}, {lblPrompts[5], txtMinWage}});
    // The empty row under the three prompts takes up spare height, which keeps the prompts
    // together at the top.
    fields->setRowStretch(3, 1);

    makeProceedAndCancel(this);
    jurisdictionProgress = core::MakeProgressLine(this, QStringLiteral("Jurisdiction Progress"), QStringLiteral("lblPrompts_2"),
                                                  QStringLiteral("pbJurisdictions"));
    caseProgress = core::MakeProgressLine(this, QStringLiteral("Cases per Jurisdiction Progress"), QStringLiteral("lblPrompts_3"),
                                          QStringLiteral("pbCases"));
    for (QWidget* w : {static_cast<QWidget*>(jurisdictionProgress.caption), static_cast<QWidget*>(caseProgress.caption),
                       static_cast<QWidget*>(jurisdictionProgress.bar), static_cast<QWidget*>(caseProgress.bar)}) {
        QSizePolicy keep = w->sizePolicy();
        keep.setRetainSizeWhenHidden(true); // the window keeps its size when they show
        w->setSizePolicy(keep);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(dates);
    top->addLayout(fields);
    top->addWidget(threshold);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblPrompts[4], 1);
    buttons->addWidget(cmdProceed);
    buttons->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    for (const core::ProgressLine& line : {jurisdictionProgress, caseProgress}) {
        all->addWidget(line.caption);
        all->addWidget(line.bar);
    }
    all->addLayout(buttons);
}

// Enables just the box that belongs to the chosen threshold; with "No Threshold" both are off. A
// disabled box keeps its text, and checkPercent and checkMinCases ignore it by testing the same
// options.
void frmRptCVR026::optThreshold_Click()
{
    const bool percent = optThreshold[1]->isChecked();
    const bool number = optThreshold[2]->isChecked();
    txtPercent->setEnabled(percent);
    udPercentUp->setEnabled(percent);
    udPercentDown->setEnabled(percent);
    txtMinCases->setEnabled(number);
}

// Rounds the present value to a whole number, adds the step and holds the result within 0 to 100.
// Text that is not a number counts as 0, so a step up gives 1. A typed 150 stepped down becomes
// 149 and is then held at 100.
void frmRptCVR026::stepPercent(int by)
{
    const int now = int(RoundHalfEven(NumericValue(txtPercent->text()).value_or(0)));
    txtPercent->setText(QString::number(std::clamp(now + by, 0, 100)));
    checkPercent();
}

// Returning true swallows the key before the box sees it; other events go on to the base class.
// Text can also reach a box without a key press, for example from its context menu, so the checks
// still have to test the content.
bool frmRptCVR026::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == txtPercent || watched == txtMinCases) && e->type() == QEvent::KeyPress) {
        // digits and Backspace; any other character typed, control
        // characters too, is dropped with a beep. The keys that move on
        // (Tab, Enter, Esc) and those that type nothing pass.
        const auto* key = static_cast<QKeyEvent*>(e);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Backspace:
            return ui::Form::eventFilter(watched, e);
        default:
            break;
        }
        const QString typed = key->text();
        // Keys such as the arrows carry no text and fall through to the base class. One character
        // outside 0 to 9 is enough to drop the whole key press.
        if (!typed.isEmpty())
            for (const QChar c : typed)
                if (c < u'0' || c > u'9') {
                    QApplication::beep();
                    return true;
                }
    }
    return ui::Form::eventFilter(watched, e);
}

// Two signs are needed because the focus can leave a box as Cancel is pressed, before its click
// arrives. The watch covers that interval and cancelled_ covers the time after the click.
bool frmRptCVR026::cancelling() const { return cancelled_ || cancelWatch_->pressed(); }

// True means that the user may go on, not that the date is good: it is also the answer while
// cancelling. The other checks follow the same rule.
bool frmRptCVR026::checkStartDate()
{
    if (cancelling())
        return true;
    if (!core::ValidateDateEntry(txtStartDate->text(), true)) {
        txtStartDate->setFocus();
        return false;
    }
    return true;
}

bool frmRptCVR026::checkEndDate()
{
    if (cancelling())
        return true;
    if (!core::ValidateDateEntry(txtEndDate->text(), true)) {
        txtEndDate->setFocus();
        return false;
    }
    // The order is tested when both dates can be read; equal dates pass, giving a period of one
    // day. An end of 9 March with a start of 10 March is refused, and the focus goes to the start
    // box although the end box was being left.
    const auto start = core::ParseDateEntry(txtStartDate->text());
    const auto end = core::ParseDateEntry(txtEndDate->text());
    if (start && end && *end < *start) {
        ui::MsgBox(QStringLiteral("The start date must be on or before the end date. Please check."), ui::vbInformation);
        txtStartDate->setFocus();
        return false;
    }
    return true;
}

bool frmRptCVR026::checkMinWage()
{
    if (cancelling())
        return true;
    // This tests whether a number could be read, not its value, so a wage of 0 passes.
    if (!NumericValue(txtMinWage->text())) {
        ui::MsgBox(QStringLiteral("Minimum wage must be a valid monetary amount."), ui::vbInformation);
        txtMinWage->setFocus();
        return false;
    }
    return true;
}

bool frmRptCVR026::checkPercent()
{
    // The percent matters under its own option alone, so whatever text the disabled box holds
    // cannot block a run.
    if (cancelling() || !optThreshold[1]->isChecked())
        return true;
    const auto v = NumericValue(txtPercent->text());
    // Both limits are allowed: 0 and 100 pass, 101 is refused.
    if (!v || *v < 0 || *v > 100) {
        ui::MsgBox(QStringLiteral("Percentage must be a whole number between 0 and 100."), ui::vbInformation);
        txtPercent->setFocus();
        return false;
    }
    return true;
}

bool frmRptCVR026::checkMinCases()
{
    if (cancelling() || !optThreshold[2]->isChecked())
        return true;
    if (!NumericValue(txtMinCases->text())) {
        ui::MsgBox(QStringLiteral("Minimum cases must be a whole number."), ui::vbInformation);
        txtMinCases->setFocus();
        return false;
    }
    return true;
}

bool frmRptCVR026::ValidateSuccessAnalysisCriteria()
{
    // Here cancelling has to answer false. The single checks answer true in that state, so without
    // this line all five would pass and the run would start.
    if (cancelling())
        return false;
    // The chain stops at the first failure, so the user gets one message at a time and the focus
    // stays on the box it concerns.
    return checkStartDate() && checkEndDate() && checkMinWage() && checkPercent() && checkMinCases();
}

SuccessCriteria frmRptCVR026::criteria() const
{
    SuccessCriteria c;
    // the options in the order 1, 2, 4; none of them is registration
    c.basis = Option1->isChecked()   ? CaseDateBasis::Creation
              : Option2->isChecked() ? CaseDateBasis::Referral
              : Option4->isChecked() ? CaseDateBasis::Completion
                                     : CaseDateBasis::Registration;
    // Text that is not a date becomes a null QDate rather than an error, so the checks should have
    // passed before this is called.
    c.start = core::ParseDateEntry(txtStartDate->text()).value_or(QDate());
    c.end = core::ParseDateEntry(txtEndDate->text()).value_or(QDate());
    c.wageText = txtMinWage->text();
    c.threshold = optThreshold[1]->isChecked()   ? ThresholdKind::MinimumPercent
                  : optThreshold[2]->isChecked() ? ThresholdKind::MinimumNumber
                                                 : ThresholdKind::None;
    // With no threshold the text of the minimum number box is still passed along; readers must
    // look at `threshold` before using it.
    c.thresholdText = c.threshold == ThresholdKind::MinimumPercent ? txtPercent->text() : txtMinCases->text();
    return c;
}

void frmRptCVR026::showProgress(bool shown)
{
    jurisdictionProgress.setVisible(shown);
    caseProgress.setVisible(shown);
}

// Runs the build inside this call, with callbacks that point back to this window, so the window
// must outlive the run. Both buttons are off throughout because the yield callback lets events
// through, and a click could otherwise start a second run or close the window during the first.
void frmRptCVR026::runAnalysis()
{
    ui::WaitCursor hourglass;
    cmdProceed->setEnabled(false);
    cmdCancel->setEnabled(false);
    SuccessRunDisplay display;
    display.status = [this](const QString& text, bool bold) {
        QFont f = lblPrompts[4]->font();
        f.setBold(bold);
        lblPrompts[4]->setFont(f);
        lblPrompts[4]->setText(text);
        // Draws the new text at once instead of waiting for the event loop, which gets no turn
        // while the build is working between yields.
        lblPrompts[4]->repaint();
    };
    display.showProgress = [this](bool shown) { showProgress(shown); };
    // The count is raised to at least 1, so an analysis that finds no jurisdictions does not give
    // the bar an empty range.
    display.progress.jurisdictionsFound = [this](int count) { jurisdictionProgress.begin(std::max(count, 1)); };
    display.progress.jurisdictionDone = [this](int done) {
        jurisdictionProgress.setDone(done);
        jurisdictionProgress.bar->repaint();
    };
    display.progress.casesDone = [this](qint64 cases, qint64 done) {
        // A QProgressBar whose minimum and maximum are both 0 shows a busy animation, so a
        // jurisdiction with 0 cases gets the range 0 to 1. The upper limit keeps the 64-bit count
        // within an int.
        caseProgress.bar->setRange(0, int(std::clamp<qint64>(cases, 1, INT_MAX)));
        caseProgress.setDone(done);
        caseProgress.bar->repaint();
    };
    display.progress.yield = [] { ui::DoEvents(); };
    // The criteria are read once, before the build begins, so editing a box while events are let
    // through does not alter the run in progress.
    BuildJurisdictionSuccessWorkbook(criteria(), display);
    cmdProceed->setEnabled(true);
    cmdCancel->setEnabled(true);
}

} // namespace statistics
