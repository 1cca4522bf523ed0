// The agency windows offscreen on both engines: the list, the agency window
// with its lock, checks, queue and map, the skill entry, the combine window
// and the detail listing, with message boxes answered by the test.
#include "agencies/AgencyHooks.h"
#include "agencies/AgencyHours.h"
#include "agencies/AgencyMaintTabs.h"
#include "agencies/frmAgencyDetailList.h"
#include "agencies/frmAgencyList.h"
#include "agencies/frmAgencyMaint.h"
#include "agencies/frmAgencyMap.h"
#include "agencies/frmAgencySkillMaint.h"
#include "agencies/frmCombineAgencies.h"
#include "platform/db/LayerSettings.h"
#include "platform/report/Output.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "reports/Launchers.h"
#include "support/HeldWrite.h"
#include "support/ScreenFit.h"
#include "support/WindowInput.h"

#include "AgenciesTest.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>

namespace {

using namespace agencies;

// Drives the agency windows through their own handlers and controls and then reads the database to
// see what was stored. A test sets an open request, activates the window, fills its boxes and
// clicks OK or Cancel; findForm returning null afterwards means the window has closed. Expected
// message boxes are queued in ScriptedBoxes before the click that raises them. The tests also
// follow the record lock, which is held while an agency is open for editing and must be gone once
// its window closes.
class AgencyWindowTest : public agencytest::AgenciesTest {
protected:
    void SetUp() override
    {
        AgenciesTest::SetUp();
        makeSystemDatabase();
    }
    // A test stopped by an ASSERT leaves its window open, and the tests that use the list do not
    // close it. Both are unloaded here, before the base fixture takes down what lies beneath them.
    void TearDown() override
    {
        for (ui::Form* f :
             {static_cast<ui::Form*>(ui::findForm<frmAgencyMaint>()), static_cast<ui::Form*>(ui::findForm<frmAgencyList>())})
            if (f)
                f->unload();
        AgenciesTest::TearDown();
    }

    // Loads an agency the way the program does: the request is set first, then activation acts on
    // it. The window is looked up again instead of returning the reference, so one that closed
    // itself while loading comes back as null. With addMode the id is ignored.
    frmAgencyMaint* open(int id, bool addMode = false)
    {
        auto& w = ui::form<frmAgencyMaint>();
        w.setOpenRequest(addMode ? core::OpenRequest::newRecord() : core::OpenRequest::record(id));
        w.Form_Activate();
        return ui::findForm<frmAgencyMaint>();
    }
    // Delivers the focus-out event directly, so a box's leave handling runs although the window
    // never had the real focus.
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    // A column name cannot be bound as a parameter, so it is put into the text in brackets, which
    // also allows names with spaces. The ID is bound.
    db::Value cell(const char* column, int id)
    {
        return value(QStringLiteral("SELECT [%1] FROM Agencies WHERE ID = ?").arg(QString::fromLatin1(column)), {db::Value(id)});
    }
    qint64 queued(int id) { return count(QStringLiteral("Disqualifications_Queue"), QStringLiteral("WHERE Table_ID = ?"), {id}); }
};
INSTANTIATE_ENGINE_TESTS(AgencyWindowTest);

// Stored values longer than their boxes are shown and saved whole.
TEST_P(AgencyWindowTest, StoredValuesLongerThanTheirBoxesAreKeptWhole)
{
    const int id = agency(QStringLiteral("Parks"), QStringLiteral("[Phone Number]"), {db::Value("(795) 378-9102")});
    frmAgencyMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().Text19->text(), QStringLiteral("(795) 378-9102"));
    // Nothing was typed, but OK still writes the boxes back. A box that had cut the number on
    // loading would damage it here.
    w->OkButton_Click();
    ASSERT_EQ(ui::findForm<frmAgencyMaint>(), nullptr);
    EXPECT_EQ(cell("Phone Number", id).toString(), QStringLiteral("(795) 378-9102"));
}

