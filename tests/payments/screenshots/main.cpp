// Screenshots of the fee payment window, the restitution order window and
// a printed receipt, taken offscreen:
//   payments_screenshots <output folder>
// Writes payment-window.png, restitution-order-window.png,
// restitution-payment-window.png, missing-receipts.png and
// fee-receipt.pdf (the receipt as printed, two to a page; render it to PNG
// with pdftoppm for the docs).
#include "core/OpenRequest.h"
#include "core/Session.h"
#include "payments/ReceiptIssue.h"
#include "payments/frmMissingReceipts.h"
#include "payments/frmPaymentMaint.h"
#include "payments/frmRestitutionMaint.h"
#include "payments/frmRestitutionOrderMaint.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormRegistry.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The parse result is dereferenced without a test, so amount must be text that db::Currency::parse
// accepts; the callers pass plain literals such as "150".
db::Value money(const char* amount) { return db::Value(*db::Currency::parse(QString::fromLatin1(amount))); }

} // namespace

// Seeds a throwaway set of databases, then opens the windows one after another and saves a picture
// of each before leaving it. The seeding comes first because the windows and the receipt find
// their records by the IDs it creates. The receipt is printed after the three payment and order
// windows and before the receipt check is opened.
int main(int argc, char** argv)
{
    // Qt reads the platform plugin name while QApplication is constructed, so this has to come
    // before app; set later, it would have no effect and a machine without a display could not run
    // the program.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::prepareProcess();
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "payments_screenshots");
    if (out.isEmpty())
        return 2;
    // Holds both the configuration folder and the databases. It is removed when main returns, so
    // one run never sees the rows of another and IDs can be written as constants below.
    QTemporaryDir dir;
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    // The list has the tables seeded below plus "Daily Receipts" and "CV_Lock_Queue", which the
    // seeding leaves alone. A new shots::insert into another table needs its name added here.
    shots::useFileDatabases(dir.path(), {"Parameters", "Clients", "Cases", "Payments Received", "Payment_Types", "Daily Receipts",
                                         "Receipts", "Jurisdictions", "Restitution Orders", "Restitution Received",
                                         "Restitution Types", "CV_Lock_Queue"});
    // A fixed time keeps anything drawn or printed from the clock the same from run to run. The
    // day is also the Payment Date of the second payment.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 16), QTime(10, 12)));
    auto& s = core::session();
    {
        // The inner block ends this connection's life before the first window opens.
        db::Connection c;
        c.Open(s.MainConnectionString);
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        // There is no WHERE because the row inserted just above is the only one in this new table.
        c.Execute(QStringLiteral("UPDATE Parameters SET Licensee = 'Greene County Community Service', [Address Line 1] = "
                                 "'61 Greene Street', [Address Line 2] = 'Xenia, OH 45385', [Address Line 3] = '(937) 555-0142', "
                                 "Receipt_Copies = 2, [Auto Assign Receipts] = 1"));
        // The order matters, as payments refer to these rows by number: counting from 1, Type_ID 1
        // is Cash and Type_ID 3 is Money Order. Inserting a method earlier in the list would
        // change what the payments below show.
        for (const char* method : {"Cash", "Check", "Money Order"})
            shots::insert(c, "Payment_Types", {{"Description", db::Value(method)}});
        // The restitution order below uses Type ID 1, the first of these, Victim.
        for (const char* type : {"Victim", "Insurance Company"})
            shots::insert(c, "Restitution Types", {{"Description", db::Value(type)}});
        shots::insert(c, "Jurisdictions", {{"Office Name", db::Value("Xenia Municipal Court")}});
        shots::insert(c, "Clients",
                      {{"First Name", db::Value("Maria")},
                       {"Last Name", db::Value("Gonzalez")},
                       {"Address Line 1", db::Value("418 West Second Street")},
                       {"City", db::Value("Xenia")},
                       {"State", db::Value("OH")},
                       {"Postal Code", db::Value("45385")}});
        // People ID and Referred By point at the single client and the single jurisdiction above.
        // Total Restitution equals the Total of the one order below, 420.
        shots::insert(c, "Cases",
                      {{"People ID", db::Value(1)},
                       {"Docket Number", db::Value("CRB 2600417")},
                       {"Referred By", db::Value(1)},
                       {"Total Fee", money("150")},
                       {"Fee Balance Due", money("150")},
                       {"Total Restitution", money("420")}});
        // Payment 1 is a posted payment; the "Receipts" row further down belongs to it.
        shots::insert(c, "Payments Received",
                      {{"Case ID", db::Value(1)},
                       {"Client ID", db::Value(1)},
                       {"Payment Date", db::Value(QDate(2026, 2, 27))},
                       {"Payment Amount", money("50")},
                       {"Receipt Number", db::Value(1203)},
                       {"Type_ID", db::Value(1)},
                       {"Created By", db::Value("DSMITH")},
                       {"Date Created", db::Value(QDateTime(QDate(2026, 2, 27), QTime(9, 41)))},
                       {"When Posted", db::Value(QDateTime(QDate(2026, 2, 28), QTime(17, 2)))},
                       {"Posted By", db::Value("KLEE")}});
        // Payment 2 has no When Posted or Posted By, unlike payment 1. It is the one opened in the
        // payment window and printed on the receipt. Its number leaves a gap for the receipt
        // check: after 1203 comes 1214, so the ten numbers 1204 to 1213 are on no payment.
        shots::insert(c, "Payments Received",
                      {{"Case ID", db::Value(1)},
                       {"Client ID", db::Value(1)},
                       {"Payment Date", db::Value(QDate(2026, 3, 16))},
                       {"Payment Amount", money("25")},
                       {"Description", db::Value("December Installment And Costs")},
                       {"Receipt Number", db::Value(1214)},
                       {"Type_ID", db::Value(3)},
                       {"Created By", db::Value("DSMITH")},
                       {"Date Created", db::Value(QDateTime(QDate(2026, 12, 13), QTime(10, 30)))},
                       {"Updated By", db::Value("KLEE")},
                       {"Last Updated", db::Value(QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58)))},
                       {"Notes", db::Value("Paid at the front desk; money order no. 88231.")}});
        // Paid must agree with the two rows received below: 40 + 55 = 95, which leaves 325 of the
        // 420 open. Change one of these amounts and the other has to follow.
        shots::insert(c, "Restitution Orders",
                      {{"Case ID", db::Value(1)},
                       {"Client ID", db::Value(1)},
                       {"Type ID", db::Value(1)},
                       {"Description", db::Value("Broken Storefront Window")},
                       {"Total", money("420")},
                       {"Paid", money("95")},
                       {"Created By", db::Value("DSMITH")},
                       {"Date Created", db::Value(QDateTime(QDate(2026, 11, 12), QTime(11, 20)))},
                       {"Updated By", db::Value("KLEE")},
                       {"Last Updated", db::Value(QDateTime(QDate(2026, 12, 13), QTime(22, 30)))}});
        const struct {
            QDate date;
            const char* amount;
            const char* description;
            const char* notes;
        } received[] = {{QDate(2026, 1, 30), "40", "January", ""},
                        {QDate(2026, 2, 27), "55", "February Installment - Money Order 4471",
                         "Brought in by her mother; receipt mailed to the client's home address."}};
        // The posting and creation times are derived from the date received, so a row stays
        // consistent when its date changes: 30 January is created that day at 14:12 and posted on
        // 31 January at 17:05.
        for (const auto& r : received)
            shots::insert(c, "Restitution Received",
                          {{"Order ID", db::Value(1)},
                           {"Case ID", db::Value(1)},
                           {"Client ID", db::Value(1)},
                           {"Date Received", db::Value(r.date)},
                           {"Amount Received", money(r.amount)},
                           {"Description", db::Value(r.description)},
                           {"Notes", db::Value(r.notes)},
                           {"When Posted", db::Value(QDateTime(r.date.addDays(1), QTime(17, 5)))},
                           {"Posted By", db::Value("KLEE")},
                           {"Date Created", db::Value(QDateTime(r.date, QTime(14, 12)))},
                           {"Created By", db::Value("DSMITH")}});
        // Only payment 1 gets its row here; payment 2 goes through RecordReceipt below, as a
        // payment does when its receipt is issued.
        shots::insert(c, "Receipts",
                      {{"Receipt Number", db::Value(1203)},
                       {"Fee Payment ID", db::Value(1)},
                       {"Restitution Payment ID", db::Value(0)},
                       {"Receipt_Date", db::Value(QDate(2026, 2, 27))}});
    }

    // The request is set before the window is shown, and names record 2, the unposted payment,
    // under case 1. Form_Activate is called directly so that the picture does not wait for an
    // activation event from the offscreen platform.
    auto& payment = ui::form<payments::frmPaymentMaint>();
    payment.setOpenRequest(core::OpenRequest::record(2).with(core::Parent::CaseID, 1));
    payment.show();
    payment.Form_Activate();
    shots::save(payment, out + QStringLiteral("/payment-window.png"));
    payment.CancelButton_Click();

    auto& order = ui::form<payments::frmRestitutionOrderMaint>();
    order.setOpenRequest(core::OpenRequest::record(1).with(core::Parent::CaseID, 1));
    order.resize(760, 520);
    order.show();
    order.Form_Activate();
    shots::save(order, out + QStringLiteral("/restitution-order-window.png"));
    order.CancelButton_Click();

    // Record 2 is the February payment of 55, the one with long texts. Its parent is the order,
    // not the case as for the two windows before.
    auto& received = ui::form<payments::frmRestitutionMaint>();
    received.setOpenRequest(core::OpenRequest::record(2).with(core::Parent::OrderID, 1));
    received.show();
    received.Form_Activate();
    shots::save(received, out + QStringLiteral("/restitution-payment-window.png"));
    received.CancelButton_Click();

    db::Connection c;
    c.Open(s.MainConnectionString);
    // The 2 and the 3 match the second payment's ID and its Type_ID, Money Order.
    const payments::ReceiptRead read = payments::ReadReceiptFigures(c, 2, db::Value(3));
    // Has to be set before RecordReceipt, so that the receipt goes to a PDF in the output folder.
    // The lambda holds out by reference, which works because out lives until main returns.
    payments::setReceiptPrinter([&] { return payments::PdfJob(out + QStringLiteral("/fee-receipt.pdf")); });
    payments::RecordReceipt(c, read.figures);

    // the receipt check over the numbers now on file
    auto& missing = ui::form<payments::frmMissingReceipts>();
    missing.show();
    // The click selects the option as a user would; processEvents then lets queued work and
    // repaints finish before the picture is taken.
    missing.optReceipts->click();
    QApplication::processEvents();
    shots::save(missing, out + QStringLiteral("/missing-receipts.png"));
    missing.unload();
    std::printf("%s\n", qPrintable(out + QStringLiteral("/fee-receipt.pdf")));
    return 0;
}
