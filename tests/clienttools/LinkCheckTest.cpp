// The client-case link check: its finding lines in the order of each pass,
// the log deleted after a clean run, the stop, a second run replacing the
// first log; the window's offer of the log and its Cancel during a run.
#include "clienttools/LinkCheck.h"
#include "clienttools/frmVerifyClientCaseLinks.h"

#include "ClientToolsTest.h"
#include "support/NoOpener.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

using namespace clienttoolstest;

namespace {

// An unreadable or missing log gives an empty list, the same as an empty file, so callers check
// the size or emptiness before they index the result or call last().
QStringList readLog(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text after a closing "\r\n" splits off as an empty piece. Dropping it makes last() the
    // closing line of the run; blank lines inside the log stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Many rows in batches of a few hundred, each well within the command time-out.
void batches(db::Connection& c, const QString& sql, const std::vector<db::Params>& rows)
{
    // Steps through the rows 400 at a time, with the last slice cut at the end of the vector: 2400
    // rows go as six batches. An empty vector sends nothing.
    for (size_t at = 0; at < rows.size(); at += 400)
        c.ExecuteBatch(sql,
                       std::vector<db::Params>(rows.begin() + long(at), rows.begin() + long(std::min(rows.size(), at + 400))));
}

// The lines between the heading and the closing line (dates left out).
QStringList body(const QStringList& log) { return log.mid(3, log.size() - 4); }

} // namespace

// Runs the check against the fixture's database, either directly through check() or through the
// window's Proceed button. Both ways write the log at logPath(), so the tests read the result from
// that one place.
class LinkCheckTest : public ClientToolsTest {
protected:
    QString logPath() const { return clienttools::DiscrepancyLogPath(); }

    // Opens a connection of its own for each run and lets it go on return, so two runs in one test
    // share nothing but the database and the log file. Without hooks the run goes to its end with
    // the default read size.
    clienttools::LinkCheckResult check(const clienttools::LinkCheckHooks& hooks = {})
    {
        db::Connection c;
        c.Open(connectionString());
        return clienttools::VerifyClientCaseLinks(c, logPath(), hooks);
    }

