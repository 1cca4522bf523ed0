// Fee payment posting on both engines: receipt keys, year bounds, the
// rejections, balances and the write that fails inside an item.
#include "PostingTest.h"

#include "cases/CaseBalances.h"
#include "platform/ui/MsgBox.h"
#include "posting/KeyLookups.h"
#include "posting/PaymentPosting.h"

using namespace postingtest;
using posting::ProcessPayments;

// Inserts payments, runs ProcessPayments over them and compares the pass's counts, the message
// boxes, the receipt rows, the posted stamps and the case balances with figures worked out by
// hand. The tests share the receipts() reader, which returns the rows in ID order, so the order in
// which payments are inserted decides the order expected. Boxes are scripted before the run that
// shows them, and the triggers that force a failure are set up before that run too. Several tests
// run the pass a second time to show that posted items are not taken again.
class PaymentPosting : public PostingTest {
protected:
    // One receipt row as text. The defaulted comparison checks all four fields, which lets a whole
    // table be compared with a literal list in one expectation.
    struct Receipt {
        QString date;
        QString type; // "<Null>" for Null
        QString user;
        QString amount;
        bool operator==(const Receipt&) const = default;
    };
    // Reads the rows through a connection of its own. Sorting by ID gives the order of creation,
    // so the expected lists also check which key was met first. A Null type becomes a marker text
    // because it would otherwise look like an empty one.
    std::vector<Receipt> receipts()
    {
        db::Connection c;
        c.Open(connectionString());
        std::vector<Receipt> out;
        for (const auto& r :
             c.Query(QStringLiteral("SELECT [Date], [Payment Type], [User], Amount FROM [Daily Receipts] ORDER BY ID")).rows)
            out.push_back({r[0].toDateTime().toString(Qt::ISODate), r[1].isNull() ? QStringLiteral("<Null>") : r[1].toString(),
                           r[2].toString(), r[3].toCurrency().toString()});
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(PaymentPosting);

TEST_P(PaymentPosting, ReceiptRowsByDateCaseTypeAndUser)
{
    const qint64 client = addClient();
    const qint64 typed = addCase(client, "A");
    const qint64 untyped = addCase(client, db::Value());
    const qint64 quoted = addCase(client, "'");
    const QDateTime d = day(2020, 3, 14);
    const QDateTime withTime(QDate(2020, 3, 14), QTime(10, 30));
    // The user is a db::Value here, not plain text, so that a Null Created By and an empty one can
    // both be given.
    const struct {
        qint64 caseId;
        double amount;
        QDateTime date;
        db::Value user;
    } payments[] = {
        {typed, 10, d, "ANN"},       {typed, 20, d, "ann"}, // one row: the user compares without case
        {typed, 5, d, "BOB"}, // another user: a row of its own
        {typed, 1, withTime, "ANN"}, // the time is part of the date
        {untyped, 2, d, "ANN"},      {untyped, 3, d, "ANN"}, // cases without a type share the Null row
        {typed, 4, d, db::Value()},  {typed, 6, d, ""}, // no Created By: "Unknown"
        {quoted, 7, d, "O'Brien"},   {quoted, 8, d, "o'brien"}, // apostrophes
    };
    for (const auto& p : payments)
        addPayment(p.caseId, db::Value(money(p.amount)), db::Value(p.date), p.user);

    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessPayments(run.context());
    // All ten payments are posted but they fall on six keys, so the pass makes six receipt rows.
    EXPECT_EQ(counts.found, 10);
    EXPECT_EQ(counts.processed, 10);
    EXPECT_EQ(counts.posted, 10);
    // A row keeps the spelling of the user who came first: 10 from ANN and 20 from ann give one
    // row of 30.00 under ANN, and 7 and 8 give 15.00 under O'Brien. The Null and the empty user
    // meet in one Unknown row of 4 + 6.
    const std::vector<Receipt> expected{
        {"2020-03-14T00:00:00", "A", "ANN", "30.00"},     {"2020-03-14T00:00:00", "A", "BOB", "5.00"},
        {"2020-03-14T10:30:00", "A", "ANN", "1.00"},      {"2020-03-14T00:00:00", "<Null>", "ANN", "5.00"},
        {"2020-03-14T00:00:00", "A", "Unknown", "10.00"}, {"2020-03-14T00:00:00", "'", "O'Brien", "15.00"},
    };
    EXPECT_EQ(receipts(), expected);

    // the same look-up finds every row again, also the Null type and the apostrophes
    db::Connection c;
    c.Open(connectionString());
    EXPECT_TRUE(posting::FindDailyReceipt(c, posting::DailyReceiptKey::forPayment(db::Value(d), db::Value(), "ANN")));
    // The user is given in a third spelling, which neither payment used, to show that the look-up
    // ignores case as the posting did.
    EXPECT_TRUE(posting::FindDailyReceipt(c, posting::DailyReceiptKey::forPayment(db::Value(d), "'", "O'BRIEN")));
    EXPECT_FALSE(posting::FindDailyReceipt(c, posting::DailyReceiptKey::forPayment(db::Value(d), "B", "ANN")));

    // a second run posts nothing and leaves the totals alone
    StageRun again(connectionString());
    const posting::PassCounts second = ProcessPayments(again.context());
    EXPECT_EQ(second.found, 0);
    EXPECT_EQ(second.posted, 0);
    EXPECT_EQ(receipts(), expected);
}

TEST_P(PaymentPosting, KnownReceiptRowsEachTakeTheirOwnTotal)
{
    const qint64 client = addClient();
    const qint64 a = addCase(client, "A", db::Value(money(1000)), db::Value(money(1000)));
    const qint64 b = addCase(client, "B", db::Value(money(1000)), db::Value(money(1000)));
    // Writes a receipt row directly, as an earlier run would have left it, so the pass starts with
    // rows it must find and add to.
    const auto receipt = [&](const QDateTime& date, const char* type, const char* user, double amount) {
        insert(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, ?, ?, ?)"),
               {db::Value(date), db::Value(type), db::Value(user), db::Value(money(amount))});
    };
    receipt(day(2020, 3, 14), "A", "ANN", 100);
    receipt(day(2020, 3, 14), "B", "ANN", 200);
    receipt(day(2020, 3, 15), "A", "BOB", 300);
    receipt(day(2020, 3, 16), "B", "BOB", 400); // nothing posted to it: left as it is
    const struct {
        qint64 caseId;
        double amount;
        QDateTime date;
        const char* user;
    } payments[] = {
        {a, 10, day(2020, 3, 14), "ANN"}, {b, 20, day(2020, 3, 14), "ann"}, {a, 1, day(2020, 3, 14), "ANN"},
        {a, 30, day(2020, 3, 15), "BOB"}, {a, 5, day(2020, 3, 17), "ANN"}, // a new key: a row of its own
    };
    for (const auto& p : payments)
        addPayment(p.caseId, db::Value(money(p.amount)), db::Value(p.date), p.user);

    StageRun run(connectionString());
    // Each row takes only the payments of its own key: 100 + 10 + 1 = 111, 200 + 20 = 220 and 300
    // + 30 = 330. The two rows of 14 March differ in case type alone, so a total added to the
    // wrong one would show.
    EXPECT_EQ(ProcessPayments(run.context()).posted, 5);
    EXPECT_EQ(receipts(), (std::vector<Receipt>{{"2020-03-14T00:00:00", "A", "ANN", "111.00"},
                                                {"2020-03-14T00:00:00", "B", "ANN", "220.00"},
                                                {"2020-03-15T00:00:00", "A", "BOB", "330.00"},
                                                {"2020-03-16T00:00:00", "B", "BOB", "400.00"},
                                                {"2020-03-17T00:00:00", "A", "ANN", "5.00"}}));
}

TEST_P(PaymentPosting, AReceiptRowGoneMeanwhileIsMadeAgain)
{
    const qint64 caseA = addCase(addClient(), "A");
    const qint64 caseB = addCase(addClient(), "B");
    // The ID is kept because the trigger below has to name this very row.
    const qint64 goneRow =
        insert(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, 'A', 'ANN', ?)"),
               {db::Value(day(2020, 3, 14)), db::Value(money(100))});
    insert(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, 'B', 'ANN', ?)"),
           {db::Value(day(2020, 3, 14)), db::Value(money(200))});
    addPayment(caseA, db::Value(money(10)));
    addPayment(caseA, db::Value(money(20)));
    addPayment(caseB, db::Value(money(5)));
    // the first row is removed elsewhere once the run has looked up the known rows
    afterUpdates(QStringLiteral("receipt_gone"), "Payments Received",
                 QStringLiteral("DELETE FROM ") + db::quoteIdentifier(u"Daily Receipts", engine()) + QStringLiteral(" WHERE ")
                     + db::quoteIdentifier(u"ID", engine()) + QStringLiteral(" = ") + QString::number(goneRow));
    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessPayments(run.context());
    // The lost row costs no payment its posting and raises no error. Its new total is 10 + 20 =
    // 30, without the 100 that went with the old row, and it now sorts last because it has a new
    // ID.
    EXPECT_EQ(counts.posted, 3);
    EXPECT_EQ(run.errorCount(), 0);
    // the row is made again from this run's payments; the other row takes its own
    EXPECT_EQ(receipts(), (std::vector<Receipt>{{"2020-03-14T00:00:00", "B", "ANN", "205.00"},
                                                {"2020-03-14T00:00:00", "A", "ANN", "30.00"}}));
}

