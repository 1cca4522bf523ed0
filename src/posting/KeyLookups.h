#pragma once
// The natural keys of the two tables of posted figures and their look-ups.
// Posting and the unposting of a single fee payment or work schedule find
// a row through these, so both meet the same row.
//
// [Daily Receipts]: one row per payment date (with its time, as stored),
// case type and user. A Null case type is a key of its own: payments of
// cases without a case type share the Null-type row of their date and user.
//
// [Agency Hours Summary]: one row per agency, case type and year. A Null
// case type never finds a row: each posted schedule of a case without a case
// type has a row of its own.
//
// Texts compare without regard to (ASCII) case, as the database compares
// them; values are bound, so an apostrophe in a name finds its row.
#include "platform/db/Value.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace db { class Connection; }

namespace posting {

// The [User] of a payment's receipt row: its Created By, "Unknown" when
// that is Null or empty.
QString ReceiptUser(const db::Value& createdBy);

struct DailyReceiptKey {
    QDateTime date;         // the payment's [Payment Date]
    db::Value caseType;     // the case's [Case Type]; Null for none
    QString user;           // ReceiptUser of the payment's [Created By]

    // The key of a payment given its date, its case's case type and its Created By.
    static DailyReceiptKey forPayment(const db::Value& paymentDate, const db::Value& caseType, const db::Value& createdBy);
    // The same key as the database compares it (for maps kept by a run).
    QString folded() const;
};

struct AgencyHoursKey {
    qint64 agencyId = 0;
    db::Value caseType;     // the case's [Case Type]; Null for none
    int year = 0;           // of the schedule's ending date, else of its starting date

    // Null when the key can never be found (a Null case type).
    std::optional<QString> folded() const;
};

// The ID of the [Daily Receipts] row of the key (the first by ID when there
// are several); nullopt when there is none. Errors reach the caller (db::DbError).
std::optional<qint64> FindDailyReceipt(db::Connection& connection, const DailyReceiptKey& key);

// The ID of the [Agency Hours Summary] row of the key (the first by ID);
// nullopt when there is none, and always for a Null case type.
std::optional<qint64> FindAgencyHoursSummary(db::Connection& connection, const AgencyHoursKey& key);

// A text as the database compares it: ASCII letters folded to lower case.
QString FoldedText(const QString& text);

} // namespace posting
