// Office locations: the list with the default location and locations in use
// kept, and the window with its address look-up and stamps.
#include "ReferenceTest.h"

#include "core/MenuTargets.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTables.h"
#include "reference/ReferenceWindows.h"
#include "reference/frmOfficeLocationMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/StampsSeen.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using reference::frmOfficeLocationMaint;
using reference::frmOfficeLocationsList;
using referencetest::ReferenceTest;

// Drives the office locations list and its detail window through key and focus events against a
// real test database, then reads the rows back to see what was stored. Every test starts from the
// one row that SetUp adds, and the removal rules treat its ID 1 as the default. The list side goes
// through list() and removeAt(), the detail side through open(), and message boxes are scripted
// before the action that raises them. A detail window holds a record lock while it edits, so the
// lock counts are read after OK or Cancel.
class OfficeLocationTest : public ReferenceTest {
protected:
    // Named in the constructor because it runs before SetUp, where the base class makes the main
    // tables.
    OfficeLocationTest() { alsoMakeMainTables({"Office_Locations"}); }
    void SetUp() override
    {
        // The base goes first, as it makes the table this row is written to. Being the first row
        // in an empty table, it gets ID 1.
        ReferenceTest::SetUp();
        addLocation("Main Office"); // ID 1, the default
    }
    // Returns the new row's ID. Country 1 is the United States in the system database that the
    // base class fills.
    int addLocation(const char* name)
    {
        return insert(QStringLiteral("Office_Locations"), {{"Location_Name", db::Value(name)}, {"Country_ID", db::Value(1)}});
    }
    db::Value column(const char* name, int id) { return cell(name, id, "Office_Locations"); }
    // Registers the windows before asking for one by name, then rereads the list so that rows
    // added by the test are in the grid. The result is null when no list window opened, so callers
    // assert on it first.
    frmOfficeLocationsList* list()
    {
        reference::RegisterReferenceWindows();
        core::openMenuTarget(QStringLiteral("frmOfficeLocationsList"));
        auto* l = ui::findForm<frmOfficeLocationsList>();
        if (l)
            l->RefreshList();
        return l;
    }
    // Reads the name column from top to bottom, so a comparison checks the order of the rows as
    // well as their content.
    static QStringList names(frmOfficeLocationsList* l)
    {
        QStringList out;
        for (int r = 0; r < l->grid()->gridModel().rowCount(); ++r)
            out << l->grid()->text(r, 1);
        return out;
    }
    // Selects the row by its name and sends Delete to the grid. The name must be in the grid at
    // that moment, since indexOf gives -1 for one that is not there.
    static void removeAt(frmOfficeLocationsList* l, const QString& name)
    {
        l->grid()->setRow(int(names(l).indexOf(name)));
        key(l->grid(), Qt::Key_Delete);
    }
};
INSTANTIATE_ENGINE_TESTS(OfficeLocationTest);

TEST_P(OfficeLocationTest, TheDefaultAndLocationsInUseStayAndAFreeOneIsAskedForAfterItsReread)
{
    const int used = addLocation("Annex");
    const int free = addLocation("Branch");
    // Two cases use the same location, and one refusal box is still all that is expected.
    insert(QStringLiteral("Cases"), {{"Office_Location_ID", db::Value(used)}});
    insert(QStringLiteral("Cases"), {{"Office_Location_ID", db::Value(used)}});
    frmOfficeLocationsList* l = list();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Office Locations List"));
    // Sorted by name and not by ID: Main Office has ID 1 and stands last.
    EXPECT_EQ(names(l), (QStringList{"Annex", "Branch", "Main Office"}));

    struct Case {
        const char* name;
        // The boxes expected for this row, in order. Branch is free to go, so it gets the
        // question, and the No keeps it for the next step.
        std::vector<std::pair<int, const char*>> boxes; // answer, text
    } cases[] = {
        {"Main Office", {{ui::vbOK, "This is the default office location and cannot be removed."}}},
        {"Annex", {{ui::vbOK, "This office location is being used by at least one case.\nYou cannot remove it."}}},
        {"Branch", {{ui::vbNo, "Are you sure you want to remove this entry?"}}},
    };
    for (const Case& c : cases) {
        // A new script for each row, so shown() counts only the boxes of this removal.
        ScriptedBoxes boxes;
        for (const auto& [answer, text] : c.boxes)
            boxes.answer(answer, text);
        removeAt(l, QString::fromLatin1(c.name));
        EXPECT_EQ(boxes.shown().size(), c.boxes.size()) << c.name;
    }
    // Two refusals and one No leave all three rows in place.
    EXPECT_EQ(count(QStringLiteral("Office_Locations")), 3);

    // removed elsewhere since the list was read: said before any question
    exec(QStringLiteral("DELETE FROM Office_Locations WHERE ID = ?"), {free});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        // The list has not been reread since the DELETE, so Branch can still be found and selected
        // in the grid although its row is gone.
        removeAt(l, QStringLiteral("Branch"));
        ASSERT_EQ(boxes.shown().size(), 1u);
        // The mask keeps the icon bits of the box style and drops the button bits, so only the
        // icon is compared.
        EXPECT_EQ(boxes.shown().at(0).style & 0x70, ui::vbExclamation);
    }
    const int other = addLocation("Satellite");
    // Without this reread Satellite would not be in the grid and removeAt() could not select it.
    l->RefreshList();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove this entry?");
        removeAt(l, QStringLiteral("Satellite"));
    }
    // A stored row has an ID, so a null here means that the row is gone.
    EXPECT_TRUE(column("ID", other).isNull());
    EXPECT_EQ(names(l), (QStringList{"Annex", "Main Office"}));
}

