// The case window and posting on both engines: one meaning of the balance
// due, so a payment is taken off once, whether the window or posting meets
// it first, and a window opened after posting has nothing to adjust.
#include "PostingTest.h"
#include "cases/CaseWindowTest.h"

#include "posting/PaymentPosting.h"
#include "posting/RestitutionPosting.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

namespace {

class CaseWindowAfterPosting : public casetest::CaseWindowTest {
protected:
    CaseWindowAfterPosting() { alsoMakeMainTables({"Daily Receipts"}); }
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        client = addClient("Pat", "Doe");
    }
    void payOn(int caseId, const char* table, const char* amountColumn, const char* dateColumn, const char* amount)
    {
        insert(QString::fromLatin1(table), {{"Case ID", db::Value(caseId)},
                                            {amountColumn, money(amount)},
                                            {dateColumn, db::Value(QDateTime(QDate(2026, 12, 1), QTime(0, 0)))}});
    }
    void post()
    {
        postingtest::StageRun run(connectionString(), 2020, 2030);
        posting::ProcessPayments(run.context());
        posting::ProcessRestitution(run.context());
        EXPECT_EQ(run.errorCount(), 0);
    }
    // Opens the case window, expecting no message, and reads both balances.
    std::pair<QString, QString> shownBalances(int caseId)
    {
        ScriptedBoxes none;
        cases::frmCaseMaint* w = open(caseId, client);
        EXPECT_NE(w, nullptr);
        if (!w)
            return {};
        const std::pair<QString, QString> shown{w->controls().txtBalanceDue[0]->text(), w->controls().txtBalanceDue[1]->text()};
        w->CancelButton_Click();
        return shown;
    }
    int client = 0;
};
INSTANTIATE_ENGINE_TESTS(CaseWindowAfterPosting);

TEST_P(CaseWindowAfterPosting, APaymentIsTakenOffOnceWhicheverMeetsItFirst)
{
    // the window meets the payment first and stores 75; posting keeps it
    const int counted = addFullCase(client, {{"Total Fee", money("100")}, {"Fee Balance Due", money("100")}});
    payOn(counted, "Payments Received", "Payment Amount", "Payment Date", "25");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Balance due has been adjusted from $100.00 to $75.00");
        cases::frmCaseMaint* w = open(counted, client);
        ASSERT_NE(w, nullptr);
        w->OkButton_Click();
    }
    ASSERT_EQ(caseValue(counted, "Fee Balance Due").toCurrency(), cur("75"));

    // posting meets the payments first
    const int fresh = addFullCase(client, {{"Total Fee", money("100")}, {"Fee Balance Due", money("100")},
                                          {"Total Restitution", money("50")}, {"Restitution Balance Due", money("50")}});
    payOn(fresh, "Payments Received", "Payment Amount", "Payment Date", "40");
    payOn(fresh, "Restitution Received", "Amount Received", "Date Received", "20");

    post();
    EXPECT_EQ(caseValue(counted, "Fee Balance Due").toCurrency(), cur("75")) << "not taken off twice";
    EXPECT_EQ(caseValue(fresh, "Fee Balance Due").toCurrency(), cur("60"));
    EXPECT_EQ(caseValue(fresh, "Restitution Balance Due").toCurrency(), cur("30"));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), cur("65"));

    // opened after posting: no adjustment message, the balances as stored
    EXPECT_EQ(shownBalances(counted), (std::pair<QString, QString>{"$75.00", "$0.00"}));
    EXPECT_EQ(shownBalances(fresh), (std::pair<QString, QString>{"$60.00", "$30.00"}));
    EXPECT_EQ(locks(), 0);
}

} // namespace
