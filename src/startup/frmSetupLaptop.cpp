/*
 * Chooses the folder this session works on and points the core session at the databases in it. The
 * constructor reads the local and the remote folder from the settings into two labels, and these
 * labels are what onUnload and RefreshLocalCopies read later. The OK button only marks the choice
 * and unloads; onUnload does the work, so any other way of closing the window passes through it
 * too and ends the program.
 */
#include "startup/frmSetupLaptop.h"

#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/settings/Settings.h"
#include "platform/ui/HelpKey.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/CenterOnScreen.h"
#include "startup/ConnectionStrings.h"
#include "startup/DataLocation.h"
#include "startup/DatabaseCopy.h"
#include "startup/ProgramEnd.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace startup {

frmSetupLaptop::frmSetupLaptop()
    : ui::Form(QStringLiteral("frmSetupLaptop"))
{
    setWindowTitle(QStringLiteral("Select Laptop Directory"));
    ui::setHelpContext(*this, 85);
    const char* frames[2] = {"Local Data Directories ", "Remote Data Directories "};
    lblLocalCVDirectory = new QLabel(this);
    lblLocalCVDirectory->setObjectName(QStringLiteral("lblLocalCVDirectory"));
    lblRemoteCVDirectory = new QLabel(this);
    lblRemoteCVDirectory->setObjectName(QStringLiteral("lblRemoteCVDirectory"));
    // Runs parallel to frames: index 0 is the local folder and index 1 the remote one, so the
    // order of both arrays must stay the same.
    QLabel* folders[2] = {lblLocalCVDirectory, lblRemoteCVDirectory};
    auto* column = new QVBoxLayout(this);
    for (int i = 0; i < 2; ++i) {
        Frame1[i] = new QGroupBox(QString::fromLatin1(frames[i]), this);
        Frame1[i]->setObjectName(QStringLiteral("Frame1"));
        lblPrompts[i] = new QLabel(QStringLiteral("CV Data Directory"), Frame1[i]);
        lblPrompts[i]->setObjectName(QStringLiteral("lblPrompts"));
        auto* row = new QHBoxLayout(Frame1[i]);
        row->addWidget(lblPrompts[i]);
        row->addWidget(folders[i], 1);
        column->addWidget(Frame1[i]);
    }
    Label1 = new QLabel(QStringLiteral("Select Directory:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    optLocal = new QRadioButton(QStringLiteral("Local"), this);
    optLocal->setObjectName(QStringLiteral("optLocal"));
    // Local is preselected. The two radio buttons share a parent, so Qt lets only one be checked,
    // and onUnload needs to ask optLocal alone.
    optLocal->setChecked(true);
    optRemote = new QRadioButton(QStringLiteral("Remote"), this);
    optRemote->setObjectName(QStringLiteral("optRemote"));
    chkCopy = new QCheckBox(QStringLiteral("Refresh Local from Remote"), this);
    chkCopy->setObjectName(QStringLiteral("chkCopy"));
    cmdOK = core::MakeButton(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    auto* options = new QHBoxLayout;
    options->addWidget(Label1);
    options->addWidget(optLocal);
    options->addWidget(optRemote);
    options->addStretch();
    options->addWidget(chkCopy);
    column->addLayout(options);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblProgress, 1);
    bottom->addWidget(cmdOK);
    column->addLayout(bottom);
    resize(520, 220);
    setMinimumSize(sizeHint());
    CenterOnScreen(*this);
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK); // Escape chooses OK too

    // the state that opening sets, whether or not OK follows
    core::Session& s = core::session();
    for (QLabel* p : lblPrompts)
        p->setText(QStringLiteral("CV") + QStringLiteral(" Data Directory"));
    // The session points at the local folder as soon as the dialog is built; onUnload replaces
    // this when Remote is chosen.
    s.DataFolder = FolderWithSlash(settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Data Path")));
    lblLocalCVDirectory->setText(s.DataFolder);
    lblRemoteCVDirectory->setText(
        FolderWithSlash(settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Remote CV Data Path"))));
    ReadSystemDataFolder();

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Must come before unload(), because onUnload takes a false flag as closing without OK and
        // ends the program.
        okChosen_ = true;
        unload();
    });
}

// Without OK it clears the laptop mode, tells the user and ends the program, returning before any
// database path is set. With OK it fills the session and then makes the copies if they were asked
// for.
void frmSetupLaptop::onUnload()
{
    core::Session& s = core::session();
    if (!okChosen_) {
        s.IsLaptopMode = false;
        ui::MsgBox(ui::programTitle() + QStringLiteral(" terminated."), ui::vbInformation);
        EndProgram();
        return;
    }
    // The order matters: the mode selects the folder, and every file name and connection string
    // below is built from that folder. With Remote checked and "S:\CV\" in its label, DataFolder
    // becomes "S:\CV\" and ListsDatabaseFile "S:\CV\CV_LISTS.MDB".
    s.IsLaptopMode = optLocal->isChecked();
    s.DataFolder = s.IsLaptopMode ? lblLocalCVDirectory->text() : lblRemoteCVDirectory->text();
    s.MainDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV.MDB"));
    s.MainConnectionString = AccessMainConnectionString(s.MainDatabaseFile);
    // Joined without a separator, so this line depends on DataFolder already ending in one.
    s.ListsDatabaseFile = s.DataFolder + QStringLiteral("CV_LISTS.MDB");
    s.UsersDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV_USERS.MDB"));
    s.UsersConnectionString = AccessConnectionString(s.UsersDatabaseFile);
    s.QueryDatabaseFile = FileInFolder(s.DataFolder, QStringLiteral("CV_SANDS.MDB"));
    s.QueryConnectionString = AccessConnectionString(s.QueryDatabaseFile);
    // The copy does not depend on the radio buttons: the local files are refreshed even when the
    // session itself works on the remote folder.
    if (chkCopy->isChecked())
        RefreshLocalCopies();
}

// Takes both folders from the labels and not from the session, whose DataFolder may be the remote
// one by now. CV_LISTS.MDB is not among the files copied.
void frmSetupLaptop::RefreshLocalCopies()
{
    struct Step {
        const char* progress;
        const char* file;
    };
    static constexpr Step steps[] = {
        {"Copying Main Data Base...", "CV.MDB"},
        {"Copying Users Data Base...", "CV_USERS.MDB"},
        {"Copying Select and Sort Data Base...", "CV_SANDS.MDB"},
    };
    // Lives until the method returns, so the early return below releases it as well.
    ui::WaitCursor wait;
    for (const Step& step : steps) {
        lblProgress->setText(QString::fromLatin1(step.progress));
        // The loop does not go back to the event loop between files, so the new progress text has
        // to be painted here.
        repaint();
        const QString source = FileInFolder(lblRemoteCVDirectory->text(), QLatin1String(step.file));
        const QString target = FileInFolder(lblLocalCVDirectory->text(), QLatin1String(step.file));
        // Only Ended stops the run, and files copied before it stay in place. After any other
        // outcome the loop goes on to the next file.
        if (CopyDatabaseOnline(source, target, true) == CopyOutcome::Ended)
            return;
    }
    lblProgress->setText(QStringLiteral("Refresh Complete"));
    repaint();
}

} // namespace startup
