// A posting run on another workstation while a payment is open in its window,
// on both engines: the run leaves the payment (on the server; the file
// database refuses the run while the window has it open), and the OK that
// follows keeps the daily receipts in step with the payments. A window never
// saves over a payment that was posted after it read it.
#include "PaymentsTest.h"

#include "core/GeneralDate.h"
#include "payments/frmPaymentMaint.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

using namespace paytest;
using payments::frmPaymentMaint;

const QDateTime kPostingPaid(QDate(2024, 3, 2), QTime(0, 0));

class PostingBesideWindows : public PaymentsTest {
protected:
    PostingBesideWindows()
    {
        alsoMakeMainTables({"Agencies", "Work Schedules", "Case Notice Dates", "Agency Hours Summary",
                            "Agency Hours Report Table", "Clients/Skills Cross Reference"});
    }
    void SetUp() override
    {
        PaymentsTest::SetUp();
        caseId = addCase({{"Case Type", Value("F")}, {"Total Fee", money("100")}, {"Fee Balance Due", money("100")}});
        payment = insert(QStringLiteral("Payments Received"), {{"Case ID", Value(caseId)},
                                                               {"Payment Amount", money("25")},
                                                               {"Payment Date", Value(kPostingPaid)},
                                                               {"Created By", Value("ANN")}});
    }
    frmPaymentMaint* openPayment()
    {
        return open<frmPaymentMaint>(core::OpenRequest::record(payment).with(core::Parent::CaseID, caseId));
    }
    db::Currency receipts() { return value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(); }

    int caseId = 0;
    int payment = 0;
};
INSTANTIATE_ENGINE_TESTS(PostingBesideWindows);

TEST_P(PostingBesideWindows, APaymentOpenInItsWindowIsLeftByTheRunAndItsOkKeepsTheReceiptsTrue)
{
    frmPaymentMaint* w = openPayment();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->editable());
    Probe posting(CORVANE_POSTINGPROBE, connectionString());
    QString answer = posting.send(QStringLiteral("run")).remove(u'\r');
    if (isSqlite()) {
        EXPECT_TRUE(answer.startsWith(QLatin1String("ok refused"))) << answer.toStdString();
    } else {
        EXPECT_TRUE(answer.startsWith(QLatin1String("ok completed 0 0 0 1"))) << answer.toStdString();
        EXPECT_TRUE(answer.contains(
            QLatin1String("0 out of 1 fee payments posted.//1 open in a window elsewhere were left for the next run.")))
            << answer.toStdString();
    }
    EXPECT_TRUE(cell("Payments Received", "When Posted", payment).isNull());
    EXPECT_EQ(receipts(), db::Currency());

    // the clerk corrects the amount and presses OK
    w->txtAmount->setText(QStringLiteral("30.00"));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmPaymentMaint>(), nullptr);
    EXPECT_EQ(cell("Payments Received", "Payment Amount", payment).toCurrency(), cur("30"));
    // the closed window lets go of its connections (the file database is
    // posted only with no other connection open)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    answer = posting.send(QStringLiteral("run"));
    EXPECT_TRUE(answer.startsWith(QLatin1String("ok completed 1 0 0 0"))) << answer.toStdString();
    EXPECT_EQ(receipts(), cur("30")) << "the day's receipts are the payments'";
    EXPECT_EQ(cell("Cases", "Fee Balance Due", caseId).toCurrency(), cur("70"));
    EXPECT_FALSE(cell("Payments Received", "When Posted", payment).isNull());
}

TEST_P(PostingBesideWindows, ANewPaymentBeingTypedOutlastsThePostingsCleanUp)
{
    // a new payment's row is written at once with 0 while the clerk types
    frmPaymentMaint* w = open<frmPaymentMaint>(core::OpenRequest::newRecord().with(core::Parent::CaseID, caseId));
    ASSERT_NE(w, nullptr);
    const int typed = w->DataID();
    Probe posting(CORVANE_POSTINGPROBE, connectionString());
    const QString answer = posting.send(QStringLiteral("run"));
    if (isSqlite())
        EXPECT_TRUE(answer.startsWith(QLatin1String("ok refused"))) << answer.toStdString();
    else
        EXPECT_TRUE(answer.contains(
            QLatin1String("1 payment record(s) for $0.00 open in a window elsewhere were left for the next run.")))
            << answer.toStdString();
    w->Text7->setText(core::ShortDateText(QDate(2024, 3, 4)));
    w->txtAmount->setText(QStringLiteral("12.50"));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmPaymentMaint>(), nullptr);
    EXPECT_EQ(cell("Payments Received", "Payment Amount", typed).toCurrency(), cur("12.50")) << "the typed payment is saved";
}

TEST_P(PostingBesideWindows, AWindowNeverSavesOverAPaymentPostedAfterItReadIt)
{
    frmPaymentMaint* w = openPayment();
    ASSERT_NE(w, nullptr);
    // a posting that stamped the payment after the window had read it
    exec(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ?, [Posted By] = 'BOB' WHERE ID = ?"),
         {Value(kNow), Value(payment)});
    w->txtAmount->setText(QStringLiteral("30.00"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **").answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    ASSERT_EQ(ui::findForm<frmPaymentMaint>(), w) << "the window stays with what was typed";
    EXPECT_EQ(cell("Payments Received", "Payment Amount", payment).toCurrency(), cur("25"));
    w->CancelButton_Click();
    EXPECT_EQ(cell("Payments Received", "Payment Amount", payment).toCurrency(), cur("25"));
    EXPECT_EQ(locks(), 0);
}

} // namespace
