// The missing receipts check on both engines: the scans by number and by
// date over receipt rows built by the test, the log and its name, the
// window's ranges, checks and question.
#include "PaymentsTest.h"

#include "payments/MissingReceipts.h"
#include "payments/frmMissingReceipts.h"
#include "platform/ui/Desktop.h"
#include "support/CloseDuringRun.h"
#include "support/NoOpener.h"

#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>

namespace {

using namespace paytest;

// Builds fee and restitution receipts for one case and checks which numbers the scans report
// missing, first through the scan functions, then through the window that runs them. fee() and
// restitution() write the rows; byDate() and byNumber() run a scan on a connection of their own
// and gather the numbers its callback hands over. The window tests press Proceed, answer the
// message boxes from a script and read the log back from the session's data folder. The base
// fixture fixes the clock at 14:05 on 15 March 2026, so the log's name is known beforehand.
class MissingReceiptsTest : public PaymentsTest {
protected:
    // The base has to run first, as it makes the tables and the client that addCase() links to.
    // The order is there because a restitution payment hangs on an order, not directly on a case.
    void SetUp() override
    {
        PaymentsTest::SetUp();
        caseId = addCase();
        order = insert(QStringLiteral("Restitution Orders"), {{"Case ID", Value(caseId)}});
    }
    // A fee payment of the day with a receipt row of the number (none for Null).
    int fee(const QDate& day, const Value& number)
    {
        // The number goes on the payment as well as into the register row below, so a test can
        // take one of the two away and see what the scan makes of the other.
        const int id = insert(QStringLiteral("Payments Received"),
                              {{"Case ID", Value(caseId)}, {"Payment Date", Value(day)}, {"Receipt Number", number}});
        if (!number.isNull())
            insert(QStringLiteral("Receipts"),
                   {{"Receipt Number", number}, {"Fee Payment ID", Value(id)}, {"Restitution Payment ID", Value(0)}});
        return id;
    }
    // The number stands in the register row alone; the payment row holds just its order and date.
    // A scan can date such a number only by following Restitution Payment ID back to the payment.
    int restitution(const QDate& day, qint64 number)
    {
        const int id =
            insert(QStringLiteral("Restitution Received"), {{"Order ID", Value(order)}, {"Date Received", Value(day)}});
        insert(QStringLiteral("Receipts"),
               {{"Receipt Number", Value(number)}, {"Fee Payment ID", Value(0)}, {"Restitution Payment ID", Value(id)}});
        return id;
    }
    // A scan's result with the missing numbers it handed on, in order.
    struct Scan : payments::ScanResult {
        // Hides the base's member of the same name, which is a count. Both are kept so that the
        // helpers can compare them, and the count is therefore read with its class named.
        std::vector<qint64> missing;
    };
    Scan byDate(const QDate& start, const QDate& end)
    {
        db::Connection c;
        c.Open(connectionString());
        Scan s;
        // The callback fills s.missing while the scan runs. The assignment through the base
        // reference then copies the result's own fields and leaves the collected vector alone.
        static_cast<payments::ScanResult&>(s) =
            payments::ScanReceiptsByDate(c, start, end, [&s](qint64 n) { s.missing.push_back(n); });
        EXPECT_EQ(s.payments::ScanResult::missing, long(s.missing.size()));
        return s;
    }
    // Both ends belong to the range: 100 to 108 covers nine numbers.
    Scan byNumber(qint64 first, qint64 last)
    {
        db::Connection c;
        c.Open(connectionString());
        Scan s;
        static_cast<payments::ScanResult&>(s) =
            payments::ScanReceiptsByNumber(c, first, last, [&s](qint64 n) { s.missing.push_back(n); });
        EXPECT_EQ(s.payments::ScanResult::missing, long(s.missing.size()));
        return s;
    }
    // Wraps the expected list in a call's parentheses, since the preprocessor would split a bare
    // braced vector at its commas into extra EXPECT_EQ arguments.
    static std::vector<qint64> numbers(std::initializer_list<qint64> n) { return n; }

