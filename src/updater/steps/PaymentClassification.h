#pragma once
// The type of an old fee payment, read from its free-text description.
#include "platform/db/Value.h"

#include <QString>

namespace db {
class Connection;
}

namespace updater {

struct PaymentClass {
    int typeId = 6; // Payment_Types: 1 Cash, 2 Money Order, 3 Cashier Check, 4 Bank Check, 6 Other
    db::Value description; // Null when the text named the type, else the text tidied
};

// A Null description is Other and stays Null. Else the text is tidied
// (blanks at both ends cut, every run of blanks inside made one; tabs stay)
// and, upper-cased, compared whole with the known spellings of cash, money
// order, cashier's check and bank check: a match gives its type and clears
// the description, anything else is Other with the tidied text.
PaymentClass ClassifyPayment(const db::Value& description);

// Every row of [Payments Received] given its Type_ID and tidied
// description, in ID order, in batches of prepared updates (inside the
// caller's transaction). Answers the number of payments.
qint64 ClassifyPayments(db::Connection& c);

} // namespace updater