// A number box holding what its column cannot take is named, with why,
// before anything reaches the database; the window stays with the text.
TEST_P(AgencyWindowTest, ANumberBoxTheColumnCannotTakeIsNamedAndNothingIsSaved)
{
    const int id = agency(QStringLiteral("Parks"));
    frmAgencyMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // The first text is not a number, and the second is one but lies above 2147483647, the largest
    // value of a 32-bit integer.
    for (const char* pasted : {"12a", "3000000000"}) {
        SCOPED_TRACE(pasted);
        // Raises the box's own length limit so that the ten digits of the second text arrive uncut
        // and the range check is what stops them.
        w->controls().Text16->setMaxLength(20);
        w->controls().Text16->setText(QString::fromLatin1(pasted));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The Alternate Phone Extension box needs a whole number from -2147483648 to 2147483647;");
        w->OkButton_Click();
        ASSERT_EQ(ui::findForm<frmAgencyMaint>(), w);
    }
    // Still Null after two refused saves. The corrected value is then saved from the same window,
    // so a refusal does not spoil it.
    EXPECT_TRUE(cell("Alternate_Phone_Extension", id).isNull());
    w->controls().Text16->setText(QStringLiteral("42"));
    w->OkButton_Click();
    ASSERT_EQ(ui::findForm<frmAgencyMaint>(), nullptr);
    EXPECT_EQ(cell("Alternate_Phone_Extension", id).toInt(), 42);
}

// Delete in the search box acts on the row chosen as the key goes down (not
// on the first row of the list read again for the changed text), and the
// question names the agency.
TEST_P(AgencyWindowTest, DeleteInTheSearchBoxRemovesTheAgencyChosenAsTheKeyGoesDown)
{
    const int apple = agency(QStringLiteral("Apple Farm"));
    const int banana = agency(QStringLiteral("Banana Stand"));
    auto& list = ui::form<frmAgencyList>();
    list.txtSearchString->setText(QStringLiteral("Ba"));
    // Reads the list for "Ba" at once, so that Banana Stand is the chosen row before the key is
    // pressed.
    list.RefreshList();
    ASSERT_EQ(list.grdAgencies->text(0, 1), QStringLiteral("Banana Stand"));
    list.txtSearchString->setCursorPosition(0); // Delete takes the "B": the list becomes "a..."
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?\n\nBanana Stand");
        QTest::keyClick(list.txtSearchString, Qt::Key_Delete);
    }
    // The key did both jobs: it edited the text and removed the agency. Apple Farm is what a list
    // read for "a" would offer first, so its survival shows that the row was fixed before the text
    // changed.
    EXPECT_EQ(list.txtSearchString->text(), QStringLiteral("a"));
    EXPECT_EQ(count(QStringLiteral("Agencies"), QStringLiteral("WHERE ID = ?"), {banana}), 0);
    EXPECT_EQ(count(QStringLiteral("Agencies"), QStringLiteral("WHERE ID = ?"), {apple}), 1);
}

// A new agency's first save stamps its creation; the update pair stays Null
// until it is saved again.
TEST_P(AgencyWindowTest, ANewAgencysFirstSaveLeavesTheUpdateStampsNull)
{
    frmAgencyMaint* w = open(0, true);
    ASSERT_NE(w, nullptr);
    // Taken while the window is open, because OK closes it and the ID is needed to find the row
    // afterwards.
    const int id = w->DataID();
    w->controls().Text8->setText(QStringLiteral("Parks"));
    w->OkButton_Click();
    ASSERT_EQ(ui::findForm<frmAgencyMaint>(), nullptr);
    EXPECT_EQ(cell("Created By", id).toString(), QStringLiteral("ANN"));
    EXPECT_FALSE(cell("Date Created", id).isNull());
    EXPECT_TRUE(cell("Updated By", id).isNull());
    EXPECT_TRUE(cell("Last Updated", id).isNull());
    // The second save changes no field, yet it fills in the update stamp: it depends on saving
    // again, not on an edit.
    w = open(id);
    ASSERT_NE(w, nullptr);
    w->OkButton_Click();
    EXPECT_EQ(cell("Updated By", id).toString(), QStringLiteral("ANN"));
}