TEST_P(OfficeLocationTest, TheDefaultIsRefusedWithoutTouchingTheDatabase)
{
    // Opened while the database can still be reached, because the connection string is pointed at
    // a missing file right after.
    frmOfficeLocationsList* l = list();
    ASSERT_NE(l, nullptr);
    // the database gone: the refusal needs none
    core::session().MainConnectionString =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder().path() + QStringLiteral("/missing.mdb");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "This is the default office location and cannot be removed.");
    // Calls the removal directly with the default's ID. False means that nothing was removed, and
    // the refusal is the only box.
    EXPECT_FALSE(core::RemoveRow(1, reference::OfficeLocationRemoval()));
    EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST_P(OfficeLocationTest, ANewLocationGetsItsDefaultsAndStampsAndCancelLeavesNoRow)
{
    frmOfficeLocationMaint* w = open<frmOfficeLocationMaint>(0, true);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Office Location Detail"));
    // The new row is in the table as soon as the window opens: 1 from SetUp plus this one makes 2.
    // Cancel therefore has to delete it again, which brings the count back to 1.
    EXPECT_EQ(count(QStringLiteral("Office_Locations")), 2);
    EXPECT_EQ(w->DataCombo1->currentText(), QStringLiteral("United States"));
    w->CancelButton_Click();
    EXPECT_EQ(count(QStringLiteral("Office_Locations")), 1);
    EXPECT_EQ(locks(), 0);

    w = open<frmOfficeLocationMaint>(0, true);
    ASSERT_NE(w, nullptr);
    // The ID is taken before OK, because OK closes the window.
    const int id = w->DataID();
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmOfficeLocationMaint>(), nullptr);
    EXPECT_EQ(column("Country_ID", id).toInt(), 1);
    // A null and an empty text both count as no name.
    EXPECT_TRUE(column("Location_Name", id).isNull() || column("Location_Name", id).toString().isEmpty());
    EXPECT_EQ(column("Created_By", id).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(column("Date_Created", id).toDateTime(), referencetest::kNow);
    // The first OK on a new row fills only the created stamps. The updated stamps stay empty until
    // the row is opened again and saved, as below.
    EXPECT_EQ(column("Updated_By", id).toString(), QString());
    EXPECT_TRUE(column("Last_Updated", id).isNull());

    w = open<frmOfficeLocationMaint>(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Office Location Detail"));
    EXPECT_EQ(w->Label4[0]->text(), QStringLiteral("ANN"));
    // Sent one character at a time. The box already shows the capitals before OK, so the casing
    // belongs to the typing and not to the save.
    type(w->Text1, QStringLiteral("east side office"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("East Side Office"));
    w->OkButton_Click();
    EXPECT_EQ(column("Location_Name", id).toString(), QStringLiteral("East Side Office"));
    EXPECT_EQ(column("Updated_By", id).toString(), QStringLiteral("ANN"));
    // The base class fixes the clock at kNow, which allows an exact comparison.
    EXPECT_EQ(column("Last_Updated", id).toDateTime(), referencetest::kNow);
    EXPECT_EQ(locks(), 0);
}

TEST_P(OfficeLocationTest, LeavingThePostalCodeWithTheCityEmptyLooksUpAndMovesToThePhone)
{
    frmOfficeLocationMaint* w = open<frmOfficeLocationMaint>(1);
    ASSERT_NE(w, nullptr);
    // In this window Text10 is the postal code, Text11 the state, Text12 the city and Text6 the
    // phone.
    EXPECT_EQ(w->Text10->maxLength(), 9) << "the column's width";
    EXPECT_EQ(w->Text11->maxLength(), 2);
    struct Case {
        const char* code;
        const char* cityBefore;
        const char* stateBefore;
        const char* city;
        const char* state;
        // Whether the focus should end in the phone box. With the city empty, 45501 gives
        // Springfield, OH and moves on; with Dayton already there, nothing is looked up and the
        // focus stays.
        bool moves;
    } cases[] = {
        {"45501", "", "", "Springfield", "OH", true},
        {"99999", "", "TX", "", "", true}, // not on file: a state typed goes too
        {"", "", "TX", "", "", true}, // an empty code looks up too
        {"45501", "Dayton", "OH", "Dayton", "OH", false},
    };
    for (const Case& c : cases) {
        w->Text10->setText(QString::fromLatin1(c.code));
        w->Text12->setText(QString::fromLatin1(c.cityBefore));
        w->Text11->setText(QString::fromLatin1(c.stateBefore));
        // Puts the focus back in the name box. Otherwise it would still be in the phone box from
        // the case before, and the last case, which must not move, would fail.
        w->Text1->setFocus();
        leave(w->Text10);
        EXPECT_EQ(w->Text12->text(), QString::fromLatin1(c.city)) << c.code;
        EXPECT_EQ(w->Text11->text(), QString::fromLatin1(c.state)) << c.code;
        EXPECT_EQ(w->focusWidget() == w->Text6, c.moves) << c.code;
    }

    w->CancelButton_Click();

    // no country on the row, or no system database: nothing is looked up
    const int noCountry = insert(QStringLiteral("Office_Locations"), {{"Location_Name", db::Value("Annex")}});
    // This row was inserted without a Country_ID, which addLocation() would have set, so the
    // country box opens empty.
    w = open<frmOfficeLocationMaint>(noCountry);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DataCombo1->currentText(), QString());
    w->Text10->setText(QStringLiteral("45501"));
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QString());
    // the country box entered empty takes the default country
    enter(w->DataCombo1);
    EXPECT_EQ(w->DataCombo1->currentText(), QStringLiteral("United States"));
    // The country is filled by now, so this flag alone holds the look-up back. With it set again,
    // the same step finds Springfield.
    core::session().SystemDatabaseFound = false;
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QString());
    core::session().SystemDatabaseFound = true;
    leave(w->Text10);
    EXPECT_EQ(w->Text12->text(), QStringLiteral("Springfield"));
    w->OkButton_Click();
    // The default country taken on entering the box is saved with the row.
    EXPECT_EQ(column("Country_ID", noCountry).toInt(), 1);
    EXPECT_EQ(locks(), 0);
}

