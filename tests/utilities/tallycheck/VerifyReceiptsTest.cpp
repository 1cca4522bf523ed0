/*
 * Runs the receipts verification on tables made by code and compares the dates it writes, its
 * counts, its log and its progress labels with what is expected. A test inserts payments and
 * receipts, queues the answers to the message boxes and then calls tallycheck::VerifyReceipts with
 * the recorder's display; the answers come first because the boxes are shown during the run. The
 * verification makes two passes, one over receipts with a date and one over those without, which
 * can take the date of their fee payment. The clock is fixed, so the log's name and times are
 * known beforehand. IDs come from the inserts, and expected lines are built from them.
 */
#include "TallycheckTest.h"

#include "core/GeneralDate.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Pool.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"
#include "support/NoOpener.h"
#include "support/ProbeProcess.h"
#include "support/ScriptedBoxes.h"
#include "utilities/tallycheck/VerifyLog.h"
#include "utilities/tallycheck/VerifyReceipts.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>

#include <sys/stat.h>

namespace {

using db::Value;
using tallytest::kStarted;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own, under which
// they are run for each engine.
class VerifyReceiptsTest : public tallytest::TallycheckTest { };
INSTANTIATE_ENGINE_TESTS(VerifyReceiptsTest);

// A default Value is Null. It stands for a missing date and, in some cases, for a missing link.
const Value kNoDate;
// A day of February 2026, before the fixed clock's 2 March: at(3, 10) is 3 February at 10:00.
QDateTime at(int day, int hour = 0) { return QDateTime(QDate(2026, 2, day), QTime(hour, 0)); }

// Each case inserts one receipt and states the log lines and the date it should end with. One run
// verifies them together, so the whole log can be compared in order.
TEST_P(VerifyReceiptsTest, EachReceiptIsCheckedAgainstItsPaymentAndTheUndatedGetTheirFeePaymentsDate)
{
    const qint64 paid = payment(Value(at(3, 10)));
    // The payment exists but has no date, which sets it apart from a link to an unknown payment:
    // no error, and nothing to copy.
    const qint64 paidUndated = payment(kNoDate);
    const qint64 repaid = restitution();
    const Value printed(at(4, 15));
    struct Case {
        const char* what;
        qint64 id = 0;
        QStringList log; // its lines of the log, "#" standing for the receipt's ID
        Value dateAfter; // Receipt_Date once verified
    };
    // The order matters: the expected log is joined from the cases as they stand here, so those of
    // the first pass come before those of the second, each in order of insertion.
    std::vector<Case> cases;
    auto add = [&](const char* what, qint64 number, const Value& fee, const Value& rest, const Value& date, QStringList log,
                   const Value& after, const Value& when = {}, const char* by = "ANN") {
        // The receipt is inserted here, and the ID the database gave it is kept for the log lines
        // and the later look at its date.
        cases.push_back({what, receipt(number, fee, rest, date, when, by), std::move(log), after});
    };
    // 1 February differs from the fee payment's 3 February at 10:00, so a first pass that
    // overwrote an existing date would be noticed.
    const Value dated(at(1));
    // the first pass: receipts with a date
    add("no link, dated", 101, Value(0), Value(0), dated, {"Receipt number 101 found that has no payment or restitution tie-in."},
        dated);
    // "##" becomes "#" and the receipt's ID when the log is compared; the single "#" before 999
    // stays as it is.
    add("an unknown fee payment", 102, Value(999), Value(0), dated, {"Receipt ## linked to unknown payment #999"}, dated);
    add("an unknown restitution payment", 103, Value(0), Value(888), dated, {"Receipt ## linked to unknown restituion #888"},
        dated);
    add("a fee link and an unknown restitution link: the fee payment only", 104, Value(paid), Value(888), dated, {}, dated);
    // A fee link decides the matter even when it leads nowhere: the known restitution payment does
    // not save the receipt from its error.
    add("an unknown fee link and a known restitution link: the fee payment only", 105, Value(777), Value(repaid), dated,
        {"Receipt ## linked to unknown payment #777"}, dated);
    add("Null links count as no link", 106, kNoDate, kNoDate, dated,
        {"Receipt number 106 found that has no payment or restitution tie-in."}, dated);
    // Null in the fee link counts like 0, so the restitution link is the one looked up, and it is
    // found.
    add("a Null fee link and a known restitution payment", 107, kNoDate, Value(repaid), dated, {}, dated);
    // the second pass: receipts without a date, each error with its note
    add("no link, never printed", 201, Value(0), Value(0), kNoDate,
        {"Receipt number 201 found that has no payment or restitution tie-in.", "Last Printed: (Never), Created by: ANN"},
        kNoDate);
    // Printed on 4 February at 15:00 by another user, so the note's two values are seen to come
    // from the receipt itself.
    add("no link, printed", 202, Value(0), Value(0), kNoDate,
        {"Receipt number 202 found that has no payment or restitution tie-in.",
         "Last Printed: " + core::GeneralDateText(at(4, 15)) + ", Created by: BOB"},
        kNoDate, printed, "BOB");
    add("an unknown fee payment, undated", 203, Value(999), Value(0), kNoDate,
        {"Receipt ## linked to unknown payment #999", "Last Printed: (Never), Created by: ANN"}, kNoDate);
    add("an unknown restitution payment, undated", 204, Value(0), Value(888), kNoDate,
        {"Receipt ## linked to unknown restituion #888", "Last Printed: (Never), Created by: ANN"}, kNoDate);
    // The time of day is copied along with the date: 10:00, not midnight.
    add("the fee payment's date", 205, Value(paid), Value(0), kNoDate, {}, Value(at(3, 10)));
    add("a fee and a restitution link: the fee payment's date", 206, Value(paid), Value(repaid), kNoDate, {}, Value(at(3, 10)));
    add("a known restitution payment gives no date", 207, Value(0), Value(repaid), kNoDate, {}, kNoDate);
    add("a fee payment without a date gives none", 208, Value(paidUndated), Value(0), kNoDate, {}, kNoDate);
    add("Null links, undated", 209, kNoDate, kNoDate, kNoDate,
        {"Receipt number 209 found that has no payment or restitution tie-in.", "Last Printed: (Never), Created by: ANN"},
        kNoDate);

    tallycheck::VerifyOptions options;
    // Groups of five split the 7 dated receipts into 5 and 2, and the 9 undated ones into 5 and 4.
    options.groupSize = 5; // several groups in each pass, the last of pass 2 with several receipts
    std::vector<QUrl> opened;
    // Takes the place of the desktop's opener: it notes the address and reports success, so no
    // program is started.
    ui::setDesktopOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    tallycheck::VerifyResult result;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Errors were detected during receipts verification. Do you want to view them now?");
        result = tallycheck::VerifyReceipts(rec.display(), options);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].style, int(ui::vbYesNo));
        EXPECT_EQ(boxes.shown()[0].title, "Tallycheck");
    }
    // The opener refers to the local list above, so it is taken out before that list goes.
    ui::setDesktopOpener({});

    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(receiptDate(c.id), c.dateAfter);
        // Each line is taken by copy, since the replacement changes it and the case is constant.
        for (QString line : c.log)
            expected << line.replace("##", "#" + QString::number(c.id));
    }
    const QString log = tallycheck::VerifyLogPath(folder().path() + '/', kStarted);
    EXPECT_EQ(result.logPath, log);
    EXPECT_EQ(logEntries(log), expected);
    // Five receipts in each pass: 101, 102, 103, 105 and 106, then 201 to 204 and 209. The "Last
    // Printed" notes of the second pass are lines of the log but not errors of their own.
    EXPECT_EQ(result.errors, 10);
    // All receipts of the first pass, 101 to 107, those with errors included.
    EXPECT_EQ(result.verified, 7);
    EXPECT_EQ(result.undated, 9);
    // Only 205 and 206 have a fee payment with a date to give.
    EXPECT_EQ(result.dated, 2);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), log);

    EXPECT_EQ(rec.major[0],
              (QStringList{"Scanning Receipts with Receipt Date...", "Scan of Receipts with Receipt Date Complete"}));
    EXPECT_EQ(rec.major[1],
              (QStringList{"", "Scanning Receipts with NO Receipt Date...", "Scan of Receipts with NO Receipt Date complete."}));
    EXPECT_EQ(rec.minor[0].last(), "Total of 7 receipts verified.");
    // Receipts 1 and 6 of the first pass begin its two groups; the entry before them is skipped.
    EXPECT_EQ(rec.minor[0].mid(1, 2), (QStringList{"Checking Receipt #" + QString::number(cases[0].id),
                                                   "Checking Receipt #" + QString::number(cases[5].id)}))
        << "the progress line moves once per group";
    // The groups of the second pass begin at cases 7 and 12, so the line for case 15 is one more,
    // shown for the last receipt.
    EXPECT_EQ(rec.minor[1].last(), "Checking Receipt #" + QString::number(cases[15].id)) << "the last receipt checked";
    EXPECT_EQ(rec.errorCount.last(), "Errors Found: 10");

    // verified again: the dated receipts are in the first pass now
    ScriptedBoxes boxes;
    boxes.answer(ui::vbNo, "Errors were detected");
    result = tallycheck::VerifyReceipts(rec.display(), options);
    // The 7 of before and the two dated in the first run. Neither of those had an error, so the
    // count of errors stays at 10.
    EXPECT_EQ(result.verified, 9);
    EXPECT_EQ(result.dated, 0);
    EXPECT_EQ(result.errors, 10);
}

