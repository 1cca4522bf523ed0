#pragma once
// The client window's address and phone groups: filled in once, they stay
// locked until Change is pressed with a reason; OK then puts the old values
// with the reason in front of the group's change log.
#include "clients/ChangeLogs.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace db { class Recordset; }
namespace ui { class DataCombo; }

namespace clients {

class ClientMaintChangeLogs {
public:
    // The address and phone boxes, their Change buttons and logs.
    struct Parts {
        QWidget* window = nullptr;
        ui::DataCombo* DataCombo2 = nullptr; // country
        QLineEdit* Text14 = nullptr;         // address line 1
        QLineEdit* Text13 = nullptr;         // address line 2
        QLineEdit* Text12 = nullptr;         // city
        QLineEdit* Text11 = nullptr;         // state
        QLineEdit* Text10 = nullptr;         // postal code
        QLineEdit* Text17 = nullptr;         // employer
        QLineEdit* Text6 = nullptr;          // employer phone
        QLineEdit* Text18 = nullptr;         // employer phone extension
        QLineEdit* txtHomePhone = nullptr;
        QLineEdit* txtOtherPhone = nullptr;
        QLineEdit* Text19 = nullptr; // other phone description
        QCheckBox* chkUnlisted = nullptr;
        QPushButton* cmdChangeAddress = nullptr;
        QPushButton* cmdChangePhones = nullptr;
        QPlainTextEdit* txtAddressAudit = nullptr;
        QPlainTextEdit* txtPhoneAudit = nullptr;
        std::function<bool()> editable; // the window edits its record
    };

    explicit ClientMaintChangeLogs(Parts parts);

    void cmdChangeAddress_Click();
    void cmdChangePhones_Click();

    // The loaded record's logs into the history page.
    void show(const db::Recordset& rs);
    // After loading a client: a group already filled in is locked (and
    // offers Change); an empty one stays open to typing.
    void lockFilledGroups();
    // OK: the log entries of the changes made.
    void write(db::Recordset& rs) const;
    // The next load starts without a change.
    void reset();

private:
    Address currentAddress() const;
    PhoneContacts currentPhones() const;
    void setAddressEnabled(bool enabled);
    void enablePhones();
    void lockFilledPhones();

    Parts c_;
    QString addressReason_, phoneReason_;
    Address oldAddress_;
    PhoneContacts oldPhones_;
    // the logs as the record was read (entries go in front of these)
    QString loadedAddressLog_, loadedPhoneLog_;
};

} // namespace clients
