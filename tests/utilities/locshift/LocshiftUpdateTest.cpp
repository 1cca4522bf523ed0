// Update and the location boxes' checks, pressed on the window.
#include "LocshiftTest.h"

#include "platform/ui/MsgBox.h"
#include "support/ScriptedBoxes.h"

#include <QLayout>

namespace {

using namespace locshifttest;
using locshift::frmLocshift;

// The box is matched by this text, and the same words serve both checks: the one Update makes and
// the one made when a location box is left.
constexpr const char* kNotThere = "Database is not at that location.";

// Three folders stand for the cases of a location: office_ as first saved, moved_ as a right new
// place, and empty_ as a wrong one. office_ has no EX.MDB, so a test that needs Pellith's marker
// has to start from moved_.
class LocshiftUpdateTest : public LocshiftTest {
protected:
    void SetUp() override
    {
        // The base class points PGPASSFILE into the test's folder. That has to come before any
        // password is saved, or the entry would go to the password file of whoever runs the tests.
        LocshiftTest::SetUp();
        office_ = dataFolder("office", {"CV_USERS.MDB", "VTSYS.MDB", "TVL_USERS.MDB", "BV_USERS.MDB"});
        // The marker names are in small letters here and in capitals in office_, so an update that
        // accepts both folders shows that letter case does not matter.
        moved_ = dataFolder("moved", {"cv_users.mdb", "vtsys.mdb", "tvl_users.mdb", "bv_users.mdb", "EX.MDB"});
        // The folder exists but holds no marker, so a refusal comes from the missing file and not
        // from a missing folder.
        empty_ = dataFolder("empty");
    }
    // Corvane on the server with a user, its password in the password file.
    void corvaneOnServer()
    {
        set("CV", "CV Data Path", office_ + '/');
        set("CV", "Datasource Type", "SQL Server");
        set("CV", "Server Name", "db");
        set("CV", "Trusted Connection", "No");
        set("CV", "Server User ID", "clerk");
        ASSERT_TRUE(startup::SaveServerPassword("db", "clerk", "s3cret"));
    }
    // Presses Update, answering the box that follows.
    void update(frmLocshift& w, ProductId id, const char* said)
    {
        // The answer is queued before the button is pressed, because the box comes up and is
        // answered while the key press is still being handled.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, said);
        press(w.frame(id).cmdUpdate);
        // Fatal, since the next line reads the first box and there may be none.
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].title, "Locshift");
    }
    // Kept without a closing slash; the tests add the "/" wherever a path goes into a setting or a
    // box.
    QString office_, moved_, empty_;
};

// Goes through three products, one for each way a wrong folder can be met: Update refuses it,
// leaving the box by Tab refuses it, and a box that is not checked on leaving lets it pass.
TEST_F(LocshiftUpdateTest, AFolderWithoutTheMarkerFileSavesNothingAndTheFocusGoesBack)
{
    set("TVL", "TVL Data Path", office_ + '/');
    set("KX", "KX Data Path", office_ + '/');
    set("EX", "EX Data Path", moved_ + '/');
    // Loaded after the settings are written, because the window takes its values from them in
    // Form_Load.
    frmLocshift& w = load();
    locshift::ProductFrame& tvl = w.frame(ProductId::Taviel);
    tvl.txtLocation->setText(empty_ + '/');
    update(w, ProductId::Taviel, kNotThere);
    // Pressing Update had moved the focus to the button, so finding it in the location box shows
    // that the refusal put it back.
    EXPECT_EQ(QApplication::focusWidget(), tvl.txtLocation);
    EXPECT_EQ(tvl.lblStatus->text(), "TVL_USERS.MDB Not Found");
    EXPECT_EQ(get("TVL", "TVL Data Path"), office_ + '/');
    tvl.txtLocation->setText(office_ + '/'); // so that the box may be left

    // leaving a box by Tab checks it; the focus comes back
    locshift::ProductFrame& kx = w.frame(ProductId::Quenmar);
    // The focus goes in first; without it the Tab key would not count as leaving this box.
    kx.txtLocation->setFocus();
    kx.txtLocation->setText(empty_ + '/');
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, kNotThere);
        QTest::keyClick(kx.txtLocation, Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), kx.txtLocation);
    EXPECT_EQ(kx.lblStatus->text(), "VTSYS.MDB Not Found");
    // the right folder: Tab moves on, Update saves it as typed
    kx.txtLocation->setText(moved_ + '/');
    {
        ScriptedBoxes boxes; // nothing said
        QTest::keyClick(kx.txtLocation, Qt::Key_Tab);
    }
    EXPECT_NE(QApplication::focusWidget(), kx.txtLocation);
    // The folder holds "vtsys.mdb" while the label names VTSYS.MDB: the file is found in either
    // letter case.
    EXPECT_EQ(kx.lblStatus->text(), "VTSYS.MDB File Exists");
    update(w, ProductId::Quenmar, "Quenmar update complete");
    EXPECT_EQ(get("KX", "KX Data Path"), moved_ + '/');

    // Pellith's box is not checked when it is left
    locshift::ProductFrame& ex = w.frame(ProductId::Pellith);
    ex.txtLocation->setFocus();
    ex.txtLocation->setText(empty_ + '/');
    {
        // No answer is queued, so a message on leaving the box would fail the test.
        ScriptedBoxes boxes;
        QTest::keyClick(ex.txtLocation, Qt::Key_Tab);
    }
    // The label still tells of moved_, the folder loaded from the settings, though the box now
    // names empty_. A check on leaving would have turned it to "Not Found".
    EXPECT_EQ(ex.lblStatus->text(), "EX.MDB File Exists");
}

