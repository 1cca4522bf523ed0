/*
 * Collects the PostgreSQL server, user and password, tries them on request and saves them.
 * loadSettings fills the boxes once, on the first activation or at the latest on OK; testing uses
 * only what the boxes hold and saves nothing. OkButton_Click validates, then stores the server,
 * the user and the trusted flag in the settings under AppID, while the password goes through
 * SaveServerPassword and ReadServerPassword, keyed by server and user. A changed key therefore
 * needs its old password entry deleted. Cancel ends the program instead of just closing the
 * window.
 */
#include "startup/frmGetSQLInfo.h"

#include "core/Connections.h"
#include "core/WindowParts.h"
#include "platform/db/Connection.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/CenterOnScreen.h"
#include "startup/ConnectionStrings.h"
#include "startup/PgPassFile.h"
#include "startup/ProgramEnd.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace startup {

namespace {

QLineEdit* box(const QString& name, QWidget* parent, bool password)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

frmGetSQLInfo::frmGetSQLInfo()
    : ui::Form(QStringLiteral("frmGetSQLInfo"))
{
    setWindowTitle(QStringLiteral("PostgreSQL Server Settings"));
    auto* prompt = new QLabel(QStringLiteral("Enter the PostgreSQL Server Name, and the User ID and Password you will use to access the "
                                             "SQL database used in this application. "),
                              this);
    prompt->setWordWrap(true);
    Text1 = box(QStringLiteral("Text1"), this, false);
    Text1->setToolTip(QStringLiteral("The PostgreSQL server: host, host:port, or the folder of its socket."));
    auto* serverHint = new QLabel(QStringLiteral("host, or host:port for another port than 5432 (db.example.org:5433), "
                                                 "or the folder of its socket"),
                                  this);
    serverHint->setObjectName(QStringLiteral("lblServerHint"));
    serverHint->setWordWrap(true);
    chkTrusted = new QCheckBox(QStringLiteral("Use Trusted Connection?"), this);
    chkTrusted->setObjectName(QStringLiteral("chkTrusted"));
    chkTrusted->setToolTip(QStringLiteral("Log on as the operating-system user (peer or GSSAPI authentication)."));
    Text2 = box(QStringLiteral("Text2"), this, false);
    Text3 = box(QStringLiteral("Text3"), this, true);
    Text4 = box(QStringLiteral("Text4"), this, true);
    TestButton = core::MakeNonDefaultButton(this, QStringLiteral("&Test Connection"), QStringLiteral("TestButton"));
    OkButton = core::MakeNonDefaultButton(this, QStringLiteral("&OK"), QStringLiteral("OkButton"));
    CancelButton = core::MakeNonDefaultButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(prompt, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("PostgreSQL Server Name"), this), 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(serverHint, 2, 1);
    grid->addWidget(chkTrusted, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("User ID"), this), 4, 0);
    grid->addWidget(Text2, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), this), 5, 0);
    grid->addWidget(Text3, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password"), this), 6, 0);
    grid->addWidget(Text4, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(TestButton);
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 7, 0, 1, 2);
    resize(460, 290);
    setMinimumSize(sizeHint());
    CenterOnScreen(*this);
    setDefaultButton(OkButton);
    setCancelButton(CancelButton);
    setTabOrder(Text1, chkTrusted);
    setTabOrder(chkTrusted, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, TestButton);
    setTabOrder(TestButton, OkButton);
    setTabOrder(OkButton, CancelButton);

    Text2->installEventFilter(this);
    Text4->installEventFilter(this);
    connect(chkTrusted, &QCheckBox::toggled, this, &frmGetSQLInfo::trustedChanged);
    connect(TestButton, &QPushButton::clicked, this, &frmGetSQLInfo::TestButton_Click);
    connect(OkButton, &QPushButton::clicked, this, &frmGetSQLInfo::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmGetSQLInfo::CancelButton_Click);
}

// Later activations, for instance after a message box closes, must not reload, or they would
// overwrite what the user has typed.
void frmGetSQLInfo::onActivate()
{
    if (!loaded_)
        loadSettings();
}

void frmGetSQLInfo::loadSettings()
{
    loaded_ = true;
    // An opener that sets AppID before the first load selects whose settings are edited; otherwise
    // they are those of CV.
    if (AppID.isEmpty())
        AppID = QStringLiteral("CV");
    const QString data = QStringLiteral("Data");
    Text1->setText(settings::GetSetting(AppID, data, QStringLiteral("Server Name")));
    if (settings::GetSetting(AppID, data, QStringLiteral("Trusted Connection")) == QLatin1String("Yes")) {
        chkTrusted->setChecked(true);
    } else {
        chkTrusted->setChecked(false);
        Text2->setText(settings::GetSetting(AppID, data, QStringLiteral("Server User ID")));
        // Without a user ID there is no key to look a password up by.
        Text3->setText(Text2->text().isEmpty() ? QString() : ReadServerPassword(Text1->text(), Text2->text()));
        // The confirmation is filled too, so an unchanged password passes PasswordsMatch.
        Text4->setText(Text3->text());
    }
    // Called directly because setChecked emits toggled only on a change; a box that was already
    // unticked would otherwise not have its fields set.
    trustedChanged();
}

void frmGetSQLInfo::trustedChanged()
{
    const bool enabled = !chkTrusted->isChecked();
    for (QLineEdit* e : {Text2, Text3, Text4})
        e->setEnabled(enabled);
}

