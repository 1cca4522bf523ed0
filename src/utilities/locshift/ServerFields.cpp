/*
 * Builds the server controls inside a product's frame, fills them from stored values and reads
 * them back as a ServerEntry. Visibility follows two nested rules: the database type shows or
 * hides the whole part, and within it the trust box hides the user and password rows. The toggled
 * signals rerun these rules, and ShowSQLServerFields ends with the trust rule, so the outer choice
 * is applied first.
 */
#include "utilities/locshift/ServerFields.h"

#include "core/WindowParts.h"
#include "utilities/locshift/PasswordField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace locshift {

namespace {

// Hidden controls keep their room, so the frame keeps its shape.
template <class W> W* keepRoom(W* w)
{
    // sizePolicy() returns a copy, so the changed policy has to be set back to take effect.
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
    return w;
}

} // namespace

ServerFields::ServerFields(QGroupBox* frame, QGridLayout* grid, int row, const QString& code, bool withType)
{
    if (withType) {
        typeLabel = core::Named(new QLabel(QStringLiteral("Database Type"), frame), QStringLiteral("lblDatabaseType"));
        optAccess = core::Named(new QRadioButton(QStringLiteral("SQLite"), frame), QStringLiteral("optAccess"));
        optSQLServer = core::Named(new QRadioButton(QStringLiteral("PostgreSQL"), frame), QStringLiteral("optSQLServer"));
        // The group makes the two options exclude each other.
        auto* group = new QButtonGroup(frame);
        group->addButton(optAccess);
        group->addButton(optSQLServer);
        auto* options = new QHBoxLayout;
        options->addWidget(optAccess);
        options->addWidget(optSQLServer);
        options->addStretch();
        grid->addWidget(typeLabel, row, 0);
        grid->addLayout(options, row, 1);
        // Everything below moves down one row when the type is present: from a start at row 3, the
        // "SQL Information" title lands in row 4 for Corvane and stays in row 3 for Brevane.
        ++row;
    }
    // The order matters: the visibility rules use entries 2 and 3 as the labels of the user and
    // password boxes.
    const char* texts[] = {"SQL Information", "PostgreSQL Server", "SQL User", "SQL Password"};
    for (int i = 0; i < 4; ++i)
        info[size_t(i)] =
            keepRoom(core::Named(new QLabel(QString::fromLatin1(texts[i]), frame), QStringLiteral("lbl%1SQLInfo_%2").arg(code).arg(i)));
    QFont bold = info[0]->font();
    bold.setBold(true);
    info[0]->setFont(bold);
    txtServer = keepRoom(core::Named(new QLineEdit(frame), QStringLiteral("txt%1Server").arg(code)));
    txtServer->setToolTip(QStringLiteral("The PostgreSQL server: host, host:port, or the folder of its socket."));
    chkTrust =
        keepRoom(core::Named(new QCheckBox(QStringLiteral("Trusted Connection?"), frame), QStringLiteral("chk%1Trust").arg(code)));
    chkTrust->setToolTip(QStringLiteral("Log on as the operating-system user (peer or GSSAPI authentication)."));
    txtUser = keepRoom(core::Named(new QLineEdit(frame), QStringLiteral("txt%1User").arg(code)));
    txtPassword = keepRoom(core::Named(new QLineEdit(frame), QStringLiteral("txt%1Password").arg(code)));
    // The box may hold a placeholder instead of a real password, so its state is set and read
    // through this object and not through txtPassword directly.
    password_ = new PasswordField(txtPassword);
    cmdTest = keepRoom(core::Named(new QPushButton(QStringLiteral("Test SQL"), frame), QStringLiteral("cmd%1SQLTest").arg(code)));
    cmdTest->setAutoDefault(false);

    grid->addWidget(info[0], row++, 0, 1, 2);
    grid->addWidget(info[1], row, 0);
    grid->addWidget(txtServer, row++, 1);
    grid->addWidget(chkTrust, row++, 1);
    grid->addWidget(info[2], row, 0);
    grid->addWidget(txtUser, row++, 1);
    grid->addWidget(info[3], row, 0);
    grid->addWidget(txtPassword, row++, 1);
    grid->addWidget(cmdTest, row, 1, Qt::AlignRight);

    if (withType) {
        // One click changes both options, so the method can run twice. It works everything out
        // from the current state, so a repeat does no harm.
        QObject::connect(optAccess, &QRadioButton::toggled, frame, [this] { ShowSQLServerFields(); });
        QObject::connect(optSQLServer, &QRadioButton::toggled, frame, [this] { ShowSQLServerFields(); });
    }
    QObject::connect(chkTrust, &QCheckBox::toggled, frame, [this] { ShowTrustedConnectionFields(); });
}

void ServerFields::show(const ServerValues& v)
{
    // a long name shows its start, as typed
    txtServer->setText(v.server);
    txtServer->setCursorPosition(0);
    // A real change emits toggled and so runs ShowTrustedConnectionFields. Setting the state it
    // already has emits nothing and leaves the visibility as it was.
    chkTrust->setChecked(v.trusted);
    txtUser->setText(v.user);
    txtUser->setCursorPosition(0);
    password_->show(v.passwordStored);
}

void ServerFields::showPasswordStored(bool stored) { password_->show(stored); }

ServerEntry ServerFields::entry() const
{
    // Hidden boxes are read too, so a trusted entry can still carry a user and a typed password;
    // users of the entry must look at `trusted` first.
    return {txtServer->text(), chkTrust->isChecked(), txtUser->text(), password_->entry()};
}

// Without the type row there is no option to ask, and the null pointer means the product is on a
// server.
bool ServerFields::onServer() const { return !optSQLServer || optSQLServer->isChecked(); }

void ServerFields::ShowSQLServerFields()
{
    const bool shown = onServer();
    for (QWidget* w : std::initializer_list<QWidget*>{info[0], info[1], info[2], info[3], txtServer, chkTrust, txtUser,
                                                      txtPassword, cmdTest}) {
        // on the file database the frame closes up under the type; on the
        // server the rows that the trust box hides keep their room
        QSizePolicy p = w->sizePolicy();
        // The constructor made these controls keep their room; on the file database that is
        // switched off so that hiding them frees the rows.
        p.setRetainSizeWhenHidden(shown);
        w->setSizePolicy(p);
        w->setVisible(shown);
    }
    // The loop has just shown the user and password too, so the trust rule must follow. It is
    // skipped on the file database, where an unchecked trust box would bring those rows back.
    if (shown)
        ShowTrustedConnectionFields();
}

void ServerFields::ShowTrustedConnectionFields()
{
    // This only hides the boxes; their contents stay and reappear when the trust box is cleared.
    const bool logon = !chkTrust->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{info[2], info[3], txtUser, txtPassword})
        w->setVisible(logon);
}

std::vector<QWidget*> ServerFields::tabChain() const
{
    // For Brevane the first two entries are null, so whoever walks the chain has to skip them.
    return {optAccess, optSQLServer, txtServer, chkTrust, txtUser, txtPassword, cmdTest};
}

} // namespace locshift
