// Clearing earlier postings on both engines: each kind alone, Null totals,
// one-sided stamps, and a clearing that fails changes nothing.
#include "PostingTest.h"

#include "posting/Clearing.h"
#include "posting/PaymentPosting.h"
#include "platform/ui/MsgBox.h"

using namespace postingtest;

// Seeds a database that looks already posted, runs the clearing routines on it and reads the
// tables back to see what was undone and what was kept. SetUp builds the shared state: stamped
// payments, restitution and schedules, one row in each summary table, and case balances that agree
// with no sum of the payments. The tests then pass a StageRun's context to the routines and
// compare stamps, rows and balances with those seeds. SetUp must run the base fixture first, since
// the helpers work on the database it prepares.
class Clearing : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        const qint64 client = addClient();
        // The stored balances 12 and 7 are wrong on purpose: the fee total less its payments gives
        // 65 and the restitution total less its payment gives 30. A balance that was left alone
        // can therefore be told from one that was worked out again.
        case_ = addCase(client, "A", db::Value(money(100)), db::Value(money(12)), db::Value(money(50)), db::Value(money(7)));
        // Both totals are Null but the balances hold 3 and 4, so a Null found later proves that
        // the clearing wrote it.
        nullTotal_ = addCase(client, "A", db::Value(), db::Value(money(3)), db::Value(), db::Value(money(4)));
        payment_ = addPayment(case_, db::Value(money(30)));
        restitution_ = addRestitution(db::Value(case_), db::Value(money(20)));
        schedule_ = addSchedule(case_, client, db::Value(addAgency()), db::Value(day(2020, 1, 1)), db::Value(), 2, 0);
        const QDateTime stamp(QDate(2021, 1, 1), QTime(9, 0));
        for (const char* t : {"Payments Received", "Restitution Received", "Work Schedules"})
            exec(QStringLiteral("UPDATE [%1] SET [When Posted] = ?, [Posted By] = 'ANN'").arg(QLatin1String(t)), {db::Value(stamp)});
        // only one of the two stamps: cleared too
        onlyPostedBy_ = addPayment(case_, db::Value(money(5)));
        // This payment is added after the loop that stamps whole tables, so its When Posted stays
        // Null and only Posted By is set.
        exec(QStringLiteral("UPDATE [Payments Received] SET [Posted By] = 'ANN' WHERE ID = ?"), {db::Value(onlyPostedBy_)});
        exec(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, 'A', 'ANN', ?)"),
             {db::Value(day(2020, 3, 14)), db::Value(money(30))});
        exec(QStringLiteral("INSERT INTO [Agency Hours Summary] ([Agency ID], Type, [Year], [Hours Assigned]) VALUES (1, 'A', 2020, 2)"));
        exec(QStringLiteral("INSERT INTO [Agency Hours Report Table] ([Agency ID], Type, [Year]) VALUES (1, 'A', 2020)"));
    }
    // Counts a row when either stamp is present, so a half-cleared row still shows. After SetUp it
    // gives 2 for the payments and 1 for each of the other two tables.
    qint64 stamped(const char* table)
    {
        return count(QStringLiteral("[%1]").arg(QLatin1String(table)),
                     QStringLiteral("WHERE [When Posted] IS NOT NULL OR [Posted By] IS NOT NULL"));
    }
    db::Value caseValue(const char* column, qint64 id) { return field(QStringLiteral("Cases"), column, id); }

    qint64 case_ = 0, nullTotal_ = 0, payment_ = 0, restitution_ = 0, schedule_ = 0, onlyPostedBy_ = 0;
};
INSTANTIATE_ENGINE_TESTS(Clearing);

TEST_P(Clearing, EachKindAlone)
{
    // One run serves all three clearings, so the error count checked after the last of them covers
    // them all.
    StageRun run(connectionString());
    ASSERT_TRUE(posting::ClearPaymentPosting(run.context()));
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 0);
    EXPECT_EQ(stamped("Payments Received"), 0);
    // the total less every fee payment recorded; a Null total gives Null
    EXPECT_EQ(caseValue("Fee Balance Due", case_).toCurrency(), money(100 - 30 - 5));
    EXPECT_TRUE(caseValue("Fee Balance Due", nullTotal_).isNull());
    // the other kinds as they were
    EXPECT_EQ(stamped("Restitution Received"), 1);
    EXPECT_EQ(stamped("Work Schedules"), 1);
    EXPECT_EQ(caseValue("Restitution Balance Due", case_).toCurrency(), money(7));
    EXPECT_EQ(count(QStringLiteral("[Agency Hours Summary]")), 1);

    ASSERT_TRUE(posting::ClearRestitutionPosting(run.context()));
    EXPECT_EQ(stamped("Restitution Received"), 0);
    // 50 due less the one restitution payment of 20 gives 30, in place of the seeded 7.
    EXPECT_EQ(caseValue("Restitution Balance Due", case_).toCurrency(), money(30));
    EXPECT_TRUE(caseValue("Restitution Balance Due", nullTotal_).isNull());
    EXPECT_EQ(stamped("Work Schedules"), 1);

    ASSERT_TRUE(posting::ClearWorkSchedulePosting(run.context()));
    EXPECT_EQ(stamped("Work Schedules"), 0);
    EXPECT_EQ(count(QStringLiteral("[Agency Hours Summary]")), 0);
    EXPECT_EQ(count(QStringLiteral("[Agency Hours Report Table]")), 0);
    EXPECT_EQ(run.errorCount(), 0);

    // posting again after clearing: the same figures, once
    StageRun post(connectionString());
    // The payments of 30 and 5 are found again because their stamps are gone. The receipts then
    // total 35; had the seeded receipt of 30 survived the clearing, the sum would be 65.
    EXPECT_EQ(posting::ProcessPayments(post.context()).posted, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(35));
    EXPECT_EQ(caseValue("Fee Balance Due", case_).toCurrency(), money(65));
}

TEST_P(Clearing, AFailedClearingChangesNothing)
{
    // the balance reset is the routine's last statement
    refuseWrites(QStringLiteral("refuse_reset"), "Cases", "BEFORE UPDATE", newColumn("ID") + QStringLiteral(" = ") + QString::number(case_));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Clearing the posted fee payments failed and nothing was cleared");
    StageRun run(connectionString());
    EXPECT_FALSE(posting::ClearPaymentPosting(run.context()));
    EXPECT_EQ(run.errorCount(), 1);
    // The receipt is still there although its removal comes before the refused balance reset, so
    // the earlier work was rolled back.
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 1);
    EXPECT_EQ(stamped("Payments Received"), 2);
    EXPECT_EQ(caseValue("Fee Balance Due", case_).toCurrency(), money(12));
    // The trigger refuses case_ alone, yet this other case keeps its 3 as well: the reset is
    // undone for every case, not just the refused one.
    EXPECT_EQ(caseValue("Fee Balance Due", nullTotal_).toCurrency(), money(3));
}
