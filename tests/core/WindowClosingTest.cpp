/*
 * Checks what happens as windows close: a pause while another window is still visible, and the
 * log-off and program end after the last one. The fixture prepares a logged-on session with an
 * open row in a users database, and hooks record pauses, messages and endings instead of letting
 * them take effect. Tests show and unload forms, then compare those records with the stored Time
 * Out. A separate test covers ending the program before its event loop runs.
 */
#include "core/WindowClosing.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/ui/Application.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// Only passes on the constructors of ui::Form. The windows below give their own names and can be
// built without arguments, which lets ui::form<T>() load them on first use.
class TestWindow : public ui::Form {
public:
    using ui::Form::Form;
};
class CVMenu : public TestWindow {
public:
    CVMenu() : TestWindow(QStringLiteral("CVMenu")) {}
};
class frmClientList : public TestWindow {
public:
    frmClientList() : TestWindow(QStringLiteral("frmClientList")) {}
};
class frmCrystalXI : public TestWindow {
public:
    frmCrystalXI() : TestWindow(QStringLiteral("frmCrystalXI")) {}
};
class frmMessage : public TestWindow {
public:
    frmMessage() : TestWindow(QStringLiteral("frmMessage")) {}
};

// A logged-on session whose [Access Log] row is in a users database file.
class WindowClosingTest : public ::testing::Test {
protected:
    // Builds the session by hand: a row with Time In 8:00 and no Time Out, and a clock fixed at
    // 17:30, so a log-off has one exact time to write.
    WindowClosingTest()
    {
        const QString path = folder.file(QStringLiteral("CV_USERS.MDB"));
        db::CreateDatabaseFile(path);
        users = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
        db::Connection c;
        c.Open(users);
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Users, u"Access Log"), schema::Current));
        c.Execute(QStringLiteral("INSERT INTO [Access Log] ([User ID], [Computer ID], [Time In]) VALUES (1, 1, ?)"),
                  {QDateTime(QDate(2026, 12, 13), QTime(8, 0))});
        core::Session& s = core::session();
        s.UsersConnectionString = users;
        // The database is new and holds just the row inserted above, so the highest ID is that
        // row's.
        s.AccessLogID = int(c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM [Access Log]")).toLong());
        s.LoggedOn = true;
        s.MainWindowShown = true;
        platform::clock().setSpeedFactor(0);
        platform::clock().fixNow(QDateTime(QDate(2026, 12, 13), QTime(17, 30)));
        platform::clock().setSleepObserver([this](int ms) { sleeps << ms; });
        core::InstallWindowHooks();
        // Counting the endings lets a test go on after the program would have ended, and shows an
        // end that comes twice.
        ui::setAllUnloadedHook([this] { ++ends; });
        // The message is a real form, so a further window is loaded and unloaded while the last
        // one is closing. The tests thereby also check that this does not start a second log-off
        // or end.
        core::setMessageWindowHooks({[this](const QString& caption, const QString& text) {
                                         journal << QStringLiteral("show %1: %2").arg(caption, text);
                                         ui::form<frmMessage>().show();
                                     },
                                     [this] {
                                         journal << QStringLiteral("unload message");
                                         ui::form<frmMessage>().unload();
                                     }});
    }
    // Reads through a connection of its own, so it sees what was stored. The value is null as long
    // as the session has not been logged off.
    db::Value timeOut()
    {
        db::Connection c;
        c.Open(users);
        return c.QueryValue(QStringLiteral("SELECT [Time Out] FROM [Access Log] WHERE ID = ?"), {core::session().AccessLogID});
    }

    testenv::TestFolder folder;
    QString users;
    QList<int> sleeps;
    QStringList journal;
    int ends = 0;
};

TEST_F(WindowClosingTest, AWindowClosingBesideAnotherOnlyPauses)
{
    ui::form<CVMenu>().show();
    ui::form<frmClientList>().show();
    ui::form<frmClientList>().unload();
    // One pause of 100 ms is all that closing beside a visible window causes; no time is written
    // and the session goes on.
    EXPECT_THAT(sleeps, ElementsAre(100));
    EXPECT_TRUE(timeOut().isNull());
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(core::session().MainWindowShown);
}

TEST_F(WindowClosingTest, TheLastWindowLogsTheSessionOffOnceAndEndsTheProgram)
{
    ui::form<CVMenu>().show();
    ui::form<CVMenu>().unload();
    EXPECT_EQ(timeOut().toDateTime(), QDateTime(QDate(2026, 12, 13), QTime(17, 30)));
    EXPECT_THAT(journal, ElementsAre("show Vantrel for Windows: Logging Off...", "unload message"));
    // Looks only for the two-second pause of the log-off, leaving room for other pauses around it.
    EXPECT_TRUE(sleeps.contains(2000));
    EXPECT_TRUE(ui::loadedForms().empty());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(core::session().MainWindowShown);
    EXPECT_TRUE(core::session().LoggedOn); // left as it was

    // a window of the ended session closing again writes nothing more
    {
        db::Connection c;
        c.Open(users);
        // Time Out is emptied so that a second log-off would show. LoggedOn is still true and
        // AccessLogID still names the row, so these two alone would not prevent another write.
        c.Execute(QStringLiteral("UPDATE [Access Log] SET [Time Out] = NULL"));
    }
    ui::form<frmClientList>().show();
    ui::form<frmClientList>().unload();
    EXPECT_TRUE(timeOut().isNull());
}

