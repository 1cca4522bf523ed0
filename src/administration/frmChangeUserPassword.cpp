/*
 * Lets the logged-on user change the password by giving the current one and typing the new one
 * twice. The constructor builds three masked boxes, and OK hands their texts to ChangeOwnPassword,
 * which does the checking and the writing. The handler only turns the result into a message and
 * decides whether the window closes or which box to correct.
 */
#include "administration/frmChangeUserPassword.h"

#include "administration/OwnPassword.h"
#include "core/FocusEvents.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace administration {

frmChangeUserPassword::frmChangeUserPassword()
    : ui::Form(QStringLiteral("frmChangeUserPassword"))
{
    setWindowTitle(QStringLiteral("Change User Password"));
    auto* grid = new QGridLayout(this);
    // Addresses of the members, so that the loop can set them. Prompts and boxes pair up by
    // position: pass 0 sets Text1, names it "Text1" and puts it in row 0 beside the current
    // password prompt.
    QLineEdit** boxes[] = {&Text1, &Text2, &Text3};
    const char* prompts[] = {"Your Current Password:", "Your New Password:", "Verify New Password:"};
    for (int i = 0; i < 3; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(i + 1));
        box->setEchoMode(QLineEdit::Password);
        core::SelectAllOnFocus(box);
        *boxes[i] = box;
        grid->addWidget(new QLabel(QString::fromLatin1(prompts[i]), this), i, 0);
        grid->addWidget(box, i, 1);
    }
    cmdOK = core::MakeButton(this, QStringLiteral("&OK"), QStringLiteral("cmdOK"));
    cmdCancel = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    grid->addWidget(cmdOK, 0, 2);
    grid->addWidget(cmdCancel, 1, 2);
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmChangeUserPassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
    core::SetTabOrder({Text1, Text2, Text3, cmdOK, cmdCancel});
    adjustSize();
    setMinimumSize(size());
}

void frmChangeUserPassword::cmdOK_Click()
{
    // The ID comes from the session, so the window can only change the password of the user who is
    // logged on.
    switch (ChangeOwnPassword(core::session().CurrentUserID, Text1->text(), Text2->text(), Text3->text())) {
    case PasswordChange::Changed:
        ui::MsgBox(QStringLiteral("Your password has been changed."), ui::vbInformation);
        unload();
        break;
    // Trying again would not help without a user record, so the window closes as it does after a
    // change.
    case PasswordChange::NoUserRecord:
        ui::MsgBox(QStringLiteral("Unable to locate your user record."), ui::vbInformation);
        unload();
        break;
    case PasswordChange::WrongCurrent:
        ui::MsgBox(QStringLiteral("That is not your current password. Please try again."), ui::vbInformation);
        Text1->setFocus();
        // Selected here explicitly, so that the next attempt replaces the wrong text even if the
        // box already had the focus.
        Text1->selectAll();
        break;
    case PasswordChange::CopiesDiffer:
        ui::MsgBox(QStringLiteral("Try entering your new password again.\r\rBoth copies must be the same."),
                   ui::vbInformation);
        Text2->setFocus();
        break;
    case PasswordChange::NotWritten:
        break; // what was typed stays
    }
}

} // namespace administration
