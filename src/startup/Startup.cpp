/*
 * Runs the start-up window in three stages: a pass on activation, the database checks on OK, and
 * the step that follows closing. runPass finds the system data folder and the settings row;
 * runChecks examines the database version and records its verdict in ending_ and updateNeeded_.
 * onUnload acts on those flags and hands over to the updater, shows the main window or does
 * nothing. It runs the checks itself when OK was not used, and checked_ keeps them from running
 * twice. The session's main connection string and data folder must be set beforehand.
 */
#include "startup/Startup.h"

#include "core/Connections.h"
#include "core/DatabaseStructure.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "startup/Backup.h"
#include "startup/CenterOnScreen.h"
#include "startup/ConnectionStrings.h"
#include "startup/DataLocation.h"
#include "startup/DatabaseInit.h"
#include "startup/MainWindowHook.h"
#include "startup/OfficeDetection.h"
#include "startup/Parameters.h"
#include "startup/ProgramEnd.h"
#include "startup/UpdateHandoff.h"
#include "startup/VersionCheck.h"
#include "startup/frmUpdating.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace startup {

namespace {

// The name is set only when given, so fixed captions stay unnamed while the labels that are filled
// later can be found by name.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

} // namespace

// Builds the widgets and layout, then fills in the version, edition and apps once; the user name
// waits for runPass and the status text for the checks.
Startup::Startup()
    : ui::Form(QStringLiteral("Startup"))
{
    core::session().MainWindowInitialized = false;
    setWindowTitle(QStringLiteral("About Corvane"));

    auto* product = namedLabel(QString(), QStringLiteral("Corvane"), this);
    product->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    auto* about = namedLabel(QString(),
                             QStringLiteral("Case management for community service, supervision, fees and restitution "
                                            "of court-ordered alternative sentences."),
                             this);
    about->setWordWrap(true);
    VersionLabel = namedLabel(QStringLiteral("VersionLabel"), QString(), this);
    lblDatasource = namedLabel(QStringLiteral("lblDatasource"), QString(), this);
    lblInstalledApps = namedLabel(QStringLiteral("lblInstalledApps"), QString(), this);
    lblInstalledApps->setWordWrap(true);
    lblUserName = namedLabel(QStringLiteral("lblUserName"), QString(), this);
    lblStatus = namedLabel(QStringLiteral("lblStatus"), QString(), this);
    OkButton = core::MakeButton(this, QStringLiteral("OK"), QStringLiteral("OkButton"));

    auto* grid = new QGridLayout;
    grid->addWidget(namedLabel(QString(), QStringLiteral("Installed Apps:"), this), 0, 0, Qt::AlignTop);
    grid->addWidget(lblInstalledApps, 0, 1);
    grid->addWidget(namedLabel(QString(), QStringLiteral("Current User:"), this), 1, 0);
    grid->addWidget(lblUserName, 1, 1);
    grid->setColumnStretch(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(OkButton);
    auto* column = new QVBoxLayout(this);
    column->addWidget(product);
    column->addWidget(about);
    column->addWidget(VersionLabel);
    column->addWidget(lblDatasource);
    column->addLayout(grid);
    column->addStretch();
    column->addLayout(bottom);
    resize(460, 300);
    setMinimumSize(sizeHint());
    CenterOnScreen(*this);
    setDefaultButton(OkButton);

    const ProgramVersion& v = programVersion();
    VersionLabel->setText(QStringLiteral("Version: ") + VersionText(v.major, v.minor, v.revision));
    lblDatasource->setText(core::session().IsAccess ? QStringLiteral("SQLite Edition") : QStringLiteral("PostgreSQL Edition"));
    const QString apps = startup::DetectOfficeApps();
    lblInstalledApps->setText(apps.isEmpty() ? QStringLiteral("None") : apps);

    connect(OkButton, &QPushButton::clicked, this, &Startup::OkButton_Click);
}

void Startup::onActivate()
{
    // A finished pass is not repeated, and one still running is not entered again when its own
    // boxes cause another activation.
    if (!passDone_ && !passRunning_)
        runPass();
}

void Startup::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Deferred until the event loop runs, so the show event is finished first; the flags in
    // onActivate make a second activation harmless.
    QTimer::singleShot(0, this, [this] { onActivate(); });
}