TEST_P(PaymentPosting, ChecksAndRejections)
{
    const qint64 client = addClient();
    const qint64 otherClient = addClient("Bo", "Ng");
    const qint64 caseId = addCase(client);
    const qint64 noClient = addCase(0);
    // The first and last day of the year range are both accepted, while the day before the range
    // starts is refused, so both bounds are inclusive.
    const qint64 inStart = addPayment(caseId, db::Value(money(1)), db::Value(day(2015, 1, 1)));
    const qint64 inEnd = addPayment(caseId, db::Value(money(1)), db::Value(day(2025, 12, 31)));
    const qint64 early = addPayment(caseId, db::Value(money(1)), db::Value(day(2014, 12, 31)));
    const qint64 noDate = addPayment(caseId, db::Value(money(1)), db::Value());
    const qint64 noAmount = addPayment(caseId, db::Value());
    const qint64 clientZero = addPayment(noClient, db::Value(money(1)));
    const qint64 caseGone = addPayment(999999, db::Value(money(1)));
    // The payment is given a client other than its case's, so the check further down can tell a
    // corrected value from one that was right already.
    exec(QStringLiteral("UPDATE [Payments Received] SET [Client ID] = ? WHERE ID = ?"),
         {db::Value(otherClient), db::Value(inStart)});

    ScriptedBoxes boxes;
    // The answers follow the order in which the rejected payments were inserted: the early one,
    // the undated one, then the one without an amount.
    boxes.answer(ui::vbOK, "has a bad year.")
        .answer(ui::vbOK, "Unknown Payment date.")
        .answer(ui::vbOK, "Unknown Payment amount.");
    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessPayments(run.context());
    EXPECT_EQ(counts.processed, 7);
    EXPECT_EQ(counts.posted, 2);
    // Five payments stay unposted but only three are errors. The one on a case of no client and
    // the one whose case does not exist are passed over without a box, though they still count as
    // processed.
    EXPECT_EQ(run.errorCount(), 3);
    for (qint64 id : {inStart, inEnd})
        EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), id)) << id;
    for (qint64 id : {early, noDate, noAmount, clientZero, caseGone})
        EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), id)) << id;
    // posting sets the payment's client to the case's, whatever it held
    EXPECT_EQ(field(QStringLiteral("[Payments Received]"), "Client ID", inStart).toLong(), client);
    EXPECT_EQ(field(QStringLiteral("[Payments Received]"), "Posted By", inEnd).toString(), QStringLiteral("ANN"));
    // the entries name the payment
    const auto texts = boxes.texts();
    // Stops the test when a box is missing, since the lines below index the texts directly.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[0].find("for Client 'Ann Lee'\r\nDocket Number: D-1\r\nfor the amount of: $1.00\r\nPaid on "),
              std::string::npos);
    EXPECT_NE(texts[1].find("No Payment Date"), std::string::npos);
    EXPECT_NE(texts[2].find("for an unspecified amount."), std::string::npos);
    // the Null amount left the day's total alone
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 2);
}

