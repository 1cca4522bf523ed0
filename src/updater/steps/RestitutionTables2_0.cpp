// The restitution orders of step 2.0: a case's one amount becomes an order
// of the default type, and the case's payments are linked to it.
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "updater/RunContext.h"
#include "updater/SchemaToolkit.h"
#include "updater/steps/UpgradeTo2_0Items.h"

namespace updater {

namespace {

const QString kReceived = QStringLiteral("Restitution Received");

} // namespace

// Makes both tables, the link column and its index, then fills them, all in one change, because
// the later steps build on the earlier: orders need the type's ID, payments need the orders, and
// Paid needs the linked payments. The messages shown inside the change follow its progress.
void CreateRestitutionTables(RunContext& run)
{
    ui::WaitCursor wait;
    run.message(QStringLiteral("Adding [Restitution Types] Table... Please wait..."));
    run.change([&](db::Connection& c) {
        c.CreateTable(TableAt2_0(QStringLiteral("Restitution Types")));
        run.message(QStringLiteral("Adding [Restitution Orders] Table... Please wait..."));
        c.CreateTable(TableAt2_0(QStringLiteral("Restitution Orders")));
        run.message(QStringLiteral("Adding [Restitution Received].[Order ID]... Please wait..."));
        // The column and its index are tested for first, while the two tables are created without
        // a test, so the caller must know they are missing.
        if (!FieldPresent(c, kReceived, QStringLiteral("Order ID")))
            AddDAOField(c, kReceived, QStringLiteral("Order ID"), dbLong);
        run.message(QStringLiteral("Creating [Restitution Received].[Order ID] index... Please wait..."));
        if (!IndexPresent(c, kReceived, QStringLiteral("By Order ID")))
            c.CreateIndex(kReceived, IndexAt2_0(kReceived, QStringLiteral("By Order ID")));

        run.message(QStringLiteral("Initializing [Restitution Orders].[Type ID] index... Please wait..."));
        // Read once, so the type and its orders carry the same creation time.
        const db::Value now(platform::clock().now());
        c.Execute(QStringLiteral("INSERT INTO [Restitution Types] ([Description], [Created By], [Date Created]) VALUES (?, "
                                 "'CORVANE', ?)"),
                  {db::Value(QStringLiteral("Restitution, Miscellaneous")), now});
        // Read before the next insert, which could replace it; the orders made below are given
        // this type.
        const db::Value type(c.LastInsertId());

        run.message(QStringLiteral("Initializing [Restitution Orders]... Please wait..."));
        // A case with a Null or zero total gets no order. Paid starts at 0 and is summed below.
        c.Execute(QStringLiteral("INSERT INTO [Restitution Orders] ([Client ID], [Case ID], [Type ID], [Paid], [Total], "
                                 "[Date Created], [Created By]) SELECT [People ID], [ID], ?, 0, [Total Restitution], ?, "
                                 "'CORVANE' FROM [Cases] WHERE [Total Restitution] > 0 ORDER BY [ID]"),
                  {type, now});
        run.reach("2.0-orders-made");
        // one order per case: its payments point at it and make its Paid
        c.Execute(QStringLiteral("UPDATE [Restitution Received] SET [Order ID] = (SELECT o.[ID] FROM [Restitution Orders] "
                                 "o WHERE o.[Case ID] = [Restitution Received].[Case ID]) WHERE [Case ID] IN (SELECT "
                                 "[Case ID] FROM [Restitution Orders])"));
        // Works from the Order ID just set: payments of 100 and 50 make 150. Without payments SUM
        // gives Null, which COALESCE turns into 0.
        c.Execute(QStringLiteral("UPDATE [Restitution Orders] SET [Paid] = COALESCE((SELECT SUM(r.[Amount Received]) FROM "
                                 "[Restitution Received] r WHERE r.[Order ID] = [Restitution Orders].[ID]), 0)"));
    });
    run.pause(1000);
    run.message(QString());
}

} // namespace updater
