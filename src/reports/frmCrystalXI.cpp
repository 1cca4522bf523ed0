/*
 * Shows a start panel filled from a report request, then runs the report to a preview, a printer
 * or an e-mail. ShowReportWindow stores the request and shows the window; the show event or a
 * later activation copies it into the controls, where the user may edit it. Proceed reads output,
 * title lines and mail fields back from the controls, not from the request. The flag hasRun_
 * divides the two phases: until it is set, activations reload the panel, and afterwards they leave
 * it alone. A window with a finished preview must be reset before it loads another request.
 */
#include "reports/frmCrystalXI.h"

#include "core/Session.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/RequestedReport.h"
#include "reports/SelectAndSort.h"
#include "reports/TitleLines.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace reports {

namespace {

// Caption while no request has supplied its title; a reset puts it back.
const QString DesignCaption = QStringLiteral("Report");

} // namespace

// The controls must exist before the resize, because the size comes from the start panel's hint
// and resizeEvent uses both the panel and the viewer. availableGeometry leaves out space the
// desktop keeps for itself, such as a task bar.
frmCrystalXI::frmCrystalXI() : ui::Form(QStringLiteral("frmCrystalXI"))
{
    setWindowTitle(DesignCaption);
    buildControls();
    resize(frmStart_->sizeHint());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
}

frmCrystalXI::~frmCrystalXI() = default;

// The address, subject and message of an e-mailed report, shown when e-mail is chosen.
void frmCrystalXI::buildEmailOptions()
{
    fraEmail_ = new QGroupBox(QStringLiteral("Email Options "), frmStart_);
    fraEmail_->setObjectName(QStringLiteral("fraEmail"));
    auto* email = new QGridLayout(fraEmail_);
    const auto label = [this, email](const QString& text, int row) {
        auto* l = new QLabel(text, fraEmail_);
        l->setObjectName(QStringLiteral("lblEmail_%1").arg(row));
        email->addWidget(l, row, 0, Qt::AlignTop);
    };
    label(QStringLiteral("Email To"), 0);
    label(QStringLiteral("Subject"), 1);
    label(QStringLiteral("Message"), 2);
    txtEmailTo_ = new QLineEdit(fraEmail_);
    txtEmailTo_->setObjectName(QStringLiteral("txtEmailTo"));
    txtEmailSubject_ = new QLineEdit(fraEmail_);
    txtEmailSubject_->setObjectName(QStringLiteral("txtEmailSubject"));
    txtEmailMessage_ = new QPlainTextEdit(fraEmail_);
    txtEmailMessage_->setObjectName(QStringLiteral("txtEmailMessage"));
    // Tab moves on to the next control instead of typing a tab into the message.
    txtEmailMessage_->setTabChangesFocus(true);
    txtEmailMessage_->setFixedHeight(90);
    // Lets eventFilter see the focus entering and leaving this box, which it needs to switch the
    // default button.
    txtEmailMessage_->installEventFilter(this);
    email->addWidget(txtEmailTo_, 0, 1);
    email->addWidget(txtEmailSubject_, 1, 1);
    email->addWidget(txtEmailMessage_, 2, 1);
    fraEmail_->hide();
}

