/*
 * Collects the entries for a new installation and checks them before the caller gets them; nothing
 * is stored here. The constructor builds the fields with their length limits and proposes a
 * workstation name, while the text at the top stays empty until setPlace is called. OK runs
 * validate, which stops at the first entry it refuses and leaves the window open. Only when all
 * checks pass is the window hidden with its fields still filled.
 */
#include "startup/frmNewInstallation.h"

#include "core/SystemInfo.h"
#include "core/WindowParts.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/CenterOnScreen.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace startup {

namespace {

// A maxLength of 0 leaves Qt's own limit in place, as the two password boxes do.
QLineEdit* lineEdit(const QString& name, QWidget* parent, int maxLength = 0, bool password = false)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength)
        e->setMaxLength(maxLength);
    if (password)
        e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

frmNewInstallation::frmNewInstallation()
    : ui::Form(QStringLiteral("frmNewInstallation"))
{
    setWindowTitle(QStringLiteral("New Corvane Installation"));
    lblPlace = new QLabel(this);
    lblPlace->setObjectName(QStringLiteral("lblPlace"));
    lblPlace->setWordWrap(true);
    // the widths of the primary office location, which is made from them
    txtOrganization = lineEdit(QStringLiteral("txtOrganization"), this, 40);
    for (int i = 0; i < 3; ++i)
        txtAddress[i] = lineEdit(QStringLiteral("txtAddress%1").arg(i + 1), this, 30);
    txtPhone = lineEdit(QStringLiteral("txtPhone"), this, 15);
    txtWorkstation = lineEdit(QStringLiteral("txtWorkstation"), this, 20);
    txtUserName = lineEdit(QStringLiteral("txtUserName"), this, 20);
    txtPassword = lineEdit(QStringLiteral("txtPassword"), this, 0, true);
    txtConfirm = lineEdit(QStringLiteral("txtConfirm"), this, 0, true);
    cmdOK = core::MakeButton(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdCancel = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));

    // A stored name wins. Otherwise the computer name is cut to the 20 characters of the field and
    // put in capitals: "reception-desk-computer-07" becomes "RECEPTION-DESK-COMPU". The user can
    // still change it.
    QString workstation = settings::GetSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"),
                                               QStringLiteral("Workstation Name"));
    if (workstation.isEmpty())
        workstation = core::GetComputerNameText().left(20).toUpper();
    txtWorkstation->setText(workstation);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Organization Name:"), txtOrganization);
    for (int i = 0; i < 3; ++i)
        fields->addRow(QStringLiteral("Address Line %1:").arg(i + 1), txtAddress[i]);
    fields->addRow(QStringLiteral("Phone:"), txtPhone);
    fields->addRow(QStringLiteral("Workstation Name:"), txtWorkstation);
    fields->addRow(QStringLiteral("Administrator User Name:"), txtUserName);
    fields->addRow(QStringLiteral("Password:"), txtPassword);
    fields->addRow(QStringLiteral("Confirm Password:"), txtConfirm);
    auto* buttons = core::ButtonsAtRight({cmdOK, cmdCancel});
    auto* column = new QVBoxLayout(this);
    column->addWidget(lblPlace);
    column->addLayout(fields);
    column->addLayout(buttons);
    resize(480, 360);
    setMinimumSize(sizeHint());
    CenterOnScreen(*this);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (!validate())
            return;
        // Set before hide(), so that whatever reacts to the window disappearing already finds the
        // flag true. Cancel does not touch the flag, which stays false.
        accepted = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
}

// The description lands in the middle of a sentence, so it has to read on from "will be created "
// and must not bring its own full stop, for example "in the folder D:\Data".
void frmNewInstallation::setPlace(const QString& description)
{
    lblPlace->setText(QStringLiteral("A new installation will be created ") + description
                      + QStringLiteral(". Enter your organization's name, address and phone as the letters, reports "
                                       "and receipts are to print them, give this workstation a name and choose the user "
                                       "name and password of the first administrator."));
}

// Checks from top to bottom and reports one problem at a time. Address lines and phone are not
// checked and may stay empty. Trimming serves the test only: "  Town Office " passes and keeps its
// spaces for the caller to deal with. The password is not trimmed, so spaces count as part of it.
bool frmNewInstallation::validate()
{
    // Returns false in every case, so a check can report and leave in one statement. Focus and
    // selection let the next typing replace the refused text.
    auto refuse = [](QLineEdit* box, const QString& text) {
        ui::MsgBox(text, ui::vbInformation);
        box->setFocus();
        box->selectAll();
        return false;
    };
    if (txtOrganization->text().trimmed().isEmpty())
        return refuse(txtOrganization, QStringLiteral("Please enter the name of your organization."));
    if (txtWorkstation->text().trimmed().isEmpty())
        return refuse(txtWorkstation, QStringLiteral("Please enter the name of this workstation."));
    if (txtWorkstation->text().size() > 20)
        return refuse(txtWorkstation, QStringLiteral("The workstation name should be 20 characters or less. Please re-enter."));
    if (txtUserName->text().trimmed().isEmpty())
        return refuse(txtUserName, QStringLiteral("You cannot have a blank user name. Please try again."));
    if (txtPassword->text().isEmpty())
        return refuse(txtPassword, QStringLiteral("Please choose a password for the administrator."));
    // The comparison is exact, including case: "Secret1" and "secret1" do not match. The focus
    // goes to the first password box, and both boxes keep what was typed.
    if (txtPassword->text() != txtConfirm->text())
        return refuse(txtPassword, QStringLiteral("Passwords do not match. Please try again."));
    return true;
}

} // namespace startup
