// The options window over [Parameters] row 1 (both engines) and its
// data-location part (the settings store).
#include "AdminTest.h"

#include "administration/DataLocationBoxes.h"
#include "administration/OptionsChecks.h"
#include "administration/frmOptions.h"
#include "platform/settings/Settings.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace administration;
using namespace admintest;

namespace {

// Checks the menu-name rule as a plain function, then drives the options window over row 1 of
// [Parameters] and the settings store. The fixture fills both, open() shows and activates the
// window, and a test changes controls, leaves by some way out and reads the stored values back.
// The window holds an entry in the lock table from its opening to its end, so several tests count
// the locks too. A box must be scripted before the click that raises it. After a successful OK the
// window is gone, and only the database, the settings and the session are looked at.
TEST(MenuNames, TheAmpersandRulesAsATable)
{
    struct Case {
        const char* text;
        // Chooses the wording only: the same fault is reported for "the menu name" or "the plural
        // menu name". The message about forbidden letters is the same for both.
        bool plural;
        const char* problem; // nullptr: accepted
    };
    // "Work Si&tes" passes because t is not a forbidden letter, while "&clients" shows that small
    // letters count as well. "&&Sites" breaks two rules, a second ampersand and one before S; the
    // message about the number of ampersands must win.
    const Case cases[] = {
        {"", false, nullptr},
        {"Sites", false, nullptr},
        {"&Agencies", false, nullptr},
        {"Work Si&tes", true, nullptr},
        {"&Sites", false, "The ampersand cannot precede a C, D, J, L, P, R, S or X."},
        {"&clients", true, "The ampersand cannot precede a C, D, J, L, P, R, S or X."},
        {"Sites&", false, "The ampersand cannot be the last character of the menu name."},
        {"Sites&", true, "The ampersand cannot be the last character of the plural menu name."},
        {"&&Sites", false, "Only one ampersand is allowed in the menu name."},
        {"&Work &Sites", true, "Only one ampersand is allowed in the plural menu name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An accepted name gives an empty string, which compares equal to the null QString() used
        // here.
        EXPECT_EQ(MenuNameProblem(QString::fromLatin1(c.text), c.plural), c.problem ? QString::fromLatin1(c.problem) : QString());
    }
}

// Each test starts with a fresh row 1, a data folder that exists and settings that point to it;
// tests that need other values update the row before they open the window.
class OptionsTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // Cases supplies the file numbers from which the last number is seeded, and CV_Lock_Queue
        // takes the window's lock on the Parameters row.
        makeTables(schema::Database::Main, connectionString(), {"Parameters", "CV_Lock_Queue", "Cases", "Notice Types"});
        // Tests build on these values: file numbers are used but not auto-assigned, so Check6
        // starts enabled and unticked and Text4 disabled; the waiting list starts switched on.
        exec(QStringLiteral("INSERT INTO [Parameters] (ID, [Address Line 1], Agency_Name, [Use File Number], "
                            "Auto_Assign_File_Number, Last_File_Number_Assigned, Work_Increment_Minutes, Use_Waiting_List) "
                            "VALUES (1, '1 Main St', 'Agency', 1, 0, 0, 15, 1)"));
        exec(QStringLiteral("INSERT INTO [Notice Types] (Prompt) VALUES ('Failure')"));
        data_ = folder().path() + QStringLiteral("/data");
        QDir().mkpath(data_);
        // Stored without a trailing separator on purpose, unlike the KX path below, so that
        // DataLocations can see the window add it.
        save("CV", "Data", "CV Data Path", data_);
        save("KX", "Data", "KX Data Path", data_ + u'/');
        core::session().DataFolder = data_ + u'/';
    }
    static void save(const char* app, const char* section, const char* key, const QString& value)
    {
        settings::SaveSetting(QString::fromLatin1(app), QString::fromLatin1(section), QString::fromLatin1(key), value);
    }
    static QString setting(const char* app, const char* section, const char* key)
    {
        return settings::GetSetting(QString::fromLatin1(app), QString::fromLatin1(section), QString::fromLatin1(key));
    }
    // Hides the open template of AdminTest: this window has the one row to edit, so no ID or add
    // mode is passed. The window is looked up again after activation, since it may have unloaded
    // itself there; the result is then null.
    frmOptions* open()
    {
        auto& w = ui::form<frmOptions>();
        w.show();
        w.Form_Activate();
        return ui::findForm<frmOptions>();
    }
    // Reads the stored row, not the window's boxes. The column name is put into the SQL text
    // because a bound parameter can stand only for a value.
    db::Value parameter(const char* column)
    {
        return value(QStringLiteral("SELECT [%1] FROM [Parameters] WHERE ID = 1").arg(QString::fromLatin1(column)));
    }
    // Plants another user's lock on row 1. Call it before open(), which is when the window tries
    // for its own lock.
    void lockAs(const char* user)
    {
        lockRowAs(QString::fromLatin1(user), QStringLiteral("Parameters"), 1, kNow);
    }
    bool loaded() const { return ui::isLoaded(QStringLiteral("frmOptions")); }

