// The posting window offscreen on both engines: year boxes and their
// settings, the close guard, a refusal and the menu's walk-through.
#include "PostingTest.h"

#include "mainwindow/CVMenu.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuCommands.h"
#include "mainwindow/WaitingListModel.h"
#include "platform/base/Clock.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "posting/PostingWindows.h"
#include "posting/frmCVPost.h"
#include "support/BuildPaths.h"
#include "support/CloseDuringRun.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

using namespace postingtest;
using posting::frmCVPost;

// Drives the real posting form on both database engines and compares what it leaves behind:
// balances, receipts, saved years, log files and loaded windows. The fixture pins the clock and
// captures whatever would be opened on the desktop; a test then loads the form, ticks options and
// clicks Proceed, which returns when the run has ended or been refused. Message boxes are scripted
// before the click that raises them. The clock, the desktop opener and the session are shared by
// the whole process, so the fixture puts back what it or a test has changed there.
class PostingWindow : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // The expected years 2016 and 2026 and the later step from 10:00 to 10:01 are relative to
        // this moment, so changing it means changing those tests.
        platform::clock().fixNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        // Records the local path and reports success, so a test can tell whether a log was handed
        // to the desktop without an editor being started.
        ui::setDesktopOpener([this](const QUrl& url) {
            opened_.push_back(url.toLocalFile());
            return true;
        });
    }
    void TearDown() override
    {
        // The opener holds a pointer to this fixture and has to go before the fixture does.
        ui::setDesktopOpener({});
        // Set by the main window test; cleared here so that it is also undone when that test stops
        // early at an ASSERT.
        qunsetenv("CORVANE_SHARE_DIR");
        // A test that fails with the window still open would otherwise hand a raised flag to the
        // next one.
        core::session().PostingInProgress = false;
        PostingTest::TearDown();
    }
    // Shows the form and sends the activation event by hand, so that what the form does on
    // activation does not depend on the offscreen platform giving it focus.
    frmCVPost& open()
    {
        auto& w = ui::form<frmCVPost>();
        w.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activate);
        return w;
    }
    // Sends key presses one at a time, so the box's own key handling decides what gets in; setText
    // would go round it.
    static void type(QWidget* box, const QString& keys)
    {
        for (const QChar c : keys) {
            // A digit gets its own key code, '5' becoming Qt::Key_5. Other characters all travel
            // as Key_A and differ only in their text, so '-' arrives as Key_A with the text "-".
            QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0') : Qt::Key_A, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    std::vector<QString> opened_;
};
INSTANTIATE_ENGINE_TESTS(PostingWindow);

TEST_P(PostingWindow, YearBoxesTakeFourDigitsAndRememberTheRun)
{
    {
        frmCVPost& w = open();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Post Transactions "));
        EXPECT_EQ(w.txtStartYear->text(), QStringLiteral("2016"));
        EXPECT_EQ(w.txtEndYear->text(), QStringLiteral("2026"));
        EXPECT_TRUE(w.optLog2Screen->isChecked());
        w.txtStartYear->clear();
        // The letters and the hyphen are dropped, leaving 2, 0, 1, 5, 9; the box is full after
        // four digits, so the 9 is lost and 2015 remains.
        type(w.txtStartYear, QStringLiteral("2a0x1-59"));
        EXPECT_EQ(w.txtStartYear->text(), QStringLiteral("2015"));
        w.txtEndYear->clear();
        // nothing chosen: the clean-up alone
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Posting is Complete.");
        w.cmdProceed->click();
        // The end of the run unloads the form, so w is not used past this block and the next
        // open() loads the form afresh.
        EXPECT_FALSE(ui::findForm<frmCVPost>());
    }
    EXPECT_EQ(settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Posting Start Year")),
              QStringLiteral("2015"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Posting End Year")), QString());
    frmCVPost& again = open();
    EXPECT_EQ(again.txtStartYear->text(), QStringLiteral("2015"));
    // A year saved as empty comes back empty. It does not fall back to the 2026 that the first
    // opening showed, so "saved empty" and "never saved" are different states.
    EXPECT_EQ(again.txtEndYear->text(), QString());
    again.cmdCancel->click();
}

TEST_P(PostingWindow, OnlyCancelOrTheEndOfARunClosesIt)
{
    frmCVPost& w = open();
    EXPECT_TRUE(core::session().PostingInProgress);
    // A plain close is refused and the form stays loaded; the Cancel click below is what unloads
    // it and lowers the flag.
    w.close();
    EXPECT_TRUE(ui::findForm<frmCVPost>());
    w.cmdCancel->click();
    EXPECT_FALSE(ui::findForm<frmCVPost>());
    EXPECT_FALSE(core::session().PostingInProgress);
}

// A run is never stopped half-way: the title bar has no close, and the
// program's own unload (the desktop session ending) waits for the run's end.
TEST_P(PostingWindow, AnUnloadDuringARunWaitsForItsEnd)
{
    const qint64 caseId = addCase(addClient());
    addPayment(caseId, db::Value(money(10)));
    addPayment(caseId, db::Value(money(15)));
    frmCVPost& w = open();
    w.chkPayments->setChecked(true);
    ScriptedBoxes boxes;
    // The log goes to the screen by default, so the tally arrives as a box of its own. Runs that
    // log to a file script no tally box.
    boxes.answer(ui::vbOK, "Done with ProcessPayments")
        .answer(ui::vbOK, "2 out of 2 fee payments posted.")
        .answer(ui::vbOK, "Posting is Complete.");
    // The callback runs while the posting is under way and tries both ways out: an ordinary close,
    // then an unload with the reason vbAppWindows. Neither may remove the form before the run has
    // ended.
    testenv::CloseDuringRun close(w, [](ui::Form& f) {
        f.close();
        f.unload(ui::vbAppWindows);
    });
    w.cmdProceed->click();
    EXPECT_TRUE(close.fired());
    EXPECT_TRUE(close.stayed()) << "the unload waits for the run";
    EXPECT_FALSE(ui::findForm<frmCVPost>());
    // 10 and 15 taken from a fee of 100 leave 75; a run cut short after the first payment would
    // leave 90.
    EXPECT_EQ(feeBalance(caseId), money(75)) << "both payments posted";
    EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE [When Posted] IS NULL")), 0);
    EXPECT_FALSE(core::session().PostingInProgress);
}

TEST_P(PostingWindow, RefusedThenCancelEndsTheLog)
{
    addPayment(addCase(addClient()), db::Value(money(5)));
    // The second connection is what gets the run refused. On SQLite being open on the file is
    // enough; on the server it must also hold the claim named "Transaction Posting". It stays
    // alive to the end of the test.
    db::Connection other;
    other.Open(connectionString());
    if (!isSqlite()) {
        ASSERT_TRUE(other.TryClaim(QStringLiteral("Transaction Posting"), 0));
    }
    frmCVPost& w = open();
    w.chkPayments->setChecked(true);
    w.optLog2File->setChecked(true);
    w.txtStartYear->setText(QStringLiteral("2017"));
    {
        ScriptedBoxes boxes;
        // SQLite reports the failed exclusive open in a box of its own before the in-use message,
        // and the script has to follow that order.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Timeout error");
        boxes.answer(ui::vbOK, posting::kInUseMessage);
        w.cmdProceed->click();
    }
    // the years are saved although the run was refused
    EXPECT_EQ(settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Posting Start Year")),
              QStringLiteral("2017"));
    // After a refusal the user may try again or give up, but the options are locked, because the
    // log has already been started with them.
    EXPECT_TRUE(w.cmdProceed->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    const QWidget* options[] = {w.Frame1, w.Frame2, w.chkClear, w.chkDates, w.txtStartYear, w.txtEndYear};
    for (const QWidget* option : options)
        EXPECT_FALSE(option->isEnabled()) << option->objectName().toStdString();
    // Cancel also finishes the log that the refused run began, which is why the file ends with the
    // error total and the closing rule.
    w.cmdCancel->click();
    const QStringList logs = QDir(core::session().DataFolder).entryList({QStringLiteral("Post Log *")});
    ASSERT_EQ(logs.size(), 1);
    // DataFolder ends with a separator, so the file name is appended directly. The file is opened
    // without text mode to keep the CR LF pairs that the check compares.
    QFile f(core::session().DataFolder + logs[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("Total of 0 error(s) reported.\r\n-----------------\r\n"));
}

TEST_P(PostingWindow, WalkThroughFromTheMenu)
{
    const qint64 client = addClient();
    const qint64 caseId = addCase(client, "A", db::Value(money(100)), db::Value(money(100)));
    addPayment(caseId, db::Value(money(10)));
    addPayment(caseId, db::Value(money(15)), db::Value(day(2020, 3, 15)));
    addSchedule(caseId, client, db::Value(addAgency()), db::Value(day(2020, 5, 1)), db::Value(), 3, 40);
    // Has to come before ConfirmPosting, which belongs to the main window's code and opens the
    // posting form once the question is answered with Yes.
    posting::RegisterPostingWindows();
    {
        ScriptedBoxes boxes;
        // The scripted text is a part of the question; the second run below matches the same
        // prompt by another part of it.
        boxes.answer(ui::vbYes, "Posting requires that no one be using Corvane while it is processing.");
        mainwindow::ConfirmPosting();
    }
    frmCVPost* w = ui::findForm<frmCVPost>();
    ASSERT_TRUE(w);
    w->chkPayments->setChecked(true);
    w->chkSchedule->setChecked(true);
    w->optLog2File->setChecked(true);
    // Collects the bar's values during the run. The list is declared outside the form's lifetime
    // because the form is gone by the time it is checked.
    std::vector<int> progress;
    QObject::connect(w->progress.bar, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Done with ProcessPayments").answer(ui::vbOK, "Posting is Complete.");
        w->cmdProceed->click();
    }
    EXPECT_FALSE(ui::findForm<frmCVPost>());
    EXPECT_FALSE(progress.empty());
    EXPECT_EQ(feeBalance(caseId), money(75));
    // One receipt per payment, 10 + 15 = 25. Together with the count of 2 this rules out both a
    // merged and a doubled receipt.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(25));
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 2);
    EXPECT_TRUE(opened_.empty());

    // a second run posts nothing
    {
        ScriptedBoxes boxes;
        // The form is loaded anew and logs to the screen again, so both tallies appear. They read
        // "0 out of 0" because records already posted are not picked up a second time.
        boxes.answer(ui::vbYes, "Do you wish to proceed at this time?")
            .answer(ui::vbOK, "Done with ProcessPayments")
            .answer(ui::vbOK, "0 out of 0 fee payments posted.")
            .answer(ui::vbOK, "0 out of 0 work schedules posted.")
            .answer(ui::vbOK, "Posting is Complete.");
        mainwindow::ConfirmPosting();
        frmCVPost* second = ui::findForm<frmCVPost>();
        ASSERT_TRUE(second);
        second->chkPayments->setChecked(true);
        second->chkSchedule->setChecked(true);
        second->cmdProceed->click();
    }
    EXPECT_EQ(feeBalance(caseId), money(75));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(25));
}

TEST_P(PostingWindow, RefusedThenProceedAgainRunsTheSameOptionsIntoTheSameLog)
{
    const qint64 caseId = addCase(addClient());
    const qint64 payment = addPayment(caseId, db::Value(money(5)));
    // Held by pointer so that the test can drop the connection midway, which frees the file or the
    // claim.
    auto other = std::make_unique<db::Connection>();
    other->Open(connectionString());
    if (!isSqlite()) {
        ASSERT_TRUE(other->TryClaim(QStringLiteral("Transaction Posting"), 0));
    }
    frmCVPost& w = open();
    w.chkPayments->setChecked(true);
    w.optLog2File->setChecked(true);
    w.txtStartYear->setText(QStringLiteral("2015"));
    w.txtEndYear->setText(QStringLiteral("2025"));
    {
        ScriptedBoxes boxes;
        if (isSqlite())
            boxes.answer(ui::vbOK, "Timeout error");
        boxes.answer(ui::vbOK, posting::kInUseMessage);
        w.cmdProceed->click();
    }
    EXPECT_FALSE(posted(QStringLiteral("[Payments Received]"), payment));
    // the other connection goes; Proceed again, a minute later
    other.reset();
    // The log's name is made from a date and time, so a retry that started its own log at 10:01
    // would leave a second file and fail the count below.
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 14), QTime(10, 1)));
    {
        // no error: no offer of the log
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Done with ProcessPayments").answer(ui::vbOK, "Posting is Complete.");
        w.cmdProceed->click();
    }
    EXPECT_FALSE(ui::findForm<frmCVPost>());
    EXPECT_FALSE(core::session().PostingInProgress);
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), payment));
    EXPECT_EQ(feeBalance(caseId), money(95));
    const QStringList logs = QDir(core::session().DataFolder).entryList({QStringLiteral("Post Log *")});
    ASSERT_EQ(logs.size(), 1);
    QFile f(core::session().DataFolder + logs[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    // One heading in one file shows that the retry went on with the log of the refused attempt,
    // and the line with 2015 and 2025 that it kept the years entered before.
    EXPECT_EQ(text.count(QStringLiteral("Posting Log\r\n")), 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Check for years between 2015 and 2025\r\nProcess Payments Entries\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Total of 0 error(s) reported.\r\n-----------------\r\n")));
    EXPECT_TRUE(opened_.empty());
}

TEST_P(PostingWindow, ThroughTheMainWindowWhichStaysOpen)
{
    // the main window of a logged-on session, its waiting list on the database
    qputenv("CORVANE_SHARE_DIR", testenv::buildPath(CORVANE_BUILD_SHARE).toUtf8());
    // The users database is a file of its own on both engines, whichever one holds the main
    // tables.
    const QString users = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
    core::Session& s = core::session();
    s.UsersConnectionString = users;
    s.CurrentUserID = 7;
    s.LoggedOn = true;
    makeTables(schema::Database::Main, connectionString(),
               {"Parameters", "Waiting_List", "Clients_Processed_Stats", "Waiting_List_Purposes", "Disqualifications_Queue"});
    makeTables(schema::Database::Users, users, {"Application User List"});
    exec(QStringLiteral("INSERT INTO Parameters (ID) VALUES (1)"));
    exec(QStringLiteral("INSERT INTO Waiting_List (First_Name, Last_Name, Check_In_Time, Client_ID, Purpose) VALUES ('Amy', 'Able', ?, 0, 'Visit')"),
         {db::Value(QDateTime(QDate(2026, 3, 14), QTime(9, 0)))});
    const qint64 caseId = addCase(addClient());
    const qint64 payment = addPayment(caseId, db::Value(money(5)));
    posting::RegisterPostingWindows();
    mainwindow::ShowMainWindow();
    auto& m = ui::form<mainwindow::CVMenu>();
    m.Form_Activate();
    // Reads the first row afresh at each call, so the same check serves before, during and after
    // the posting.
    auto waitingFirst = [&m] { return m.waitingList().cellText(0, mainwindow::WaitingListModel::ColFirstName); };
    // The timer's handler is called directly, so the test need not wait for a tick.
    m.Timer1_Timer();
    EXPECT_EQ(waitingFirst(), QStringLiteral("Amy"));

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Do you wish to proceed at this time?");
        m.menuItem(QStringLiteral("CV_Posting"))->trigger();
    }
    frmCVPost* w = ui::findForm<frmCVPost>();
    ASSERT_TRUE(w);
    // The menu opened this form without the fixture's open(), so the activation has to be sent
    // here before the waiting list is checked.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    // while the posting window is open the waiting list leaves the database alone
    m.Timer1_Timer();
    EXPECT_EQ(waitingFirst(), QStringLiteral("Unavailable - Posting in Progress"));
    w->chkPayments->setChecked(true);
    {
        // the main window holds no connection that keeps the exclusive open out
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Done with ProcessPayments")
            .answer(ui::vbOK, "1 out of 1 fee payments posted.")
            .answer(ui::vbOK, "Posting is Complete.");
        w->cmdProceed->click();
    }
    EXPECT_FALSE(ui::findForm<frmCVPost>());
    EXPECT_TRUE(posted(QStringLiteral("[Payments Received]"), payment));
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("CVMenu")));
    // With the posting window gone, the next tick reads the database again and the placeholder row
    // gives way to Amy.
    m.Timer1_Timer();
    EXPECT_EQ(waitingFirst(), QStringLiteral("Amy"));
}
