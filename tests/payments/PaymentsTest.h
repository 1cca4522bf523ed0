#pragma once
// Payment tests on both engines: the test's database is the session's main
// database with the tables the payment windows use, and the session of a
// logged-on user; waits take no time.
#include "support/ProbeProcess.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "core/OpenRequest.h"
#include "platform/base/Clock.h"
#include "platform/db/Currency.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <utility>
#include <vector>

namespace paytest {

using db::Value;
using testenv::kUser;

const QDateTime kNow(QDate(2026, 3, 15), QTime(14, 5));

class PaymentsTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        testenv::SessionDbTest::SetUp();
        platform::clock().fixNow(kNow);
        core::Session& s = core::session();
        s.DataFolder = folder().path() + u'/';
        s.CurrentUserID = 7;
        s.LoggedOn = true;
        makeTables(schema::Database::Main, connectionString(),
                   withMoreMainTables({"Parameters", "Clients", "Cases", "Case Types", "Payments Received", "Payment_Types",
                                       "Daily Receipts", "Receipts", "Jurisdictions", "Restitution Orders",
                                       "Restitution Received", "Restitution Types", "CV_Lock_Queue"}));
        db::Connection c;
        c.Open(connectionString());
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        cash = insert(QStringLiteral("Payment_Types"), {{"Description", Value("Cash")}});
        check = insert(QStringLiteral("Payment_Types"), {{"Description", Value("Check")}});
        client = insert(QStringLiteral("Clients"), {{"First Name", Value("John")}, {"Last Name", Value("Smith")}});
    }

    // Inserts a row of named columns; returns its ID.
    int insert(const QString& table, const Columns& columns) { return int(insertRow(table, columns)); }
    int addCase(Columns more = {})
    {
        more.insert(more.begin(), {"People ID", Value(client)});
        return insert(QStringLiteral("Cases"), more);
    }
    Value cell(const char* table, const char* column, int id)
    {
        return value(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
            {Value(id)});
    }

    // Opens F on the request as the opener hands it over.
    template <class F> F* open(core::OpenRequest request)
    {
        auto& w = ui::form<F>();
        w.setOpenRequest(request);
        w.Form_Activate();
        return ui::findForm<F>();
    }

    static Value money(const char* amount) { return Value(cur(amount)); }
    static db::Currency cur(const char* amount) { return *db::Currency::parse(QString::fromUtf8(amount)); }

    int cash = 0, check = 0, client = 0;
};

// A second process on the test's database.
class Probe : public testenv::ProbeProcess {
public:
    Probe(const char* program, const QString& connectionString)
        : ProbeProcess(QString::fromUtf8(program),
                       {connectionString, QStringLiteral("BOB"), QStringLiteral("WS2"), QStringLiteral("HOST-B")})
    {
    }
};

} // namespace paytest
