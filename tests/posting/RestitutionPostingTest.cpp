// Restitution posting on both engines.
#include "PostingTest.h"

#include "posting/RestitutionPosting.h"
#include "platform/ui/MsgBox.h"

using namespace postingtest;
using posting::ProcessRestitution;

// The tests call the restitution stage directly through StageRun, so there is no log file, no
// clearing and no case date check around it. Cases made with the defaults start with a restitution
// balance of 100.
class RestitutionPosting : public PostingTest {
protected:
    db::Currency balance(qint64 caseId) { return field(QStringLiteral("Cases"), "Restitution Balance Due", caseId).toCurrency(); }
};
INSTANTIATE_ENGINE_TESTS(RestitutionPosting);

// One payment of each sort goes through a single pass: two that post and five that are left alone
// for different reasons. All seven count as processed, but only a and b as posted.
TEST_P(RestitutionPosting, PostsIntoTheCaseBalance)
{
    const qint64 client = addClient();
    const qint64 caseId = addCase(client);
    const qint64 order = insert(QStringLiteral("INSERT INTO [Restitution Orders] ([Case ID], Total, Paid) VALUES (?, ?, ?)"),
                                {db::Value(caseId), db::Value(money(100)), db::Value(money(0))});
    const qint64 a = addRestitution(db::Value(caseId), db::Value(money(15)));
    // The last day of the end year still posts; the next payment, dated one day later, is already
    // outside the range.
    const qint64 b = addRestitution(db::Value(caseId), db::Value(money(10)), db::Value(day(2025, 12, 31)));
    const qint64 late = addRestitution(db::Value(caseId), db::Value(money(1)), db::Value(day(2026, 1, 1)));
    const qint64 noDate = addRestitution(db::Value(caseId), db::Value(money(1)), db::Value());
    // The case exists but its client is 0. The payment is not posted, and neither a box nor an
    // error entry is expected for it.
    const qint64 clientZero = addRestitution(db::Value(addCase(0)), db::Value(money(1)));
    const qint64 noCase = addRestitution(db::Value(), db::Value(money(25)));
    const qint64 nothing = addRestitution(db::Value(), db::Value());

    ScriptedBoxes boxes;
    // The boxes come in the order in which the rows were added: the late date, the missing date,
    // the amount without a case and the row with neither.
    boxes.answer(ui::vbOK, "Restitution date of ")
        .answer(ui::vbOK, "Unknown Restitution date.")
        .answer(ui::vbOK, "Restitution of 25 does not have a valid case ID.")
        .answer(ui::vbOK, "Restitution has a no payment and no case ID.");
    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessRestitution(run.context());
    EXPECT_EQ(counts.processed, 7);
    EXPECT_EQ(counts.posted, 2);
    // the two boxes without a case are not error entries
    EXPECT_EQ(run.errorCount(), 2);
    // The mask 0x70 keeps the icon bits of the box style and drops the buttons, so only the
    // information icon is compared.
    EXPECT_EQ(boxes.shown()[2].style & 0x70, int(ui::vbInformation));
    EXPECT_NE(boxes.texts()[0].find("has a bad year.\r\n\r\nfor Client 'Ann Lee'"), std::string::npos);
    for (qint64 id : {a, b})
        EXPECT_TRUE(posted(QStringLiteral("[Restitution Received]"), id)) << id;
    for (qint64 id : {late, noDate, clientZero, noCase, nothing})
        EXPECT_FALSE(posted(QStringLiteral("[Restitution Received]"), id)) << id;
    // The payment was inserted without a client; posting filled it in from the case.
    EXPECT_EQ(field(QStringLiteral("[Restitution Received]"), "Client ID", a).toLong(), client);
    // 100 less every payment recorded on the case (the rejected ones too)
    EXPECT_EQ(balance(caseId), money(100 - 15 - 10 - 1 - 1));
    // The order's Paid amount is left at 0 even though 25 was posted to its case.
    EXPECT_EQ(field(QStringLiteral("[Restitution Orders]"), "Paid", order).toCurrency(), money(0));
}

// Posting twice must not take the money off twice: 100 - 15 - 10 = 75 after the first pass and
// still 75 after the second, where a repeat would give 50.
TEST_P(RestitutionPosting, OnlyPostedPaymentsMake75)
{
    const qint64 caseId = addCase(addClient());
    addRestitution(db::Value(caseId), db::Value(money(15)));
    addRestitution(db::Value(caseId), db::Value(money(10)));
    StageRun run(connectionString());
    EXPECT_EQ(ProcessRestitution(run.context()).posted, 2);
    EXPECT_EQ(balance(caseId), money(75));

    // The second pass finds both payments stamped, so nothing is left to process.
    StageRun none(connectionString());
    const posting::PassCounts again = ProcessRestitution(none.context());
    EXPECT_EQ(again.processed, 0);
    EXPECT_EQ(balance(caseId), money(75));
}

// The writes of one payment stand or fall together, and a failure does not affect the payment
// posted beside it.
TEST_P(RestitutionPosting, AFailedWriteLeavesThePaymentUnpostedUntilTheNextRun)
{
    const qint64 client = addClient();
    const qint64 good = addCase(client);
    const qint64 refused = addCase(client);
    const qint64 a = addRestitution(db::Value(good), db::Value(money(15)));
    const qint64 b = addRestitution(db::Value(refused), db::Value(money(20)));
    // the case balance is the item's last write
    refuseWrites(QStringLiteral("refuse_case"), "Cases", "BEFORE UPDATE", newColumn("ID") + QStringLiteral(" = ") + QString::number(refused));
    {
        // The boxes and the run are closed at the end of this block, before the trigger is dropped
        // and the next run opens its own connection.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Restitution could not be posted");
        StageRun run(connectionString());
        const posting::PassCounts counts = ProcessRestitution(run.context());
        // The refused payment still counts as processed; it is missing from posted and shows up as
        // the one error.
        EXPECT_EQ(counts.processed, 2);
        EXPECT_EQ(counts.posted, 1);
        EXPECT_EQ(run.errorCount(), 1);
        EXPECT_NE(boxes.texts().at(0).find("for the amount of: $20.00"), std::string::npos);
    }
    EXPECT_TRUE(posted(QStringLiteral("[Restitution Received]"), a));
    // The trigger refuses the case update, which comes after the payment's own stamp, so an empty
    // When Posted and Posted By show that the earlier writes were undone as well.
    EXPECT_FALSE(posted(QStringLiteral("[Restitution Received]"), b));
    EXPECT_TRUE(field(QStringLiteral("[Restitution Received]"), "Posted By", b).isNull());
    // The first payment is kept although the second failed: 100 - 15 = 85.
    EXPECT_EQ(balance(good), money(85));
    EXPECT_EQ(balance(refused), money(100));

    dropTrigger(QStringLiteral("refuse_case"), "Cases");
    StageRun again(connectionString());
    // Only the refused payment is still pending, so this pass posts one and brings its case to 100
    // - 20 = 80. The other case stays at 85.
    EXPECT_EQ(ProcessRestitution(again.context()).posted, 1);
    EXPECT_TRUE(posted(QStringLiteral("[Restitution Received]"), b));
    EXPECT_EQ(balance(refused), money(80));
    EXPECT_EQ(balance(good), money(85));
}