TEST_P(PaymentPosting, EntriesNameEachItemsOwnClient)
{
    // one chunk: rejections and a failed write among posted items, of
    // several clients, one client twice and a case whose client is not on file
    const qint64 ann = addClient();
    const qint64 bo = addClient("Bo", "Ng");
    const qint64 annCase = addCase(ann);
    const qint64 annRefused = addCase(ann);
    const qint64 boCase = addCase(bo);
    // No client has this number, so the entry must fall back to its wording for an unknown name
    // instead of borrowing the name of a neighbouring item.
    const qint64 lostCase = addCase(424242);
    // The entry text also tells the outcome: a null pointer means the item must be posted, and a
    // text means it must not be and gives what its box has to contain.
    const struct {
        qint64 caseId;
        db::Value amount;
        QDateTime date;
        const char* entry; // nullptr: posted
    } items[] = {
        {annCase, db::Value(money(1)), day(2014, 1, 1), "has a bad year.\r\n\r\nfor Client 'Ann Lee'\r\n"},
        {boCase, db::Value(money(2)), day(2020, 1, 1), nullptr},
        {boCase, db::Value(), day(2020, 1, 1), "Unknown Payment amount.\r\n\r\nfor Client 'Bo Ng'\r\n"},
        {lostCase, db::Value(money(3)), day(2014, 1, 1), "has a bad year.\r\n\r\nUnknown Client Name\r\n"},
        {annRefused, db::Value(money(4)), day(2020, 1, 1), "could not be posted (Error "},
        {annCase, db::Value(money(5)), day(2020, 1, 1), nullptr},
        {boCase, db::Value(money(6)), day(2026, 1, 1), "has a bad year.\r\n\r\nfor Client 'Bo Ng'\r\n"},
    };
    std::vector<qint64> ids;
    for (const auto& item : items)
        ids.push_back(addPayment(item.caseId, item.amount, db::Value(item.date)));
    // Only this one case refuses its balance. The same client's other case still takes the payment
    // of 5, so the failure stays with its item.
    refuseWrites(QStringLiteral("refuse_case"), "Cases", "BEFORE UPDATE",
                 newColumn("ID") + QStringLiteral(" = ") + QString::number(annRefused));

    ScriptedBoxes boxes;
    // The boxes are answered without naming a text here, because the texts are compared one by one
    // after the run.
    for (int i = 0; i < 5; ++i)
        boxes.answer(ui::vbOK);
    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessPayments(run.context());
    EXPECT_EQ(counts.processed, 7);
    EXPECT_EQ(counts.posted, 2);
    const auto texts = boxes.texts();
    ASSERT_EQ(texts.size(), 5u);
    // Counts boxes while i counts items, and moves on only for items that have an entry. Items 0,
    // 2, 3, 4 and 6 match boxes 0 to 4, which also proves that the boxes came in item order.
    size_t at = 0;
    for (size_t i = 0; i < std::size(items); ++i) {
        EXPECT_EQ(posted(QStringLiteral("[Payments Received]"), ids[i]), items[i].entry == nullptr) << i;
        if (!items[i].entry)
            continue;
        EXPECT_NE(texts[at].find(items[i].entry), std::string::npos) << i << ": " << texts[at];
        ++at;
    }
    // the failed write's entry names its client too
    EXPECT_NE(texts[3].find("for Client 'Ann Lee'\r\nDocket Number: D-1\r\nfor the amount of: $4.00"), std::string::npos)
        << texts[3];
}

