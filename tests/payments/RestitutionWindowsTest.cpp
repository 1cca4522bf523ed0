// The restitution order window and its payment window on both engines: a
// new order, its payments and the order's Paid after add, OK, remove and
// Cancel, two saves at once, a payment open elsewhere, the unposting, and no
// lock row left behind.
#include "PaymentsTest.h"
#include "support/ScreenFit.h"
#include "support/WindowInput.h"

#include "core/GeneralDate.h"
#include "payments/RestitutionPaid.h"
#include "payments/frmPaymentMaint.h"
#include "payments/frmRestitutionMaint.h"
#include "payments/frmRestitutionOrderMaint.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace paytest;
using payments::frmRestitutionMaint;
using payments::frmRestitutionOrderMaint;

// Drives the order window and the payment window through their own handlers and checks the results
// in the database, on each engine the suite is instantiated for. Opening a window locks its row,
// and for a new record also inserts it; OK or Cancel then settles the row and lets the lock go,
// which is why many tests end with no locks left. An order gives up its lock while a payment is
// open and must be activated again to read and lock its row. Paid is a stored copy of the sum of
// the order's payments, so tests put it out of step to see who rewrites it.
const QString kOrderWindow = QStringLiteral("frmRestitutionOrderMaint");
const QString kPaymentWindow = QStringLiteral("frmRestitutionMaint");

// The base class supplies the connection, the client and the helpers for rows and locks. Each test
// starts with one case and one restitution type, and adds its own orders and payments.
class RestitutionWindowsTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        // The base must be set up first, since the inserts below use what it prepares.
        PaymentsTest::SetUp();
        caseId = addCase({{"Total Restitution", money("500")}, {"Restitution Balance Due", money("500")}});
        victim = insert(QStringLiteral("Restitution Types"), {{"Description", Value("Victim")}});
    }
    // A negative id asks for a new order. The case is handed over either way, as a new row takes
    // its case and client from it. Callers check the result for null before using it.
    frmRestitutionOrderMaint* openOrder(int id)
    {
        return open<frmRestitutionOrderMaint>(
            (id < 0 ? core::OpenRequest::newRecord() : core::OpenRequest::record(id)).with(core::Parent::CaseID, caseId));
    }
    // Inserted directly, not through the window, so Created By stays empty and Paid starts at 0. A
    // filled Created By later shows that the window has saved the order.
    int addOrder(const char* total = "100")
    {
        return insert(QStringLiteral("Restitution Orders"), {{"Case ID", Value(caseId)},
                                                             {"Client ID", Value(client)},
                                                             {"Type ID", Value(victim)},
                                                             {"Description", Value("Window")},
                                                             {"Total", money(total)},
                                                             {"Paid", money("0")}});
    }
    // Leaves the order's Paid as it is, so after this call the stored sum is out of step until a
    // window or WriteOrderPaid writes it. A posted payment gets both its time and its user.
    int addReceived(int order, const char* amount, bool posted = false)
    {
        return insert(QStringLiteral("Restitution Received"), {{"Order ID", Value(order)},
                                                               {"Case ID", Value(caseId)},
                                                               {"Client ID", Value(client)},
                                                               {"Date Received", Value(QDate(2026, 3, 2))},
                                                               {"Amount Received", money(amount)},
                                                               {"When Posted", posted ? Value(kNow) : Value()},
                                                               {"Posted By", posted ? Value("ANN") : Value()}});
    }
    // Reads the stored value, which can differ from the sum that an open order window shows.
    db::Currency paid(int order) { return cell("Restitution Orders", "Paid", order).toCurrency(); }
    // The payment window opened as the order window opens it, activated again afterwards.
    frmRestitutionMaint* paymentWindow() { return ui::findForm<frmRestitutionMaint>(); }
    // Runs the activation handler directly, which makes the order window reload its row, its
    // payments and its lock. Does nothing when the window is gone.
    void backToOrder()
    {
        if (auto* order = ui::findForm<frmRestitutionOrderMaint>())
            order->Form_Activate();
    }
    // The window is looked up again after the handler has run, so if activation closed it the
    // caller gets null and not a pointer to a closed window.
    frmRestitutionMaint* activatePayment()
    {
        frmRestitutionMaint* p = paymentWindow();
        if (p)
            p->Form_Activate();
        return paymentWindow();
    }

    int caseId = 0, victim = 0;
};