    QString data_;
};

// Ticking auto-assign seeds the last number from the cases only when it stands at 0; clearing "Use
// File Number?" afterwards takes both the tick and the number away.
TEST_P(OptionsTest, TheFileNumberRuleAndItsSeeding)
{
    struct Case {
        const char* name;
        std::vector<db::Value> fileNumbers; // of the cases
        const char* lastUsed;
        const char* shown; // after ticking "Auto-Assign File Number?"
    };
    // Of 5, 12, none and 3 the highest is 12, so 0 becomes 12. With 7 already there the number
    // stays 7 although a case has 12, and without cases it stays 0.
    const std::vector<Case> cases = {
        {"no cases", {}, "0", "0"},
        {"the highest of the cases, those without a number left out", {5, 12, db::Value(), 3}, "0", "12"},
        {"another number stays", {5, 12}, "7", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM Cases"));
        for (const db::Value& n : c.fileNumbers)
            exec(QStringLiteral("INSERT INTO Cases ([File Number]) VALUES (?)"), {n});
        // The pass before stored the tick. It has to be off again, or the click below would untick
        // the box instead of ticking it.
        exec(QStringLiteral("UPDATE [Parameters] SET Auto_Assign_File_Number = 0, Last_File_Number_Assigned = ? WHERE ID = 1"),
             {db::Value(QString::fromLatin1(c.lastUsed).toInt())});
        frmOptions* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->Check6->isEnabled());
        EXPECT_FALSE(w->Text4->isEnabled());
        EXPECT_EQ(w->Text4->text(), QStringLiteral("0")) << "the rule shows 0 while auto-assigning is off";
        // On opening, the box was set to 0 whatever the row holds. Without putting the 7 back, the
        // third case would look unseeded and get 12.
        w->Text4->setText(QString::fromLatin1(c.lastUsed)); // as stored before the rule
        // click() acts as the user does and does nothing on a disabled box, so the tick also
        // depends on the box being enabled.
        w->Check6->click();
        EXPECT_TRUE(w->Text4->isEnabled());
        EXPECT_EQ(w->Text4->text(), QString::fromLatin1(c.shown));
        w->OkButton_Click();
        ASSERT_FALSE(loaded());
        EXPECT_EQ(parameter("Last_File_Number_Assigned").toLong(), QString::fromLatin1(c.shown).toLong());
        EXPECT_TRUE(parameter("Auto_Assign_File_Number").toBool());
    }

    // unticking "Use File Number?" unticks and disables auto-assigning and sets 0
    frmOptions* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text4->text(), QStringLiteral("7"));
    w->Check2->click();
    EXPECT_FALSE(w->Check6->isChecked());
    EXPECT_FALSE(w->Check6->isEnabled());
    EXPECT_EQ(w->Text4->text(), QStringLiteral("0"));
    w->OkButton_Click();
    EXPECT_EQ(parameter("Last_File_Number_Assigned").toLong(), 0);
    EXPECT_FALSE(parameter("Auto_Assign_File_Number").toBool());
}

