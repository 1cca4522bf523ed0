// Skills: the list's removal counting client entries before agency entries,
// and the skill window with its agency and client tabs, whose entry windows
// open after the skill is saved and let go.
#include "ReferenceTest.h"

#include "agencies/AgencyRemoval.h"
#include "agencies/frmAgencySkillMaint.h"
#include "clients/ClientRemoval.h"
#include "clients/frmClientSkillMaint.h"
#include "core/MenuTargets.h"
#include "posting/CleanUp.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTables.h"
#include "reference/ReferenceWindows.h"
#include "reference/frmSkillsMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using clients::frmClientSkillMaint;
using reference::frmSkillsList;
using reference::frmSkillsMaint;
using referencetest::ReferenceProbe;
using referencetest::ReferenceTest;

// Drives the skill list, the skill window and the removal steps through real tables, with the
// message boxes answered from a script. Each test first adds its rows with the small insert
// helpers, keeping the returned ids, then presses keys or buttons or calls core::RemoveRow, and
// last compares tables, grids and lock counts. A box has to be scripted before the action that
// raises it. Another user is played either by a lock row written with lockAs or by a probe on a
// second workstation. When an entry window has closed, the tests call Form_Activate on the skill
// window themselves, since that is where it loads again.
class SkillTest : public ReferenceTest {
protected:
    SkillTest()
    {
        // Given in the constructor because googletest builds the fixture before it calls SetUp, so
        // the names are known when the base SetUp runs.
        alsoMakeMainTables({"Skills", "Clients/Skills Cross Reference", "Agency/Skills Cross Reference", "Agencies", "Clients",
                            "Payments Received", "Restitution Received", "Restitution Orders", "Work Schedules",
                            "Case Notice Dates", "Parameters"});
    }
    void SetUp() override
    {
        ReferenceTest::SetUp();
        // the agency skill window reads the agency wording
        insert(QStringLiteral("Parameters"), {{"ID", db::Value(1)}});
    }
    int addSkill(const char* description) { return insert(QStringLiteral("Skills"), {{"Description", db::Value(description)}}); }
    int addClient(const char* last, const char* first)
    {
        return insert(QStringLiteral("Clients"), {{"Last Name", db::Value(last)}, {"First Name", db::Value(first)}});
    }
    int addAgency(const char* name) { return insert(QStringLiteral("Agencies"), {{"Name", db::Value(name)}}); }
    // Both arguments are plain ints, so a swapped call still compiles: the client or agency comes
    // first, the skill second. The parent row need not exist; the removal test below passes 1 and
    // 2 without adding any clients or agencies.
    int clientEntry(int client, int skill)
    {
        return insert(QStringLiteral("Clients/Skills Cross Reference"),
                      {{"Client ID", db::Value(client)}, {"Skill ID", db::Value(skill)}});
    }
    int agencyEntry(int agency, int skill)
    {
        return insert(QStringLiteral("Agency/Skills Cross Reference"),
                      {{"Agency ID", db::Value(agency)}, {"Skill ID", db::Value(skill)}});
    }
    // Opens the list by its menu target name, as the menu would, and gives nullptr if no window
    // came up, so callers assert on it. Rows have to be added before the call, as RefreshList
    // reads them here.
    frmSkillsList* list()
    {
        reference::RegisterReferenceWindows();
        core::openMenuTarget(QStringLiteral("frmSkillsList"));
        auto* l = ui::findForm<frmSkillsList>();
        if (l)
            l->RefreshList();
        return l;
    }
    // Takes the shown text from top to bottom, so comparing the result checks the order and number
    // of rows as well as their contents. An empty grid gives an empty list.
    static QStringList column(ui::DataGrid* grid, int c)
    {
        QStringList out;
        for (int r = 0; r < grid->gridModel().rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(SkillTest);

TEST_P(SkillTest, ASkillInUseNamesItsClientsFirstThenItsAgencies)
{
    const int both = addSkill("Carpentry");
    const int agenciesOnly = addSkill("Painting");
    const int free = addSkill("Welding");
    // Carpentry ends up with three agency entries and two client entries, Painting with three
    // agency entries only, and Welding with none.
    for (const char* name : {"Food Bank", "Parks", "Library"}) {
        const int agency = addAgency(name);
        agencyEntry(agency, both);
        agencyEntry(agency, agenciesOnly);
    }
    clientEntry(addClient("Doe", "Jo"), both);
    clientEntry(addClient("Roe", "Al"), both);
    frmSkillsList* l = list();
    ASSERT_NE(l, nullptr);
    // The row numbers in the cases below rest on this order.
    EXPECT_EQ(column(l->grid(), 1), (QStringList{"Carpentry", "Painting", "Welding"}));
    // Carpentry has entries of both kinds, yet its message speaks of 2 Clients only, which shows
    // that clients are counted first. Welding is answered No, so it is still there for the second
    // round.
    struct Case {
        int row;
        int answer;
        const char* text;
    } cases[] = {
        {0, ui::vbOK, "That skill is being used by 2 Clients and cannot be removed."},
        {1, ui::vbOK, "That skill is being used by 3 agencies and cannot be removed."},
        {2, ui::vbNo, "Are you sure you want to remove Skills entry?"},
    };
    // A fresh script for each case keeps shown() to that case's boxes. Exactly one box means that
    // a skill in use is refused outright, without the question being asked.
    for (const Case& c : cases) {
        ScriptedBoxes boxes;
        boxes.answer(c.answer, c.text);
        l->grid()->setRow(c.row);
        key(l->grid(), Qt::Key_Delete);
        ASSERT_EQ(boxes.shown().size(), 1u) << c.text;
    }
    EXPECT_EQ(count(QStringLiteral("Skills")), 3);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Skills entry?");
        l->grid()->setRow(2);
        key(l->grid(), Qt::Key_Delete);
    }
    // A null ID means that the row is gone, as an existing row would give its own number.
    EXPECT_TRUE(cell("ID", free, "Skills").isNull());
    EXPECT_EQ(column(l->grid(), 1), (QStringList{"Carpentry", "Painting"}));
}

// The skill is free when the delete starts and in use when its turn comes. A check made only
// before the wait would miss the new entry and leave it pointing at a removed skill.
TEST_P(SkillTest, ASkillThatGainsAnAgencyEntryWhileItsDeleteWaitsStays)
{
    const int skill = addSkill("Masonry");
    const int agency = addAgency("Parks");
    // open in a skill window elsewhere: the delete waits
    lockAs("BOB", "Skills", skill);
    // Nothing happens on the first wait, so the delete has to try more than once. On the second,
    // the entry is added before the lock is cleared, so it is already on file when the delete goes
    // ahead.
    onWait = [&](int n) {
        if (n != 2)
            return;
        agencyEntry(agency, skill);
        exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    };
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove Skills entry?");
    boxes.answer(ui::vbOK, "That skill is being used by 1 agencies and cannot be removed.");
    EXPECT_FALSE(core::RemoveRow(skill, reference::SkillRemoval()));
    EXPECT_EQ(cell("Description", skill, "Skills").toString(), QStringLiteral("Masonry"));
}

TEST_P(SkillTest, SkillEntriesOfClientsAndAgenciesGoAfterTheQuestionAndStayWhileHeldElsewhere)
{
    // Pairs each cross reference table with its question and removal steps, so that both kinds go
    // through the same sequence below.
    struct Kind {
        const char* table;
        const char* question;
        core::RemoveSteps steps;
    };
    const Kind kinds[] = {
        {"Clients/Skills Cross Reference", "Are you sure you want to remove Client/Skill entry?",
         clients::ClientSkillRemovalSteps()},
        {"Agency/Skills Cross Reference", "Are you sure you want to remove Agency/Skill entry?",
         agencies::AgencySkillRemovalSteps()},
    };
    const int skill = addSkill("Painting");
    // A second workstation under another user name. It keeps its connection open between commands,
    // so the claim made further down still stands while this side tries to remove the row.
    ReferenceProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.table);
        const QString table = QString::fromUtf8(k.table);
        // The first letter tells the two tables apart: "Clients/..." against "Agency/...".
        const bool client = table.startsWith(u'C');
        const int first = client ? clientEntry(1, skill) : agencyEntry(1, skill);
        const int second = client ? clientEntry(2, skill) : agencyEntry(2, skill);
        // The brackets are needed because the table names hold blanks and a slash. The count goes
        // from 2 after No to 1 after Yes, and stays at 1 for the rest of the round.
        const auto rows = [&] { return count(u'[' + table + u']'); };
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbNo, k.question);
            EXPECT_FALSE(core::RemoveRow(first, k.steps));
            EXPECT_EQ(boxes.texts().size(), 1u);
        }
        EXPECT_EQ(rows(), 2);
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbYes, k.question);
            EXPECT_TRUE(core::RemoveRow(first, k.steps));
        }
        EXPECT_EQ(rows(), 1);
        {
            // The same id once more: the question still comes first, and only after Yes is the row
            // found to be missing.
            ScriptedBoxes boxes;
            boxes.answer(ui::vbYes, k.question).answer(ui::vbOK, "That ID is no longer on file.");
            EXPECT_FALSE(core::RemoveRow(first, k.steps));
        }
        // open in its entry window on another workstation: waited for,
        // reminded, and kept when the person gives up
        ASSERT_EQ(other.send(QStringLiteral("claim %1 %2").arg(QString(table).replace(u' ', u'+')).arg(second)), "ok claimed");
        // Set back to zero so that the check below counts only the waits of this removal, not
        // those of the round before.
        waits = 0;
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, k.question)
            .answer(ui::vbCancel, "Check other")
            .answer(ui::vbOK, "That skill may be in use elsewhere. Try again later.");
        EXPECT_FALSE(core::RemoveRow(second, k.steps));
        EXPECT_GT(waits, 0);
        EXPECT_EQ(rows(), 1);
    }
}

