/*
 * Counts, and on request removes, the photos of chosen client groups and photos that are orphaned.
 * cmdScan_Click checks the date, asks before a removal, locks the controls and starts
 * RunPhotoUsage inside RunWindow's run. The work shares the thread with the window, so the
 * progress and waiting callbacks pump events and report whether a stop was asked for. removeMode_
 * holds the mode of the run from its start, and both the options and the results text are built
 * from it through checkedNow.
 */
#include "clienttools/frmPhotoUsage.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace clienttools {

frmPhotoUsage::frmPhotoUsage() : RunWindow(QStringLiteral("frmPhotoUsage"))
{
    setWindowTitle(QStringLiteral("Photo Usage Analysis"));
    Label1 = core::Named(new QLabel(QStringLiteral("From here, you can scan your clients to see if any of the following groups "
                                             "have photos on file and optionally remove them."),
                              this),
                   "Label1");
    Label1->setWordWrap(true);
    Frame1 = core::Named(new QGroupBox(QStringLiteral("Select Client Groups to Analysis "), this), "Frame1");
    chkArchive = core::Named(new QCheckBox(QStringLiteral("Archived Clients"), Frame1), "chkArchive");
    chkDeceased = core::Named(new QCheckBox(QStringLiteral("Deceased Clients"), Frame1), "chkDeceased");
    chkInactive = core::Named(new QCheckBox(QStringLiteral("Clients with No Active Cases"), Frame1), "chkInactive");
    chkOrphans = core::Named(new QCheckBox(QStringLiteral("Find Orphaned Photos"), Frame1), "chkOrphans");
    Label2 = core::Named(new QLabel(QStringLiteral("Prior to Date"), Frame1), "Label2");
    txtCutoffDate = core::Named(new QLineEdit(Frame1), "txtCutoffDate");
    txtCutoffDate->setText(core::ShortDateText(DefaultCutoffDate(platform::clock().now().date())));
    // Leaving the box is not checked during a run, so no date message can interrupt it from here.
    core::OnLostFocus(txtCutoffDate, [this] {
        if (!running())
            txtCutoffDate_LostFocus();
    });
    auto* g1 = new QGridLayout(Frame1);
    g1->addWidget(chkArchive, 0, 0);
    g1->addWidget(chkDeceased, 1, 0);
    g1->addWidget(chkInactive, 2, 0);
    g1->addWidget(chkOrphans, 3, 0);
    g1->addWidget(Label2, 0, 1);
    g1->addWidget(txtCutoffDate, 1, 1);

    Frame2 = core::Named(new QGroupBox(QStringLiteral("Analyze Only or Remove Photos "), this), "Frame2");
    optScanOnly = core::Named(new QRadioButton(QStringLiteral("Analyze Only"), Frame2), "optScanOnly");
    optRemove = core::Named(new QRadioButton(QStringLiteral("Remove Photos"), Frame2), "optRemove");
    // Starts on the choice that deletes nothing.
    optScanOnly->setChecked(true);
    auto* g2 = new QVBoxLayout(Frame2);
    g2->addWidget(optScanOnly);
    g2->addWidget(optRemove);

    cmdScan = core::Named(new QPushButton(QStringLiteral("Analyze"), this), "cmdScan");
    cmdClose = core::Named(new QPushButton(QStringLiteral("Close"), this), "cmdClose");
    setCancelButton(cmdClose);
    lblStats = core::Named(new QLabel(this), "lblStats");
    lblStats->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Reserves room for twelve lines of results, so the window's minimum size set below already
    // includes them.
    lblStats->setMinimumHeight(lblStats->fontMetrics().lineSpacing() * 12);
    lblStats->setFrameShape(QFrame::StyledPanel);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdScan);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(Frame1, 1);
    top->addWidget(Frame2);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(top);
    layout->addWidget(lblStats, 1);

    connect(cmdScan, &QPushButton::clicked, this, &frmPhotoUsage::cmdScan_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { unload(); });
    adjustSize();
    setMinimumSize(size());
}

void frmPhotoUsage::txtCutoffDate_LostFocus()
{
    // A refused date brings the focus back to the box.
    if (!core::ValidateDateEntry(txtCutoffDate->text(), true))
        txtCutoffDate->setFocus();
}