// A fresh window is opened for each way out, with the same edit typed, so that only the way of
// leaving differs.
TEST_P(OptionsTest, EveryWayOutReleasesTheLockAndOnlyOkWrites)
{
    struct Case {
        const char* name;
        std::function<void(frmOptions&)> leave;
        bool written;
    };
    const std::vector<Case> cases = {
        {"OK", [](frmOptions& w) { w.OkButton_Click(); }, true},
        {"Cancel", [](frmOptions& w) { w.CancelButton_Click(); }, false},
        {"the close box", [](frmOptions& w) { w.close(); }, false},
        {"the end of the program", [](frmOptions& w) { w.unload(ui::vbAppWindows); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The OK pass stores "Site". Without this reset the Cancel pass would find that value and
        // seem to have written it.
        exec(QStringLiteral("UPDATE [Parameters] SET Agency_Name = 'Agency' WHERE ID = 1"));
        frmOptions* w = open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(locks(), 1);
        w->Text7->setText(QStringLiteral("Site"));
        c.leave(*w);
        EXPECT_FALSE(loaded());
        EXPECT_EQ(locks(), 0);
        EXPECT_EQ(parameter("Agency_Name").toString(), c.written ? QStringLiteral("Site") : QStringLiteral("Agency"));
    }

    // no row: said, and the lock goes too
    exec(QStringLiteral("DELETE FROM [Parameters]"));
    // The lock is taken before the row is read, so it exists when the read finds nothing. The
    // window then unloads itself during activation, open() returns null, and no lock may remain.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Internal Error. Unable to re-read Parameter record.");
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(locks(), 0);
}

// Switching the waiting list on or off has the main window lay itself out
// again at its next activation; other changes leave it as it is.
TEST_P(OptionsTest, SwitchingTheWaitingListHasTheMainWindowLaidOutAgain)
{
    core::Session& s = core::session();
    // The row starts switched on, so the passes are on to on, on to off, and off to off. Only the
    // middle one is a switch and clears the flag.
    for (const bool waitingList : {true, false, false}) {
        // Set again on each pass, because the switch in the second pass clears it and would hide
        // what the third one does.
        s.MainWindowInitialized = true;
        frmOptions* w = open();
        ASSERT_NE(w, nullptr);
        const bool before = w->Check5->isChecked();
        w->Check5->setChecked(waitingList);
        w->OkButton->click();
        ASSERT_FALSE(loaded());
        EXPECT_EQ(parameter("Use_Waiting_List").toBool(), waitingList);
        EXPECT_EQ(s.MainWindowInitialized, before == waitingList) << "switched " << (waitingList ? "on" : "off");
    }
    // Cancel changes nothing
    s.MainWindowInitialized = true;
    // The stored value is now off, so ticking the box is a real change. The flag stays set only
    // because Cancel drops that change.
    frmOptions* w = open();
    ASSERT_NE(w, nullptr);
    w->Check5->setChecked(true);
    w->CancelButton->click();
    EXPECT_TRUE(s.MainWindowInitialized);
}

TEST_P(OptionsTest, AnotherAdministratorGetsItReadOnly)
{
    // Gives Text6 something to show and the Clear button something to clear; otherwise the checks
    // that nothing was cleared would hold for an empty value too.
    exec(QStringLiteral("UPDATE [Parameters] SET Next_Disqualifications_Rebuild = ?, Next_Rebuild_Requested_By = 1 WHERE ID = 1"),
         {db::Value(kNow)});
    // The lock exists before the window opens, so the window cannot get its own and falls back to
    // read-only after telling who holds the row.
    lockAs("BOB");
    frmOptions* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open();
    }
    ASSERT_NE(w, nullptr);
    // isVisibleTo asks whether the button would show along with its window, so the answer does not
    // depend on the window really being on the screen.
    EXPECT_FALSE(w->OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->Text7->isEnabled());
    // The row has file numbers in use, and in an editable window that alone would enable Check6.
    EXPECT_FALSE(w->Check6->isEnabled()) << "the rules enable nothing in a read-only window";
    EXPECT_FALSE(w->Text6->text().isEmpty());
    w->cmdClearRebuild->click(); // does nothing here
    EXPECT_FALSE(w->Text6->text().isEmpty());
    w->CancelButton_Click();
    // Leaving may release only a lock that this window took. The one entry counted here is BOB's.
    EXPECT_EQ(locks(), 1) << "BOB's lock stays";
    EXPECT_FALSE(parameter("Next_Disqualifications_Rebuild").isNull());
}

// Follows the pending rebuild through Clear with Cancel and Clear with OK, and in between has OK
// refuse two bad entries.
TEST_P(OptionsTest, ClearWhenAndTheValuesOutsideTheBindings)
{
    exec(QStringLiteral("UPDATE [Parameters] SET Next_Disqualifications_Rebuild = ?, Next_Rebuild_Requested_By = 1, "
                        "Work_Increment_Minutes = 7 WHERE ID = 1"),
         {db::Value(kNow)});
    frmOptions* w = open();
    ASSERT_NE(w, nullptr);
    // The combo box has no entry for 7, so a plain selection from its list would show nothing or
    // another increment, and OK might then store that instead.
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral("7")) << "a stored increment not in the list is shown";
    EXPECT_TRUE(w->cmdClearRebuild->isEnabled());
    EXPECT_FALSE(w->cmdSQLSetup->isEnabled());
    EXPECT_TRUE(w->frameRebuild->isVisibleTo(w));
    // Clear changes the window only: the text goes and the button is disabled, while the row keeps
    // its date until OK.
    w->cmdClearRebuild->click();
    EXPECT_TRUE(w->Text6->text().isEmpty());
    EXPECT_FALSE(w->cmdClearRebuild->isEnabled());
    w->CancelButton_Click();
    EXPECT_FALSE(parameter("Next_Disqualifications_Rebuild").isNull()) << "Cancel drops the clearing";

    w = open();
    ASSERT_NE(w, nullptr);
    w->cmdClearRebuild->click();
    // A refused OK must leave the window loaded with the clearing still pending. The same window
    // is therefore corrected step by step until OK accepts it.
    w->Text5->setText(QStringLiteral("ten"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "\"Days of Stats History to Keep\" must be a whole number.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(loaded());
    w->Text5->setText(QStringLiteral("30"));
    // OK applies the menu-name rule too: the ampersand before S is refused, while the one before t
    // in "Si&tes" passes further down.
    w->Text9->setText(QStringLiteral("&Sites"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The ampersand cannot precede a C, D, J, L, P, R, S or X.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(loaded());
    w->Text9->setText(QStringLiteral("Si&tes"));
    w->Combo1->setCurrentText(QStringLiteral("2"));
    w->OkButton_Click();
    ASSERT_FALSE(loaded());
    // The date and the ID of the user who asked for the rebuild are cleared together; neither may
    // be left behind alone.
    EXPECT_TRUE(parameter("Next_Disqualifications_Rebuild").isNull());
    EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
    EXPECT_EQ(parameter("Work_Increment_Minutes").toLong(), 7) << "kept unless changed";
    EXPECT_EQ(parameter("Days_Of_Stat_History").toLong(), 30);
    EXPECT_EQ(parameter("Receipt_Copies").toLong(), 2);
    EXPECT_EQ(parameter("Agency_Name_Menu").toString(), QStringLiteral("Si&tes"));

    // a user who is no administrator does not see the schedule
    core::session().IsAdministrator = false;
    // The administrator flag is read when the window opens, so it has to change before this call.
    w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->frameRebuild->isVisibleTo(w));
    w->CancelButton_Click();
}

TEST_P(OptionsTest, AnEmptiedNumberBoxStoresNoNumber)
{
    // Auto-assign is switched on so that the last number is shown as stored. With it off the box
    // would show 0 instead of 40.
    exec(QStringLiteral("UPDATE [Parameters] SET Days_Of_Stat_History = 365, Auto_Assign_File_Number = 1, "
                        "Last_File_Number_Assigned = 40 WHERE ID = 1"));
    frmOptions* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text5->text(), QStringLiteral("365"));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("40"));
    w->Text5->clear();
    w->Text4->clear();
    w->OkButton_Click();
    ASSERT_FALSE(loaded());
    // An emptied box is stored as null, not as 0. For the last file number this holds even with
    // auto-assign on: OK does not seed it again.
    EXPECT_TRUE(parameter("Days_Of_Stat_History").isNull());
    EXPECT_TRUE(parameter("Last_File_Number_Assigned").isNull());
}

// The row is written before the settings, so a failed write must leave the settings, the typed
// text and the lock as they were.
TEST_P(OptionsTest, AFailedWriteKeepsTheWindowOpenAndTheSettingsAsTheyWere)
{
    frmOptions* w = open();
    ASSERT_NE(w, nullptr);
    // The column is dropped after the window has read the row, so opening succeeds and only the
    // write fails.
    exec(QStringLiteral("ALTER TABLE [Parameters] DROP COLUMN [Officer Name]"));
    w->Text3->setText(QStringLiteral("Smith"));
    // A second change, for the settings store. It must not get there when the write of the row
    // fails.
    w->locations->txtDBLocation->setText(data_ + QStringLiteral("/other"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(loaded());
    EXPECT_EQ(w->Text3->text(), QStringLiteral("Smith"));
    EXPECT_EQ(setting("CV", "Data", "CV Data Path"), data_) << "nothing was saved";
    // The window is still open for another try, so it keeps its lock until Cancel gives it back.
    EXPECT_EQ(locks(), 1);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(OptionsTest, DataLocations)
{
    // Written in small letters, so the box stays unticked; OK then stores "No" over it.
    save("Vantrel Software", "Settings", "Laptop", QStringLiteral("yes"));
    save("CV", "Data", "Remote CV Data Path", QStringLiteral("/office/data"));
    frmOptions* w = open();
    ASSERT_NE(w, nullptr);
    DataLocationBoxes& l = *w->locations;
    // The stored path has no separator at its end, the box has one. Showing it changes neither the
    // setting nor the session's folder, which had the separator already.
    EXPECT_EQ(l.txtDBLocation->text(), data_ + u'/') << "the separator is added";
    EXPECT_EQ(core::session().DataFolder, data_ + u'/');
    EXPECT_FALSE(l.chkLaptop->isChecked()) << "only exactly \"Yes\" ticks it";

    // the remote box: refused when it equals the data box, accepted when it differs in case
    l.txtRemoteDBLocation->setText(l.txtDBLocation->text());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "CV Data Base Location and remote location must be different.");
        // Focus alone sends no event while the window is not the active one, so the FocusIn event
        // is also sent by hand. The box is checked as it is entered, and an equal path is emptied.
        l.txtRemoteDBLocation->setFocus();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(l.txtRemoteDBLocation, &in);
    }
    EXPECT_TRUE(l.txtRemoteDBLocation->text().isEmpty());
    // The path holds small letters, such as those of "data", so its upper-case form is a different
    // text. The comparison is exact because folder names can differ by case alone.
    l.txtRemoteDBLocation->setText(l.txtDBLocation->text().toUpper());
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(l.txtRemoteDBLocation, &in);
    }
    EXPECT_FALSE(l.txtRemoteDBLocation->text().isEmpty());

    // a folder picked in the view goes into the box that had the focus
    const QString common = folder().path() + QStringLiteral("/common");
    QDir().mkpath(common);
    {
        // Entering the box makes it the target of the next folder click. Without this event the
        // click would go to the remote box, the last one entered.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(l.txtCommonLocation, &in);
    }
    l.folderClicked(common);
    EXPECT_EQ(l.txtCommonLocation->text(), common + u'/');

    const QString moved = folder().path() + QStringLiteral("/moved");
    // The test does not create this folder, so the new location is accepted without a check that
    // it exists, and no system database is found there.
    l.txtDBLocation->setText(moved); // no separator typed
    // An emptied KX path is stored as empty, whereas an empty data path is refused further down.
    l.txtKXLocation->clear();
    w->OkButton_Click();
    ASSERT_FALSE(loaded());
    EXPECT_EQ(setting("CV", "Data", "CV Data Path"), moved + u'/');
    EXPECT_EQ(setting("Vantrel Software", "Settings", "Laptop"), QStringLiteral("No"));
    EXPECT_EQ(setting("CV", "Data", "CV Common Path"), common + u'/');
    EXPECT_EQ(setting("KX", "Data", "KX Data Path"), QString());
    const core::Session& s = core::session();
    // The folder and the file names built from it change at once, but the connection string still
    // names the old users database, so open work goes on where it began.
    EXPECT_EQ(s.DataFolder, moved + u'/') << "the folder values follow at once";
    EXPECT_EQ(s.UsersDatabaseFile, moved + QStringLiteral("/CV_USERS.MDB"));
    EXPECT_FALSE(s.SystemDatabaseFound);
    EXPECT_EQ(s.UsersConnectionString, users()) << "the connections stay until the next start";

    // an empty data box: said, its stored value and the session's folders stay
    w = open();
    ASSERT_NE(w, nullptr);
    // The data folder cannot do without a value, so the error is shown and the path stored by the
    // first OK stays, both in the settings and in the session.
    w->locations->txtDBLocation->clear();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "ERROR CV-1: Saving CV Data Path to settings failed with value of ''.");
        w->OkButton_Click();
    }
    EXPECT_EQ(setting("CV", "Data", "CV Data Path"), moved + u'/');
    EXPECT_EQ(core::session().DataFolder, moved + u'/');
}

INSTANTIATE_ENGINE_TESTS(OptionsTest);

} // namespace