    // Lays down twelve findings (2 for clients, 2 for cases, 3 for payments, 5 for work schedules)
    // among rows that are in order. The tests count on these numbers and on the exact log lines,
    // so a changed row here changes both.
    void seedFaults()
    {
        const QString cs = connectionString();
        insert(cs, "Clients", {{"ID", 1}, {"First Name", "Anne"}, {"Last Name", "Alpha"}});
        insert(cs, "Clients", {{"ID", 2}, {"First Name", "Bob"}, {"Last Name", "Beta"}});
        // Without first and last name this client still gets its line: the log shows "Name: "
        // followed by the blank that separates the two empty names.
        insert(cs, "Clients", {{"ID", 3}});
        // Cases 10 and 11 both belong to client 1, which leaves clients 2 and 3 without a case.
        // Case 12 points at a client that does not exist and case 13 at none.
        insert(cs, "Cases", {{"ID", 10}, {"People ID", 1}, {"Docket Number", "D1"}, {"File Number", 1001}});
        insert(cs, "Cases", {{"ID", 11}, {"People ID", 1}});
        insert(cs, "Cases", {{"ID", 12}, {"People ID", 99}, {"File Number", 1012}});
        insert(cs, "Cases", {{"ID", 13}});
        // Payments are checked in order of date, so the dates are given out of step with the IDs:
        // 3, 1, 2, none, 4 for payments 1 to 5.
        const auto day = [](int d) { return db::Value(QDateTime(QDate(2020, 1, d), QTime(9, 0))); };
        insert(cs, "Payments Received", {{"ID", 1}, {"Payment Date", day(3)}, {"Case ID", 10}, {"Client ID", 1}});
        insert(cs, "Payments Received", {{"ID", 2}, {"Payment Date", day(1)}, {"Case ID", 500}, {"Client ID", 1}});
        insert(cs, "Payments Received", {{"ID", 3}, {"Payment Date", day(2)}, {"Case ID", 10}, {"Client ID", 2}});
        // A payment on an existing case but without a client gives no finding, while payment 5,
        // with a client but no case, does.
        insert(cs, "Payments Received", {{"ID", 4}, {"Case ID", 11}});
        insert(cs, "Payments Received", {{"ID", 5}, {"Payment Date", day(4)}, {"Client ID", 3}});
        // With neither case nor client the row is still reported, with null in both places. Row 6,
        // where case 11 and client 1 agree, is the one work schedule that passes.
        insert(cs, "Work Schedules", {{"ID", 1}});
        insert(cs, "Work Schedules", {{"ID", 2}, {"Client ID", 4}});
        insert(cs, "Work Schedules", {{"ID", 3}, {"Case ID", 10}, {"Client ID", 2}});
        insert(cs, "Work Schedules", {{"ID", 4}, {"Case ID", 600}});
        insert(cs, "Work Schedules", {{"ID", 5}, {"Case ID", 601}, {"Client ID", 5}});
        insert(cs, "Work Schedules", {{"ID", 6}, {"Case ID", 11}, {"Client ID", 1}});
    }
};
// The TEST_P cases need this instantiation to be given their engine parameter.
INSTANTIATE_ENGINE_TESTS(LinkCheckTest);

TEST_P(LinkCheckTest, EachPassWritesItsFindingsInTheOrderOfItsTable)
{
    seedFaults();
    const clienttools::LinkCheckResult r = check();
    EXPECT_TRUE(r.logCreated);
    EXPECT_FALSE(r.cancelled);
    const QStringList log = readLog(logPath());
    // Stops the test before the indexing below when the log is missing or cut short; readLog gives
    // an empty list in that case.
    ASSERT_GE(log.size(), 5);
    EXPECT_EQ(log[0], QStringLiteral("Verify Client/Case Integrity"));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("Run at: ")));
    EXPECT_EQ(log[2], QString());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Completed at: ")));
    // In the two discrepancy lines the number after "Case #" is the client the case belongs to,
    // not the case's ID: payment 3 names client 2 on case 10, and case 10 has client 1, hence
    // "Client #2 and Case #1 File #1001".
    const QStringList expected = {
        "",
        "Verifying clients have at least one case...",
        "",
        "In Clients: No Cases for #2 Name: Bob Beta",
        "In Clients: No Cases for #3 Name:  ",
        "",
        "Verifying cases have at least one client...",
        "",
        "In Cases: Client 99 not found for Case #12 Docket # File #1012",
        "In Cases: Client null not found for Case #13 Docket # File #",
        "",
        "Verifying payments...",
        "",
        // a payment on a missing case gives that line only
        "In Payments: Missing Case ID #500 for Client ID #1",
        "Found a client discrepancy.  Payment Client #2 and Case #1 File #1001",
        "In Payments: Missing Case ID #null for Client ID #3",
        "",
        "Verifying work schedules...",
        "",
        "In Work Schedules: Missing Case ID # null for Client ID # null",
        "In Work Schedules: Missing Case ID # null for Client ID #4",
        "Found a client discrepancy. Work Schedule Client #2 and Case #1 File #1001",
        "In Work Schedules: Missing Case ID #600 for Client ID # is null",
        "In Work Schedules: Missing Case ID #601 for Client ID #5",
        "",
    };
    EXPECT_EQ(body(log), expected);
    // 2 + 2 + 3 + 5 lines from the four passes. Blank lines and titles do not count.
    EXPECT_EQ(r.discrepancies, 12);
}