TEST_P(PaymentPosting, BalanceIsTheTotalLessEveryPayment)
{
    const qint64 client = addClient();
    // 100 due, three payments posted: 64.50 exactly
    const qint64 three = addCase(client, "A", db::Value(money(100)), db::Value(money(100)));
    // The payments add up to 35.50, and 100 less that is the 64.50 expected below.
    for (double a : {10.0, 20.0, 5.5})
        addPayment(three, db::Value(money(a)));
    // the balance already counts its payment (the case window did): not taken off twice
    const qint64 counted = addCase(client, "A", db::Value(money(100)), db::Value(money(75)));
    // 100 less 25 is the 75 already stored. Taking the payment off the stored balance instead of
    // the total would give 50.
    addPayment(counted, db::Value(money(25)));
    // a rejected payment is still a payment recorded on the case
    const qint64 rejected = addCase(client, "A", db::Value(money(100)), db::Value(money(100)));
    addPayment(rejected, db::Value(money(30)));
    // The year is out of range, so this payment is not posted, but it still lowers the balance:
    // 100 - 30 - 40 = 30.
    addPayment(rejected, db::Value(money(40)), db::Value(day(2001, 1, 1)));
    // a Null total gives a Null balance
    const qint64 noTotal = addCase(client, "A", db::Value(), db::Value(money(10)));
    addPayment(noTotal, db::Value(money(5)));

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "has a bad year.");
    StageRun run(connectionString());
    ProcessPayments(run.context());
    EXPECT_EQ(feeBalance(three), money(64.5));
    EXPECT_EQ(feeBalance(counted), money(75));
    EXPECT_EQ(feeBalance(rejected), money(30));
    EXPECT_TRUE(field(QStringLiteral("Cases"), "Fee Balance Due", noTotal).isNull());
    // the case window loaded afterwards finds nothing to adjust
    for (qint64 id : {three, counted, rejected, noTotal}) {
        // Compares the stored balance with the total and a paid sum read afresh through the case
        // code. For the first case that is 100, 64.50 and 35.50. Posting and the case window have
        // to work out a balance alike, or opening a case after a run would change it.
        const cases::BalanceCheck check = cases::CheckBalance(field(QStringLiteral("Cases"), "Total Fee", id),
                                                              field(QStringLiteral("Cases"), "Fee Balance Due", id),
                                                              cases::ReadCasePaidTotal(cases::BalanceKind::Fee, int(id)));
        EXPECT_FALSE(check.adjusted) << id;
    }
}

