/*
 * Checks the choice between working on the laptop's own copy of the data and on the office data.
 * The fixture writes both folders and the laptop switch into the settings, and
 * BuildRemoteDataPaths then brings up the set-up window. A callback registered beforehand answers
 * that window, and the tests compare the session's paths and the contents of the copied databases
 * with the choice made.
 */
#include "StartupTest.h"

#include "startup/DataLocation.h"
#include "startup/ProgramEnd.h"
#include "startup/frmSetupLaptop.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/HelpKey.h"

#include <QApplication>
#include <QKeyEvent>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace startuptest;

namespace {

// The office data is a new installation; the laptop's folder starts empty.
class LaptopTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        install();
        local_ = folder().file("laptop");
        QDir().mkpath(local_);
        save("CV", "Data", "CV Data Path", local_);
        save("CV", "Data", "Remote CV Data Path", dataFolder());
        save("Vantrel Software", "Settings", "Laptop", "Yes");
        // A marker row: finding this text in the laptop's database shows that the data was copied,
        // not just that a file exists.
        execUsers("INSERT INTO [Activity Log] ([User ID], [Workstation], [Notes]) VALUES (1, 1, 'at the office')");
    }
    QString local_;
};

TEST_P(LaptopTest, RefreshCopiesTheThreeFilesAndTheSessionWorksOnTheChosenCopy)
{
    // Must be registered before BuildRemoteDataPaths, which does not return until the window has
    // been answered.
    whenShown<startup::frmSetupLaptop>([this](startup::frmSetupLaptop& w) {
        // The setting was saved without a final slash; the window and the session both show the
        // folder with one.
        EXPECT_EQ(w.lblLocalCVDirectory->text(), local_ + u'/');
        EXPECT_EQ(w.lblRemoteCVDirectory->text(), dataFolder());
        w.optLocal->setChecked(true);
        w.chkCopy->setChecked(true);
        w.cmdOK->click();
    });
    ASSERT_TRUE(startup::BuildRemoteDataPaths());
    const core::Session& s = core::session();
    EXPECT_TRUE(s.IsLaptopMode);
    EXPECT_EQ(s.DataFolder, local_ + u'/');
    EXPECT_EQ(s.MainConnectionString, startup::AccessMainConnectionString(local_ + "/CV.MDB"));
    EXPECT_EQ(s.UsersConnectionString, startup::AccessConnectionString(local_ + "/CV_USERS.MDB"));
    EXPECT_EQ(s.QueryConnectionString, startup::AccessConnectionString(local_ + "/CV_SANDS.MDB"));
    // the copies are whole databases
    EXPECT_EQ(value(s.UsersConnectionString, "SELECT [Notes] FROM [Activity Log]", {}).toString(), "at the office");
    EXPECT_EQ(value(s.MainConnectionString, "SELECT COUNT(*) FROM [Parameters]", {}).toInt(), 1);
    EXPECT_EQ(value(s.QueryConnectionString, "SELECT COUNT(*) FROM [Select and Sort Queries]", {}).toInt(), 0);
    EXPECT_TRUE(s.SystemDatabaseFound);

    // Remote with a refresh: the copies are made, the session works at the office
    run(startup::AccessConnectionString(dataFolder() + "CV_USERS.MDB"), "UPDATE [Activity Log] SET [Notes] = 'changed'", {});
    whenShown<startup::frmSetupLaptop>([](startup::frmSetupLaptop& w) {
        w.optRemote->setChecked(true);
        w.chkCopy->setChecked(true);
        w.cmdOK->click();
    });
    ASSERT_TRUE(startup::BuildRemoteDataPaths());
    EXPECT_FALSE(s.IsLaptopMode);
    EXPECT_EQ(s.DataFolder, dataFolder());
    EXPECT_EQ(value(startup::AccessConnectionString(local_ + "/CV_USERS.MDB"), "SELECT [Notes] FROM [Activity Log]", {}).toString(),
              "changed");
}

TEST_P(LaptopTest, ClosingWithoutOkEndsTheProgram)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Corvane terminated.");
    // Closes the window as its close box would, without a choice, so nothing may be copied and the
    // session must not enter laptop mode.
    whenShown<startup::frmSetupLaptop>([](startup::frmSetupLaptop& w) { w.unload(ui::vbFormControlMenu); });
    EXPECT_FALSE(startup::BuildRemoteDataPaths());
    EXPECT_TRUE(startup::ProgramEnding());
    EXPECT_FALSE(core::session().IsLaptopMode);
    EXPECT_FALSE(QFile::exists(local_ + "/CV.MDB"));
}

TEST_P(LaptopTest, F1ShowsTheHelpTopicOfTheLaptopSetUp)
{
    std::vector<int> shown;
    ui::installHelpKey([&shown](int context) { shown.push_back(context); });
    startup::frmSetupLaptop& w = ui::form<startup::frmSetupLaptop>();
    w.show();
    QWidget* focus = w.findChild<QPushButton*>();
    ASSERT_NE(focus, nullptr);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // The key goes to a button inside the window, as it would with the focus there. sendEvent
    // returns after delivery, so the list can be checked at once; it must hold 85 exactly once.
    QApplication::sendEvent(focus, &f1);
    EXPECT_EQ(shown, std::vector<int>{85});
}

// the laptop works on file databases only
INSTANTIATE_TEST_SUITE_P(Engines, LaptopTest, ::testing::Values(db::Engine::Sqlite), testenv::engineName);

} // namespace