// With empty tables the log is nothing but its head and tail, so it can be compared whole.
TEST_P(VerifyReceiptsTest, NoReceiptsAtAllWriteAWholeLogThatCountsNothingAndAskNothing)
{
    tallycheck::VerifyResult result;
    // With this umask a file made with mode 0666 would get 0644, without write access for the
    // group. The earlier value is kept and put back at the end.
    const mode_t umask = ::umask(022);
    {
        ScriptedBoxes boxes; // a box would fail the test
        result = tallycheck::VerifyReceipts(rec.display());
    }
    EXPECT_TRUE(result.ran);
    EXPECT_EQ(rec.minor[0].last(), "There are no receipts with a receipt date.");
    EXPECT_EQ(rec.minor[1].last(), "All receipts already have receipt dates.");
    EXPECT_EQ(rec.major[1].last(), "Scan of Receipts with NO Receipt Date complete.");
    bool crlf = false;
    // crlf turns true only when the text ends in CR LF and no line feed stands without a carriage
    // return before it.
    const QStringList lines = logLines(result.logPath, &crlf);
    EXPECT_TRUE(crlf) << "every line ends in CR LF";
    const QString started = core::GeneralDateText(kStarted);
    // Five lines of head and five of tail, the ten that logEntries leaves out. Both times are the
    // same because the clock stands still.
    EXPECT_EQ(lines,
              (QStringList{"Verify Receipts Log", "", "Started at " + started, "", "-----------------", "", "-----------------",
                           "Completed at " + started, "Total of 0 error(s) reported.", "-----------------"}));
    // the installation's modes, whatever the umask: the office's group shares it
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(result.logPath).constData(), &st), 0);
    // The mask drops the bits for the kind of file and keeps the permissions: read and write for
    // owner and group, nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ::umask(umask);
}

