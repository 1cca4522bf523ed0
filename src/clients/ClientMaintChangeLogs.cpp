#include "clients/ClientMaintChangeLogs.h"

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

const QString kAuditTitle = QStringLiteral("Auditing Information");

// Asks for the reason until one is given; false when the person cancels the change.
bool askReason(QString& reason, const QString& prompt, const QString& cancelQuestion)
{
    while (reason.isEmpty()) {
        reason = ui::InputBox(prompt, kAuditTitle);
        if (reason.isEmpty() && ui::MsgBox(cancelQuestion, ui::vbYesNo | ui::vbQuestion, kAuditTitle) == ui::vbYes)
            return false;
    }
    return true;
}

} // namespace

ClientMaintChangeLogs::ClientMaintChangeLogs(frmClientMaint& window)
    : w_(window)
{
    QObject::connect(w_.cmdChangeAddress, &QPushButton::clicked, &w_, [this] { cmdChangeAddress_Click(); });
    QObject::connect(w_.cmdChangePhones, &QPushButton::clicked, &w_, [this] { cmdChangePhones_Click(); });
}

Address ClientMaintChangeLogs::currentAddress() const
{
    return Address{w_.DataCombo2->currentText(), w_.Text14->text(), w_.Text13->text(),
                   w_.Text12->text(),            w_.Text11->text(), w_.Text10->text()};
}

PhoneContacts ClientMaintChangeLogs::currentPhones() const
{
    return PhoneContacts{w_.Text17->text(),        w_.Text6->text(),  w_.Text18->text(),          w_.txtHomePhone->text(),
                         w_.txtOtherPhone->text(), w_.Text19->text(), w_.chkUnlisted->isChecked()};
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
    // the logs keep carriage returns; the boxes show plain line breaks
    w_.txtAddressAudit->setPlainText(QString(loadedAddressLog_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    w_.txtPhoneAudit->setPlainText(QString(loadedPhoneLog_).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ClientMaintChangeLogs::lockFilledGroups()
{
    const bool editable = w_.editable();
    const bool noAddress = w_.Text14->text().isEmpty() && w_.Text13->text().isEmpty() && w_.Text12->text().isEmpty()
                           && w_.Text11->text().isEmpty() && w_.Text10->text().isEmpty();
    w_.cmdChangeAddress->setVisible(!noAddress);
    // a read-only window keeps every box disabled
    setAddressEnabled(editable && noAddress);
    bool noPhones = true;
    for (QLineEdit* box : {w_.txtHomePhone, w_.txtOtherPhone, w_.Text19, w_.Text17, w_.Text6, w_.Text18})
        noPhones = noPhones && box->text().isEmpty();
    w_.cmdChangePhones->setVisible(!noPhones);
    if (editable && noPhones)
        enablePhones();
    else if (editable)
        lockFilledPhones();
}

void ClientMaintChangeLogs::setAddressEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{w_.DataCombo2, w_.Text10, w_.Text11, w_.Text12, w_.Text13, w_.Text14})
        w->setEnabled(enabled);
}

void ClientMaintChangeLogs::lockFilledPhones()
{
    for (QLineEdit* box : {w_.txtHomePhone, w_.txtOtherPhone, w_.Text6, w_.Text17, w_.Text18, w_.Text19})
        if (!box->text().isEmpty())
            box->setEnabled(false);
    if (!w_.txtHomePhone->text().isEmpty())
        w_.chkUnlisted->setEnabled(false);
}

void ClientMaintChangeLogs::enablePhones()
{
    for (QWidget* w :
         std::initializer_list<QWidget*>{w_.txtHomePhone, w_.txtOtherPhone, w_.Text6, w_.Text17, w_.Text18, w_.Text19, w_.chkUnlisted})
        w->setEnabled(true);
}

void ClientMaintChangeLogs::cmdChangeAddress_Click()
{
    if (!askReason(addressReason_, QStringLiteral("Enter the reason for updating the address:"),
                   QStringLiteral("You have provided no reason. Do you wish to cancel this address change?")))
        return;
    w_.cmdChangeAddress->hide();
    oldAddress_ = currentAddress();
    setAddressEnabled(true);
    w_.Text14->setFocus();
}

void ClientMaintChangeLogs::cmdChangePhones_Click()
{
    if (!askReason(phoneReason_, QStringLiteral("Enter the reason for updating the phone information:"),
                   QStringLiteral("You have provided no reason. Do you wish to cancel this phone information change?")))
        return;
    w_.cmdChangePhones->hide();
    oldPhones_ = currentPhones();
    enablePhones();
    w_.Text17->setFocus();
}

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