TEST_P(SkillTest, ANewSkillGetsAClientEntryFromItsTabAndCancelKeepsIt)
{
    const int jo = addClient("Doe", "Jo");
    addClient("Roe", "Al");
    const int parks = addAgency("Parks");
    // Id 0 with true asks for a new skill. DataID already gives its number here, although the
    // description is not stored until an entry window is opened.
    frmSkillsMaint* w = open<frmSkillsMaint>(0, true);
    ASSERT_NE(w, nullptr);
    const int skill = w->DataID();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for Skills"));
    EXPECT_EQ(w->SSIndexTab1->currentIndex(), 0);
    EXPECT_EQ(w->SSIndexTab1->tabText(1), QStringLiteral("Clients"));
    EXPECT_FALSE(w->cmdClients[1]->isEnabled()) << "no entries: no Update";
    type(w->Text1, QStringLiteral("welding and cutting"));
    EXPECT_EQ(w->Text1->text(), QStringLiteral("Welding And Cutting"));

    // Update on the empty grid: nothing is saved
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        key(w->grdClients, Qt::Key_Space);
    }
    EXPECT_TRUE(cell("Description", skill, "Skills").isNull());
    EXPECT_EQ(locks(), 1);

    // The Add button. The entry needs a stored skill to point at, so the window saves first, then
    // gives up its lock, and only then opens the entry window.
    w->cmdClients[0]->click();
    EXPECT_EQ(cell("Description", skill, "Skills").toString(), QStringLiteral("Welding And Cutting")) << "saved first";
    EXPECT_EQ(locks(), 0) << "and let go";
    auto* entry = ui::findForm<frmClientSkillMaint>();
    ASSERT_NE(entry, nullptr);
    entry->Form_Activate();
    // Zero stands for a parent not yet chosen, which is why the client combo is shown; the skill
    // is already settled by the window the entry came from.
    EXPECT_EQ(entry->parentId(core::Parent::ClientID), 0);
    EXPECT_EQ(entry->parentId(core::Parent::SkillID), skill);
    ASSERT_TRUE(entry->dcClient->isVisibleTo(entry)) << "the person chooses the client";
    entry->dcClient->setBoundText(db::Value(jo));
    entry->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmClientSkillMaint>(), nullptr);
    EXPECT_EQ(count(QStringLiteral("[Clients/Skills Cross Reference]"),
                    QStringLiteral("WHERE [Client ID] = ? AND [Skill ID] = ?"), {db::Value(jo), db::Value(skill)}),
              1);

    // back in the skill window: loaded again, the entry shown
    w->Form_Activate();
    EXPECT_TRUE(w->editable());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Detail for Welding And Cutting"));
    EXPECT_EQ(column(w->grdClients, 2), QStringList{"Doe"});
    EXPECT_TRUE(w->cmdClients[1]->isEnabled());

    // an agency entry from the Agencies tab, the agency chosen there
    w->cmdAgencies[0]->click();
    EXPECT_EQ(locks(), 0);
    auto* agencyEntryWindow = ui::findForm<agencies::frmAgencySkillMaint>();
    ASSERT_NE(agencyEntryWindow, nullptr);
    agencyEntryWindow->Form_Activate();
    EXPECT_EQ(agencyEntryWindow->parentId(core::Parent::AgencyID), 0);
    EXPECT_EQ(agencyEntryWindow->parentId(core::Parent::SkillID), skill);
    agencyEntryWindow->DataCombo2->setBoundText(db::Value(parks));
    agencyEntryWindow->OkButton_Click();
    EXPECT_EQ(ui::findForm<agencies::frmAgencySkillMaint>(), nullptr);
    w->Form_Activate();
    EXPECT_EQ(column(w->AgencyGrid, 1), QStringList{"Parks"});
    // The description was stored when the first entry window opened, so by now Cancel is leaving
    // an existing skill, not dropping a new one.
    w->CancelButton_Click();
    EXPECT_EQ(cell("Description", skill, "Skills").toString(), QStringLiteral("Welding And Cutting")) << "Cancel keeps it";
    EXPECT_EQ(locks(), 0);

    // a posting run's clean-up leaves the entry: it names its client
    db::Connection c;
    c.Open(connectionString());
    EXPECT_EQ(posting::CleanUpBeforePosting(c, {}).clientSkills, 0);
    EXPECT_EQ(count(QStringLiteral("[Clients/Skills Cross Reference]")), 1);
}

