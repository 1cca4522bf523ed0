/*
 * Runs the logon from first display to the hand-over to the start-up window. Showing and
 * activating the window both lead to startSetup, whose flag lets the set-up run once; PrepareLogon
 * then settles the data source, the data location and the workstation name, in that order.
 * OkButton_Click passes the entries to CheckLogon and either copies the accepted identity into the
 * shared core::session or lets refuse reopen the boxes. The window closes through unload, and
 * onUnload reads LoggedOn to decide whether the start-up window follows, so the session must be
 * filled before unload is called.
 */
#include "startup/VTLogon.h"

#include "core/FocusEvents.h"
#include "core/PromptRows.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "startup/AccessLog.h"
#include "startup/CenterOnScreen.h"
#include "startup/DataLocation.h"
#include "startup/DatabaseInit.h"
#include "startup/LogonCheck.h"
#include "startup/ProgramEnd.h"
#include "startup/Startup.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace startup {

namespace {

const QString kWrongLogon = QStringLiteral("Your User Name/Password/Workstation combination is incorrect. Please re-enter or "
                                           "see your System Administrator for assistance.");

QString storedSetting(const char* app, const char* section, const char* key, const QString& def = QString())
{
    return settings::GetSetting(QLatin1String(app), QLatin1String(section), QLatin1String(key), def);
}

} // namespace

VTLogon::VTLogon()
    : ui::Form(QStringLiteral("VTLogon"))
{
    // Clears what an earlier logon may have left: onUnload goes by LoggedOn, so it must be false
    // until CheckLogon accepts someone.
    core::Session& s = core::session();
    s.JetUserID = QStringLiteral("admin");
    s.JetPassword.clear();
    s.LoggedOn = false;
    s.AccessLogID = 0;
    // the help pages installed with the program
    const QString help = platform::programDataFolder() + QStringLiteral("/help/contents.html");
    s.HelpFilePath = QFileInfo::exists(help) ? help : QString();

    setWindowTitle(QStringLiteral("Vantrel for Windows Logon"));
    lblAppName = new QLabel(this);
    lblAppName->setObjectName(QStringLiteral("lblAppName"));
    lblAppName->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold;"));
    const char* prompts[3] = {"User Name:", "Password:", "Workstation:"};
    for (int i = 0; i < 3; ++i) {
        lblPrompt[i] = new QLabel(QString::fromLatin1(prompts[i]), this);
        lblPrompt[i]->setObjectName(QStringLiteral("lblPrompt"));
    }
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("Enter your Vantrel user name for this application."));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    Text2->setToolTip(QStringLiteral("Enter the password that goes with the user name in this application."));
    WorkstationLabel = new QLabel(this);
    WorkstationLabel->setObjectName(QStringLiteral("WorkstationLabel"));
    WorkstationLabel->setToolTip(QStringLiteral("This is the name of the Vantrel workstation on which you are logging."));
    lblError = new QLabel(this);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setWordWrap(true);
    lblError->setStyleSheet(QStringLiteral("color: #a00000;"));
    OkButton = core::MakeButton(this, QStringLiteral("&OK"), QStringLiteral("OkButton"));
    Cancel = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    core::AddPromptRows(grid, {{lblPrompt[0], Text1}, {lblPrompt[1], Text2}, {lblPrompt[2], WorkstationLabel}});
    auto* buttons = core::ButtonsAtRight({OkButton, Cancel});
    auto* column = new QVBoxLayout(this);
    column->addWidget(lblAppName);
    column->addLayout(grid);
    column->addWidget(lblError);
    column->addStretch();
    column->addLayout(buttons);
    resize(420, 240);
    setMinimumSize(sizeHint());
    CenterOnScreen(*this);
    setDefaultButton(OkButton);
    setCancelButton(Cancel);

    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
    core::KeepSelectionOnClick(Text1);
    core::KeepSelectionOnClick(Text2);
    connect(OkButton, &QPushButton::clicked, this, &VTLogon::OkButton_Click);
    connect(Cancel, &QPushButton::clicked, this, [this] { unload(); });
}

void VTLogon::onActivate() { startSetup(); }

void VTLogon::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // Queued with a zero delay, so the set-up and its message boxes start from the event loop
    // after the show event has been handled, not inside it.
    QTimer::singleShot(0, this, &VTLogon::startSetup);
}

void VTLogon::startSetup()
{
    if (setupDone_)
        return;
    PrepareLogon();
    if (ProgramEnding())
        return;
    // An empty label covers an empty answer to the name prompt and also a PrepareLogon that
    // returned before reaching the name.
    if (WorkstationLabel->text().isEmpty())
        unload();
}

void VTLogon::PrepareLogon()
{
    // Set before any work, because the prompts below can bring the window a second activation
    // while the set-up is still running; setting it at the end would let startSetup enter again.
    setupDone_ = true;
    if (!ResolveDataSourceType())
        return;
    lblAppName->setText(ui::programTitle() + QStringLiteral(" Logon"));
    lblAppName->repaint();
    moveSystemFolderSetting();

    const bool ok = storedSetting("Vantrel Software", "Settings", "Laptop", QStringLiteral("No")) == QLatin1String("Yes")
                        ? BuildRemoteDataPaths()
                        : ResolveDataLocation();
    if (!ok || ProgramEnding())
        return;
    Text1->setFocus();
    WorkstationLabel->setText(storedSetting("Vantrel Software", "Settings", "Workstation Name"));
    if (WorkstationLabel->text().isEmpty() && !AskWorkstationName())
        return;
    core::session().CurrentWorkstationName = WorkstationLabel->text();
    if (storedSetting("CV", "Control", "Initialized", QStringLiteral("No")) == QLatin1String("No"))
        MarkDataInitialized();
}