// Only the location may change here. The server name, user, logon kind and password entry are
// compared one by one with what was there before, so that going back to the server later finds
// them whole.
TEST_F(LocshiftUpdateTest, CorvaneUnderTheFileDatabaseLeavesTheServerValuesAlone)
{
    // Writes the server values first; the data source type alone is then replaced, which leaves
    // them stored but not in use.
    corvaneOnServer();
    set("CV", "Datasource Type", "Access");
    frmLocshift& w = load();
    EXPECT_TRUE(w.cvServer().optAccess->isChecked());
    w.frame(ProductId::Corvane).txtLocation->setText(moved_ + '/');
    update(w, ProductId::Corvane, "Corvane update complete");
    EXPECT_EQ(get("CV", "CV Data Path"), moved_ + '/');
    EXPECT_EQ(get("CV", "Datasource Type"), "Access");
    EXPECT_EQ(get("CV", "Server Name"), "db");
    EXPECT_EQ(get("CV", "Server User ID"), "clerk");
    EXPECT_EQ(get("CV", "Trusted Connection"), "No");
    EXPECT_EQ(startup::ReadServerPassword("db", "clerk"), "s3cret");
}

// One window goes through five updates, and each starts from what the last one left in the boxes,
// the settings and the password file. A step moved or taken out changes what the later ones should
// find.
TEST_F(LocshiftUpdateTest, CorvanesPasswordStaysInThePasswordFileAndAPlaceholderKeepsIt)
{
    corvaneOnServer();
    frmLocshift& w = load();
    locshift::ServerFields& cv = w.cvServer();
    // the placeholder left while the server and user change: the password moves with them
    retype(cv.txtServer, "newdb:5433");
    // The password box is not touched, so Update must carry "s3cret" from the entry for db and
    // clerk to the one for newdb:5433 and clerk2.
    retype(cv.txtUser, "clerk2");
    update(w, ProductId::Corvane, "Corvane update complete");
    EXPECT_EQ(get("CV", "Server Name"), "newdb:5433");
    EXPECT_EQ(get("CV", "Server User ID"), "clerk2");
    EXPECT_EQ(get("CV", "Datasource Type"), "SQL Server");
    EXPECT_EQ(startup::ReadServerPassword("newdb:5433", "clerk2"), "s3cret");
    EXPECT_EQ(startup::ReadServerPassword("db", "clerk"), "") << "the old entry goes";
    // a typed password replaces it; the settings never hold one
    retype(cv.txtPassword, "n;ew=pw");
    update(w, ProductId::Corvane, "Corvane update complete");
    EXPECT_EQ(startup::ReadServerPassword("newdb:5433", "clerk2"), "n;ew=pw");
    // After saving, the box holds some text that is not the password: what was typed does not stay
    // in the window, and the next update again reads the box as unchanged.
    EXPECT_TRUE(cv.txtPassword->text() != "n;ew=pw" && !cv.txtPassword->text().isEmpty()) << "the placeholder again";
    // Looks for the last letters only, since ";" and "=" might be written differently in a
    // settings file and hide a match on the whole password.
    EXPECT_FALSE(settingsText().contains("pw")) << settingsText().toStdString();
    EXPECT_EQ(get("CV", "Server Password"), "<none>");
    // ";" in the server name would reach CV's connection strings
    retype(cv.txtServer, "db;Initial Catalog=other");
    update(w, ProductId::Corvane, "cannot contain \";\"");
    // The refusal comes before anything is saved: the earlier server name stands. The box still
    // holds the refused text, which is why it is typed anew for the next step.
    EXPECT_EQ(get("CV", "Server Name"), "newdb:5433");
    // a trusted logon removes the user and the password
    retype(cv.txtServer, "newdb:5433");
    cv.chkTrust->setFocus();
    QTest::keyClick(cv.chkTrust, Qt::Key_Space);
    EXPECT_FALSE(cv.txtUser->isVisible());
    EXPECT_FALSE(cv.info[2]->isVisible());
    update(w, ProductId::Corvane, "Corvane update complete");
    EXPECT_EQ(get("CV", "Trusted Connection"), "Yes");
    EXPECT_EQ(get("CV", "Server User ID"), "<none>");
    EXPECT_EQ(startup::ReadServerPassword("newdb:5433", "clerk2"), "");
    // a password written into the settings by hand goes at the next server update
    QFile ini(settings::settingsFolder() + "/CV.ini");
    // Appending keeps the values already in the file; the space in the key is written as %20.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("Server%20Password=leftover\n");
    // Closed before the update, so that the line has reached the file when Update looks at the
    // settings.
    ini.close();
    // The window is not loaded again, so the removal cannot depend on the window having seen the
    // key at load.
    update(w, ProductId::Corvane, "Corvane update complete");
    EXPECT_FALSE(settingsText().contains("leftover"));
}