TEST_P(VerifyReceiptsTest, TheLogIsNamedByTheTimeInTheDataFolderAndASecondRunInTheSameSecondReplacesIt)
{
    // The colon is in the folder's name on purpose: the "/" and ":" of the time are replaced in
    // the file's name, but the path in front of it must stay as it is.
    const QString folderWithColon = folder().path() + "/office:2/";
    QDir().mkpath(folderWithColon);
    core::session().DataFolder = folderWithColon;
    // A receipt without a link gives each run one error, and so one entry in the log and one
    // question to answer.
    receipt(1, Value(0), Value(0), Value(at(1)));
    QString name = "Verify Receipts Log " + core::GeneralDateText(kStarted) + ".log";
    name.replace('/', '_').replace(':', '_');
    for (int run = 0; run < 2; ++run) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Errors were detected");
        const auto result = tallycheck::VerifyReceipts(rec.display());
        EXPECT_EQ(result.logPath, folderWithColon + name) << "the folder keeps its \":\"";
        platform::clock().fixNow(kStarted); // the same second
    }
    EXPECT_EQ(QDir(folderWithColon).entryList(QDir::Files), QStringList{name});
    // One entry after two runs: the second log took the first one's place and was not added to its
    // end.
    EXPECT_EQ(logEntries(folderWithColon + name).size(), 1);
}