TEST_F(WindowClosingTest, TheLastVisibleWindowEndsTheSessionAlsoWithHiddenWindowsLoaded)
{
    // Asking for a form loads it without showing it. Hidden forms do not keep the session open,
    // and they are unloaded along with the last visible one.
    ui::form<frmCrystalXI>(); // loaded hidden
    ui::form<CVMenu>().show();
    ui::form<frmClientList>(); // loaded hidden too
    ui::form<CVMenu>().unload();
    EXPECT_FALSE(timeOut().isNull());
    EXPECT_TRUE(ui::loadedForms().empty());
    EXPECT_EQ(ends, 1);
}

TEST_F(WindowClosingTest, NoSessionRowOrNoLogonEndsWithoutATimeOut)
{
    // the row was removed by an administrator: the message names it, the program still ends
    {
        db::Connection c;
        c.Open(users);
        // With its row gone, the log-off has nothing to update. That must lead to one error box
        // naming the session, and not keep the program from ending.
        c.Execute(QStringLiteral("DELETE * FROM [Access Log]"));
    }
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "cannot be found in Access Log.");
    ui::form<CVMenu>().show();
    ui::form<CVMenu>().unload();
    EXPECT_EQ(boxes.texts(), std::vector<std::string>{
                                 QStringLiteral("Session #%1 cannot be found in Access Log.").arg(core::session().AccessLogID).toStdString()});
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly | ui::vbCritical);
    EXPECT_EQ(ends, 1);
}

TEST_F(WindowClosingTest, WithoutASessionRowIdNothingIsTouched)
{
    core::session().AccessLogID = 0;
    // The path leads nowhere, so an attempt to open the users database could not succeed
    // unnoticed. With an ID of 0 the log-off is passed over, message included, but the program
    // still ends.
    core::session().UsersConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nowhere/CV_USERS.MDB;");
    ui::form<CVMenu>().show();
    ui::form<CVMenu>().unload();
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(ends, 1);

    // the logon cancelled: not logged on, nothing written either
    core::session().LoggedOn = false;
    // Now there is a row ID but no logon, and again no message appears. The count of 2 shows that
    // this second closing ended the program too.
    core::session().AccessLogID = 1;
    ui::form<CVMenu>().show();
    ui::form<CVMenu>().unload();
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_EQ(ends, 2);
}

TEST_F(WindowClosingTest, UnloadAllFormsEndsEverythingAndLogsOffOnce)
{
    ui::form<CVMenu>().show();
    ui::form<frmClientList>().show();
    ui::form<frmCrystalXI>();
    // Two visible forms and a hidden one go in a single call. The log-off message and the end must
    // each come once, not once for each form.
    core::UnloadAllForms();
    EXPECT_TRUE(ui::loadedForms().empty());
    EXPECT_FALSE(timeOut().isNull());
    EXPECT_EQ(journal.count(QStringLiteral("show Vantrel for Windows: Logging Off...")), 1);
    EXPECT_EQ(ends, 1);
}

} // namespace

namespace {

// The program ended before its event loop runs (a set-up step given up in
// main(), or in a test): the loop, once run, ends at once with the code, and
// no other loop meanwhile (a dialog's, a later test's) is made to return at
// once. (Ending through QCoreApplication::exit there left Qt's quit request
// behind, so every later modal loop returned at once and its caller waited
// for an answer forever.)
TEST(ProgramEnd, AnEndBeforeTheLoopRunsEndsItOnceItRunsAndNoOtherLoop)
{
    // No event loop is running yet, so the end can only be remembered for later; ProgramEnding()
    // already reports it.
    core::EndProgram();
    EXPECT_TRUE(core::ProgramEnding());
    QEventLoop dialog;
    // The dialog ends itself with 7 after 20 ms. A loop cut short by the pending end would return
    // too early or with another code.
    QTimer::singleShot(20, &dialog, [&dialog] { dialog.exit(7); });
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(dialog.exec(), 7) << "a dialog's loop still runs until its own end";
    // The limit lies a little under 20 ms to allow for a timer that fires slightly early.
    EXPECT_GE(timer.elapsed(), 15);

    auto* app = dynamic_cast<ui::Application*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // The code 3 is given before run() starts, so getting it back proves that it was kept until
    // the program's own loop ran.
    ui::Application::end(3);
    EXPECT_EQ(app->run(), 3) << "the program's loop ends as soon as it runs";
}

} // namespace