// Follows the server fields from hidden to shown, to trusted and back to hidden. The frame's
// height is measured on the way, since fields that are hidden may either keep their room or give
// it up.
TEST_F(LocshiftUpdateTest, TheDataSourceOptionsShowAndHideTheServerFields)
{
    set("CV", "CV Data Path", office_ + '/');
    set("CV", "Datasource Type", "Access");
    frmLocshift& w = load();
    locshift::ServerFields& cv = w.cvServer();
    EXPECT_FALSE(cv.txtServer->isVisible());
    cv.optSQLServer->setFocus();
    QTest::keyClick(cv.optSQLServer, Qt::Key_Space);
    EXPECT_TRUE(cv.txtServer->isVisible() && cv.txtUser->isVisible() && cv.cmdTest->isVisible());
    retype(cv.txtServer, "db");
    retype(cv.txtUser, "clerk");
    retype(cv.txtPassword, "pw1");
    // No server values were stored before this, so the update has to create each of them, with the
    // unticked trust box written as "No".
    update(w, ProductId::Corvane, "Corvane update complete");
    EXPECT_EQ(get("CV", "Datasource Type"), "SQL Server");
    EXPECT_EQ(get("CV", "Trusted Connection"), "No");
    EXPECT_EQ(startup::ReadServerPassword("db", "clerk"), "pw1");
    QGroupBox* frame = w.frame(ProductId::Corvane).frame;
    // Lets the pending layout finish; a height read earlier could be that of the previous state.
    QApplication::processEvents();
    const int onServer = frame->height();
    // trusted: the user and password rows keep their room
    cv.chkTrust->setFocus();
    QTest::keyClick(cv.chkTrust, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_FALSE(cv.txtUser->isVisible());
    // With a trusted logon the hidden rows keep their room, so the frame does not jump when the
    // box is ticked.
    EXPECT_EQ(frame->height(), onServer);
    cv.optAccess->setFocus();
    QTest::keyClick(cv.optAccess, Qt::Key_Space);
    EXPECT_FALSE(cv.txtServer->isVisible() || cv.info[0]->isVisible() || cv.txtPassword->isVisible());
    QApplication::processEvents();
    // Here the room is given up: a frame of 300 on the server must come out below 150 under the
    // file database.
    EXPECT_LT(frame->height(), onServer / 2) << "no empty room under the type";
    EXPECT_EQ(frame->y(), w.layout()->contentsRect().top()) << "still in Brevane's place";
}

// One frame serves two applications, "BV" and "Sarnel", whose passwords are kept in the settings
// and not in the password file. Each update shows which of the two is written, judged by whether
// it has a server name.
TEST_F(LocshiftUpdateTest, BrevaneWritesEachCompanionThatHasAServerAndItsPasswordOnlyWhenTyped)
{
    set("BV", "Server Name", "bvdb");
    set("BV", "Server User ID", "bvclerk");
    set("BV", "BV Data Path", office_ + '/');
    // A plain SaveSetting does not store a "Server Password", not even for BV, so the starting
    // value needs this call.
    settings::SaveOtherProductPassword("BV", "Data", "Server Password", "bvpass");
    frmLocshift& w = load();
    locshift::ServerFields& bv = w.bvServer();
    // only "BV" has a server name: Sarnel gets nothing
    retype(bv.txtServer, "bvdb2");
    update(w, ProductId::Brevane, "Brevane/Sarnel settings updated.");
    EXPECT_EQ(get("BV", "Server Name"), "bvdb2");
    EXPECT_EQ(get("BV", "Trusted Connection"), "No");
    EXPECT_EQ(get("BV", "Server Password"), "bvpass") << "the placeholder keeps it";
    EXPECT_EQ(get("Sarnel", "Server Name"), "<none>");
    // with Sarnel's server name both are written; a typed password too
    set("Sarnel", "Server Name", "sarneldb");
    // Sarnel's values are stored while the window is open, so Update must look for its server name
    // when pressed and not rely on what was there at load.
    settings::SaveOtherProductPassword("Sarnel", "Data", "Server Password", "sarnelpass");
    retype(bv.txtPassword, "typed");
    update(w, ProductId::Brevane, "Brevane/Sarnel settings updated.");
    for (const char* app : {"BV", "Sarnel"}) {
        SCOPED_TRACE(app);
        EXPECT_EQ(get(app, "Server Name"), "bvdb2");
        EXPECT_EQ(get(app, "Server User ID"), "bvclerk");
        EXPECT_EQ(get(app, "Server Password"), "typed");
    }
    EXPECT_NE(bv.txtPassword->text(), "typed");
    // an emptied location box deletes the location, unchecked
    w.frame(ProductId::Brevane).txtLocation->setText(QString());
    // An empty box is a wish to have no location, so no marker file is looked for. A folder that
    // lacks the marker is refused further down.
    update(w, ProductId::Brevane, "Brevane/Sarnel settings updated.");
    EXPECT_EQ(get("BV", "BV Data Path"), "<none>");
    // trusted: user and password go from both
    bv.chkTrust->setFocus();
    QTest::keyClick(bv.chkTrust, Qt::Key_Space);
    update(w, ProductId::Brevane, "Brevane/Sarnel settings updated.");
    for (const char* app : {"BV", "Sarnel"}) {
        SCOPED_TRACE(app);
        EXPECT_EQ(get(app, "Trusted Connection"), "Yes");
        EXPECT_EQ(get(app, "Server User ID"), "<none>");
        EXPECT_EQ(get(app, "Server Password"), "<none>");
    }
    // a wrong folder saves nothing
    w.frame(ProductId::Brevane).txtLocation->setText(empty_ + '/');
    update(w, ProductId::Brevane, kNotThere);
    EXPECT_EQ(get("BV", "BV Data Path"), "<none>");
    EXPECT_EQ(QApplication::focusWidget(), w.frame(ProductId::Brevane).txtLocation);
}

// Sarnel's server name alone brings up the frame, but the boxes are filled from BV's values, and
// BV has none.
TEST_F(LocshiftUpdateTest, OnlySarnelHasAServerName)
{
    set("Sarnel", "Server Name", "sarneldb");
    set("Sarnel", "Server User ID", "sclerk");
    frmLocshift& w = load();
    ASSERT_TRUE(w.frame(ProductId::Brevane).frame->isVisible());
    update(w, ProductId::Brevane, "Brevane/Sarnel settings updated.");
    EXPECT_EQ(get("Sarnel", "Server Name"), "") << "the empty box, as the frame showed Brevane's own values";
    EXPECT_EQ(get("Sarnel", "Server User ID"), "");
    EXPECT_EQ(get("BV", "Server Name"), "<none>");
}

// Works on the settings store alone, without a window: CV and KX refuse a password by either call,
// and BV takes it only by the call made for it.
TEST(LocshiftSettingsTest, CorvanesApplicationsNeverHoldAPassword)
{
    testenv::TestFolder folder;
    settings::SaveOtherProductPassword("CV", "Data", "Server Password", "x");
    // Saved as "kx" and read as "KX", so that the refusal is tried with another letter case too.
    settings::SaveOtherProductPassword("kx", "Data", "Server Password", "x");
    settings::SaveSetting("BV", "Data", "Server Password", "x");
    EXPECT_EQ(settings::GetSetting("CV", "Data", "Server Password"), "");
    EXPECT_EQ(settings::GetSetting("KX", "Data", "Server Password"), "");
    EXPECT_EQ(settings::GetSetting("BV", "Data", "Server Password"), "");
    settings::SaveOtherProductPassword("BV", "Data", "Server Password", "x");
    EXPECT_EQ(settings::GetSetting("BV", "Data", "Server Password"), "x");
}

} // namespace