// A log that nothing can open is named, with its folder, once the desktop's
// opener gives up.
TEST_P(VerifyReceiptsTest, ALogNothingCanOpenIsNamedWithItsFolder)
{
    // Some error is needed, or there would be no question and no log to open.
    receipt(1, Value(0), Value(0), Value(at(1)));
    testenv::NoOpener noOpener;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Errors were detected").answer(ui::vbOK, "could not be opened");
    const auto result = tallycheck::VerifyReceipts(rec.display());
    // The message may come only after VerifyReceipts has returned, so events are run for up to ten
    // seconds. The check is fatal because the lines below read the second box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 2; }, 10000)) << "nothing was said";
    const QFileInfo log(result.logPath);
    EXPECT_NE(boxes.texts()[1].find(log.fileName().toStdString()), std::string::npos) << boxes.texts()[1];
    EXPECT_NE(boxes.texts()[1].find(log.absolutePath().toStdString()), std::string::npos) << boxes.texts()[1];
}

// A busy database while a group's dates are written: OK tries again, Cancel
// leaves the group without its dates and the pass goes on.
TEST_P(VerifyReceiptsTest, ADateWriteGivenUpLeavesThatReceiptUndatedAndThePassGoesOn)
{
    // Short waits make the busy database show within about a second instead of after the usual
    // time.
    db::layerSettings().busyTimeoutMs = 100;
    db::layerSettings().commandTimeoutSeconds = 1; // the server's lock wait, for connections made from now on
    // Connections already in the pool were opened with the former wait, so they are dropped and
    // the verification has to open new ones.
    db::detail::pool().flush(db::detail::databaseKey(db::ConnectionInfo::parse(connectionString())));
    const qint64 paid = payment(Value(at(3, 10)));
    const qint64 first = receipt(1, Value(paid), Value(0), kNoDate);
    const qint64 second = receipt(2, Value(paid), Value(0), kNoDate);
    // Its unknown payment gives an error that shows the pass went on to the end after the group
    // given up.
    const qint64 third = receipt(3, Value(999), Value(0), kNoDate);

    // another workstation writes the first receipt and keeps its transaction open
    db::Connection blocker;
    blocker.Open(connectionString());
    blocker.BeginTransaction();
    // Changes only the notes, so the receipt's date is still Null whatever becomes of this
    // transaction.
    blocker.Execute(QStringLiteral("UPDATE Receipts SET Notes = 'elsewhere' WHERE ID = ?"), {Value(first)});
    // The lock is let go when the progress line reaches the second receipt, which is after the
    // first one's write was given up. The transaction is committed only while open, as the line
    // could be shown again.
    rec.onMinor = [&](const QString& text) {
        if (text == "Checking Receipt #" + QString::number(second) && blocker.InTransaction())
            blocker.CommitTransaction();
    };
    tallycheck::VerifyOptions options;
    // One receipt to a group: giving up the first group costs only the first receipt its date, and
    // each receipt has its progress line.
    options.groupSize = 1;
    tallycheck::VerifyResult result;
    {
        ScriptedBoxes boxes;
        // The first write meets the lock, OK tries it again, the second try meets it too and
        // Cancel gives up. The last answer is for the error of the third receipt.
        boxes.answer(ui::vbOK, "Then click OK to continue or click Cancel to quit.");
        boxes.answer(ui::vbCancel, "Then click OK to continue or click Cancel to quit.");
        boxes.answer(ui::vbNo, "Errors were detected");
        result = tallycheck::VerifyReceipts(rec.display(), options);
    }
    EXPECT_TRUE(receiptDate(first).isNull());
    EXPECT_EQ(receiptDate(second), Value(at(3, 10)));
    EXPECT_EQ(result.dated, 1);
    // The receipt given up is not in the log; only the unknown payment and its note are.
    EXPECT_EQ(logEntries(result.logPath), (QStringList{"Receipt #" + QString::number(third) + " linked to unknown payment #999",
                                                       "Last Printed: (Never), Created by: ANN"}));
}

