// The jurisdiction window: add mode, typing rules, the address look-ups,
// OK and Cancel, the record lock and the claim, and a save that fails.
#include "ReferenceTest.h"

#include "core/AddressBoxes.h"
#include "reference/frmCourtMaint.h"
#include "support/HeldWrite.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/StampsSeen.h"

#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using referencetest::ReferenceProbe;
using referencetest::ReferenceTest;
using reference::frmCourtMaint;

// Takes one jurisdiction window through opening, typing, look-ups and closing, and compares its
// boxes with the stored row and the number of locks. Opening in add mode inserts a row at once,
// which OK completes and Cancel deletes; for an existing row Cancel writes nothing. An editable
// window holds one lock until it closes, so tests end by counting locks. Conflicts come from
// direct SQL, a second connection, a held write or a ReferenceProbe. Messages raised while opening
// need their answers queued before open is called.
class JurisdictionWindowTest : public ReferenceTest {
protected:
    // Null once the window has closed. After OK the tests ask here whether it is still open before
    // they use their own pointer again.
    frmCourtMaint* window() { return ui::findForm<frmCourtMaint>(); }
};
// Also covers the last test below, which stands outside the anonymous namespace but uses the same
// fixture.
INSTANTIATE_ENGINE_TESTS(JurisdictionWindowTest);