void Startup::runPass()
{
    passRunning_ = true;
    // Clears passRunning_ on every way out, early returns and exceptions included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{passRunning_};
    core::Session& s = core::session();
    QString kx = settings::GetSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("KX Data Path"));
    // Asks until a folder is stored; ending the program is the one way out without it.
    while (kx.isEmpty()) {
        ShowGetDataPath(QStringLiteral("VTSYS.MDB"));
        if (ProgramEnding())
            return;
        kx = settings::GetSetting(QStringLiteral("KX"), QStringLiteral("Data"), QStringLiteral("KX Data Path"));
    }
    s.SystemDataFolder = FolderWithSlash(kx);
    s.SystemDatabasePath = FileInFolder(s.SystemDataFolder, QStringLiteral("VTSYS.MDB"));
    s.SystemConnectionString = AccessConnectionString(s.SystemDatabasePath);

    db::Connection c;
    if (!core::OpenConnection(c, s.MainConnectionString)) {
        ui::MsgBox(QStringLiteral("Unable to open connection to Parameters table."), ui::vbExclamation);
        repaint();
        return;
    }
    try {
        db::Recordset rs;
        if (OpenParametersRow(c, rs)) {
            s.OrganizationName = rs.value(u"Licensee").toString();
            lblUserName->setText(s.CurrentUserName);
            // Set only here: after a failed connection, a missing row or a database error the next
            // activation runs the pass again.
            passDone_ = true;
        } else {
            ui::MsgBox(QStringLiteral("Cannot find parameters. This should never happen."), ui::vbCritical);
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" reading [Parameters].\n")
                       + e.description(),
                   ui::vbExclamation);
    }
    // Reached after a database error too, because the handler above does not return.
    core::CloseConnection(c);
    repaint();
}

void Startup::OkButton_Click()
{
    // Set before the checks, so the unload below does not run them a second time.
    checked_ = true;
    runChecks();
    // When the program is ending, EndProgram sees to unloading the forms, so nothing is left to do
    // here.
    if (ProgramEnding())
        return;
    if (!ending_) {
        lblStatus->setText(QStringLiteral("Checking Complete"));
        lblStatus->repaint();
    }
    // Closes even after a failed check; onUnload then sees ending_ and opens no main window.
    unload();
}