// Receipts that a window elsewhere holds (its claim in another process, its
// record lock) are left without their date and said so; the next
// verification dates them.
TEST_P(VerifyReceiptsTest, ReceiptsHeldElsewhereAreLeftUndatedAndLogged)
{
    // All three receipts have the same dated payment, so the only difference between them is who
    // holds them.
    const qint64 paid = payment(Value(at(3, 10)));
    const qint64 claimed = receipt(1, Value(paid), Value(0), kNoDate);
    const qint64 locked = receipt(2, Value(paid), Value(0), kNoDate);
    const qint64 free = receipt(3, Value(paid), Value(0), kNoDate);
    testenv::ProbeProcess other(QStringLiteral(CORVANE_DBPROBE), {connectionString(), QStringLiteral("HOST-B")});
    ASSERT_EQ(other.send(QStringLiteral("open")), "ok");
    // Each command must be answered with "ok" before the test goes on, so the claim is in place
    // when the verification starts.
    ASSERT_EQ(other.send(QStringLiteral("claimkey Receipts %1").arg(claimed)), "ok");
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) VALUES "
                        "('Receipts', ?, 'BOB', 'WS2')"),
         {Value(locked)});

    tallycheck::VerifyResult result;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Errors were detected");
        result = tallycheck::VerifyReceipts(rec.display());
    }
    EXPECT_TRUE(receiptDate(claimed).isNull());
    EXPECT_TRUE(receiptDate(locked).isNull());
    EXPECT_EQ(receiptDate(free), Value(at(3, 10)));
    // The receipts held are counted here and among the errors as well, which is why the question
    // about errors comes up.
    EXPECT_EQ(result.held, 2);
    EXPECT_EQ(result.errors, 2);
    const QString held = " is being updated elsewhere and was left without a receipt date; verify again later.";
    EXPECT_EQ(logEntries(result.logPath),
              (QStringList{"Receipt #" + QString::number(claimed) + held, "Last Printed: (Never), Created by: ANN",
                           "Receipt #" + QString::number(locked) + held, "Last Printed: (Never), Created by: ANN"}));

    // the window elsewhere is done: the next verification dates them
    ASSERT_EQ(other.send(QStringLiteral("quit")), "ok");
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    // No answer is queued: with nothing held any more there are no errors, and a question would
    // fail the test.
    ScriptedBoxes boxes;
    result = tallycheck::VerifyReceipts(rec.display());
    EXPECT_EQ(result.errors, 0);
    EXPECT_EQ(receiptDate(claimed), Value(at(3, 10)));
    EXPECT_EQ(receiptDate(locked), Value(at(3, 10)));
}

} // namespace