// Moves the system folder from the CV settings to the KX ones. With only the old value present it
// is moved; with both, the KX value wins and a message appears only if they differ. In either case
// the old entry goes, so a later run finds nothing to do. For example, old /a and current /b gives
// the message and leaves /b.
void VTLogon::moveSystemFolderSetting()
{
    const QString app = QStringLiteral("CV"), data = QStringLiteral("Data"), key = QStringLiteral("KX Data Path");
    const QString old = settings::GetSetting(app, data, key);
    if (!old.isEmpty()) {
        const QString current = settings::GetSetting(QStringLiteral("KX"), data, key);
        if (current.isEmpty()) {
            settings::DeleteSetting(app, data, key);
            settings::SaveSetting(QStringLiteral("KX"), data, key, old);
        } else {
            if (current != old)
                ui::MsgBox(QStringLiteral("You had two different locations for VTSYS.MDB database.\r\n1) ") + old
                               + QStringLiteral("\r\n2) ") + current
                               + QStringLiteral(" (assumed correct).\r\nPlease correct if the was not the correct assumption "
                                                "under Administration|Application Setup|Options."),
                           ui::vbInformation);
            settings::DeleteSetting(app, data, key);
        }
    }
    // A second old place, section KX under CV, is dropped without its value being carried over.
    if (!settings::GetSetting(app, QStringLiteral("KX"), key).isEmpty())
        settings::DeleteSetting(app, QStringLiteral("KX"), key);
}

// Asks until the name fits or is empty. A name of 20 characters is saved, one of 21 is asked for
// again, and an empty answer returns false with the label empty, which makes startSetup close the
// window.
bool VTLogon::AskWorkstationName()
{
    for (;;) {
        const QString name = ui::InputBox(QStringLiteral("Your workstation does not have a Vantrel name.\r\n\r\n"
                                                         "You must provide it a name and report it to your\r\n"
                                                         "System Administrator before access is allowed."),
                                          QStringLiteral("Vantrel for Windows Login Setup"), QString());
        WorkstationLabel->setText(name);
        if (name.isEmpty())
            return false;
        if (name.size() <= 20) {
            settings::SaveSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"), QStringLiteral("Workstation Name"),
                                  name);
            return true;
        }
        ui::MsgBox(QStringLiteral("The workstation name should be 20 characters or less. Please re-enter."), ui::vbInformation);
    }
}

void VTLogon::DisableLogonControls()
{
    for (QWidget* w : std::initializer_list<QWidget*>{OkButton, Cancel, Text1, Text2})
        w->setEnabled(false);
}

void VTLogon::EnableLogonControls()
{
    for (QWidget* w : std::initializer_list<QWidget*>{OkButton, Cancel, Text1, Text2})
        w->setEnabled(true);
}

// The controls stay disabled for the whole check, so a second click cannot start another. Only
// refuse enables them again; the other two outcomes close the window.
void VTLogon::OkButton_Click()
{
    core::Session& s = core::session();
    lblError->clear();
    lblError->repaint();
    DisableLogonControls();
    AcceptedLogon accepted;
    switch (CheckLogon(Text1->text(), Text2->text(), s.CurrentWorkstationName, accepted)) {
    case LogonOutcome::NoConnection:
        lblError->setText(QStringLiteral("There is a problem with the registry entry for opening the connection '")
                          + s.UsersConnectionString + QStringLiteral("'. Application is being terminated."));
        lblError->repaint();
        // The window closes right after this, so the pause is the time the user has to read the
        // error.
        platform::clock().sleep(5000);
        unload();
        return;
    case LogonOutcome::Refused:
        refuse();
        return;
    case LogonOutcome::Accepted:
        break;
    }
    // onUnload takes CurrentUserName from this box, so the accepted spelling has to be put here as
    // well as in the session.
    Text1->setText(accepted.userName);
    s.CurrentUserName = accepted.userName;
    s.CurrentUserID = accepted.userID;
    s.IsAdministrator = accepted.isAdministrator;
    s.CurrentWorkstationID = accepted.workstationID;
    s.LoggedOn = true;
    unload();
}

// The order matters: the count is raised before Text1 gets the focus, so eventFilter already
// selects its text on this first refusal, and the boxes are enabled before that because a disabled
// widget cannot take the focus.
void VTLogon::refuse()
{
    ++refused_;
    lblError->setText(kWrongLogon);
    lblError->repaint();
    EnableLogonControls();
    Text1->setFocus();
}

// Until the first refusal nothing is added to the normal focus handling; afterwards the whole text
// of a box gaining focus is selected, so typing replaces the rejected entry.
bool VTLogon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && refused_ > 0) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->selectAll();
    }
    return ui::Form::eventFilter(watched, event);
}

// A close without a logon, or while the program is ending, opens nothing and logs nothing. The
// access log entry is written before the start-up window is shown.
void VTLogon::onUnload()
{
    core::Session& s = core::session();
    if (s.LoggedOn && !ProgramEnding()) {
        s.CurrentUserName = Text1->text();
        WriteAccessLogIn();
        ui::form<Startup>().show();
    }
}

} // namespace startup