TEST_P(SkillTest, AnEntryOpenedWhileTheEntryWindowIsOpenElsewhereReloadsTheSkillAtOnce)
{
    const int jo = addClient("Doe", "Jo");
    const int skill = addSkill("Cooking");
    const int entryId = clientEntry(jo, skill);
    // the entry window already open with another record
    auto& other = ui::form<frmClientSkillMaint>();
    // The request alone is enough to make the window count as taken; it is neither shown nor
    // activated here.
    other.setOpenRequest(core::OpenRequest::record(entryId).with(core::Parent::ClientID, jo));
    frmSkillsMaint* w = open<frmSkillsMaint>(skill);
    ASSERT_NE(w, nullptr);
    // The typed text is added at the end, so "Cooking" becomes "Cooking Meals".
    type(w->Text1, QStringLiteral(" Meals"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        key(w->grdClients, Qt::Key_Space);
    }
    // The save comes before the attempt to open, so a refusal cannot undo it. As no entry window
    // will close and bring the skill window back, it has to lock and load the record again by
    // itself.
    EXPECT_EQ(cell("Description", skill, "Skills").toString(), QStringLiteral("Cooking Meals")) << "saved before the refusal";
    EXPECT_TRUE(w->editable()) << "and taken up again at once";
    EXPECT_EQ(locks(), 1);
    // Unlike type, setText replaces the whole text. Saving it shows that the window taken up again
    // can still write.
    w->Text1->setText(QStringLiteral("Cooking"));
    w->OkButton_Click();
    EXPECT_EQ(cell("Description", skill, "Skills").toString(), QStringLiteral("Cooking"));
    EXPECT_EQ(locks(), 0);
    other.unload();
}

TEST_P(SkillTest, TheReadOnlyViewOpensAnEntryWithoutSavingAndKeepsTheOthersLock)
{
    const int jo = addClient("Doe", "Jo");
    const int skill = addSkill("Cooking");
    clientEntry(jo, skill);
    const int parks = addAgency("Parks");
    agencyEntry(parks, skill);
    lockAs("BOB", "Skills", skill);
    // Declared outside the block because the script has to be in place while the window opens, and
    // the window is used long after the script has gone.
    frmSkillsMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open<frmSkillsMaint>(skill);
    }
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->OkButton->isEnabled());
    EXPECT_FALSE(w->Text1->isEnabled());
    EXPECT_TRUE(w->cmdClients[0]->isEnabled()) << "the entries stay usable";
    EXPECT_EQ(column(w->AgencyGrid, 1), QStringList{"Parks"});
    // Opening an entry from an editable window would save the skill and release its lock. Here
    // there is nothing to save and the lock is BOB's, so his row must still be in the queue
    // afterwards.
    key(w->grdClients, Qt::Key_Space);
    auto* entry = ui::findForm<frmClientSkillMaint>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->parentId(core::Parent::ClientID), jo);
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue"), QStringLiteral("WHERE User_Name = 'BOB'")), 1);
    entry->unload();
    // removing an entry from here does not touch the skill
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Agency/Skill entry?");
        key(w->AgencyGrid, Qt::Key_Delete);
    }
    EXPECT_EQ(count(QStringLiteral("[Agency/Skills Cross Reference]")), 0);
    {
        // Activating the window tries for the lock again, and as BOB still holds it the same
        // notice comes a second time.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w->Form_Activate();
    }
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 1) << "BOB's lock stays";
}

} // namespace