bool frmGetSQLInfo::eventFilter(QObject* watched, QEvent* event)
{
    // leaving the user box or the confirmation box for another control of this window
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only Tab, Shift+Tab and the mouse count. Focus lost to another window or through a
        // setFocus call has a different reason, and checking then could raise a message while one
        // is already showing.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason) {
            if (watched == Text2)
                UserNameGiven();
            else if (watched == Text4)
                PasswordsMatch();
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// With a trusted connection a blank name is accepted, because the operating-system user is used
// instead.
bool frmGetSQLInfo::UserNameGiven()
{
    if (chkTrusted->isChecked() || !Text2->text().isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("You cannot have a blank user name. Please try again."), ui::vbInformation);
    Text2->setFocus();
    return false;
}

bool frmGetSQLInfo::PasswordsMatch()
{
    if (Text3->text() == Text4->text())
        return true;
    ui::MsgBox(QStringLiteral("Passwords do not match. Please try again."), ui::vbInformation);
    Text3->setFocus();
    return false;
}

// Stops at the first failure, so the user gets one message and the focus goes to the box it
// concerns.
bool frmGetSQLInfo::ValidateEntries() { return UserNameGiven() && PasswordsMatch(); }

// Builds the string from the boxes as they stand. Values go in unescaped, so the caller rules out
// ";" first. With server db1, an empty SQLDB and the trusted box ticked, the result is
// Provider=SQLOLEDB.1;Data Source=db1;Persist Security Info=False;Initial
// Catalog=postgres;Integrated Security=SSPI;
QString frmGetSQLInfo::testConnectionString() const
{
    // A PostgreSQL server normally has a postgres database from its creation, so a logon can be
    // tested before the application's own database is known.
    const QString catalog = SQLDB.isEmpty() ? QStringLiteral("postgres") : SQLDB;
    QString cs = QStringLiteral("Provider=SQLOLEDB.1;Data Source=") + Text1->text()
                 + QStringLiteral(";Persist Security Info=False;Initial Catalog=") + catalog + u';';
    if (chkTrusted->isChecked())
        return cs + QStringLiteral("Integrated Security=SSPI;");
    return cs + QStringLiteral("User ID=") + Text2->text() + QStringLiteral(";Password=") + Text3->text() + u';';
}

// Opens and closes a connection to learn whether the entries work. User ID and password are
// examined only without a trusted connection, since testConnectionString leaves them out
// otherwise.
void frmGetSQLInfo::TestButton_Click()
{
    // a ";" would end the value inside the connection string and start another
    const bool separator = Text1->text().contains(u';')
                           || (!chkTrusted->isChecked() && (Text2->text().contains(u';') || Text3->text().contains(u';')));
    bool ok = false;
    QString reason =
        separator ? QStringLiteral("The server name, the user ID and the password cannot contain \";\".") : QString();
    if (!separator) {
        // one message with the server's own reason
        try {
            db::Connection c;
            c.Open(testConnectionString());
            c.Close();
            ok = true;
        } catch (const db::DbError& e) {
            reason = e.description().trimmed();
        }
    }
    if (ok)
        ui::MsgBox(QStringLiteral("Test Successful."), ui::vbInformation);
    else
        ui::MsgBox(QStringLiteral("Test Failed. Verify name and password and test again.")
                       + (reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + reason),
                   ui::vbInformation);
}

void frmGetSQLInfo::OkButton_Click()
{
    // If OK arrives before the first activation, the boxes are still empty; loading first keeps
    // the stored settings from being overwritten with blanks.
    if (!loaded_)
        loadSettings();
    if (!ValidateEntries())
        return;
    if (Text1->text().contains(u';') || (!chkTrusted->isChecked() && Text2->text().contains(u';'))) {
        ui::MsgBox(QStringLiteral("The server name and the user ID cannot contain \";\"."), ui::vbInformation);
        Text1->setFocus();
        return;
    }
    const QString data = QStringLiteral("Data");
    // Read before anything is saved: the saves below replace these values, and they are the key of
    // the password entry to delete.
    const QString oldServer = settings::GetSetting(AppID, data, QStringLiteral("Server Name"));
    const QString oldUser = settings::GetSetting(AppID, data, QStringLiteral("Server User ID"));
    if (chkTrusted->isChecked()) {
        settings::SaveSetting(AppID, data, QStringLiteral("Server Name"), Text1->text());
        settings::SaveSetting(AppID, data, QStringLiteral("Trusted Connection"), QStringLiteral("Yes"));
        // A stored user ID means there may be a password entry, which a trusted connection no
        // longer needs.
        if (!oldUser.isEmpty()) {
            settings::DeleteSetting(AppID, data, QStringLiteral("Server User ID"));
            DeleteServerPassword(oldServer, oldUser);
        }
    } else {
        // The password is saved first; if that fails, the settings still describe the old
        // connection and the window stays open.
        if (!SaveServerPassword(Text1->text(), Text2->text(), Text3->text())) {
            ui::MsgBox(QStringLiteral("The password could not be saved in ") + PgPassFilePath() + u'.', ui::vbCritical);
            return;
        }
        settings::SaveSetting(AppID, data, QStringLiteral("Server Name"), Text1->text());
        settings::SaveSetting(AppID, data, QStringLiteral("Trusted Connection"), QStringLiteral("No"));
        settings::SaveSetting(AppID, data, QStringLiteral("Server User ID"), Text2->text());
        // Deleted only when the key changed. Going from db1/app to db2/app, the db1 entry goes;
        // with the same server and user the delete would remove the password just saved.
        if (!oldUser.isEmpty() && (oldUser != Text2->text() || oldServer != Text1->text()))
            DeleteServerPassword(oldServer, oldUser);
    }
    unload();
}

void frmGetSQLInfo::CancelButton_Click()
{
    ui::MsgBox(ui::programTitle() + QStringLiteral(" terminated."), ui::vbInformation);
    EndProgram();
}

} // namespace startup