PhotoUsageOptions frmPhotoUsage::checkedNow() const
{
    PhotoUsageOptions o;
    o.archived = chkArchive->isChecked();
    o.deceased = chkDeceased->isChecked();
    o.inactive = chkInactive->isChecked();
    o.orphans = chkOrphans->isChecked();
    // Taken from removeMode_ and not from the radio button, so the options follow the mode that
    // was confirmed when the run started.
    o.remove = removeMode_;
    // Text that does not parse leaves the cutoff as PhotoUsageOptions initializes it.
    if (const auto d = core::ParseDateEntry(txtCutoffDate->text()))
        o.cutoff = *d;
    return o;
}

void frmPhotoUsage::ShowPhotoUsageResults(const PhotoUsageCounts& counts)
{
    lblStats->setText(PhotoUsageResultsText(counts, checkedNow()));
    // Paints at once; an ordinary update would wait until the event loop gets its turn, which the
    // run holds up.
    lblStats->repaint();
}

void frmPhotoUsage::setInputsEnabled(bool enabled)
{
    // Close is disabled along with the inputs, so a stop during the run comes from closing the
    // window and not from a click on cmdClose.
    for (QWidget* w : std::initializer_list<QWidget*>{cmdScan, cmdClose, chkArchive, chkDeceased, chkInactive, chkOrphans,
                                                      txtCutoffDate, optScanOnly, optRemove, Frame2})
        w->setEnabled(enabled);
}

void frmPhotoUsage::cmdScan_Click()
{
    // The callbacks below pump events while the run is on, so a second start has to be turned away
    // here.
    if (running())
        return;
    if (!core::ValidateDateEntry(txtCutoffDate->text(), true)) {
        txtCutoffDate->setFocus();
        return;
    }
    // The question is asked only for a removal; any reply but Yes returns before a control or
    // removeMode_ has changed.
    if (optRemove->isChecked()
        && ui::MsgBox(QStringLiteral("Are you sure you want to go ahead and remove photos? "), ui::vbYesNo) != ui::vbYes)
        return;
    // Set before the first results text, which already reads it through checkedNow.
    removeMode_ = optRemove->isChecked();
    setInputsEnabled(false);
    // Empty counts replace the figures of an earlier run.
    ShowPhotoUsageResults({});
    // a close during the run stops it after its current client or file
    const bool open = run(Close::StopsTheRun, [this] {
        PhotoUsageEvents events;
        // Returning false asks the run to stop. Events are pumped first, so a close made since the
        // last call is seen by stopAsked straight away.
        events.progress = [this](const PhotoUsageCounts& counts) {
            ShowPhotoUsageResults(counts);
            ui::DoEvents();
            return !stopAsked();
        };
        // Pumps events before sleeping, so the window still responds between waits, and gives up
        // waiting once a stop is asked for.
        events.waitBusy = [this] {
            ui::DoEvents();
            platform::clock().sleep(500, true);
            return !stopAsked();
        };
        // Declared outside the try so that a database error becomes run.error and is reported by
        // the same lines as an error the run returns itself.
        PhotoUsageRun run;
        const PhotoUsageOptions options = checkedNow();
        try {
            db::Connection c;
            c.Open(core::session().MainConnectionString);
            // Only the folder of this path is used; the ID 0 stands for no particular client.
            const QString folder = QFileInfo(core::ClientPhotoPath(0)).absolutePath() + u'/';
            run = RunPhotoUsage(c, folder, options, events);
        } catch (const db::DbError& e) {
            run.error = QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description();
        }
        // The closing figures are put up before the message box, so they can be read behind it.
        ShowPhotoUsageResults(run.counts);
        if (!run.error.isEmpty())
            ui::MsgBox(run.error, ui::vbCritical);
    });
    // The window was closed during the run, so its controls are left alone from here on.
    if (!open)
        return;
    // Unlocks the window, then sets the radio button back to the mode that was run.
    setInputsEnabled(true);
    (removeMode_ ? optRemove : optScanOnly)->setChecked(true);
}

void ShowPhotoUsage()
{
    // Lasts until the function returns, so it also covers the building of the form when there is
    // none yet.
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmPhotoUsage>());
}

} // namespace clienttools
