// The client window's address and phone Change buttons and the log entries
// they lead to at the save.
#include "clients/frmClientMaint.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace clients {

namespace {

// Pressing a Change button demands a reason, records the group's values as they stand and only
// then opens its fields for editing. The stored reason doubles as the mark that a change was
// begun: at the save, writeChangeLogs passes the recorded and the present values to the log
// builder only for a group whose reason is filled. Address and phones follow the same steps
// independently of each other.
const QString kAuditTitle = QStringLiteral("Auditing Information");

// Asks for the reason until one is given; false when the person cancels the change.
bool askReason(QString& reason, const QString& prompt, const QString& cancelQuestion)
{
    // A reason already held skips the prompt. An empty answer brings the cancel question: No asks
    // for the reason again, Yes leaves it empty, so the save logs nothing for that group.
    while (reason.isEmpty()) {
        reason = ui::InputBox(prompt, kAuditTitle);
        if (reason.isEmpty() && ui::MsgBox(cancelQuestion, ui::vbYesNo | ui::vbQuestion, kAuditTitle) == ui::vbYes)
            return false;
    }
    return true;
}

} // namespace

Address frmClientMaint::currentAddress() const
{
    return Address{DataCombo2->currentText(), Text14->text(), Text13->text(), Text12->text(), Text11->text(), Text10->text()};
}

PhoneContacts frmClientMaint::currentPhones() const
{
    return PhoneContacts{Text17->text(),     Text6->text(),  Text18->text(),       txtHomePhone->text(),
                         txtOtherPhone->text(), Text19->text(), chkUnlisted->isChecked()};
}

void frmClientMaint::cmdChangeAddress_Click()
{
    if (!askReason(AddressChangeReason, QStringLiteral("Enter the reason for updating the address:"),
                   QStringLiteral("You have provided no reason. Do you wish to cancel this address change?")))
        return;
    cmdChangeAddress->hide();
    // Must come before the fields are enabled, so that the log's old side holds the values from
    // before the typing.
    OldAddress = currentAddress();
    EnableAddressFields();
    Text14->setFocus();
}

void frmClientMaint::cmdChangePhones_Click()
{
    if (!askReason(PhoneChangeReason, QStringLiteral("Enter the reason for updating the phone information:"),
                   QStringLiteral("You have provided no reason. Do you wish to cancel this phone information change?")))
        return;
    cmdChangePhones->hide();
    OldPhoneContacts = currentPhones();
    EnablePhoneFields();
    Text17->setFocus();
}

void frmClientMaint::writeChangeLogs()
{
    db::Recordset& rs = *edit_.recordset();
    const QString user = core::session().CurrentUserName;
    // Read once, so that address and phone entries written by one save carry the same time.
    const QDateTime now = platform::clock().now();
    if (!AddressChangeReason.isEmpty())
        if (const auto log = NewAddressLog(user, now, AddressChangeReason, OldAddress, currentAddress(), loadedAddressLog_))
            rs[u"Address_Audit_Log"] = *log;
    // When the builder returns no log, the field is not assigned and keeps what it had.
    if (!PhoneChangeReason.isEmpty())
        if (const auto log = NewPhoneLog(user, now, PhoneChangeReason, OldPhoneContacts, currentPhones(), loadedPhoneLog_))
            rs[u"Phone_Audit_Log"] = *log;
}

} // namespace clients