TEST_P(LinkCheckTest, ACleanRunLeavesNoLogAndEmptyTablesAreSkipped)
{
    // an older log goes whatever the run finds
    QDir().mkpath(folder().path() + QStringLiteral("/Logs"));
    {
        QFile old(logPath());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // With no rows to check the run still creates its log and deletes it at the end, so logCreated
    // is true although no file is left.
    const clienttools::LinkCheckResult empty = check();
    EXPECT_TRUE(empty.logCreated);
    EXPECT_EQ(empty.discrepancies, 0);
    EXPECT_FALSE(QFile::exists(logPath()));

    // One client, its case and a payment that names both: rows in the first three tables, none of
    // them a finding. The work schedules stay empty.
    insert(connectionString(), "Clients", {{"ID", 1}});
    insert(connectionString(), "Cases", {{"ID", 1}, {"People ID", 1}});
    insert(connectionString(), "Payments Received", {{"Case ID", 1}, {"Client ID", 1}});
    EXPECT_EQ(check().discrepancies, 0);
    EXPECT_FALSE(QFile::exists(logPath()));
}

TEST_P(LinkCheckTest, AStopEndsTheLogAsCancelledAndASecondRunReplacesIt)
{
    seedFaults();
    // The count only grows: the first three questions are answered with false, the fourth and any
    // later one with true. The stop therefore holds for the remaining passes too.
    int asked = 0;
    clienttools::LinkCheckHooks hooks;
    // clients 1 and 2 are checked, then the stop comes
    hooks.stopRequested = [&asked] { return ++asked > 3; };
    const clienttools::LinkCheckResult r = check(hooks);
    EXPECT_TRUE(r.cancelled);
    // Client 1 has cases, client 2 has none and is the one finding. Client 3 would be the second,
    // but the stop comes before it.
    EXPECT_EQ(r.discrepancies, 1);
    const QStringList log = readLog(logPath());
    // A stopped run keeps the frame of the log: a blank, a title and a blank for each of the four
    // passes, and one blank at the end. With the single finding that makes 4 * 3 + 1 + 1 = 14
    // lines.
    const QStringList expected = {
        "",
        "Verifying clients have at least one case...",
        "",
        "In Clients: No Cases for #2 Name: Bob Beta",
        "",
        "Verifying cases have at least one client...",
        "",
        "",
        "Verifying payments...",
        "",
        "",
        "Verifying work schedules...",
        "",
        "",
    };
    EXPECT_EQ(body(log), expected);
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Cancelled by User at: ")));

    EXPECT_EQ(check().discrepancies, 12);
    const QStringList second = readLog(logPath());
    // Three heading lines, 25 body lines and the closing line. The body is 4 * 3 lines of titles
    // and blanks, 12 findings and the last blank. A log that was appended to instead of replaced
    // would be longer.
    EXPECT_EQ(second.size(), 3 + 25 + 1);
    EXPECT_TRUE(second.last().startsWith(QStringLiteral("Completed at: ")));
}

TEST_P(LinkCheckTest, ALogThatCannotBeCreatedStopsTheRunBeforeItStarts)
{
    seedFaults();
    // With a plain file at this path no folder of that name can be made, so the log inside it
    // cannot be created.
    QFile blocker(folder().path() + QStringLiteral("/Logs"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // "Logs" is a file, not a folder
    blocker.close();
    bool started = false;
    clienttools::LinkCheckHooks hooks;
    // Notes the call alone, whatever its arguments. The faults are seeded, so there would be work
    // to start on if the run went ahead.
    hooks.started = [&started](int, qint64) { started = true; };
    EXPECT_FALSE(check(hooks).logCreated);
    EXPECT_FALSE(started);
}

TEST_P(LinkCheckTest, TheWindowOffersTheLogAndSaysWhereItIs)
{
    seedFaults();
    std::vector<QUrl> opened;
    // Takes the place of the desktop's opener, so the log's address is recorded and no viewer
    // starts. Returning true reports the opening as done.
    ui::setDesktopOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    auto& w = ui::form<clienttools::frmVerifyClientCaseLinks>();
    w.show();
    {
        // The block gives the first run a script of its own; the second run below is answered
        // differently.
        ScriptedBoxes boxes;
        // Answering No to the offer leads to a second box that says where the log is. Its text,
        // the last one shown, must hold the full path.
        boxes.answer(ui::vbNo, "Errors found during verify.");
        boxes.answer(ui::vbOK, "Log file is called ");
        QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
        EXPECT_NE(QString::fromStdString(boxes.texts().back()).indexOf(logPath()), -1);
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(w.workProgress.bar->isVisible());
    EXPECT_EQ(w.workProgress.bar->value(), 6);
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("Close"));
    {
        ScriptedBoxes boxes;
        // Yes opens the log directly, so one box is scripted here and the recorder must have
        // exactly one address afterwards.
        boxes.answer(ui::vbYes, "View the log now?");
        QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toLocalFile(), logPath());
    // The recorder refers to the local vector, so it is taken out before the vector goes.
    ui::setDesktopOpener({});
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(ui::findForm<clienttools::frmVerifyClientCaseLinks>(), nullptr);
}

TEST_P(LinkCheckTest, ClosingTheWindowDuringARunStopsItAndTheWindowGoesAfterIt)
{
    seedFaults();
    auto& w = ui::form<clienttools::frmVerifyClientCaseLinks>();
    w.show();
    bool refused = false;
    // The timer is queued before the click and fires when the run lets events through. The chain
    // then asks three things in turn: a run is going on, close() is refused, and the window is
    // still there. Fired outside a run it would leave refused false and the test would fail.
    QTimer::singleShot(0, &w, [&w, &refused] { refused = w.running() && !w.close() && w.isVisible(); });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Errors found during verify.");
        boxes.answer(ui::vbOK, "Log file is called ");
        QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
    }
    EXPECT_TRUE(refused) << "the close waits for the run";
    const QStringList log = readLog(logPath());
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Cancelled by User at: ")));
    // The refused close is remembered: when the run has stopped the window goes without a second
    // request. From here on w must not be used.
    EXPECT_EQ(ui::findForm<clienttools::frmVerifyClientCaseLinks>(), nullptr);
}

TEST_P(LinkCheckTest, CancelPressedDuringARunStopsIt)
{
    // the press is taken at the first look at the window's input, in pass 1 at the latest
    seedFaults();
    auto& w = ui::form<clienttools::frmVerifyClientCaseLinks>();
    w.show();
    QTimer::singleShot(0, &w, [&w] {
        EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(w.cmdCancel, Qt::LeftButton);
    });
    ScriptedBoxes boxes;
    boxes.answer(ui::vbNo, "Errors found during verify.");
    boxes.answer(ui::vbOK, "Log file is called ");
    // The click returns when the run has ended and both boxes are answered, so the log can be read
    // at once.
    QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
    const QStringList log = readLog(logPath());
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("Cancelled by User at: ")));
    // the later passes write their headers and check no row
    EXPECT_TRUE(log.contains(QStringLiteral("Verifying work schedules...")));
    // Cases and work schedules hold seeded faults, so a missing line for them shows that their
    // rows were not looked at.
    for (const QString& line : log)
        EXPECT_FALSE(line.startsWith(QStringLiteral("In Cases:")) || line.startsWith(QStringLiteral("In Work Schedules:")))
            << line.toStdString();
    EXPECT_TRUE(w.cmdProceed->isEnabled());
    EXPECT_EQ(w.cmdCancel->text(), QStringLiteral("Close"));
    // Cancel during a run ends the run and leaves the window open, unlike a close, so the test
    // takes the window down itself.
    w.unload();
}

