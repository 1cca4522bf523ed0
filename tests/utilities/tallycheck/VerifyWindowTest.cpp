/*
 * Exercises the receipt verification window and the settings lookup behind it, with message boxes
 * answered from a script instead of by a user. One test runs the connection string builder over a
 * table of settings; the others drive the window by its buttons and check labels, log and
 * database. The window comes from the form registry, so once it closes the tests ask findForm
 * instead of using their old reference. Answers have to be queued before the action that raises
 * the box.
 */
#include "utilities/tallycheck/frmVerifyReceipts.h"

#include "TallycheckTest.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "support/CloseDuringRun.h"
#include "support/ScreenFit.h"
#include "support/ScriptedBoxes.h"
#include "utilities/tallycheck/VerifyLog.h"
#include "utilities/tallycheck/VerifySettings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

using tallycheck::frmVerifyReceipts;

constexpr const char* kIncomplete = "This workstation has an incomplete setup for Corvane. Receipts will not be verified.";

// Showing, activating and then draining the event queue leaves the window ready for focus and key
// presses. The registry hands back the window it already holds, so one prepared through ui::form
// earlier is the one shown here.
frmVerifyReceipts& shownWindow()
{
    frmVerifyReceipts& w = ui::form<frmVerifyReceipts>();
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    return w;
}

// Presses the button from the keyboard: the focus on it, then the space bar.
void press(QPushButton* button)
{
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
}

TEST(VerifySettingsTest, TheSettingsOfTheQueueProcessorWithTallychecksOwnBox)
{
    testenv::TestFolder folder;
    // In data and main, "<data>" stands for the temporary folder's path, filled in when the case
    // runs. An empty main means that no connection string may be built.
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> data;
        int boxes;
        const char* main;
    };
    // With no settings two boxes appear; with a server and "yes" for the trusted connection there
    // is one, and no string. "No" plus a user name succeeds without a stored password, which
    // leaves "Pwd=" blank.
    const std::vector<Case> cases = {
        {"nothing at all", {}, 2, ""},
        {"a file database",
         {{"Datasource Type", "Access"}, {"CV Data Path", "<data>"}},
         0,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<data>/CV.mdb;Persist Security Info=False;User ID=;Password=;"},
        {"the server with \"yes\"",
         {{"Datasource Type", "SQL Server"}, {"CV Data Path", "<data>"}, {"Server Name", "db"}, {"Trusted Connection", "yes"}},
         1,
         ""},
        {"the server with a user",
         {{"Datasource Type", "SQL Server"},
          {"CV Data Path", "<data>"},
          {"Server Name", "db"},
          {"Trusted Connection", "No"},
          {"Server User ID", "clerk"}},
         0,
         "Provider=SQLOLEDB.1;Data Source=db;Persist Security Info=False;Initial Catalog=Corvane;UID=clerk;Pwd=;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the keys of the case before, so that the outcome depends on this case's data
        // alone.
        settings::DeleteSetting("CV", "Data");
        for (const auto& [key, v] : c.data)
            settings::SaveSetting("CV", "Data", key, QString::fromLatin1(v).replace("<data>", folder.path()));
        // A fresh session keeps an earlier result from leaking in: the "yes" case expects an empty
        // string right after the file database case has set one.
        core::session() = core::Session();
        ScriptedBoxes boxes;
        for (int i = 0; i < c.boxes; ++i)
            boxes.answer(ui::vbOK, kIncomplete);
        // Success and silence go together: the builder returns true just in the cases that expect
        // no box.
        EXPECT_EQ(tallycheck::BuildVerifyConnectionStrings(), c.boxes == 0);
        for (const auto& box : boxes.shown()) {
            EXPECT_EQ(box.style, int(ui::vbCritical));
            EXPECT_EQ(box.title, "Tallycheck");
        }
        EXPECT_EQ(core::session().MainConnectionString, QString::fromLatin1(c.main).replace("<data>", folder.path()));
        EXPECT_EQ(core::session().UsersConnectionString, "") << "no users database";
    }
}

TEST(VerifyWindowSetupTest, AnIncompleteSetupIsSaidAndProceedThenDoesNothing)
{
    testenv::TestFolder folder;
    frmVerifyReceipts& w = ui::form<frmVerifyReceipts>();
    EXPECT_EQ(w.windowTitle(), "Verifying Receipt Book");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, kIncomplete).answer(ui::vbOK, kIncomplete);
        // Form_Load is called directly while the script is in force, because it raises the two
        // boxes of an empty setup.
        w.Form_Load();
    }
    ASSERT_TRUE(w.setupIncomplete());
    shownWindow();
    {
        ScriptedBoxes boxes; // nothing more is said
        press(w.cmdProceed);
    }
    // Labels still empty show that neither pass started.
    for (QLabel* l : {w.lblErrorCount, w.lblMajor[0], w.lblMinor[0], w.lblMajor[1], w.lblMinor[1]})
        EXPECT_EQ(l->text(), "");
    EXPECT_TRUE(w.cmdProceed->isVisible());
    press(w.cmdClose);
    EXPECT_EQ(ui::findForm<frmVerifyReceipts>(), nullptr);
}