TEST_P(PaymentPosting, NothingToPost)
{
    int shown = 0;
    StageRun run(connectionString());
    // The callback must be set before the pass starts. With nothing found, the pass must not even
    // show a progress display.
    run.context().feedback.showProgress = [&](long) { ++shown; };
    const posting::PassCounts counts = ProcessPayments(run.context());
    EXPECT_EQ(counts.processed, 0);
    EXPECT_EQ(counts.posted, 0);
    EXPECT_EQ(shown, 0);
}

TEST_P(PaymentPosting, ManyPaymentsInChunks)
{
    // more than a chunk; every payment posted once, the totals exact
    const qint64 client = addClient();
    const qint64 a = addCase(client, "A", db::Value(money(5000)), db::Value(money(5000)));
    const qint64 b = addCase(client, "B", db::Value(money(5000)), db::Value(money(5000)));
    {
        db::Connection c;
        c.Open(connectionString());
        std::vector<db::Params> rows;
        // The dates repeat every 84 rows, and as 84 divides by 3 each date always has the same
        // case type. Only the user varies for a date, which gives 84 x 2 = 168 keys and not 336.
        // The whole pattern repeats after 420 rows, so it fits into the first 500.
        for (int i = 0; i < 1200; ++i)
            rows.push_back({db::Value(i % 3 ? a : b), db::Value(money(1.25)), db::Value(day(2020, 1 + i % 12, 1 + i % 28)),
                            db::Value(i % 5 ? "ANN" : "BOB")});
        c.ExecuteBatch(
            QStringLiteral("INSERT INTO [Payments Received] ([Case ID], [Payment Amount], [Payment Date], [Created By]) "
                           "VALUES (?, ?, ?, ?)"),
            rows);
    }
    std::vector<long> progress;
    StageRun run(connectionString());
    // Records each value reported. The 1200 payments must give 500, 1000 and 1200: two full chunks
    // and a last one of 200, reported by the number done and not by the chunk size.
    run.context().feedback.setProgress = [&](long v) { progress.push_back(v); };
    const posting::PassCounts counts = ProcessPayments(run.context());
    EXPECT_EQ(counts.posted, 1200);
    EXPECT_EQ(progress, (std::vector<long>{500, 1000, 1200}));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(1500));
    // 84 dates, two case types and two users make 168 keys, all met in the
    // first chunk: the later chunks add to the rows it made
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 168);
    // Case a has 800 of the payments and b has 400, so 1000 and 500 come off and 4000 + 4500 =
    // 8500 is left.
    EXPECT_EQ(feeBalance(a) + feeBalance(b), money(10000 - 1500));
    EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE [When Posted] IS NULL")), 0);
}