TEST_P(AgencyWindowTest, ANewAgencyFromTheListAndCancelLeavesNoRow)
{
    auto& list = ui::form<frmAgencyList>();
    list.RefreshList();
    // Insert in the grid opens the agency window for a new record. Activation is then called by
    // hand, as in open(), before the ID is read.
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(list.grdAgencies, &insert);
    frmAgencyMaint* w = ui::findForm<frmAgencyMaint>();
    ASSERT_NE(w, nullptr);
    w->Form_Activate();
    const int id = w->DataID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(cell("Country ID", id).toInt(), 1) << "the row is written at once";
    EXPECT_EQ(w->windowTitle(), u"Detail for Agency");
    EXPECT_EQ(w->controls().SSIndexTab1->currentIndex(), int(AgencyMaintTabs::Notes));
    // The new row exists and is locked before anything is typed, so Cancel has to delete the row
    // as well as give up the lock.
    EXPECT_EQ(locks(), 1);
    w->CancelButton_Click();
    EXPECT_EQ(count(QStringLiteral("Agencies")), 0);
    EXPECT_EQ(locks(), 0);
}

TEST_P(AgencyWindowTest, TheFocusStartsWhereThereIsSomethingToType)
{
    // Does not use open(), because the focus is settled only when the window is shown, and the
    // helper does that.
    auto& w = ui::form<frmAgencyMaint>();
    w.setOpenRequest(core::OpenRequest::newRecord());
    QWidget* focus = testenv::focusOnceShown(w);
    ASSERT_NE(focus, nullptr);
    EXPECT_NE(focus, w.controls().Text3) << "not the read-only Database ID";
    EXPECT_TRUE(focus->isEnabled());
    // The focus may also land on something other than a line edit; the read-only test applies only
    // to line edits.
    if (auto* box = qobject_cast<QLineEdit*>(focus))
        EXPECT_FALSE(box->isReadOnly());
    w.CancelButton_Click();
}

