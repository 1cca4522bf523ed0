/*
 * Drives one upgrade run from a small status window and reports it through the exit status and the
 * hand-off file. Form_Load checks the hand-off and either unloads or shows the window; the first
 * activation runs the steps, with sinks that paint the two labels, and then unloads. The flags
 * UpgradeStarted and UpgradeFinished keep the run to one, and onUnload deletes the file once the
 * run context has gone.
 */
#include "updater/frmCVUpdate.h"

#include "platform/base/AppContext.h"
#include "platform/ui/MousePointer.h"
#include "reference/convert/QuickProbationConvert.h"
#include "updater/OfficerConversion.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace updater {

namespace {

struct ProgramResult {
    int status = 1;
};

QLabel* label(QWidget* parent, const char* name, bool bold)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setMinimumHeight(l->fontMetrics().height() * 2 + 4);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

void paint(QLabel* l, const QString& text)
{
    // The run is called from the window's own activation, so repaint draws the text at once
    // instead of leaving it to a later paint event.
    l->setText(text);
    l->repaint();
}

} // namespace

bool AskProbationOfficerConversion(const QString& text, OfficerAnswer& answer, QWidget* owner)
{
    // closed by its title bar, the window leaves the text's own split
    const OfficerAnswer split = SplitOfficerText(text).answer;
    // Both lists are filled by position, and their orders differ: the presets begin with the last
    // name, the answer with the first name.
    const reference::ConvertedOfficer presets{split.lastName, split.firstName, split.organization, split.phone,
                                              split.cell,     split.fax,       split.caseAlert};
    const reference::ConvertedOfficer r = reference::QuickProbationConvert(text, presets, owner);
    answer = OfficerAnswer{r.firstName, r.lastName, r.organization, r.phoneNumber, r.cellNumber, r.faxNumber, r.caseAlert};
    return true;
}

int& exitStatus() { return platform::AppContext::instance().get<ProgramResult>().status; }

frmCVUpdate::frmCVUpdate() : ui::Form(QStringLiteral("frmCVUpdate"))
{
    setWindowTitle(QStringLiteral("Corvane Database Updating"));
    lblStatus = label(this, "lblStatus", true);
    lblMessage = label(this, "lblMessage", false);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(lblStatus);
    column->addWidget(lblMessage);
    column->addStretch();
    setFixedSize(520, 150);
    setCloseButtonDisabled(true);
}

void frmCVUpdate::Form_Load(const QString& argument)
{
    exitStatus() = 1;
    if (!AcceptHandoff(argument, startup_)) {
        unload();
        return;
    }
    show();
    // The queued call starts the run even where showing the window brings no activation; if one
    // has already come, the late call finds the flags set.
    QTimer::singleShot(0, this, &frmCVUpdate::Form_Activate);
}

void frmCVUpdate::onActivate() { Form_Activate(); }

void frmCVUpdate::Form_Activate()
{
    if (!isLoaded())
        return;
    if (!UpgradeStarted) {
        // Set before the run: an activation arriving while it works finds the run started but not
        // finished, and does nothing.
        UpgradeStarted = true;
        RunOutcome outcome;
        {
            RunContext run;
            run.target = startup_.record.target;
            run.statusSink = [this](const QString& t) { paint(lblStatus, t); };
            run.messageSink = [this](const QString& t) { paint(lblMessage, t); };
            run.testPoint = testPoint;
            run.askOfficer = [this](const QString& text, OfficerAnswer& answer) {
                return AskProbationOfficerConversion(text, answer, this);
            };
            outcome = RunUpgradeSteps(run, plan);
        } // the main database is given up before CV is released
        ui::setMousePointer(ui::vbDefault);
        if (outcome == RunOutcome::AtTarget)
            exitStatus() = 0;
        UpgradeFinished = true;
    }
    if (UpgradeFinished && isLoaded())
        unload();
}

// Deletes only a path the hand-off check accepted, and only a file, not a folder. A refused start
// unloads too, so there may be no accepted path here.
void frmCVUpdate::onUnload()
{
    // deleting the file is the one answer CV waits for
    if (startup_.pathAccepted && QFileInfo(startup_.handoffFilePath).isFile())
        QFile::remove(startup_.handoffFilePath);
}

} // namespace updater
