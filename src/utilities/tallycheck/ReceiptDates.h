#pragma once
// The receipt dates that the second pass gives: a group's dates written in
// one short transaction, leaving out the receipts a window elsewhere holds.
#include "platform/db/Value.h"

#include <set>
#include <vector>

namespace db {
class Connection;
}

namespace tallycheck {

struct ReceiptDate {
    qint64 id = 0;
    db::Value date; // the fee payment's date
};

struct DatesWritten {
    long written = 0; // receipts given their date
    std::set<qint64> held; // left out: a window elsewhere holds them
    bool givenUp = false; // the write failed and was given up: none written
};

// Writes Receipt_Date of each receipt that still has none, in one short
// transaction in which the held receipts are found first and left out. A
// busy database asks OK (try again) or Cancel (give the group up), as a
// record's write does; another failure says "** Update Failed **" and
// gives the group up.
DatesWritten WriteReceiptDates(db::Connection& connection, const std::vector<ReceiptDate>& dates);

} // namespace tallycheck
