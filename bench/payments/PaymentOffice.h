#pragma once
// What bench_payments adds to the generated office before it measures: the
// receipts of the fee payments (every fiftieth number left out, half of
// those taken by a restitution payment's receipt), the daily receipt rows
// of the posted payments, a restitution order on every case that owes
// restitution with the case's restitution payments, "Auto Assign Receipts"
// on, and the cases it works on.
#include <QtGlobal>

namespace db {
class Connection;
}

namespace paybench {

struct AddedRows {
    qint64 feeReceipts = 0;
    qint64 restitutionReceipts = 0;
    qint64 orders = 0;
    qint64 dailyReceipts = 0;
};

// Writes the rows and the setting, then has the engine's statistics made
// anew; the rows it wrote.
AddedRows AddReceiptsAndOrders(db::Connection& c);

// The case of a run: any case; the order of a run, with its case.
qint32 CaseOfRun(db::Connection& c, int run);
struct Order {
    qint32 id = 0;
    qint32 caseId = 0;
};
Order OrderOfRun(db::Connection& c, int run);

} // namespace paybench
