#pragma once
// The receipts of one pass, read a group at a time, and their links to the
// fee payment or restitution payment they belong to, looked up together.
#include "platform/db/Value.h"

#include <QString>

#include <vector>

namespace db {
class Connection;
}

namespace tallycheck {

struct Receipt {
    qint64 id = 0;
    db::Value number; // [Receipt Number]
    qint64 fee = 0; // [Fee Payment ID]; Null counts as 0, no link
    qint64 restitution = 0; // [Restitution Payment ID]; the same
    db::Value printed; // [Date Printed]
    db::Value createdBy; // [Created By]
};

enum class Link {
    Found, // the payment is on file
    NoLink, // both links 0
    UnknownPayment, // no [Payments Received] row of the fee link
    UnknownRestitution, // no fee link, and no [Restitution Received] row of the restitution link
};

struct LinkCheck {
    Link link = Link::Found;
    db::Value paymentDate; // the fee payment's [Payment Date], when found
};

// At most `limit` receipts with a receipt date (`dated`) or without one,
// after the ID `after`, in ID order.
std::vector<Receipt> ReadReceipts(db::Connection& connection, bool dated, qint64 after, int limit);

// The link of each receipt: a fee link is looked up in [Payments Received]
// (the restitution link is then not looked at), else the restitution link in
// [Restitution Received]. One bound lookup per table for the whole group.
std::vector<LinkCheck> CheckLinks(db::Connection& connection, const std::vector<Receipt>& receipts);

// The log's text of a link that is missing or points nowhere; empty when
// the link was found.
QString LinkErrorText(const Receipt& receipt, Link link);

// What a receipt of the second pass adds to its log entries: "Last Printed:
// " and the date printed ("(Never)" when none), ", Created by: " and its
// creator.
QString ReceiptNote(const Receipt& receipt);

} // namespace tallycheck