// The payment windows start where there is something to type, not in the
// read-only Database ID, and Tab passes the number by.
TEST_P(RestitutionWindowsTest, TheFocusStartsAtTheFirstBoxToTypeIn)
{
    const int order = addOrder();
    // Cancels the window at the end, so that the next block starts without it. A failed ASSERT
    // leaves only the lambda, and the remaining windows are still checked.
    const auto check = [](core::EntryDialog& w) {
        QWidget* focus = testenv::focusOnceShown(w);
        ASSERT_NE(focus, nullptr) << w.objectName().toStdString();
        EXPECT_NE(focus, w.Text3) << w.objectName().toStdString();
        EXPECT_FALSE(w.Text3->focusPolicy() & Qt::TabFocus) << "Tab passes the number by";
        w.CancelButton_Click();
    };
    {
        auto& w = ui::form<payments::frmPaymentMaint>();
        w.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::CaseID, caseId));
        check(w);
    }
    {
        auto& w = ui::form<frmRestitutionOrderMaint>();
        w.setOpenRequest(core::OpenRequest::record(order).with(core::Parent::CaseID, caseId));
        check(w);
    }
    {
        auto& w = ui::form<frmRestitutionMaint>();
        w.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::OrderID, order));
        check(w);
    }
}

TEST_P(RestitutionWindowsTest, NewOrderCancelledLeavesNothing)
{
    frmRestitutionOrderMaint* w = openOrder(-1);
    ASSERT_NE(w, nullptr);
    // The new row exists as soon as the window is open, which is why its ID can be read and its
    // columns checked before anything is saved.
    const int id = w->DataID();
    EXPECT_EQ(cell("Restitution Orders", "Case ID", id).toInt(), caseId);
    EXPECT_EQ(cell("Restitution Orders", "Client ID", id).toInt(), client);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Restitution Order Detail"));
    EXPECT_EQ(w->txtPaidToDate->text(), QStringLiteral("$0.00"));
    w->CancelButton_Click();
    EXPECT_FALSE(ui::isLoaded(kOrderWindow));
    // Cancel deletes the row that opening had inserted, because the order was never saved.
    EXPECT_EQ(count(QStringLiteral("[Restitution Orders]")), 0);
    EXPECT_EQ(locks(), 0);
}