void frmCrystalXI::buildControls()
{
    crv1_ = new report::ReportViewer(this);
    crv1_->hide();
    connect(crv1_, &report::ReportViewer::closeRequested, this, [this] { unload(ui::vbFormCode); });
    connect(crv1_, &report::ReportViewer::readFailed, this, [](const QString& message) { ui::MsgBox(message, ui::vbCritical); });

    frmStart_ = new QFrame(this);
    frmStart_->setObjectName(QStringLiteral("frmStart"));
    frmStart_->setAutoFillBackground(true);

    Check1_ = new QCheckBox(QStringLiteral("Summary Only"), frmStart_);
    Check1_->setObjectName(QStringLiteral("Check1"));
    SelectButton_ = new QPushButton(QStringLiteral("&Select and Sort"), frmStart_);
    SelectButton_->setObjectName(QStringLiteral("SelectButton"));
    ProceedButton_ = new QPushButton(QStringLiteral("&Proceed"), frmStart_);
    ProceedButton_->setObjectName(QStringLiteral("ProceedButton"));
    ProceedButton_->setToolTip(QStringLiteral("Click here to start generating the report."));
    CancelButton_ = new QPushButton(QStringLiteral("Cancel"), frmStart_);
    CancelButton_->setObjectName(QStringLiteral("CancelButton"));
    CancelButton_->setToolTip(QStringLiteral("Click here if you don't want the start the report at this time."));
    // With autoDefault off, a button that has the focus does not take the default role from
    // Proceed.
    for (QPushButton* b : {SelectButton_, ProceedButton_, CancelButton_})
        b->setAutoDefault(false);
    auto* top = new QHBoxLayout;
    top->addWidget(Check1_);
    top->addStretch(1);
    top->addWidget(SelectButton_);
    top->addWidget(ProceedButton_);
    top->addWidget(CancelButton_);

    Frame1_ = new QGroupBox(QStringLiteral("Report Title Lines"), frmStart_);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* lines = new QVBoxLayout(Frame1_);
    // The index of a box is the index of its line in TitleLines, so the count of four must match
    // wherever the lines are copied.
    for (int i = 0; i < 4; ++i) {
        Text1_[size_t(i)] = new QLineEdit(Frame1_);
        Text1_[size_t(i)]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1_[size_t(i)]->setMinimumWidth(380);
        lines->addWidget(Text1_[size_t(i)]);
    }

    Frame2_ = new QGroupBox(QStringLiteral("&Output To... "), frmStart_);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* outputs = new QVBoxLayout(Frame2_);
    Option1_ = new QRadioButton(QStringLiteral("Screen"), Frame2_);
    Option1_->setObjectName(QStringLiteral("Option1"));
    Option2_ = new QRadioButton(QStringLiteral("Printer"), Frame2_);
    Option2_->setObjectName(QStringLiteral("Option2"));
    Option3_ = new QRadioButton(QStringLiteral("e-mail"), Frame2_);
    Option3_->setObjectName(QStringLiteral("Option3"));
    for (QRadioButton* o : {Option1_, Option2_, Option3_}) {
        outputs->addWidget(o);
        // A change of choice toggles two buttons, one off and one on; reacting only to the one
        // switched on runs outputChosen once per change.
        connect(o, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                outputChosen();
        });
    }
    outputs->addStretch(1);

    // Must come before Option1_ is checked: that check fires toggled, and outputChosen then uses
    // fraEmail_.
    buildEmailOptions();
    Option1_->setChecked(true);

    auto* middle = new QHBoxLayout;
    middle->addWidget(Frame1_, 1);
    middle->addWidget(Frame2_);
    auto* panel = new QVBoxLayout(frmStart_);
    panel->addLayout(top);
    panel->addLayout(middle);
    panel->addWidget(fraEmail_);
    panel->addStretch(1);

    setDefaultButton(ProceedButton_);
    setCancelButton(CancelButton_);
    connect(ProceedButton_, &QPushButton::clicked, this, &frmCrystalXI::proceed);
    connect(CancelButton_, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });
    connect(SelectButton_, &QPushButton::clicked, this, [this] {
        // the saved-query list (registered at start-up), for this window
        if (const SelectAndSortOpener& opener = selectAndSortOpener())
            opener(ReportWindowLink(this));
    });
}

// The request is replaced in every case, but the controls are not filled here. A finished preview
// is put back to the start panel; a window that has not run keeps its controls until
// LoadReportWindow runs on showing.
void frmCrystalXI::setRequest(const ReportRequest& request)
{
    request_ = request;
    if (hasRun_ && previewShown_)
        resetForNewRequest();
}

