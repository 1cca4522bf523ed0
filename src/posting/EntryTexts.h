#pragma once
// The texts of the posting's error entries: the message, two line breaks and
// the parts that identify the item (client, docket number, amount, date,
// agency, case, hours), each part on its own line.
#include "platform/db/Value.h"

#include <QString>

namespace posting {

// A client as the entry names it.
struct ClientName {
    bool found = false;   // a [Clients] row exists
    db::Value firstName;
    db::Value lastName;
};

// What an entry tells of the item's case.
struct CaseFacts {
    ClientName client;        // the client of the case's [People ID]
    db::Value docketNumber;
    db::Value dateCompleted;
};

// "$##,###.#0": 1234.5 -> "$1,234.50", 0.5 -> "$.50".
QString EntryAmountText(const db::Currency& amount);
// A money value in its default text form: 25 -> "25", 25.5 -> "25.5".
QString PlainAmountText(const db::Currency& amount);
// A date or date and time in its default text form (the short date, and the
// time when it has one); empty for Null.
QString DefaultDateText(const db::Value& date);

// The error entry of a fee payment.
QString PaymentEntryText(const QString& message, const CaseFacts& cases, const db::Value& amount,
                         const db::Value& paymentDate);
// The error entry of a restitution payment.
QString RestitutionEntryText(const QString& message, const CaseFacts& cases, const db::Value& amount,
                             const db::Value& dateReceived);
// The error entry of a work schedule: the client line tells a missing
// client (naming the case's client ID) from one without a name (naming the
// schedule's client ID).
QString WorkScheduleEntryText(const QString& message, const CaseFacts& cases, const db::Value& peopleId,
                              const db::Value& scheduleClientId, const db::Value& agencyName,
                              const db::Value& totalHours);
// The error entry of a work schedule known only by its client.
QString ClientEntryText(const QString& message, const ClientName& client);
// The error entry of the case date check.
QString CaseEntryText(const QString& message, const CaseFacts& cases);

} // namespace posting