TEST_P(OfficeLocationTest, TheCountryBoxStaysWithoutASystemFolder)
{
    // Cleared before the window opens. Only the folder is emptied; the system database still
    // counts as found.
    core::session().SystemDataFolder.clear();
    frmOfficeLocationMaint* w = open<frmOfficeLocationMaint>(1);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->DataCombo1->isVisibleTo(w));
    w->CancelButton_Click();
}

} // namespace

// The stamps across the window's foot: each date beside its caption, its
// user under it.
TEST_P(OfficeLocationTest, TheStampsStandUnderTheirCaptions)
{
    // Written straight into the table, so that the two stamps can have different users and years.
    // If the window swapped them, the text read below would differ.
    const int id =
        insert(QStringLiteral("Office_Locations"), {{"Location_Name", db::Value("North")},
                                                    {"Country_ID", db::Value(1)},
                                                    {"Created_By", db::Value("ANN")},
                                                    {"Date_Created", db::Value(QDateTime(QDate(2026, 3, 4), QTime(9, 0)))},
                                                    {"Updated_By", db::Value("BOB")},
                                                    {"Last_Updated", db::Value(QDateTime(QDate(2025, 5, 6), QTime(17, 0)))}});
    frmOfficeLocationMaint* w = open<frmOfficeLocationMaint>(id);
    ASSERT_NE(w, nullptr);
    // Created in 2026 by ANN comes first, then updated in 2025 by BOB.
    EXPECT_EQ(testenv::stampsRead(w), QStringLiteral("2026 ANN / 2025 BOB"));
}