// Undoes what a run and its preview changed, so that the next show event loads the window again.
// Both flags are cleared first because showEvent and outputChosen test hasRun_. The title boxes
// must be emptied too, since LoadReportWindow hands their text to the letterhead step.
void frmCrystalXI::resetForNewRequest()
{
    hasRun_ = false;
    previewShown_ = false;
    crv1_->clear();
    crv1_->hide();
    for (QLineEdit* t : Text1_)
        t->clear();
    txtEmailTo_->clear();
    txtEmailSubject_->clear();
    txtEmailMessage_->clear();
    Check1_->setChecked(false);
    Option1_->setChecked(true);
    frmStart_->show();
    // Hidden explicitly, because checking Option1_ when it is already checked fires no toggled
    // signal and so would not reach outputChosen.
    fraEmail_->hide();
    setWindowTitle(DesignCaption);
    // Removes only the maximized bit and keeps the other window states.
    setWindowState(windowState() & ~Qt::WindowMaximized);
}

// Fits panel and window to the chosen output. The window only grows: at 600 by 200 with a panel
// hint of 560 by 380 it becomes 600 by 380, and going back to Screen does not shrink it. After a
// run the window size is left alone.
void frmCrystalXI::outputChosen()
{
    const bool email = Option3_->isChecked();
    fraEmail_->setVisible(email);
    frmStart_->adjustSize();
    if (!hasRun_)
        resize(size().expandedTo(frmStart_->sizeHint()));
    if (email)
        txtEmailTo_->setFocus();
}

// Gives the same codes as the request's OutputDestination: 0 screen, 1 printer, 2 e-mail. Screen
// is also the answer when no button is checked.
int frmCrystalXI::chosenOutput() const
{
    if (Option2_->isChecked())
        return 1;
    if (Option3_->isChecked())
        return 2;
    return 0;
}

void frmCrystalXI::LoadReportWindow()
{
    // 1. the output
    switch (request_.OutputDestination) {
    case 1: Option2_->setChecked(true); break;
    case 2:
        // If e-mail was already checked, setChecked fires no signal, so outputChosen is called
        // directly to show the mail fields and set the focus. When the signal does fire, the
        // second call repeats the same settings.
        Option3_->setChecked(true);
        outputChosen();
        break;
    case 0: Option1_->setChecked(true); break;
    // An unknown code is reported but does not stop the load, which goes on with Screen chosen.
    default:
        Option1_->setChecked(true);
        ui::MsgBox(QStringLiteral("Unknown Output Destination code of ") + QString::number(request_.OutputDestination)
                       + QStringLiteral(" in frmCrystalXI."),
                   ui::vbCritical);
        break;
    }
    // 2. what every request must give
    if (request_.ReportSource.isEmpty()) {
        // The three checks run in order and only the first missing value is reported. Returning
        // here leaves caption, title lines and mail fields as they were.
        ui::MsgBox(QStringLiteral("ReportSource not set for report."), ui::vbCritical);
        return;
    }
    if (request_.ConnectionString.isEmpty()) {
        ui::MsgBox(QStringLiteral("ConnectionString not set for report."), ui::vbCritical);
        return;
    }
    if (request_.ReportTitle.isEmpty()) {
        ui::MsgBox(QStringLiteral("ReportTitle not set for report."), ui::vbCritical);
        return;
    }
    // 3. caption, 4. title lines
    setWindowTitle(request_.ReportTitle);
    TitleLines lines = FillTitleLinesFromProperties(request_, core::session().OrganizationName);
    // A letterhead that can be read replaces the lines just made from the request; otherwise those
    // stay. The letterhead step gets the text now in the boxes, which is empty in a newly built or
    // reset window.
    if (request_.UseAddress != 0) {
        if (const auto letterhead = ReadLetterhead(core::session().MainConnectionString)) {
            TitleLines current;
            for (size_t i = 0; i < 4; ++i)
                current[i] = Text1_[i]->text();
            lines = FillTitleLinesFromLetterhead(current, *letterhead);
        }
    }
    for (size_t i = 0; i < 4; ++i)
        Text1_[i]->setText(lines[i]);
    // 5. e-mail
    txtEmailTo_->setText(request_.EmailTo);
    // The title boxes must be filled before this, because an empty EmailSubject falls back to the
    // first of them: with "Case List" in that box the subject becomes "Case List".
    txtEmailSubject_->setText(request_.EmailSubject.isEmpty() ? Text1_[0]->text() : request_.EmailSubject);
    txtEmailMessage_->setPlainText(request_.EmailMessage);
    // 6. Select and Sort
    const bool hasSelection = !request_.SelectInfo.isEmpty();
    // without the saved-query windows there is nothing to choose from
    const bool canSelect = bool(selectAndSortOpener());
    // Decided afresh on each load, so criteria that reached the request in the meantime also
    // disable the button. The tooltip explains only that case, not a missing opener.
    SelectButton_->setEnabled(!hasSelection && canSelect);
    SelectButton_->setToolTip(hasSelection ? QStringLiteral("You cannot select. This report already has criteria defined.")
                                           : QString());
}