    int caseId = 0, order = 0;
    // 4 March and 3 April turn into each other when day and month are swapped, so a date passed to
    // an engine the wrong way round would move a payment into or out of March.
    const QDate march1{2026, 3, 1}, march4{2026, 3, 4}, april3{2026, 4, 3};
};

TEST_P(MissingReceiptsTest, DateScanFindsTheGapsAmongTheFeeReceipts)
{
    fee(march4, Value(101));
    fee(march4, Value(102));
    fee(march4, Value(105));
    fee(april3, Value(110)); // outside the range (day and month swapped)
    Scan r = byDate(march1, QDate(2026, 3, 31));
    EXPECT_EQ(r.missing, numbers({103, 104}));
    // Counts the numbered fee payments in the dates, not the span: 101, 102 and 105 make 3,
    // although 101 to 105 holds five numbers.
    EXPECT_EQ(r.counted, 3);
    EXPECT_EQ(r.first, 101);
    EXPECT_EQ(r.last, 105);
    EXPECT_EQ(r.withoutNumber, 0);

    // a repeated number is counted twice and leaves no gap; a payment without a receipt is counted apart
    fee(march4, Value(102));
    fee(march4, Value());
    r = byDate(march1, QDate(2026, 3, 31));
    EXPECT_EQ(r.missing, numbers({103, 104}));
    EXPECT_EQ(r.counted, 4);
    EXPECT_EQ(r.withoutNumber, 1);

    // a gap filled by a restitution receipt of another date is not missing
    restitution(april3, 104);
    // The gaps come from the March payments, but each is then looked up in the register whatever
    // the date there, so the April 104 fills its gap and 103 is left.
    EXPECT_EQ(byDate(march1, QDate(2026, 3, 31)).missing, numbers({103}));
}

TEST_P(MissingReceiptsTest, DateScanReachesAsFarAsTheRestitutionReceiptsOfTheRange)
{
    fee(march4, Value(101));
    fee(march4, Value(103));
    restitution(march4, 98);
    restitution(march4, 106);
    restitution(april3, 99); // another date fills 99
    const Scan r = byDate(march1, QDate(2026, 3, 31));
    // The fees span 101 to 103, and the restitution receipts of March widen the search to 98 to
    // 106. That leaves 99, 100, 102, 104 and 105 to look up, of which the April restitution
    // accounts for 99.
    EXPECT_EQ(r.missing, numbers({100, 102, 104, 105}));
    // first and last stay with the fee payments, though the search itself ran from 98 to 106.
    EXPECT_EQ(r.first, 101);
    EXPECT_EQ(r.last, 103);

    // one candidate is looked up like any other
    exec(QStringLiteral("DELETE FROM Receipts WHERE [Receipt Number] IN (98, 106)"));
    // With 98 and 106 gone from the register the search shrinks to 101 to 103, even though their
    // restitution payments are still on file with a March date.
    EXPECT_EQ(byDate(march1, QDate(2026, 3, 31)).missing, numbers({102}));
}

TEST_P(MissingReceiptsTest, DateScanWithoutPaymentsCountsNothing)
{
    const Scan r = byDate(march1, QDate(2026, 3, 31));
    EXPECT_FALSE(r.anyPayment);
    // With no payment there is no lowest or highest number, and -1 stands for both. It is no
    // receipt number, so anyPayment has to be looked at before the two are used.
    EXPECT_EQ(r.first, -1);
    EXPECT_EQ(r.last, -1);
    EXPECT_EQ(r.counted, 0);
    EXPECT_TRUE(r.missing.empty());
}

TEST_P(MissingReceiptsTest, NumberScanLooksAtEveryNumber)
{
    fee(march4, Value(101));
    fee(march4, Value(102));
    fee(march4, Value(105));
    restitution(april3, 103);
    const int gone = fee(march4, Value(106));
    exec(QStringLiteral("DELETE FROM [Payments Received] WHERE ID = ?"), {Value(gone)}); // its receipt row stays
    insert(QStringLiteral("Payments Received"), {{"Case ID", Value(caseId)}, {"Receipt Number", Value(107)}}); // never printed
    Scan r = byNumber(100, 108);
    // 100, 104 and 108 have no receipt at all; 106 has a register row whose payment is deleted,
    // 107 a payment without a register row, and both are reported. 103 is found although its
    // payment is from April, as this scan takes no dates.
    EXPECT_EQ(r.missing, numbers({100, 104, 106, 107, 108}));
    // Unlike in the date scan, counted is the numbers looked at, found or missing.
    EXPECT_EQ(r.counted, 9);
    // A first number above the last makes an empty range, not an error.
    r = byNumber(5, 4);
    EXPECT_EQ(r.counted, 0);
    EXPECT_TRUE(r.missing.empty());
    EXPECT_EQ(byNumber(200, 202).missing, numbers({200, 201, 202})) << "no receipt at all";
}

TEST(MissingReceiptsLog, LinesAndName)
{
    const QDateTime started(QDate(2006, 3, 15), QTime(14, 5));
    // The time is written 14-05 because a colon cannot stand in a Windows file name. The name goes
    // down to the minute, so two checks within one minute share a log.
    EXPECT_EQ(payments::ReceiptCheckLogName(started), QStringLiteral("Receipt Check Log - 2006-03-15 14-05.log"));
    payments::ScanResult r;
    r.counted = 3;
    r.missing = 2;
    r.first = 101;
    r.last = 105;
    const QStringList lines = payments::NumberScanLogHead(QStringLiteral("101"), QStringLiteral("105"), started)
                              + QStringList{payments::MissingReceiptLine(103), payments::MissingReceiptLine(104)}
                              + payments::NumberScanLogTail(QStringLiteral("101"), QStringLiteral("105"), r);
    // Two lines of head, one for each of the two missing numbers, and four of tail, beginning with
    // an empty line.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Scanning receipts by number from 101 to 105 at ")));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("Missing receipt number 103"));
    EXPECT_EQ(lines[3], QStringLiteral("Missing receipt number 104"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], QStringLiteral("Scanned receipts numbers from 101 to 105"));
    EXPECT_EQ(lines[6], QStringLiteral("Found 2 missing receipt(s)."));
    EXPECT_EQ(lines[7], QStringLiteral("Counted 3 receipts."));
    const QStringList date = payments::DateScanLogHead(QDate(2006, 3, 1), QDate(2006, 3, 31), started)
                             + payments::DateScanLogTail(r);
    ASSERT_EQ(date.size(), 7);
    // Neither date function is given receipt numbers, so 101 and 105 can come only from first and
    // last in the result.
    EXPECT_EQ(date[3], QStringLiteral("Scanned receipts numbers from 101 to 105"));
    EXPECT_EQ(date[5], QStringLiteral("There were 0 receipts with a <NULL> receipt number."));
}

TEST_P(MissingReceiptsTest, WindowFillsItsRangesScansAndOpensTheLog)
{
    fee(march4, Value(101));
    fee(march4, Value(102));
    fee(QDate(2026, 3, 20), Value(105));
    std::vector<QUrl> opened;
    // Returning true reports the file as opened, so no viewer is started and the window has
    // nothing to complain of.
    ui::setDesktopOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    auto* w = &ui::form<payments::frmMissingReceipts>();
    EXPECT_TRUE(w->optDates->isChecked());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("101"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("105"));
    // The proposed dates are those of the earliest and latest payment, as the proposed numbers are
    // the lowest and highest: 101 on 4 March, 105 on 20 March.
    EXPECT_EQ(w->dpStart->date(), march4);
    EXPECT_EQ(w->dpEnd->date(), QDate(2026, 3, 20));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Errors found. Do you want to see them now?");
        w->cmdProceed_Click();
    }
    // A finished check unloads its window, so w must not be used past this point; the second half
    // asks the registry for a new one.
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmMissingReceipts")));
    const QString log = core::session().DataFolder + QStringLiteral("Receipt Check Log - 2026-03-15 14-05.log");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), log);
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The file is opened without the Text flag, so the line ends are compared as they are on disk.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMissing receipt number 103\r\nMissing receipt number 104\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Counted 3 receipts.\r\n")));

    // by number: a range that is no whole number is refused; the same minute replaces the log
    w = &ui::form<payments::frmMissingReceipts>();
    w->optReceipts->click();
    w->Text1->setText(QStringLiteral("10.5"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "whole numbers");
        w->cmdProceed_Click();
    }
    // A refusal leaves the window loaded, and the same w can take the corrected numbers.
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmMissingReceipts")));
    w->Text1->setText(QStringLiteral("101"));
    w->Text2->setText(QStringLiteral("102"));
    w->cmdProceed_Click(); // nothing missing: no question
    EXPECT_EQ(opened.size(), 1u);
    // QFile refuses to open a file that is already open, so the handle from the first reading has
    // to be closed before the new content can be read.
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).startsWith(QStringLiteral("Scanning receipts by number from 101 to 102")));
}