void Startup::runChecks()
{
    core::Session& s = core::session();
    for (const char* name : {"Logs", "Photos", "IDs"}) {
        // DataFolder has to end in a slash: /data/ with Logs gives /data/Logs.
        const QString folder = s.DataFolder + QLatin1String(name);
        if (!QFileInfo(folder).isDir())
            QDir().mkpath(folder);
    }
    // Each run starts with a fresh verdict: the failures below set ending_ and return before
    // InitializeDatabases.
    ending_ = false;
    updateNeeded_ = false;
    OkButton->setEnabled(false);
    updateCaption_ = QStringLiteral("Corvane Data Base Update");

    {
        // The block confines the wait cursor and the first connection to the column check; the
        // version is then read over a new connection.
        ui::WaitCursor wait;
        lblStatus->setText(QStringLiteral("Checking for [Major Version Number] Field in Parameters"));
        lblStatus->repaint();
        db::Connection c;
        if (!core::OpenConnection(c, s.MainConnectionString)) {
            ui::MsgBox(QStringLiteral("Unable to open connection to Parameters table."), ui::vbExclamation);
            ending_ = true;
            return;
        }
        if (!core::FieldExists(c, QStringLiteral("Parameters"), QStringLiteral("Major Version Number"))) {
            // The backup comes before the table is altered; without one the columns are not added
            // and the checks stop.
            if (!BackupMainDatabase()) {
                ui::MsgBox(QStringLiteral("The version fields were not added to [Parameters] because the database could not "
                                          "be backed up. Contact your System Administrator."),
                           ui::vbCritical);
                ending_ = true;
                return;
            }
            AddVersionFields(c, updateCaption_);
        }
        core::CloseConnection(c);
    }

    DatabaseVersion version;
    // Stays false for a failed connection, a database error and a missing row alike, and all three
    // give the same message.
    bool found = false;
    {
        db::Connection c;
        if (core::OpenConnection(c, s.MainConnectionString)) {
            try {
                found = ReadDatabaseVersion(c, version);
            } catch (const db::DbError&) {
            }
            core::CloseConnection(c);
        }
    }
    if (!found) {
        ui::MsgBox(QStringLiteral("Cannot find parameters. This should never happen."), ui::vbCritical);
        ending_ = true;
        return;
    }
    // An older program stops here. The other three outcomes go on to InitializeDatabases; a needed
    // update is only noted, since the handover waits for onUnload.
    switch (CompareVersions(programVersion(), version)) {
    case VersionOutcome::ProgramOlder:
        ui::MsgBox(QStringLiteral("The version of the program you are running is out of date. Contact your System Administrator "
                                  "for an update."),
                   ui::vbCritical, QStringLiteral("Corvane"));
        ending_ = true;
        return;
    case VersionOutcome::StampRevision:
        StampProgramVersion();
        break;
    case VersionOutcome::Update:
        updateNeeded_ = true;
        break;
    case VersionOutcome::Same:
        break;
    }
    InitializeDatabases();
}

bool Startup::queryUnload(ui::CloseReason reason)
{
    // Kept for onUnload, which is given no reason itself.
    closeReason_ = reason;
    return true;
}

void Startup::onUnload()
{
    // a desktop session or a program that is ending shows nothing more
    if (ProgramEnding() || closeReason_ == ui::vbAppWindows || closeReason_ == ui::vbAppTaskManager)
        return;
    // closed without OK: the same checks, so no main window opens on an unchecked database
    if (!checked_) {
        checked_ = true;
        runChecks();
    }
    // Tested after the checks, because they may just have failed or ended the program.
    if (ending_ || ProgramEnding())
        return;
    // Lets the pass run again if this window is activated later.
    passDone_ = false;
    if (updateNeeded_)
        handOff();
    else
        ShowMainWindow();
}

void Startup::handOff()
{
    const QString path = WriteHandoffFile();
    // Without a handoff file neither the updater nor the waiting window is started.
    if (path.isEmpty())
        return;
    StartUpdater(path);
    // The waiting window gets the same path as the updater, and gets it before it is shown.
    frmUpdating& wait = ui::form<frmUpdating>();
    wait.FileName = path;
    wait.show();
}

// Builds the support box from a fixed text and an OK button that unloads it; it reads neither the
// settings nor the session.
TechSupport::TechSupport()
    : ui::Form(QStringLiteral("TechSupport"))
{
    setWindowTitle(QStringLiteral("Technical Support"));
    auto* text = namedLabel(QString(),
                            QStringLiteral("For help with Corvane, first ask your System Administrator.\n\n"
                                           "When you report a problem, give the program's version (Help, About), the "
                                           "message you saw, word for word, and what you did just before it."),
                            this);
    text->setWordWrap(true);
    OkButton = core::MakeButton(this, QStringLiteral("OK"), QStringLiteral("OkButton"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(text);
    auto* row = core::ButtonsAtRight({OkButton});
    column->addLayout(row);
    resize(400, 180);
    setMinimumSize(sizeHint());
    setDefaultButton(OkButton);
    connect(OkButton, &QPushButton::clicked, this, [this] { unload(); });
}

} // namespace startup
