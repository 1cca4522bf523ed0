/*
 * Guards the address and phone boxes of the client window and records their old values on a
 * change. After a load, show keeps the stored logs and lockFilledGroups locks what is filled in. A
 * Change click asks for a reason, copies the old values and opens the boxes; write later compares
 * that copy with the boxes and sets the log fields. A non-empty reason is the sign that Change was
 * used, so reset must clear both reasons before the next client.
 */
#include "clients/ClientMaintChangeLogs.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace clients {

namespace {

const QString kAuditTitle = QStringLiteral("Auditing Information");

// Asks for the reason until one is given; false when the person cancels the change.
bool askReason(QString& reason, const QString& prompt, const QString& cancelQuestion)
{
    // A reason already given skips the prompt altogether. An empty answer leads to the cancel
    // question, and any reply but Yes asks for the reason again.
    while (reason.isEmpty()) {
        reason = ui::InputBox(prompt, kAuditTitle);
        if (reason.isEmpty() && ui::MsgBox(cancelQuestion, ui::vbYesNo | ui::vbQuestion, kAuditTitle) == ui::vbYes)
            return false;
    }
    return true;
}

} // namespace

// The window is the context of both connections, so they end with it. The lambdas hold this, so
// the helper must exist as long as clicks can arrive.
ClientMaintChangeLogs::ClientMaintChangeLogs(QWidget* window, ClientContactBoxes& boxes, std::function<bool()> editable)
    : c_(boxes), editable_(std::move(editable))
{
    QObject::connect(c_.cmdChangeAddress, &QPushButton::clicked, window, [this] { cmdChangeAddress_Click(); });
    QObject::connect(c_.cmdChangePhones, &QPushButton::clicked, window, [this] { cmdChangePhones_Click(); });
}

Address ClientMaintChangeLogs::currentAddress() const
{
    return Address{c_.DataCombo2->currentText(),
                   c_.Text14->text(),
                   c_.Text13->text(),
                   c_.Text12->text(),
                   c_.Text11->text(),
                   c_.Text10->text()};
}

PhoneContacts ClientMaintChangeLogs::currentPhones() const
{
    // Also by position: employer, its phone and extension, home phone, other phone, description,
    // unlisted.
    return PhoneContacts{c_.Text17->text(),        c_.Text6->text(),  c_.Text18->text(),          c_.txtHomePhone->text(),
                         c_.txtOtherPhone->text(), c_.Text19->text(), c_.chkUnlisted->isChecked()};
}

void ClientMaintChangeLogs::reset()
{
    addressReason_.clear();
    phoneReason_.clear();
}

void ClientMaintChangeLogs::show(const db::Recordset& rs)
{
    loadedAddressLog_ = rs.value(u"Address_Audit_Log").toString();
    loadedPhoneLog_ = rs.value(u"Phone_Audit_Log").toString();
    showLogs();
}

void ClientMaintChangeLogs::showLogs()
{
    // This one test stands for both boxes, so they have to be made together.
    if (!c_.txtAddressAudit)
        return;
    // the logs keep carriage returns; the boxes show plain line breaks
    c_.txtAddressAudit->setPlainText(QString(loadedAddressLog_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The replacement works on a copy because write puts new entries in front of the loaded text,
    // which must keep its carriage returns.
    c_.txtPhoneAudit->setPlainText(QString(loadedPhoneLog_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ClientMaintChangeLogs::lockFilledGroups()
{
    const bool editable = editable_();
    // The country is left out: an address with only a country still counts as empty and stays open
    // to typing.
    const bool noAddress = c_.Text14->text().isEmpty() && c_.Text13->text().isEmpty() && c_.Text12->text().isEmpty()
                           && c_.Text11->text().isEmpty() && c_.Text10->text().isEmpty();
    c_.cmdChangeAddress->setVisible(!noAddress);
    // a read-only window keeps every box disabled
    setAddressEnabled(editable && noAddress);
    bool noPhones = true;
    // The unlisted box has no part in this test; it only qualifies the home phone.
    for (QLineEdit* box : {c_.txtHomePhone, c_.txtOtherPhone, c_.Text19, c_.Text17, c_.Text6, c_.Text18})
        noPhones = noPhones && box->text().isEmpty();
    c_.cmdChangePhones->setVisible(!noPhones);
    if (editable && noPhones)
        enablePhones();
    else if (editable)
        lockFilledPhones();
}

void ClientMaintChangeLogs::setAddressEnabled(bool enabled)
{
    // The list type is spelled out because the combo and the line edits have different pointer
    // types, from which none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{c_.DataCombo2, c_.Text10, c_.Text11, c_.Text12, c_.Text13, c_.Text14})
        w->setEnabled(enabled);
}

// Works box by box, unlike the address group: with only a home phone on file, that box and its
// unlisted mark are locked, and the empty ones are not touched.
void ClientMaintChangeLogs::lockFilledPhones()
{
    for (QLineEdit* box : {c_.txtHomePhone, c_.txtOtherPhone, c_.Text6, c_.Text17, c_.Text18, c_.Text19})
        if (!box->text().isEmpty())
            box->setEnabled(false);
    if (!c_.txtHomePhone->text().isEmpty())
        c_.chkUnlisted->setEnabled(false);
}

void ClientMaintChangeLogs::enablePhones()
{
    for (QWidget* w : std::initializer_list<QWidget*>{c_.txtHomePhone, c_.txtOtherPhone, c_.Text6, c_.Text17, c_.Text18,
                                                      c_.Text19, c_.chkUnlisted})
        w->setEnabled(true);
}

void ClientMaintChangeLogs::cmdChangeAddress_Click()
{
    if (!askReason(addressReason_, QStringLiteral("Enter the reason for updating the address:"),
                   QStringLiteral("You have provided no reason. Do you wish to cancel this address change?")))
        return;
    c_.cmdChangeAddress->hide();
    // Copied before the boxes open, so that typing cannot reach the old values. The hidden button
    // keeps a second click from replacing the copy.
    oldAddress_ = currentAddress();
    setAddressEnabled(true);
    c_.Text14->setFocus();
}

void ClientMaintChangeLogs::cmdChangePhones_Click()
{
    if (!askReason(phoneReason_, QStringLiteral("Enter the reason for updating the phone information:"),
                   QStringLiteral("You have provided no reason. Do you wish to cancel this phone information change?")))
        return;
    c_.cmdChangePhones->hide();
    oldPhones_ = currentPhones();
    enablePhones();
    c_.Text17->setFocus();
}

// Only sets fields of the recordset; saving it is left to the caller. Even with a reason, a log
// function can return nothing, and the field then keeps its value.
void ClientMaintChangeLogs::write(db::Recordset& rs) const
{
    const QString user = core::session().CurrentUserName;
    const QDateTime now = platform::clock().now();
    if (!addressReason_.isEmpty())
        if (const auto log = NewAddressLog(user, now, addressReason_, oldAddress_, currentAddress(), loadedAddressLog_))
            rs[u"Address_Audit_Log"] = *log;
    if (!phoneReason_.isEmpty())
        if (const auto log = NewPhoneLog(user, now, phoneReason_, oldPhones_, currentPhones(), loadedPhoneLog_))
            rs[u"Phone_Audit_Log"] = *log;
}

} // namespace clients