// Spontaneous show events come from the window system, for example on restoring a minimized
// window, and must not reload the panel. The skip flag is set only when this window was not the
// active form, since otherwise no activation is expected and the flag would swallow a later, real
// one.
void frmCrystalXI::showEvent(QShowEvent* e)
{
    ui::Form::showEvent(e);
    if (hasRun_ || e->spontaneous())
        return;
    LoadReportWindow();
    // the activation that showing brings loads nothing more
    skipNextActivate_ = !activeForm_;
}

// activeForm_ is recorded even when the load is skipped, because showEvent relies on it. Each
// later activation before the run loads the request again, so text typed in the meantime gives way
// to the request's values.
void frmCrystalXI::onActivate()
{
    activeForm_ = true;
    if (skipNextActivate_) {
        skipNextActivate_ = false;
        return;
    }
    if (!hasRun_)
        LoadReportWindow();
}

// Tracks whether another window of the program took over. When the focus goes to another
// application, activeWindow is null, and when it goes to a window that is not a ui::Form the cast
// fails; in both cases this window still counts as the active form. A real switch also drops a
// pending skip, so that coming back loads the request.
void frmCrystalXI::changeEvent(QEvent* e)
{
    ui::Form::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || isActiveWindow())
        return;
    QWidget* now = QApplication::activeWindow();
    if (now && now != this && qobject_cast<ui::Form*>(now)) {
        activeForm_ = false;
        skipNextActivate_ = false;
    }
}

bool frmCrystalXI::eventFilter(QObject* watched, QEvent* e)
{
    // Enter starts a new line in the message instead of pressing Proceed
    if (watched == txtEmailMessage_) {
        if (e->type() == QEvent::FocusIn)
            setDefaultButton(nullptr);
        else if (e->type() == QEvent::FocusOut)
            setDefaultButton(ProceedButton_);
    }
    return ui::Form::eventFilter(watched, e);
}

// Viewer and panel belong to no layout of the window, so they are placed by hand: the viewer fills
// the window and the panel keeps its own size on top of it at the upper left corner.
void frmCrystalXI::resizeEvent(QResizeEvent* e)
{
    ui::Form::resizeEvent(e);
    crv1_->setGeometry(rect());
    frmStart_->adjustSize();
    frmStart_->move(0, 0);
    frmStart_->raise();
}