// A close during the scan (the title bar's) waits for its end: the log is
// whole and the window goes after it.
TEST_P(MissingReceiptsTest, AWindowClosedDuringItsScanClosesAfterIt)
{
    // 101 and 104 leave 102 and 103 missing, so the question comes up at the end of the scan,
    // while the close is still waiting. Answering No keeps the desktop opener out of this test.
    fee(march4, Value(101));
    fee(QDate(2026, 3, 20), Value(104));
    auto& w = ui::form<payments::frmMissingReceipts>();
    w.show();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbNo, "Errors found. Do you want to see them now?");
    EXPECT_TRUE(testenv::closeWaitsForTheRun(w, w.cmdProceed)) << "the close waits for the scan";
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmMissingReceipts")));
    QFile file(core::session().DataFolder + QStringLiteral("Receipt Check Log - 2026-03-15 14-05.log"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nMissing receipt number 102\r\nMissing receipt number 103\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Counted 2 receipts.\r\n")));
}

// A log that nothing can open is named, with its folder, once the desktop's
// opener gives up.
TEST_P(MissingReceiptsTest, ALogNothingCanOpenIsNamedWithItsFolder)
{
    fee(march4, Value(101));
    fee(march4, Value(103));
    // Stays in place to the end of the test, because the failure is reported only after the click
    // has returned.
    testenv::NoOpener noOpener;
    auto* w = &ui::form<payments::frmMissingReceipts>();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Do you want to see them now?").answer(ui::vbOK, "could not be opened");
    w->cmdProceed_Click();
    // Runs the event loop until the second box appears, for ten seconds at most. The ASSERT guards
    // texts()[1] below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 2; }, 10000)) << "nothing was said";
    const QFileInfo log(core::session().DataFolder + QStringLiteral("Receipt Check Log - 2026-03-15 14-05.log"));
    EXPECT_NE(boxes.texts()[1].find(log.fileName().toStdString()), std::string::npos) << boxes.texts()[1];
    EXPECT_NE(boxes.texts()[1].find(log.absolutePath().toStdString()), std::string::npos) << boxes.texts()[1];
}

// Each missing number reaches the log as it is found, and a range past what
// the log could sensibly hold is refused before anything is read.
TEST_P(MissingReceiptsTest, MissingNumbersAreHandedOnAsFoundAndAHugeRangeIsRefused)
{
    fee(march4, Value(101));
    fee(march4, Value(104));
    long steps = 0;
    std::vector<long> stepsAtFound;
    payments::ScanProgress progress;
    progress.step = [&steps] { ++steps; };
    db::Connection c;
    c.Open(connectionString());
    const payments::ScanResult r =
        payments::ScanReceiptsByNumber(c, 100, 105, [&](qint64) { stepsAtFound.push_back(steps); }, progress);
    EXPECT_EQ(r.missing, 4);
    // The step follows each number. 100 is reported before any step; 100 and 101 make two steps
    // before 102, and one more comes before 103; 103 and 104 bring it to five before 105. The
    // outer parentheses keep the commas out of the macro's arguments.
    EXPECT_EQ(stepsAtFound, (std::vector<long>{0, 2, 3, 5})) << "100, 102, 103 and 105, each before the next number";
    c.Close();

    auto* w = &ui::form<payments::frmMissingReceipts>();
    w->optReceipts->click();
    w->Text1->setText(QStringLiteral("1"));
    // 1 to 1000001 is one number more than the limit of 1000000.
    w->Text2->setText(QStringLiteral("1000001"));
    {
        ScriptedBoxes boxes;
        // The window writes the limit with the locale's digit grouping, so the expected text is
        // built the same way and fits any locale the test runs under.
        boxes.answer(ui::vbOK, QStringLiteral("a check covers at most %1 at a time").arg(QLocale().toString(1000000)).toUtf8().constData());
        w->cmdProceed_Click();
    }
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmMissingReceipts")));
    w->Text2->setText(QStringLiteral("100000000"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, QStringLiteral("The range from 1 to 100000000 holds %1 receipt numbers")
                                   .arg(QLocale().toString(100000000))
                                   .toUtf8().constData());
        w->cmdProceed_Click();
    }
    w->Text1->setText(QStringLiteral("100"));
    w->Text2->setText(QStringLiteral("105"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Errors found.");
        w->cmdProceed_Click();
    }
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmMissingReceipts")));
    QFile log(core::session().DataFolder + payments::ReceiptCheckLogName(platform::clock().now()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The range 100 to 105 is accepted in the window that refused the other two. Its six numbers
    // are all counted, the four missing ones among them.
    EXPECT_TRUE(log.readAll().endsWith("Found 4 missing receipt(s).\r\nCounted 6 receipts.\r\n"));
}

// The TEST_P bodies run only through this line, once for each engine. The log's test above is a
// plain TEST, needs no database and runs once.
INSTANTIATE_ENGINE_TESTS(MissingReceiptsTest);

} // namespace
