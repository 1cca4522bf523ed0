// Fee payments, receipts and their daily totals, restitution orders and payments.
#include "schema/MainTables.h"
#include "schema/TableBuilder.h"

namespace schema::detail {

namespace {

// What a payment received ends with: its notes, when and by whom it was
// posted, the audit columns and the indexes by case and by client.
TableBuilder& postedPayment(TableBuilder& t)
{
    return t.memo("Notes")
        .dateTime("When Posted")
        .text("Posted By")
        .audit()
        .index("By Case ID", {"Case ID"})
        .index("By Client ID", {"Client ID"});
}

} // namespace

TableSpec paymentsReceivedTable()
{
    TableBuilder t(Database::Main, "Payments Received");
    t.id()
        .longInt("Case ID")
        .longInt("Client ID")
        .dateTime("Payment Date")
        .currency("Payment Amount").withDefault(db::Value(db::Currency()))   // a new payment starts at the default 0
        .text("Description")
        .longInt("Receipt Number");
    return postedPayment(t)
        .index("By Payment Date", {"Payment Date"})
        .index("By Receipt Number", {"Receipt Number"})
        .since({2, 18})
        .longInt("Type_ID")
        .index("Payments_By_Type_ID", {"Type_ID", "ID"})
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // posting reads the unposted payments
        .ownIndex("By_When_Posted", {"When Posted", "ID"});
}

TableSpec receiptsTable()
{
    return TableBuilder(Database::Main, "Receipts", {2, 0})
        .id()
        .longInt("Receipt Number")
        .longInt("Fee Payment ID")
        .longInt("Restitution Payment ID")
        .memo("Notes")
        .dateTime("Date Printed")
        .audit(20)
        .index("By Fee Payment", {"Fee Payment ID", "ID"})
        .index("By Receipt Number", {"Receipt Number", "ID"})
        .index("By Restitution Payment", {"Restitution Payment ID", "ID"})
        .since({2, 2})
        .dateTime("Receipt_Date")
        .uniqueIndex("By_Receipt_Date", {"Receipt_Date", "ID"});
}

TableSpec dailyReceiptsTable()
{
    return TableBuilder(Database::Main, "Daily Receipts")
        .id()
        .dateTime("Date")
        .text("Payment Type", 1)   // the case-type code
        .text("User")
        .currency("Amount")
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // posting and unposting find a day's row by its date
        .ownIndex("By_Date", {"Date", "ID"});
}

TableSpec restitutionOrdersTable()
{
    return TableBuilder(Database::Main, "Restitution Orders", {2, 0})
        .id()
        .longInt("Client ID")
        .longInt("Case ID")
        .longInt("Type ID")
        .text("Description", 30)
        .currency("Total")
        .currency("Paid")
        .memo("Notes")
        .audit(20)
        .index("By Client ID", {"Client ID", "ID"})
        .index("By Case ID", {"Case ID", "ID"})
        .index("By Type ID", {"Type ID", "ID"});
}

TableSpec restitutionReceivedTable()
{
    TableBuilder t(Database::Main, "Restitution Received");
    t.id()
        .longInt("Client ID")
        .longInt("Case ID")
        .dateTime("Date Received")
        .currency("Amount Received")
        .text("Description");
    return postedPayment(t)
        .index("By Payment Date", {"Date Received"})
        .since({2, 0})
        .longInt("Order ID")
        .index("By Order ID", {"Order ID", "Date Received", "ID"}, {false, true, false})
        .since({2, 23})   // this program's own indexes, made by step 2.23
        // posting reads the unposted payments
        .ownIndex("By_When_Posted", {"When Posted", "ID"});
}

} // namespace schema::detail