TEST_P(RestitutionWindowsTest, PaymentOfANewOrderShowsAsPaid)
{
    frmRestitutionOrderMaint* w = openOrder(-1);
    ASSERT_NE(w, nullptr);
    const int order = w->DataID();
    w->DataCombo1->setBoundText(Value(victim));
    w->Text1->setText(QStringLiteral("Broken Window"));
    w->txtTotalDue->setText(QStringLiteral("100"));
    // A payment needs a stored order to belong to, so the order is saved first, then unlocked, and
    // the payment window opens on a new row.
    w->AddPayment();
    EXPECT_EQ(cell("Restitution Orders", "Created By", order).toString(), QString::fromLatin1(kUser)) << "saved first";
    EXPECT_EQ(cell("Restitution Orders", "Total", order).toCurrency(), cur("100"));
    EXPECT_EQ(locks(), 0) << "the order is let go while its payment is open";

    frmRestitutionMaint* p = activatePayment();
    ASSERT_NE(p, nullptr);
    const int payment = p->DataID();
    // Order, case and client are filled in when the payment row is inserted, before OK is pressed.
    EXPECT_EQ(cell("Restitution Received", "Order ID", payment).toInt(), order);
    EXPECT_EQ(cell("Restitution Received", "Case ID", payment).toInt(), caseId);
    EXPECT_EQ(cell("Restitution Received", "Client ID", payment).toInt(), client);
    EXPECT_EQ(p->DataCombo1->currentText(), QStringLiteral("Broken Window"));
    p->Text7->setText(core::ShortDateText(QDate(2026, 3, 2)));
    p->txtAmount->setText(QStringLiteral("12.50"));
    p->OkButton_Click();
    EXPECT_FALSE(ui::isLoaded(kPaymentWindow));
    EXPECT_EQ(cell("Restitution Received", "Amount Received", payment).toCurrency(), cur("12.50"));
    EXPECT_EQ(cell("Restitution Received", "Created By", payment).toString(), QString::fromLatin1(kUser));
    // The first save stamps the creator and leaves the updater empty, even though the row was
    // already there when the window opened.
    EXPECT_EQ(cell("Restitution Received", "Updated By", payment).toString(), QString());
    EXPECT_EQ(paid(order), cur("12.50")) << "written with the payment";

    // The open order window still shows its old values until it is activated, and only then does
    // it pick up the 12.50 and take its lock again.
    backToOrder();
    EXPECT_EQ(w->txtPaidToDate->text(), QStringLiteral("$12.50"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Restitution Order for Broken Window Detail"));
    EXPECT_EQ(locks(), 1) << "loaded and locked again";
    EXPECT_EQ(w->grdPayments->model()->rowCount(), 1);
    // Unlike a new order cancelled straight away, this one was saved by AddPayment, so Cancel no
    // longer deletes it.
    w->CancelButton_Click(); // the order is kept now
    EXPECT_EQ(count(QStringLiteral("[Restitution Orders]")), 1);
    EXPECT_EQ(paid(order), cur("12.50"));
    EXPECT_EQ(locks(), 0);
}

TEST_P(RestitutionWindowsTest, PaidFollowsEveryChangeOfThePayments)
{
    const int order = addOrder();
    const int first = addReceived(order, "20");
    addReceived(order, "30");
    exec(QStringLiteral("UPDATE [Restitution Orders] SET Paid = 7 WHERE ID = ?"), {Value(order)}); // out of step

    frmRestitutionOrderMaint* w = openOrder(order);
    ASSERT_NE(w, nullptr);
    // 20 + 30 = 50: the window adds up the payments and does not show the stored 7.
    EXPECT_EQ(w->txtPaidToDate->text(), QStringLiteral("$50.00"));
    w->OkButton_Click();
    EXPECT_EQ(paid(order), cur("50")) << "OK writes the sum";

    // a changed amount
    w = openOrder(order);
    ASSERT_NE(w, nullptr);
    // Column 0 holds the payment's ID. The row is searched for because the order of rows in the
    // grid is not taken for granted.
    for (int row = 0; row < w->grdPayments->model()->rowCount(); ++row)
        if (w->grdPayments->text(row, 0).toInt() == first)
            w->grdPayments->setRow(row);
    ASSERT_EQ(w->grdPayments->columnText(0).toInt(), first);
    w->ShowPaymentDetail();
    frmRestitutionMaint* p = activatePayment();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->DataID(), first);
    p->txtAmount->setText(QStringLiteral("25"));
    p->OkButton_Click();
    // The first payment goes from 20 to 25, so the sum is 25 + 30 = 55, written by the payment's
    // OK while the order window is still open.
    EXPECT_EQ(paid(order), cur("55"));
    backToOrder();

    // a removal
    w->grdPayments->setRow(0);
    const int removed = w->grdPayments->columnText(0).toInt();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove the Restitution Payment entry?");
        w->RemovePayment();
    }
    EXPECT_EQ(count(QStringLiteral("[Restitution Received]"), QStringLiteral("WHERE ID = ?"), {Value(removed)}), 0);
    // Row 0 may be either payment. Removing the first one, now 25, leaves 30, and removing the
    // other leaves 25.
    const db::Currency left = removed == first ? cur("30") : cur("25");
    EXPECT_EQ(paid(order), left);
    EXPECT_EQ(w->txtPaidToDate->text(), left.toMoneyText());

    // Cancel keeps the removal and writes the sum
    exec(QStringLiteral("UPDATE [Restitution Orders] SET Paid = 7 WHERE ID = ?"), {Value(order)});
    w->CancelButton_Click();
    EXPECT_EQ(count(QStringLiteral("[Restitution Received]")), 1);
    EXPECT_EQ(paid(order), left);
    EXPECT_EQ(locks(), 0);
}

TEST_P(RestitutionWindowsTest, PostedPaymentIsNotRemovedAndAnEmptyGridSaysSo)
{
    const int order = addOrder();
    frmRestitutionOrderMaint* w = openOrder(order);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        // With an empty grid the question whether to remove is not asked; the message comes at
        // once.
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        w->RemovePayment();
    }
    w->CancelButton_Click();
    const int posted = addReceived(order, "40", true);
    w = openOrder(order);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        // Here the question comes first and the refusal after the Yes, so the boxes must be
        // answered in this order.
        boxes.answer(ui::vbYes).answer(ui::vbOK, "That payment has been posted and cannot be removed.");
        w->RemovePayment();
    }
    EXPECT_EQ(count(QStringLiteral("[Restitution Received]"), QStringLiteral("WHERE ID = ?"), {Value(posted)}), 1);
    w->CancelButton_Click();
    // The payment was inserted without touching Paid, which was 0, so the 40 was written by
    // Cancel.
    EXPECT_EQ(paid(order), cur("40"));
    EXPECT_EQ(locks(), 0);
}