void frmCrystalXI::proceed()
{
    const int output = chosenOutput();
    if (output == 2 && txtEmailTo_->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("You must enter an email address recipient first."), ui::vbInformation);
        txtEmailTo_->setFocus();
        return;
    }
    // Set before the report runs, so that show events and activations during or after the run do
    // not reload the request over the user's input.
    hasRun_ = true;
    frmStart_->hide();
    fraEmail_->hide();
    if (isMaximized())
        showNormal();
    // Printer and e-mail close the window after the run; the screen keeps it open for the preview
    // unless the run fails.
    bool closeAfter = output != 0;
    mailFailed_ = false;
    {
        ui::WaitCursor wait;
        // runReport must stay on the left of the ||. With closeAfter first, its true value for
        // printer and e-mail would cut the evaluation short and nothing would run. For the screen,
        // success gives false and failure gives true.
        closeAfter = !runReport(output) || closeAfter;
    }
    // Tested ahead of closeAfter, which is true for e-mail and would unload the window.
    if (mailFailed_) {
        // the window stays with what was typed, to try again or choose another output
        frmStart_->show();
        fraEmail_->show();
        txtEmailTo_->setFocus();
        return;
    }
    if (closeAfter)
        unload(ui::vbFormCode);
}

// Runs the report to the output; false after an engine or output error,
// which it has shown.
bool frmCrystalXI::runReport(int output)
{
    try {
        TitleLines lines;
        // Takes the lines as the user left them in the boxes, not as the request gave them.
        for (size_t i = 0; i < 4; ++i)
            lines[i] = Text1_[i]->text();
        auto rpt = OpenRequestedReport(request_, lines, Check1_->isChecked());
        const std::shared_ptr<report::Document> doc = rpt->Run(output == 0);
        // The report object is released as soon as the document exists; doc shares ownership of
        // the result and carries it through the output step.
        rpt.reset();
        switch (output) {
        case 0:
            crv1_->setDocument(doc);
            crv1_->setGeometry(rect());
            crv1_->show();
            crv1_->setZoom(0);
            // Marks a finished preview, which is what lets setRequest reset this window for
            // another request.
            previewShown_ = true;
            showMaximized();
            break;
        case 1:
            report::PrintReport(*doc, this);
            break;
        // Stands for e-mail, since chosenOutput returns only 0, 1 or 2.
        default: {
            const report::MailHandoff h = report::MailReport(*doc, txtEmailTo_->text(), txtEmailSubject_->text(),
                                                             txtEmailMessage_->toPlainText());
            if (!h.ok) {
                QString text = QStringLiteral("The report could not be handed to the mail program.\n") + h.message;
                if (!h.pdfPath.isEmpty())
                    text += QStringLiteral("\n\nThe report was saved as ") + h.pdfPath;
                ui::MsgBox(text, ui::vbExclamation);
                // The failure has been told already, so the method still returns true; this flag
                // is what makes proceed bring the panel back.
                mailFailed_ = true;
            }
            break;
        }
        }
        return true;
    } catch (const report::ReportError& e) {
        // Shown as it stands, while other standard exceptions get an introductory sentence. Both
        // paths go on to return false, and proceed then closes the window.
        ui::MsgBox(e.message(), ui::vbCritical);
    } catch (const std::exception& e) {
        ui::MsgBox(QStringLiteral("The report could not be produced: ") + QString::fromUtf8(e.what()), ui::vbCritical);
    }
    return false;
}

// Empties the viewer whether the unload came from its close request, from Cancel or from a
// finished run.
void frmCrystalXI::onUnload()
{
    crv1_->clear();
}

// Hiding first matters when the window is already open: show() on a visible widget sends no show
// event, and the new request would not be loaded. The request has to be in place before show(),
// because the show event reads it. The reference is to the one shared window, so a later call
// replaces the request it holds.
frmCrystalXI& ShowReportWindow(const ReportRequest& request)
{
    frmCrystalXI& w = ui::form<frmCrystalXI>();
    w.hide();
    w.setRequest(request);
    w.show();
    w.raise();
    w.activateWindow();
    return w;
}

} // namespace reports