TEST_P(AgencyWindowTest, ACancelThatCannotDeleteTheNewAgencyKeepsTheWindowUsable)
{
    // Short limits, 50 milliseconds and one second, so that the blocked delete gives up soon
    // instead of holding up the test.
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    frmAgencyMaint* w = open(0, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    // another connection's write keeps the new row busy
    testenv::HeldWrite other(connectionString(), QStringLiteral("UPDATE Agencies SET Notes = 'held' WHERE ID = ?"),
                             {db::Value(id)});
    {
        // The delete meets the held row and asks whether to go on waiting; Cancel in that box
        // gives up the delete, not the window.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbCancel, "Check other");
        w->CancelButton_Click();
    }
    ASSERT_EQ(ui::findForm<frmAgencyMaint>(), w) << "the window stays";
    EXPECT_EQ(count(QStringLiteral("Agencies")), 1);
    // The buttons have to work again after the failed delete, or the person would be stuck in a
    // window that can be neither saved nor closed.
    EXPECT_TRUE(w->controls().CancelButton->isEnabled());
    EXPECT_TRUE(w->controls().OkButton->isEnabled());
    EXPECT_TRUE(w->controls().cmdListing->isEnabled());
    other.release();
    // With the row free, the same Cancel now deletes it, closes the window and releases the lock.
    w->CancelButton_Click();
    EXPECT_EQ(ui::findForm<frmAgencyMaint>(), nullptr);
    EXPECT_EQ(count(QStringLiteral("Agencies")), 0);
    EXPECT_EQ(locks(), 0);
}

TEST_P(AgencyWindowTest, ANewAgencyIsCheckedAndSaved)
{
    frmAgencyMaint* w = open(-1, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    w->controls().Text8->setText(QStringLiteral("Helping Hands"));
    // Setting the text alone does not look anything up; the lookup belongs to leaving the box,
    // which the next line imitates.
    w->controls().Text10->setText(QStringLiteral("30161"));
    leave(w->controls().Text10); // city and state from the postal code
    EXPECT_EQ(w->controls().Text12->text(), u"Rome");
    EXPECT_EQ(w->controls().Text11->text(), u"GA");
    EXPECT_EQ(w->controls().Text21->text(), u"GA");
    w->controls().dcCounty->setBoundText(db::Value(QStringLiteral("Floyd")));
    EXPECT_EQ(w->controls().dcCounty->currentText(), u"Floyd");
    // From here on two mistakes are made one after the other, each with its own message. After
    // each refusal the same window is corrected and OK is clicked again.
    w->hours->days[1]->setChecked(true); // Monday
    w->hours->opening[1]->setTime(QTime(9, 0));
    // Equal times are refused, since closing has to be at least one minute boundary after opening.
    w->hours->closing[1]->setTime(QTime(9, 0));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The closing time must be after the opening time.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(w->isLoaded());
    w->hours->closing[1]->setTime(QTime(17, 0));
    w->controls().Text6->setText(QStringLiteral("hands@"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "An e-mail cannot end with an @ character.");
        w->OkButton_Click();
    }
    w->controls().Text6->setText(QStringLiteral("hands@site.org"));
    w->OkButton_Click();
    EXPECT_FALSE(ui::findForm<frmAgencyMaint>());
    EXPECT_EQ(cell("Name", id).toString(), u"Helping Hands");
    // The sort name is not typed anywhere; the save derives it from the name in capitals.
    EXPECT_EQ(cell("Sort Name", id).toString(), u"HELPING HANDS");
    EXPECT_EQ(cell("City", id).toString(), u"Rome");
    EXPECT_EQ(cell("County", id).toString(), u"Floyd");
    EXPECT_TRUE(cell("Open_On_Monday", id).toBool());
    EXPECT_EQ(cell("Monday_Start_Time", id).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(9, 0)));
    EXPECT_EQ(cell("Monday_End_Time", id).toDateTime(), QDateTime(QDate(1899, 12, 30), QTime(17, 0)));
    EXPECT_TRUE(cell("Tuesday_Start_Time", id).isNull()) << "a closed day keeps no times";
    EXPECT_EQ(cell("Created By", id).toString(), u"ANN");
    EXPECT_TRUE(cell("Last Updated", id).isNull());
    EXPECT_EQ(locks(), 0);
    // No exclusion was ticked, so saving a new agency does not ask for a rebuild of its
    // disqualification list.
    EXPECT_EQ(queued(id), 0);

    // found again, with its stamps and times
    w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), u"Detail for Helping Hands");
    EXPECT_EQ(w->hours->opening[1]->time(), QTime(9, 0));
    // Tuesday was stored without times. The window shows 8:00 for it but keeps the box disabled,
    // because the day is not ticked.
    EXPECT_EQ(w->hours->opening[2]->time(), QTime(8, 0));
    EXPECT_FALSE(w->hours->opening[2]->isEnabled());
    EXPECT_EQ(w->controls().Label4->text(), u"ANN");
    w->OkButton_Click();
    EXPECT_EQ(cell("Updated By", id).toString(), u"ANN");
}

TEST_P(AgencyWindowTest, AnotherWorkstationsLockGivesAReadOnlyWindow)
{
    const int id = agency(QStringLiteral("Park"));
    lockedElsewhere(QStringLiteral("Agencies"), id);
    frmAgencyMaint* w = nullptr;
    {
        // The notice appears while the window loads, so its answer has to be queued before open()
        // is called.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open(id);
    }
    ASSERT_NE(w, nullptr);
    // The window is never shown here, so plain isVisible() would be false for any button.
    // isVisibleTo() asks whether the button would appear if the window did.
    EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->controls().Text8->isEnabled());
    EXPECT_FALSE(w->controls().cmdMap[0]->isEnabled());
    // Closing the read-only window must not clear the lock, because it belongs to the other
    // workstation.
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 1) << "BOB's lock stays";
}