TEST_P(LinkCheckTest, PaymentsOverManyReadsKeepTheirOrderOfDates)
{
    // more payments than one read takes, many on the same date, some without one
    const auto day = [](int id) {
        // Every twelfth payment has no date and the others fall on three days out of step with the
        // ID: 1 goes to 3 January, 2 to 2 January, 3 to 1 January. That makes 200 without a date,
        // then 600, 800 and 800.
        return id % 12 == 0 ? db::Value() : db::Value(QDateTime(QDate(2020, 1, 1 + (id * 5) % 3), QTime(9, 0)));
    };
    {
        db::Connection c;
        c.Open(connectionString());
        std::vector<db::Params> payments;
        // There are no cases at all, so each payment gives one finding. Its client number is its
        // own ID, which lets a log line be matched to its payment.
        for (int id = 1; id <= 2400; ++id)
            payments.push_back({db::Value(id), day(id), db::Value(900), db::Value(id)});
        batches(
            c, QStringLiteral("INSERT INTO [Payments Received] (ID, [Payment Date], [Case ID], [Client ID]) VALUES (?, ?, ?, ?)"),
            payments);
    }
    std::vector<std::pair<QDateTime, int>> order;
    for (int id = 1; id <= 2400; ++id)
        order.push_back({day(id).toDateTime(), id}); // no date sorts first
    // The list is built by rising ID and the sort is stable, so payments on the same date stay in
    // ID order. The log has to break ties the same way.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.first.isValid() != b.first.isValid())
            return !a.first.isValid();
        return a.first < b.first;
    });
    QStringList expected;
    for (const auto& [when, id] : order)
        expected << QStringLiteral("In Payments: Missing Case ID #900 for Client ID #%1").arg(id);
    clienttools::LinkCheckHooks hooks;
    // With 1000 rows to a read the first read ends inside a date: 200 undated, 600 of 1 January
    // and the first 200 of 2 January. The next must carry on at the 201st of that day, neither
    // repeating nor skipping any.
    hooks.pageRows = 1000;
    EXPECT_EQ(check(hooks).discrepancies, 2400);
    QStringList lines = readLog(logPath());
    const auto first = std::find(lines.begin(), lines.end(), QStringLiteral("Verifying payments..."));
    ASSERT_NE(first, lines.end());
    // The findings start two lines after the title, past the blank line below it.
    EXPECT_EQ(QStringList(first + 2, first + 2 + 2400), expected);
}

// A log that nothing can open is named, with its folder, once the desktop's
// opener gives up.
TEST_P(LinkCheckTest, ALogNothingCanOpenIsNamedWithItsFolder)
{
    seedFaults();
    testenv::NoOpener noOpener;
    auto& w = ui::form<clienttools::frmVerifyClientCaseLinks>();
    w.show();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "View the log now?").answer(ui::vbOK, "could not be opened");
    QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
    // The failure to open may be told after the click has returned, so the test waits up to ten
    // seconds for the second box. The assertion also guards texts()[1] below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 2; }, 10000)) << "nothing was said";
    const QFileInfo log(logPath());
    // File name and folder are looked for separately, so the message may place them as it likes.
    EXPECT_NE(boxes.texts()[1].find(log.fileName().toStdString()), std::string::npos) << boxes.texts()[1];
    EXPECT_NE(boxes.texts()[1].find(log.absolutePath().toStdString()), std::string::npos) << boxes.texts()[1];
    QTest::keyClick(&w, Qt::Key_Escape);
}