TEST_P(PaymentPosting, AFailedWriteLeavesTheItemWhollyUnposted)
{
    const qint64 client = addClient();
    const qint64 good = addCase(client, "A");
    const qint64 refused = addCase(client, "A");
    // The payment to be refused stands between two good ones, so the test shows both that earlier
    // work is kept and that the pass goes on after the failure.
    const qint64 p1 = addPayment(good, db::Value(money(10)));
    const qint64 p2 = addPayment(refused, db::Value(money(20)));
    const qint64 p3 = addPayment(good, db::Value(money(30)));
    // the case balance is the item's last write
    refuseWrites(QStringLiteral("refuse_case"), "Cases", "BEFORE UPDATE",
                 newColumn("ID") + QStringLiteral(" = ") + QString::number(refused));
    {
        // The block ends the first run and its scripted box before the trigger is dropped and the
        // second run starts.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Payment could not be posted");
        StageRun run(connectionString());
        const posting::PassCounts counts = ProcessPayments(run.context());
        EXPECT_EQ(counts.processed, 3);
        EXPECT_EQ(counts.posted, 2);
        EXPECT_EQ(run.errorCount(), 1);
        EXPECT_NE(boxes.texts().at(0).find("for the amount of: $20.00"), std::string::npos);
    }
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), p1));
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), p3));
    EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), p2));
    // The stamp is written before the balance that fails, so a Null here shows that the item's
    // earlier writes were undone with it.
    EXPECT_TRUE(field(QStringLiteral("[Payments Received]"), "Posted By", p2).isNull());
    // 10 + 30 from the two good payments. The refused 20 must not stay in the total, although all
    // three share one receipt row.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(40));
    EXPECT_EQ(feeBalance(refused), money(100));

    // the next run posts it, once
    dropTrigger(QStringLiteral("refuse_case"), "Cases");
    StageRun again(connectionString());
    const posting::PassCounts counts = ProcessPayments(again.context());
    EXPECT_EQ(counts.posted, 1);
    // The 20 is added to the row the first run made, 40 + 20 = 60, and the row count below
    // confirms that no second row appeared.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(60));
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 1);
    EXPECT_EQ(feeBalance(refused), money(80));
}

TEST_P(PaymentPosting, AnItemPostedMeanwhileIsLeftAlone)
{
    const qint64 caseId = addCase(addClient());
    const qint64 first = addPayment(caseId, db::Value(money(10)));
    const qint64 meanwhile = addPayment(caseId, db::Value(money(20)));
    // the stamp of one payment does not take, as if another run had posted it
    const QString id = QString::number(meanwhile);
    // On SQLite, RAISE(IGNORE) skips the update of this row without an error, so the statement
    // succeeds but changes no row. That is how a run sees an item someone else has already
    // stamped.
    if (isSqlite()) {
        raw(QStringLiteral("CREATE TRIGGER taken BEFORE UPDATE ON [Payments Received] WHEN OLD.ID = ") + id
            + QStringLiteral(" BEGIN SELECT RAISE(IGNORE); END"));
    } else {
        // On PostgreSQL, a row trigger that runs before the update and returns NULL has the same
        // effect. The function has to exist before the trigger that names it, hence two statements
        // in this order.
        raw(QStringLiteral("CREATE FUNCTION taken() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN IF OLD.\"ID\" = ") + id
            + QStringLiteral(" THEN RETURN NULL; END IF; RETURN NEW; END $$"));
        raw(QStringLiteral("CREATE TRIGGER taken BEFORE UPDATE ON \"Payments Received\" FOR EACH ROW EXECUTE FUNCTION taken()"));
    }
    StageRun run(connectionString());
    const posting::PassCounts counts = ProcessPayments(run.context());
    EXPECT_EQ(counts.processed, 2);
    // The skipped item counts as processed but not as posted, and it is no error: it raises no box
    // and the pass goes on.
    EXPECT_EQ(counts.posted, 1);
    EXPECT_EQ(run.errorCount(), 0);
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), first));
    // neither its total nor its balance counts it a second time
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(10));
    // 100 - 10 - 20 = 70: the skipped payment is recorded on the case, so the balance takes it off
    // once, while the receipts above leave it out.
    EXPECT_EQ(feeBalance(caseId), money(70));
}
