#pragma once
// The client's address and phone change logs: the entry a save puts in front
// of each log when a Change button was used. Entries are separated by an
// empty line; line breaks are carriage return and line feed.
#include <QDateTime>
#include <QString>

#include <optional>

namespace clients {

struct Address {
    QString country; // the country's shown name
    QString line1, line2, city, state, postalCode;
};

struct PhoneContacts {
    QString employer, employerPhone, employerPhoneExtension;
    QString homePhone, otherPhone, otherPhoneDescription;
    bool unlisted = false;
};

// Exact (case-sensitive) comparison of the six parts.
bool AddressChanged(const Address& old, const Address& now);

// The new address log: the entry ("** Change By <user> at <when>", the
// reason, the old address) in front of the current log; nothing when the
// address did not change.
std::optional<QString> NewAddressLog(const QString& user, const QDateTime& when, const QString& reason,
                                     const Address& old, const Address& now, const QString& currentLog);

// The new phone log: the entry with an "Old ..." line for each contact that
// counts as changed, in front of the current log; nothing when no line
// applies.
std::optional<QString> NewPhoneLog(const QString& user, const QDateTime& when, const QString& reason,
                                   const PhoneContacts& old, const PhoneContacts& now, const QString& currentLog);

} // namespace clients