TEST_P(AgencyWindowTest, ExclusionChangesAreQueuedOnce)
{
    const int id = agency(QStringLiteral("Park"));
    frmAgencyMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // ticked and cleared again: nothing to rebuild
    w->controls().Check1->setChecked(true);
    w->controls().Check1->setChecked(false);
    // The flags at saving are compared with those at loading, so a tick that was taken back leaves
    // no difference. No box is expected, and none is queued.
    w->OkButton_Click();
    EXPECT_EQ(queued(id), 0);

    w = open(id);
    w->tabs->chkNoDrugOffenders->setChecked(true);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The disqualification list for this agency has been queued for rebuilding later.");
        w->OkButton_Click();
    }
    EXPECT_EQ(queued(id), 1);
    EXPECT_TRUE(cell("No_Drug_Offenders", id).toBool());

    // Opened again with the queue row still waiting: the window says so in its status line.
    w = open(id);
    EXPECT_EQ(w->controls().lblQueueStatus->text(), u"Disqualified Clients scheduled to be rebuilt later");
    // A different exclusion is a real change and asks for a rebuild again, but the waiting row
    // already covers it, so a second one is not added.
    w->controls().Check1->setChecked(true);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The disqualification list for this agency has already been queued.");
        w->OkButton_Click();
    }
    EXPECT_EQ(queued(id), 1);

    // the rebuild command queues without a change
    exec(QStringLiteral("DELETE FROM Disqualifications_Queue"));
    w = open(id);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "has been queued for rebuilding later.");
        // Nothing differs from the stored flags this time; the request alone queues the agency.
        // The command also closes the window, as OK does.
        w->cmdRebuild_Click();
    }
    EXPECT_FALSE(ui::findForm<frmAgencyMaint>());
    EXPECT_EQ(queued(id), 1);
}

TEST_P(AgencyWindowTest, AFailedWriteKeepsTheWindowAndQueuesNothing)
{
    const int id = agency(QStringLiteral("Park"));
    frmAgencyMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    // A changed exclusion would queue a rebuild if the save went through, which makes the empty
    // queue below meaningful.
    w->tabs->chkNoSexOffenders->setChecked(true);
    w->controls().Text8->setText(QStringLiteral("Park West"));
    // Changes the same column behind the window's back, after it was loaded and before it is
    // saved, so the update no longer finds the row as it was read.
    exec(QStringLiteral("UPDATE Agencies SET Name = 'Changed' WHERE ID = ?"), {id}); // changed meanwhile
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(ui::findForm<frmAgencyMaint>());
    EXPECT_EQ(w->controls().Text8->text(), u"Park West");
    // The queue row depends on a successful save. Otherwise a rebuild would be scheduled for
    // exclusions that were not stored.
    EXPECT_EQ(queued(id), 0);
    // The window keeps its lock, along with the typed text, until Cancel closes it.
    EXPECT_EQ(locks(), 1);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(AgencyWindowTest, AMapIsAddedAndViewed)
{
    const int id = agency(QStringLiteral("Park"));
    const QString file = folder().path() + QStringLiteral("/map.png");
    // The unusual size of 40 by 30 is what identifies the picture when it is read back from the
    // database.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    frmAgencyMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "No map available.");
        // Index 1 views the map and index 0 adds or updates it. Without a stored map, viewing ends
        // in a message.
        w->cmdMap_Click(1);
    }
    // The window picks up the chosen file from this property on its next activation, so setting it
    // and activating takes the place of the dialog.
    w->setProperty("Photo", file); // the picture dialog's answer
    w->Form_Activate();
    EXPECT_FALSE(cell("Map", id).isNull());
    EXPECT_TRUE(QFile::exists(file)) << "a file the person chose stays";
    EXPECT_EQ(w->controls().cmdMap[0]->text(), u"&Update Map");
    // Storing the map loads the agency anew; the window must come out of that still editable and
    // holding exactly one lock.
    EXPECT_TRUE(w->editable()) << "loaded and locked again";
    EXPECT_EQ(locks(), 1);
    w->cmdMap_Click(1);
    auto* map = ui::findForm<frmAgencyMap>();
    ASSERT_NE(map, nullptr);
    map->LoadAgencyMap();
    // The same size as the file shows that the stored bytes are still a readable picture.
    ASSERT_TRUE(map->imgPicture->pixmap().toImage().size() == QSize(40, 30));
    map->unload();
    w->CancelButton_Click();
}

