#pragma once
// The client window's address and phone groups: filled in once, they stay
// locked until Change is pressed with a reason; OK then puts the old values
// with the reason in front of the group's change log.
#include "clients/ChangeLogs.h"
#include "clients/ClientMaintControls.h"

#include <QString>

#include <functional>

class QWidget;

namespace db { class Recordset; }

namespace clients {

class ClientMaintChangeLogs {
public:
    // `boxes` outlive the helper (the window's own); `editable` says
    // whether the window edits its record.
    ClientMaintChangeLogs(QWidget* window, ClientContactBoxes& boxes, std::function<bool()> editable);

    void cmdChangeAddress_Click();
    void cmdChangePhones_Click();

    // The loaded record's logs into the history page (kept for it until
    // its boxes are made).
    void show(const db::Recordset& rs);
    // The logs as loaded into the history page's boxes, once they are made.
    void showLogs();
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

    ClientContactBoxes& c_;
    std::function<bool()> editable_;
    QString addressReason_, phoneReason_;
    Address oldAddress_;
    PhoneContacts oldPhones_;
    // the logs as the record was read (entries go in front of these)
    QString loadedAddressLog_, loadedPhoneLog_;
};

} // namespace clients