TEST_P(JurisdictionWindowTest, ANewJurisdictionTypedAsANewUserWouldIsSavedWithItsDefaults)
{
    const int county = addType("County Court");
    frmCourtMaint* w = open<frmCourtMaint>(0, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for Jurisdiction"));
    EXPECT_EQ(count(QStringLiteral("Jurisdictions")), 1) << "add mode writes the row at once";
    EXPECT_EQ(locks(), 1);
    EXPECT_TRUE(w->chkActive->isChecked());
    EXPECT_EQ(w->DataCombo2->currentText(), QStringLiteral("United States"));
    // The country table is filtered for this box, so the count is that of the sovereign entries
    // alone.
    EXPECT_EQ(w->DataCombo2->count(), 2) << "sovereign countries only";

    type(w->Text1, QStringLiteral("district court of smith county"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("District Court Of Smith County"));
    // Leaving the office name fills the empty sort name with the same text in capitals.
    leave(w->Text1);
    EXPECT_EQ(w->Text2->text(), QStringLiteral("DISTRICT COURT OF SMITH COUNTY"));
    w->DataCombo1->setCurrentIndex(0);
    ASSERT_EQ(w->DataCombo1->currentText(), QStringLiteral("County Court"));

    // a postal code on file: city and state, then the county with that state's counties
    type(w->Text10, QStringLiteral("45501"));
    // The look-up runs on leaving the box, not while typing. It fills city and state and moves the
    // focus to the county.
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QStringLiteral("Springfield"));
    EXPECT_EQ(w->Text11->text(), QStringLiteral("OH"));
    EXPECT_EQ(w->focusWidget(), w->dcCounty);
    // The county list is filled on entering the box, from the state found a moment before. Without
    // this call there would be nothing to choose by index.
    enter(w->dcCounty);
    ASSERT_EQ(w->dcCounty->count(), 2);
    EXPECT_EQ(w->dcCounty->itemText(0), QStringLiteral("Clark"));
    w->dcCounty->setCurrentIndex(0);

    w->OkButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(cell("Office Name", id).toString(), QStringLiteral("District Court Of Smith County"));
    EXPECT_EQ(cell("Sort Name", id).toString(), QStringLiteral("DISTRICT COURT OF SMITH COUNTY"));
    EXPECT_EQ(cell("Type", id).toInt(), county);
    EXPECT_TRUE(cell("Active", id).toBool());
    EXPECT_EQ(cell("Country ID", id).toInt(), 1);
    EXPECT_EQ(cell("City", id).toString(), QStringLiteral("Springfield"));
    EXPECT_EQ(cell("County", id).toString(), QStringLiteral("Clark"));
    EXPECT_EQ(cell("Created By", id).toString(), QStringLiteral("ANN"));
    // An exact comparison works because the stamps take the fixture's fixed time.
    EXPECT_EQ(cell("Date Created", id).toDateTime(), referencetest::kNow);
    EXPECT_EQ(cell("Updated By", id).toString(), QString());
    // A first save is not an update, although the row already existed when OK was clicked: both
    // update stamps stay empty.
    EXPECT_TRUE(cell("Last Updated", id).isNull());
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionWindowTest, OnlyAnOfficeNameGivesTheDefaultsAndANullCounty)
{
    frmCourtMaint* w = open<frmCourtMaint>(0, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    type(w->Text1, QStringLiteral("mayor's court"));
    w->OkButton_Click(); // the box was never left: OK derives the sort name
    EXPECT_EQ(cell("Sort Name", id).toString(), QStringLiteral("MAYOR'S COURT"));
    // An empty county is stored as NULL and not as empty text.
    EXPECT_TRUE(cell("County", id).isNull());
    EXPECT_TRUE(cell("Type", id).isNull());
    EXPECT_EQ(cell("Country ID", id).toInt(), 1);
}

TEST_P(JurisdictionWindowTest, ProperCaseWhileTypingAndOnlyInItsBoxes)
{
    frmCourtMaint* w = open<frmCourtMaint>(0, true);
    ASSERT_NE(w, nullptr);
    struct Case {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    };
    // Only the first letter of a word is raised; the others stay as typed. So "mcDONALD town"
    // becomes "McDONALD Town", and the double space in "clerk  of court" is kept. The last three
    // boxes change nothing.
    const Case cases[] = {
        {w->Text1, "new york", "New York"},
        {w->Text8, "NEW york", "NEW York"},
        {w->Text9, "clerk  of court", "Clerk  Of Court"},
        {w->Text14, "12 main st", "12 Main St"},
        {w->Text12, "mcDONALD town", "McDONALD Town"},
        {w->Text2, "sort name", "sort name"},     // Sort Name: as typed
        {w->Text10, "k1a 0b1", "k1a 0b1"},        // Postal Code
        {w->Text15, "ext five", "ext five"},      // Phone
    };
    for (const Case& c : cases) {
        // Each case has its own box in a new record, so no earlier text gets in the way.
        type(c.box, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    w->CancelButton_Click();
}

TEST_P(JurisdictionWindowTest, PostalCodesNotOnFileAndLookupsThatDoNotRun)
{
    frmCourtMaint* w = open<frmCourtMaint>(0, true);
    ASSERT_NE(w, nullptr);
    // not on file: the city stays empty, the state is emptied, the focus moves on
    w->Text11->setText(QStringLiteral("XX"));
    type(w->Text10, QStringLiteral("00000"));
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QString());
    EXPECT_EQ(w->Text11->text(), QString());
    EXPECT_EQ(w->focusWidget(), w->dcCounty);
    // a city already there: nothing is looked up
    w->Text12->setText(QStringLiteral("Dayton"));
    // The filled city alone prevents the look-up here, so a city the user has entered is not
    // overwritten.
    w->Text10->setText(QStringLiteral("98101"));
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QStringLiteral("Dayton"));
    // no system database at start-up: nothing is looked up, no county list
    core::session().SystemDatabaseFound = false;
    // The city is emptied again, so only the missing system database can stop the look-up. The
    // postal code is still in its box.
    w->Text12->clear();
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QString());
    w->Text11->setText(QStringLiteral("WA"));
    enter(w->dcCounty);
    EXPECT_EQ(w->dcCounty->count(), 0);
    // the state by name finds its counties too
    core::session().SystemDatabaseFound = true;
    w->Text11->setText(QStringLiteral("Washington"));
    // The list is built anew on each entry, so the full state name now gives the county that "WA"
    // could not give without the database.
    enter(w->dcCounty);
    ASSERT_EQ(w->dcCounty->count(), 1);
    EXPECT_EQ(w->dcCounty->itemText(0), QStringLiteral("King"));
    w->CancelButton_Click();
    EXPECT_EQ(count(QStringLiteral("Jurisdictions")), 0);
}

TEST_P(JurisdictionWindowTest, AnEmptyCountryBoxTakesTheDefaultAndNoSystemFolderHidesIt)
{
    const int id = addJurisdiction("Xenia Municipal Court");
    exec(QStringLiteral("UPDATE Jurisdictions SET [Country ID] = NULL WHERE ID = ?"), {id});
    frmCourtMaint* w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    // Opening does not fill in a default for a stored NULL. The box stays empty until it is
    // entered.
    EXPECT_EQ(w->DataCombo2->currentText(), QString());
    enter(w->DataCombo2);
    EXPECT_EQ(w->DataCombo2->currentText(), QStringLiteral("United States"));
    // Cancel drops the default, which so far was only in the box.
    w->CancelButton_Click();

    // no system data folder: no country box; a stored country stays as it was
    core::session().SystemDataFolder.clear();
    core::session().SystemDatabaseFound = false;
    // Country 2 differs from the default 1, so a save that wrote the default would be noticed
    // below.
    exec(QStringLiteral("UPDATE Jurisdictions SET [Country ID] = 2, County = 'Far' WHERE ID = ?"), {id});
    w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    // Qt's isVisibleTo tells whether the box itself was hidden, whether or not the window is on
    // screen.
    EXPECT_FALSE(w->DataCombo2->isVisibleTo(w));
    // The stored county is shown as text even though no list of counties can be read.
    EXPECT_EQ(w->dcCounty->currentText(), QStringLiteral("Far"));
    w->Text8->setText(QStringLiteral("Clerk"));
    w->OkButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(cell("Country ID", id).toInt(), 2);
    EXPECT_EQ(cell("County", id).toString(), QStringLiteral("Far"));
    EXPECT_EQ(cell("Contact's Name", id).toString(), QStringLiteral("Clerk"));
}

TEST_P(JurisdictionWindowTest, AnEditStampsTheUpdateAndAnEmptiedCountyBecomesNull)
{
    const int id = addJurisdiction("Clark County Common Pleas");
    exec(QStringLiteral("UPDATE Jurisdictions SET State = 'OH', County = 'Clark' WHERE ID = ?"), {id});
    frmCourtMaint* w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for Clark County Common Pleas"));
    EXPECT_EQ(w->dcCounty->currentText(), QStringLiteral("Clark"));
    EXPECT_TRUE(w->OkButton->isEnabled());
    w->dcCounty->setCurrentIndex(-1);
    // Both the chosen item and the text are emptied, since the box can hold a county that is not
    // in its list.
    w->dcCounty->setEditText(QString());
    w->OkButton_Click();
    EXPECT_TRUE(cell("County", id).isNull());
    // Saving an existing row sets the update stamps, which stay empty when a new row is saved.
    EXPECT_EQ(cell("Updated By", id).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(cell("Last Updated", id).toDateTime(), referencetest::kNow);
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionWindowTest, CancelLeavesNoRowInAddModeAndTheRowAsItWasOtherwise)
{
    frmCourtMaint* w = open<frmCourtMaint>(0, true);
    ASSERT_NE(w, nullptr);
    type(w->Text1, QStringLiteral("gone"));
    w->CancelButton_Click();
    // The row written on opening is gone again, and its lock with it.
    EXPECT_EQ(count(QStringLiteral("Jurisdictions")), 0);
    EXPECT_EQ(locks(), 0);

    const int id = addJurisdiction("Kept");
    w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    type(w->Text1, QStringLiteral(" Changed"));
    w->CancelButton_Click();
    // Typed text reaches the table only through OK, so Cancel has nothing to restore in an
    // existing row.
    EXPECT_EQ(cell("Office Name", id).toString(), QStringLiteral("Kept"));
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionWindowTest, AFailedSaveKeepsTheWindowWithWhatWasTypedAndTheRowUnchanged)
{
    const int id = addJurisdiction("Riverside Municipal Court");
    frmCourtMaint* w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    w->Text1->setText(QStringLiteral("Riverside Court"));
    // another workstation changed the office name since the window read it
    exec(QStringLiteral("UPDATE Jurisdictions SET [Office Name] = 'Changed Elsewhere' WHERE ID = ?"), {id});
    {
        ScriptedBoxes boxes;
        // Two messages follow each other: the error itself, then the statement that nothing was
        // saved.
        boxes.answer(ui::vbOK, "during record update");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    ASSERT_EQ(window(), w) << "the window stays open";
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Riverside Court"));
    // The other workstation's name stands: the save neither overwrites it nor stores part of the
    // row.
    EXPECT_EQ(cell("Office Name", id).toString(), QStringLiteral("Changed Elsewhere"));
    EXPECT_EQ(locks(), 1) << "and keeps its lock";
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(cell("Office Name", id).toString(), QStringLiteral("Changed Elsewhere"));

    // What follows relies on SQLite letting only one connection write to the whole database at a
    // time.
    if (!isSqlite())
        return;
    // the database held by another writer, and the retry given up
    w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    w->Text8->setText(QStringLiteral("Clerk"));
    // The held write touches Cases, a different table, and still blocks the save because SQLite
    // locks the database and not the row.
    testenv::HeldWrite writer(connectionString(), QStringLiteral("UPDATE Cases SET Notes = 'busy'"));
    {
        ScriptedBoxes boxes;
        // Cancel ends the retry. The save fails, and the window stays open with what was typed.
        boxes.answer(ui::vbCancel, "Then click OK to continue or click Cancel to quit.");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    // The write has to be let go before the second OK. That click then saves the same window with
    // nothing typed again.
    writer.release();
    ASSERT_EQ(window(), w);
    EXPECT_TRUE(cell("Contact's Name", id).isNull());
    w->OkButton_Click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(cell("Contact's Name", id).toString(), QStringLiteral("Clerk"));
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionWindowTest, ARowGoneSaysSoAndLeavesNoWindowAndNoLock)
{
    ScriptedBoxes boxes;
    // No row was added, so record 42 cannot exist. The message comes during the opening, and open
    // then returns null.
    boxes.answer(ui::vbOK, "Internal Error: Unable to re-read record #42.");
    EXPECT_EQ(open<frmCourtMaint>(42), nullptr);
    EXPECT_EQ(locks(), 0);
}

TEST_P(JurisdictionWindowTest, WhichReadOnlyViewReleasesTheLock)
{
    const int id = addJurisdiction("Warren County Court");
    // someone else's record lock: read-only, OK disabled, their lock stays
    lockAs("BOB", "Jurisdictions", id);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        frmCourtMaint* w = open<frmCourtMaint>(id);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->editable());
        // For a read-only record OK stays in sight and is only disabled.
        EXPECT_TRUE(w->OkButton->isVisibleTo(w));
        EXPECT_FALSE(w->OkButton->isEnabled());
        EXPECT_FALSE(w->Text1->isEnabled());
        EXPECT_FALSE(w->DataCombo1->isEnabled());
        EXPECT_FALSE(w->chkActive->isEnabled());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for Warren County Court"));
        w->CancelButton_Click();
    }
    // This is BOB's lock. Closing the read-only view leaves it in place.
    EXPECT_EQ(locks(), 1);
    // His lock is cleared, so that from here on only the claim on the row can make the window
    // read-only.
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));

    // the row claimed by another connection: read-only, and the lock taken
    // for it released at once
    db::Connection other;
    other.Open(connectionString());
    db::Recordset editing;
    editing.Open(QStringLiteral("SELECT * FROM Jurisdictions WHERE ID = ?"), other, db::CursorType::Keyset,
                 db::LockType::Optimistic, {db::Value(id)});
    // Assigning a field without an Update leaves the edit pending on the other connection, and
    // that holds the row.
    editing[u"Notes"] = QStringLiteral("busy");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        // With SQLite a second message follows, listing the computers in use, so the number of
        // answers depends on the engine.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        frmCourtMaint* w = open<frmCourtMaint>(id);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->OkButton->isEnabled());
        // Counted while the window is still open: the lock was given back during opening and not
        // by the Cancel below.
        EXPECT_EQ(locks(), 0);
        w->CancelButton_Click();
    }
    EXPECT_EQ(locks(), 0);
    // The pending edit is dropped only at the end, since the window had to find the row claimed.
    editing.CancelUpdate();
}