class VerifyWindowTest : public tallytest::TallycheckTest { };
// The TEST_P bodies below run once for each parameter this supplies.
INSTANTIATE_ENGINE_TESTS(VerifyWindowTest);

TEST_P(VerifyWindowTest, ProceedVerifiesShowsTheCountAndOffersTheLog)
{
    // Receipt 11 has a payment but no date, so the second pass can date it. Receipt 12 has a date
    // but points to payment 404, which does not exist, and gives the single error.
    const qint64 paid = payment(db::Value(QDateTime(QDate(2026, 2, 3), QTime(10, 0))));
    receipt(11, db::Value(paid), db::Value(0), db::Value());
    const qint64 broken = receipt(12, db::Value(404), db::Value(0), db::Value(QDateTime(QDate(2026, 2, 1), QTime(0, 0))));
    frmVerifyReceipts& w = shownWindow();
    testenv::ExpectFitsWidth(w, testenv::kSmallScreen);
    testenv::ExpectAllInside(w);

    bool hiddenWhileRunning = false;
    QString opened;
    // The opener is called while the press on Proceed is still being handled, so it can see the
    // buttons in their running state: Proceed hidden, Close disabled.
    ui::setDesktopOpener([&](const QUrl& url) {
        hiddenWhileRunning = !w.cmdProceed->isVisible() && !w.cmdClose->isEnabled();
        opened = url.toLocalFile();
        return true;
    });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Errors were detected during receipts verification. Do you want to view them now?");
        press(w.cmdProceed);
    }
    // The lambda holds references to locals of this test, so it must not stay installed after they
    // are gone.
    ui::setDesktopOpener({});
    EXPECT_TRUE(hiddenWhileRunning);
    EXPECT_EQ(opened, tallycheck::VerifyLogPath(folder().path() + '/', tallytest::kStarted));
    EXPECT_EQ(w.lblErrorCount->text(), "Errors Found: 1");
    EXPECT_EQ(w.lblMajor[0]->text(), "Scan of Receipts with Receipt Date Complete");
    // The first pass counts dated receipts, here just receipt 12. Receipt 11 gets its date in the
    // pass after it.
    EXPECT_EQ(w.lblMinor[0]->text(), "Total of 1 receipts verified.");
    EXPECT_EQ(w.lblMajor[1]->text(), "Scan of Receipts with NO Receipt Date complete.");
    EXPECT_TRUE(w.lblMajor[0]->font().bold());
    EXPECT_FALSE(w.lblMinor[0]->font().bold());
    EXPECT_TRUE(w.cmdProceed->isVisible());
    EXPECT_TRUE(w.cmdClose->isEnabled());
    EXPECT_EQ(logEntries(opened), QStringList{"Receipt #" + QString::number(broken) + " linked to unknown payment #404"});
    EXPECT_EQ(count("Receipts", "WHERE Receipt_Date IS NULL"), 0);

    // a second Proceed runs a new verification: nothing left to date, the same error
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Errors were detected");
        press(w.cmdProceed);
    }
    // Receipt 11 now has a date, so the first pass counts 1 + 1 = 2 and the second finds none to
    // fill.
    EXPECT_EQ(w.lblMinor[0]->text(), "Total of 2 receipts verified.");
    EXPECT_EQ(w.lblMinor[1]->text(), "All receipts already have receipt dates.");
    press(w.cmdClose);
    EXPECT_EQ(ui::findForm<frmVerifyReceipts>(), nullptr);
}

// A close during the verification (the title bar's) waits for its end: both
// passes run, the undated receipt gets its date, the log is whole, and then
// the window closes.
TEST_P(VerifyWindowTest, ACloseDuringTheVerificationClosesTheWindowAfterIt)
{
    const qint64 paid = payment(db::Value(QDateTime(QDate(2026, 2, 3), QTime(10, 0))));
    receipt(11, db::Value(paid), db::Value(0), db::Value());
    receipt(12, db::Value(404), db::Value(0), db::Value(QDateTime(QDate(2026, 2, 1), QTime(0, 0))));
    frmVerifyReceipts& w = shownWindow();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbNo, "Errors were detected during receipts verification.");
    // Has to exist before the press, since the whole verification runs inside that call.
    testenv::CloseDuringRun close(w);
    press(w.cmdProceed);
    EXPECT_TRUE(close.fired());
    EXPECT_TRUE(close.stayed()) << "the window stays while the verification runs";
    EXPECT_EQ(ui::findForm<frmVerifyReceipts>(), nullptr) << "and closes after it";
    EXPECT_EQ(count("Receipts", "WHERE Receipt_Date IS NULL"), 0);
    // The one entry is receipt 12's unknown payment.
    EXPECT_EQ(logEntries(tallycheck::VerifyLogPath(folder().path() + '/', tallytest::kStarted)).size(), 1);
}

} // namespace