TEST_P(AgencyWindowTest, TheTabsListTheAgencysRows)
{
    const int id = agency(QStringLiteral("Park"));
    const int ann = client(QStringLiteral("Abel"));
    disqualification(id, ann, true);
    schedule(id, ann);
    agencySkill(id, skill(QStringLiteral("Painting")));
    frmAgencyMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->controls().SSIndexTab1->isTabVisible(AgencyMaintTabs::Projects));
    // Each tab is brought to the front before its grid is read, so the rows are checked as the
    // person would find them.
    w->tabs->showTab(AgencyMaintTabs::Disqualified);
    EXPECT_EQ(w->tabs->dgBlacklist->text(0, 3), u"Abel");
    w->tabs->showTab(AgencyMaintTabs::Skills);
    EXPECT_EQ(w->tabs->grdSkills->text(0, 1), u"Painting");
    w->tabs->showTab(AgencyMaintTabs::Schedules);
    EXPECT_TRUE(w->tabs->Command1->isEnabled());
    // The agency's one schedule is active, so choosing Complete empties the grid and leaves
    // nothing to update or remove.
    w->tabs->optSchedule[2]->click(); // Complete
    EXPECT_FALSE(w->tabs->ScheduleUpdateButton->isEnabled());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        w->tabs->RemoveWorkSchedule();
        // Insert is answered with a message instead of a new row, because a schedule needs a case
        // to belong to.
        boxes.answer(ui::vbOK, "You can add work schedules only under a case.");
        QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
        QApplication::sendEvent(w->tabs->ScheduleGrid, &insert);
    }
    w->CancelButton_Click();
}

TEST_P(AgencyWindowTest, TheSkillEntryWantsAnAgencyAndASkill)
{
    const int id = agency(QStringLiteral("Park"));
    const int painting = skill(QStringLiteral("Painting"));
    auto& w = ui::form<frmAgencySkillMaint>();
    // The entry is opened from an agency, so the agency box is already decided and disabled and
    // only the skill is left to choose.
    w.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::AgencyID, id));
    w.Form_Activate();
    EXPECT_FALSE(w.DataCombo2->isEnabled());
    EXPECT_TRUE(w.DataCombo1->isEnabled());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Please choose the skill of this skill entry.");
        w.OkButton_Click();
    }
    ASSERT_TRUE(ui::findForm<frmAgencySkillMaint>());
    w.DataCombo1->setBoundText(db::Value(painting));
    w.OkButton_Click();
    EXPECT_FALSE(ui::findForm<frmAgencySkillMaint>());
    EXPECT_EQ(count(QStringLiteral("[Agency/Skills Cross Reference]"), QStringLiteral("WHERE [Agency ID] = ? AND [Skill ID] = ?"),
                    {id, painting}),
              1);

    // The same window opened from the other side: the skill is given, and now the agency is the
    // missing half.
    auto& fromSkill = ui::form<frmAgencySkillMaint>();
    fromSkill.setOpenRequest(core::OpenRequest::newRecord().with(core::Parent::SkillID, painting));
    fromSkill.Form_Activate();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Please choose the agency of this skill entry.");
        fromSkill.OkButton_Click();
    }
    fromSkill.CancelButton_Click();
    // The count of one is the entry saved earlier. The second entry's row was already written when
    // its window opened, so Cancel had to delete it.
    EXPECT_EQ(count(QStringLiteral("[Agency/Skills Cross Reference]")), 1) << "Cancel removed the new row";
}