TEST_P(JurisdictionWindowTest, ASecondWorkstationGetsTheHoldersMessageAndAReadOnlyWindow)
{
    const int id = addJurisdiction("Greene County Juvenile Court");
    frmCourtMaint* w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->editable());
    ReferenceProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    // The probe returns the state of its window and, after the bar, the message it was shown. Only
    // the start and the end are compared, because a time stands between them.
    const QString answer = other.send(QStringLiteral("open %1").arg(id));
    EXPECT_TRUE(answer.startsWith(QLatin1String("ok readonly | ANN started updating this record at "))) << answer.toStdString();
    EXPECT_TRUE(answer.contains(QLatin1String("on workstation WS1."))) << answer.toStdString();
    EXPECT_EQ(other.send(QStringLiteral("cancel")), "ok closed");
    EXPECT_EQ(locks(), 1) << "the holder's lock stays";
    w->Text8->setText(QStringLiteral("Clerk"));
    // BOB's window has come and gone in the meantime, and the holder's save still goes through.
    w->OkButton_Click();
    EXPECT_EQ(cell("Contact's Name", id).toString(), QStringLiteral("Clerk"));
    EXPECT_EQ(locks(), 0);
    // The save released the lock, so the second workstation now gets the same record for editing.
    EXPECT_EQ(other.send(QStringLiteral("open %1").arg(id)), "ok editable");
    EXPECT_EQ(other.send(QStringLiteral("cancel")), "ok closed");
    EXPECT_EQ(locks(), 0);
}

} // namespace

// The window binds its stamp labels in its own order; they still read as
// the others': each date beside its caption, its user under it.
TEST_P(JurisdictionWindowTest, TheStampsStandUnderTheirCaptions)
{
    // The creation date is later than the update date on purpose. With different years and users,
    // a swapped label shows: exchanged dates, for example, would read "2025 ANN / 2026 BOB".
    const int id =
        insert(QStringLiteral("Jurisdictions"), {{"Office Name", db::Value("Clark County Court")},
                                                 {"Country ID", db::Value(1)},
                                                 {"Created By", db::Value("ANN")},
                                                 {"Date Created", db::Value(QDateTime(QDate(2026, 3, 4), QTime(9, 0)))},
                                                 {"Updated By", db::Value("BOB")},
                                                 {"Last Updated", db::Value(QDateTime(QDate(2025, 5, 6), QTime(17, 0)))}});
    frmCourtMaint* w = open<frmCourtMaint>(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(testenv::stampsRead(w), QStringLiteral("2026 ANN / 2025 BOB"));
}