// Space or a double-click on the empty payments grid saves the order first,
// as opening a payment does, then says there is nothing to show.
TEST_P(RestitutionWindowsTest, SpaceOnAnEmptyPaymentsGridSavesTheOrderFirst)
{
    frmRestitutionOrderMaint* w = openOrder(-1);
    ASSERT_NE(w, nullptr);
    const int order = w->DataID();
    w->txtTotalDue->setText(QStringLiteral("40"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        // The key goes to the grid itself, so its key handling is tested along with the saving.
        QTest::keyClick(w->grdPayments, Qt::Key_Space);
    }
    EXPECT_EQ(cell("Restitution Orders", "Created By", order).toString(), QString::fromLatin1(kUser)) << "saved first";
    EXPECT_EQ(cell("Restitution Orders", "Total", order).toCurrency(), cur("40"));
    ASSERT_TRUE(ui::isLoaded(kOrderWindow));
    EXPECT_EQ(locks(), 1) << "loaded and locked again";
    w->txtTotalDue->setText(QStringLiteral("45"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        // This local hides the fixture's cell() inside the block, so the database checks have to
        // stay outside it.
        const QRect cell = w->grdPayments->viewport()->rect();
        // The grid has no rows, so the click lands on empty space and must still save the order,
        // now with 45.
        QTest::mouseDClick(w->grdPayments->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }
    EXPECT_EQ(cell("Restitution Orders", "Total", order).toCurrency(), cur("45"));
    w->CancelButton_Click(); // the order is kept now
    EXPECT_EQ(count(QStringLiteral("[Restitution Orders]")), 1);
    EXPECT_EQ(locks(), 0);
}

// A payment that cannot be added at all is told so, apart from one added
// but not written.
TEST_P(RestitutionWindowsTest, APaymentThatCannotBeAddedIsToldSo)
{
    const int order = addOrder();
    // Makes the insert of a new payment fail, which is the first thing the window does for a new
    // record.
    exec(QStringLiteral("DROP TABLE [Restitution Received]"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Unable to create new restitution entry.");
    frmRestitutionMaint* p =
        open<frmRestitutionMaint>(core::OpenRequest::newRecord().with(core::Parent::OrderID, order));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(locks(), 0);
}

// Held elsewhere (the row busy on another workstation), the payment shows
// only Cancel: OK and Unpost are hidden; locked by another user, Unpost is
// shown disabled.
TEST_P(RestitutionWindowsTest, APaymentHeldElsewhereHidesUnpost)
{
    const int order = addOrder();
    // Posted, because Unpost is available for such a payment when nobody else holds it. Its being
    // hidden or disabled below then comes from the other workstation.
    const int payment = addReceived(order, "40", true);
    Probe other(CORVANE_COREPROBE, connectionString());
    // The probe acts as a second workstation with its own connection. A plus sign in its commands
    // stands for the space in the table name.
    ASSERT_EQ(other.send(QStringLiteral("claim Restitution+Received %1 Description").arg(payment)), QStringLiteral("ok 0"));
    frmRestitutionMaint* p = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "apparently being updated elsewhere");
        // On SQLite a second box follows, which lists the computers in use, so one more answer is
        // needed there.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        p = open<frmRestitutionMaint>(core::OpenRequest::record(payment).with(core::Parent::OrderID, order));
    }
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->OkButton->isVisibleTo(p));
    EXPECT_FALSE(p->cmdUnpost->isVisibleTo(p));
    p->CancelButton_Click();
    EXPECT_EQ(locks(), 0) << "its own lock goes at Cancel";
    ASSERT_EQ(other.send(QStringLiteral("cancel")), QStringLiteral("ok 1"));

    // This time the other side holds a lock and not the busy row, and a different message and a
    // disabled Unpost are expected.
    ASSERT_EQ(other.send(QStringLiteral("lock Restitution+Received %1").arg(payment)), QStringLiteral("ok 1"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You will not be able to update it at this time.");
        p = open<frmRestitutionMaint>(core::OpenRequest::record(payment).with(core::Parent::OrderID, order));
    }
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->OkButton->isVisibleTo(p));
    EXPECT_TRUE(p->cmdUnpost->isVisibleTo(p));
    EXPECT_FALSE(p->cmdUnpost->isEnabled());
    p->CancelButton_Click();
}

TEST_P(RestitutionWindowsTest, PaymentOpenOnAnotherWorkstationIsNotRemoved)
{
    const int order = addOrder();
    const int payment = addReceived(order, "40");
    Probe other(CORVANE_COREPROBE, connectionString());
    ASSERT_EQ(other.send(QStringLiteral("lock Restitution+Received %1").arg(payment)), QStringLiteral("ok 1"));
    frmRestitutionOrderMaint* w = openOrder(order);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        // Yes to the removal is not enough: the payment's lock must be obtained first, and giving
        // up at the reminder ends the attempt.
        boxes.answer(ui::vbYes); // the question
        for (int i = 0; i < 1; ++i)
            boxes.answer(ui::vbCancel); // the reminder while it waits: give up
        w->RemovePayment();
    }
    EXPECT_EQ(count(QStringLiteral("[Restitution Received]")), 1);
    // Checked before Cancel, because Cancel writes the sum and would turn the 0 into 40.
    EXPECT_EQ(paid(order), db::Currency()) << "nothing changed";
    w->CancelButton_Click();
}

TEST_P(RestitutionWindowsTest, TwoSavesAtOnceLoseNothing)
{
    const int order = addOrder();
    // a payment saved elsewhere while this window holds its own
    const int mine = addReceived(order, "10");
    // The window has read the amount of 10 and keeps the typed 15 to itself until OK, while the
    // other payment arrives in between.
    frmRestitutionMaint* p = open<frmRestitutionMaint>(core::OpenRequest::record(mine).with(core::Parent::OrderID, order));
    ASSERT_NE(p, nullptr);
    p->txtAmount->setText(QStringLiteral("15"));
    addReceived(order, "100"); // the other workstation's payment, committed meanwhile
    db::Connection c;
    c.Open(connectionString());
    // The sum is written in a transaction on a second connection, as a save on another workstation
    // would do it: 10 + 100 = 110.
    c.BeginTransaction();
    payments::WriteOrderPaid(c, order);
    c.CommitTransaction();
    EXPECT_EQ(paid(order), cur("110"));
    p->OkButton_Click();
    // 15 + 100 = 115. OK has to add up the payments as they are stored at that moment; a sum from
    // what was there at opening would give 15 and lose the other payment.
    EXPECT_EQ(paid(order), cur("115")) << "both payments counted";
}

TEST_P(RestitutionWindowsTest, PaymentChecksAndCancel)
{
    const int order = addOrder();
    frmRestitutionMaint* p = open<frmRestitutionMaint>(core::OpenRequest::newRecord().with(core::Parent::OrderID, order));
    ASSERT_NE(p, nullptr);
    const int id = p->DataID();
    EXPECT_EQ(p->txtAmount->text(), QStringLiteral("$0.00"));
    {
        ScriptedBoxes boxes;
        // One press of OK reports both faults, the date first and then the amount, and the window
        // stays open with nothing settled.
        boxes.answer(ui::vbOK, "A date is required for this field.")
            .answer(ui::vbOK, "You need to enter a non-zero payment amount.");
        p->OkButton_Click();
    }
    EXPECT_TRUE(ui::isLoaded(kPaymentWindow));
    p->Text7->setText(core::ShortDateText(QDate(2026, 3, 2)));
    p->txtAmount->setText(QStringLiteral("-5"));
    p->OkButton_Click(); // a negative amount passes
    EXPECT_FALSE(ui::isLoaded(kPaymentWindow));
    // The check is for zero and not for a sign, so a correction can be entered as a negative
    // payment, and it lowers Paid to -5.
    EXPECT_EQ(paid(order), cur("-5"));

    p = open<frmRestitutionMaint>(core::OpenRequest::newRecord().with(core::Parent::OrderID, order));
    ASSERT_NE(p, nullptr);
    const int fresh = p->DataID();
    p->CancelButton_Click();
    // Only the unsaved payment goes with Cancel; the one saved before it stays, and so does the
    // sum.
    EXPECT_EQ(count(QStringLiteral("[Restitution Received]"), QStringLiteral("WHERE ID = ?"), {Value(fresh)}), 0);
    EXPECT_EQ(paid(order), cur("-5"));
    EXPECT_EQ(count(QStringLiteral("[Restitution Received]"), QStringLiteral("WHERE ID = ?"), {Value(id)}), 1);
    EXPECT_EQ(locks(), 0);
}

TEST_P(RestitutionWindowsTest, UnpostingLeavesPaidAndTheCaseAsTheyAre)
{
    const int order = addOrder();
    const int payment = addReceived(order, "40", true);
    exec(QStringLiteral("UPDATE [Restitution Orders] SET Paid = 40 WHERE ID = ?"), {Value(order)});
    // 500 - 40 = 460, the balance after the posting. Together with Paid = 40 this sets up values
    // that the unposting must not touch.
    exec(QStringLiteral("UPDATE Cases SET [Restitution Balance Due] = 460 WHERE ID = ?"), {Value(caseId)});
    frmRestitutionMaint* p = open<frmRestitutionMaint>(core::OpenRequest::record(payment).with(core::Parent::OrderID, order));
    ASSERT_NE(p, nullptr);
    // Date and amount of a posted payment cannot be edited; Unpost is the way to open them again.
    EXPECT_FALSE(p->txtAmount->isEnabled());
    EXPECT_FALSE(p->Text7->isEnabled());
    EXPECT_TRUE(p->cmdUnpost->isEnabled());
    p->cmdUnpost_Click();
    EXPECT_FALSE(ui::isLoaded(kPaymentWindow));
    // Unposting clears the two posting columns. The payment itself remains, so it still counts in
    // Paid.
    EXPECT_TRUE(cell("Restitution Received", "When Posted", payment).isNull());
    EXPECT_EQ(cell("Restitution Received", "Posted By", payment).toString(), QString());
    EXPECT_EQ(paid(order), cur("40"));
    EXPECT_EQ(cell("Cases", "Restitution Balance Due", caseId).toCurrency(), cur("460"));
    EXPECT_EQ(locks(), 0);

    // the order gone meanwhile: nothing changes, the window stays
    exec(QStringLiteral("UPDATE [Restitution Received] SET [When Posted] = ? WHERE ID = ?"), {Value(kNow), Value(payment)});
    p = open<frmRestitutionMaint>(core::OpenRequest::record(payment).with(core::Parent::OrderID, order));
    ASSERT_NE(p, nullptr);
    // Deleted while the payment window is open, so the window finds the order missing only when
    // Unpost tries to read it.
    exec(QStringLiteral("DELETE FROM [Restitution Orders]"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot read order record for this restitution. Unpost cancelled.");
        p->cmdUnpost_Click();
    }
    EXPECT_TRUE(ui::isLoaded(kPaymentWindow));
    // The refusal comes before the posting stamp is cleared, so the payment is still posted.
    EXPECT_FALSE(cell("Restitution Received", "When Posted", payment).isNull());
    p->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(RestitutionWindowsTest, OrderChecksTotalDue)
{
    frmRestitutionOrderMaint* w = openOrder(-1);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    w->txtTotalDue->setText(QStringLiteral("12a"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Total Due must be a valid amount.");
        w->OkButton_Click();
    }
    // A refused amount leaves the window open with its row and lock, and the same window can then
    // be corrected and saved.
    EXPECT_TRUE(ui::isLoaded(kOrderWindow));
    w->txtTotalDue->setText(QStringLiteral("12.5"));
    w->OkButton_Click();
    EXPECT_FALSE(ui::isLoaded(kOrderWindow));
    EXPECT_EQ(cell("Restitution Orders", "Total", id).toCurrency(), cur("12.5"));
    // An order without payments is saved with a sum of zero, not null.
    EXPECT_EQ(cell("Restitution Orders", "Paid", id).toCurrency(), db::Currency());
    EXPECT_EQ(locks(), 0);
}

TEST_P(RestitutionWindowsTest, TheOrderAndPaymentWindowsFitAScreen1280PixelsWide)
{
    frmRestitutionOrderMaint* w = openOrder(-1);
    ASSERT_NE(w, nullptr);
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    // Filled in before AddPayment, because that saves the order and the save checks its fields.
    w->DataCombo1->setBoundText(Value(victim));
    w->Text1->setText(QStringLiteral("Broken Window"));
    w->txtTotalDue->setText(QStringLiteral("100"));
    w->AddPayment();
    frmRestitutionMaint* p = activatePayment();
    ASSERT_NE(p, nullptr);
    testenv::ExpectFitsWidth(*p, testenv::kWideScreen);
    p->CancelButton_Click();
    // The order let go of its lock for the payment, so it is activated again before it is
    // cancelled, as it would be on screen.
    backToOrder();
    w->CancelButton_Click();
}

TEST_P(RestitutionWindowsTest, TheStampsShowWholeWithLongTexts)
{
    // Month, day and hour on a twelve-hour clock all have two digits here, so the stamp has its
    // full length: 12/28/2026 10:58:58 PM. The user names are made of wide letters for the same
    // reason.
    const QDateTime late(QDate(2026, 12, 28), QTime(22, 58, 58));
    const Columns stamps = {{"Created By", Value("MWWWWWWWWW")},
                            {"Date Created", Value(late)},
                            {"Updated By", Value("MWWWWWWWWW")},
                            {"Last Updated", Value(late)}};
    const int order = addOrder("12345.67");
    const int payment = addReceived(order, "1234.56", true);
    // No WHERE is needed, since each of the two tables holds just the one row inserted above.
    for (const char* table : {"Restitution Orders", "Restitution Received"})
        for (const auto& [column, value] : stamps)
            exec(QStringLiteral("UPDATE [%1] SET [%2] = ?").arg(QLatin1String(table), QLatin1String(column)), {value});
    exec(QStringLiteral("UPDATE [Restitution Orders] SET Description = ?"), {Value("Restitution For Broken Windows")});
    exec(QStringLiteral("UPDATE [Restitution Received] SET [When Posted] = ?, [Posted By] = ?"),
         {Value(late), Value("MWWWWWWWWW")});

    frmRestitutionOrderMaint* w = openOrder(order);
    ASSERT_NE(w, nullptr);
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    EXPECT_EQ(w->Label4[3]->text(), QStringLiteral("12/28/2026 10:58:58 PM"));
    for (const QLabel* stamp : w->Label4)
        testenv::ExpectShowsWhole(*stamp);
    testenv::ExpectHeadingsShowWhole(*w->grdPayments);
    w->CancelButton_Click();

    frmRestitutionMaint* p = open<frmRestitutionMaint>(core::OpenRequest::record(payment).with(core::Parent::OrderID, order));
    ASSERT_NE(p, nullptr);
    testenv::ExpectFitsWidth(*p, testenv::kWideScreen);
    EXPECT_EQ(p->Posted[0]->text(), QStringLiteral("12/28/2026 10:58:58 PM"));
    for (const QLabel* stamp : p->Label1)
        testenv::ExpectShowsWhole(*stamp);
    for (const QLabel* stamp : p->Posted)
        testenv::ExpectShowsWhole(*stamp);
    p->CancelButton_Click();
}

// GoogleTest joins a suite with its instantiation when the tests are registered, so a TEST_P on
// this fixture that stands further down is run as well.
INSTANTIATE_ENGINE_TESTS(RestitutionWindowsTest);

} // namespace

namespace {

TEST_P(RestitutionWindowsTest, APaymentPostedAfterTheWindowReadItIsNotWrittenOver)
{
    const int order = addOrder();
    const int payment = addReceived(order, "10");
    frmRestitutionMaint* p = open<frmRestitutionMaint>(core::OpenRequest::record(payment).with(core::Parent::OrderID, order));
    ASSERT_NE(p, nullptr);
    // a posting on another workstation stamped it after the window read it
    exec(QStringLiteral("UPDATE [Restitution Received] SET [When Posted] = ?, [Posted By] = 'BOB' WHERE ID = ?"),
         {Value(kNow), Value(payment)});
    p->txtAmount->setText(QStringLiteral("15"));
    {
        ScriptedBoxes boxes;
        // The save finds the row changed since it was read, and two boxes follow: the failure,
        // then the note that nothing was kept.
        boxes.answer(ui::vbOK, "** Update Failed **").answer(ui::vbOK, "Nothing was saved.");
        p->OkButton_Click();
    }
    EXPECT_EQ(cell("Restitution Received", "Amount Received", payment).toCurrency(), cur("10"));
    // Payment and sum are saved together or not at all. Had the sum been written by itself, Paid
    // would now be 10 and not 0.
    EXPECT_EQ(paid(order), cur("0")) << "nothing of the save was kept";
    p->CancelButton_Click();
}

} // namespace