TEST_P(AgencyWindowTest, TheCombineWindow)
{
    const int from = agency(QStringLiteral("Old Park"), QStringLiteral("[Address Line 1], City, State"),
                            {QStringLiteral("1 Elm"), QStringLiteral("Rome"), QStringLiteral("GA")});
    const int into = agency(QStringLiteral("Park"));
    schedule(from, client(QStringLiteral("Abel")));
    auto& w = ui::form<frmCombineAgencies>();
    // The box accepts IDs only. The event carries its text, as a real key press does, so without
    // the filter the "a" would be inserted.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(w.Text1[0], &letter);
    EXPECT_TRUE(w.Text1[0]->text().isEmpty()) << "a letter is dropped";
    // Changing the text is enough to look the agency up; name, address and town appear without
    // leaving the box.
    w.Text1[0]->setText(QString::number(from));
    EXPECT_EQ(w.Label2[0]->text(), u"Old Park");
    EXPECT_EQ(w.Label2[1]->text(), u"1 Elm");
    // The agency was stored without a postal code, and the expected line keeps the space after the
    // state.
    EXPECT_EQ(w.Label2[2]->text(), u"Rome GA ");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must first provide a destination ID.");
        w.CombineAgencies();
    }
    // An ID without an agency is reported in the name label as soon as it is typed, before any
    // combining is tried.
    w.Text1[1]->setText(QStringLiteral("999"));
    EXPECT_EQ(w.Label3[0]->text(), u"ID not on File");
    w.Text1[1]->setText(QString::number(into));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Combine complete.");
        w.CombineAgencies();
    }
    // The boxes are emptied after a combine, so the same pair is not left standing for a second
    // click.
    EXPECT_TRUE(w.Text1[0]->text().isEmpty());
    // The schedule written for the old agency now belongs to the destination, whose notes record
    // the transfer.
    EXPECT_EQ(count(QStringLiteral("[Work Schedules]"), QStringLiteral("WHERE [Agency ID] = ?"), {into}), 1);
    EXPECT_TRUE(value(QStringLiteral("SELECT Notes FROM Agencies WHERE ID = ?"), {into}).toString().startsWith(u"Transferred "));
    w.unload();
}

TEST_P(AgencyWindowTest, TheDetailListingPrintsToAFileAndCancelPrintsNothing)
{
    const int id = agency(QStringLiteral("Park"));
    const QString pdf = folder().path() + QStringLiteral("/listing.pdf");
    auto& w = ui::form<frmAgencyDetailList>();
    // The caller fills in the agency and the two title lines before Proceed; the titles turn up in
    // the printed text below.
    w.AgencyID = id;
    w.TitleLine1 = QStringLiteral("Helping Hands");
    w.TitleLine2 = QStringLiteral("Agency Detail Report");
    // The hook stands in for the print dialog. Returning false means the person cancelled, after
    // which the window must stay open and usable.
    report::setPrintDialogHook([](QPrinter&) { return false; });
    w.ProceedButton_Click();
    EXPECT_TRUE(ui::findForm<frmAgencyDetailList>()) << "the window stays";
    EXPECT_TRUE(w.ProceedButton->isEnabled());
    EXPECT_TRUE(w.CancelButton->isEnabled());
    EXPECT_FALSE(QFile::exists(pdf));
    // Accepts the dialog and sends the output to a PDF file, so the listing can be checked without
    // a printer.
    report::setPrintDialogHook([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    w.ProceedButton_Click();
    // The hook is not tied to this window, so it is cleared before anything else can print through
    // it.
    report::setPrintDialogHook({});
    EXPECT_FALSE(ui::findForm<frmAgencyDetailList>());
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF begins with this signature, which shows that a real document was written even where
    // its text cannot be extracted.
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
    // the printed text, where a PDF text tool is installed
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // The text check is optional: without the tool the test still passes on the signature alone.
    if (!pdftotext.isEmpty()) {
        QProcess p;
        p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        // An agency with almost no data still prints its headings, with phrases such as "No Active
        // Work Schedules" in place of the empty lists, and fits on one page.
        for (const char* expected :
             {"Run by ANN", "Helping Hands", "Page 1", "Agency Detail Report", "Park", "Hours of Operation", "Not on File",
              "Worker Criteria:", "No Disqualified Clients", "No Active Work Schedules"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(u"Page 2"));
    }

    // an agency that is gone
    auto& again = ui::form<frmAgencyDetailList>();
    // This ID was not inserted, so the report has to stop with a message. Whatever the printer may
    // have started is discarded through the null device.
    again.AgencyID = 123;
    report::setPrintDialogHook([](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/dev/null"));
        return true;
    });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unable to read Agency ID 123. Report cancelled.");
        again.ProceedButton_Click();
    }
    // Cleared again, so that the hook which throws its output away does not reach a later test.
    report::setPrintDialogHook({});
}

TEST_P(AgencyWindowTest, TheWindowFitsAScreen1280PixelsWide)
{
    frmAgencyMaint* w = open(-1, true);
    ASSERT_NE(w, nullptr);
    // Measured on a new, unsaved agency; Cancel then removes the row that opening the window had
    // written.
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    w->CancelButton_Click();
}

} // namespace
