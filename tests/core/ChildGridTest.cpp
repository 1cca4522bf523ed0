// The sub-record grid on both engines: rows of one parent, the buttons that
// follow them, Open and Add with the parent saved first, and removal.
#include "core/ChildGrid.h"

#include "CoreDbTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "core/DataControls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QPushButton>

using namespace coretest;

namespace {

// The sub-record window: keeps what it was opened on.
class frmClientCriminalMaint : public ui::Form {
public:
    frmClientCriminalMaint() : ui::Form(QStringLiteral("frmClientCriminalMaint")) {}
    void setOpenRequest(const core::OpenRequest& r) { request = r; }
    core::OpenRequest request;
};

// The single placeholder takes the parent's ID given to refresh. ID comes first because the tests
// read the chosen record's ID from grid column 0.
const QString kHistory = QStringLiteral("SELECT ID, Notes FROM [Client Criminal History] WHERE [Client ID] = ? ORDER BY ID");

// One grid, its data source and two buttons under a ChildGrid, with clients 7 (two rows), 8 (one
// row) and 9 (none) as parents. The parent's save, release and reactivate steps write their names
// to a list, so a test can check which of them ran and in what order.
class ChildGridTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeTables({"Client Criminal History"}));
        for (int client : {7, 7, 8})
            exec(QStringLiteral("INSERT INTO [Client Criminal History] ([Client ID], Notes) VALUES (?, 'n')"), {client});
        // No record has ID -1, so the source starts out empty and shows rows once refresh has run
        // the real query for a parent.
        core::SetupDataControl(source, connectionString(),
                               QStringLiteral("SELECT ID, Notes FROM [Client Criminal History] WHERE ID = -1"),
                               ui::DataSource::adUseClient, 25);
        history = new core::ChildGrid(&grid, source, kHistory, {&update, &remove}, nullptr);
        grid.setDataSource(&source);
        grid.resize(300, 200);
        // The answer is read at the time of the call, so a test can switch saveAnswer between two
        // opens to play a parent that cannot be saved.
        parent.save = [this] {
            steps << QStringLiteral("save");
            return saveAnswer;
        };
        parent.release = [this] { steps << QStringLiteral("release"); };
        parent.reactivate = [this] { steps << QStringLiteral("reactivate"); };
    }
    void TearDown() override
    {
        // The ChildGrid works on the grid, source and buttons of this fixture. It goes here, while
        // they still exist, as the members are destroyed after TearDown.
        delete history;
        CoreDbTest::TearDown();
    }
    int rows(int client)
    {
        // Counts in the database and not in the grid, so a removal is checked apart from what the
        // grid happens to show.
        return value(QStringLiteral("SELECT COUNT(*) FROM [Client Criminal History] WHERE [Client ID] = ?"), {client}).toInt();
    }

    ui::DataSource source{QStringLiteral("adoHistory")};
    ui::DataGrid grid;
    QPushButton update, remove;
    core::ChildGrid* history = nullptr;
    core::ChildGrid::ParentSteps parent;
    QStringList steps;
    bool saveAnswer = true;
};
INSTANTIATE_ENGINE_TESTS(ChildGridTest);

TEST_P(ChildGridTest, ShowsTheParentsRowsAndTheButtonsFollowThem)
{
    history->refresh(7);
    EXPECT_EQ(source.RecordCount(), 2);
    EXPECT_TRUE(update.isEnabled());
    EXPECT_TRUE(remove.isEnabled());
    // Client 9 has no rows, so the same buttons that client 7 enabled must now turn off.
    history->refresh(9);
    EXPECT_FALSE(history->hasRows());
    EXPECT_FALSE(update.isEnabled());
    EXPECT_FALSE(remove.isEnabled());

    // no rows: an existing entry is refused before the parent is saved
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    EXPECT_FALSE(history->open(core::windowRef<frmClientCriminalMaint>(), false, {}, &parent));
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_EQ(ui::findForm<frmClientCriminalMaint>(), nullptr);
}

// Buttons made after the grid (on a page made later) are given to it then:
// they take the rows read so far at once, and follow the reads after.
TEST_P(ChildGridTest, ButtonsGivenLaterFollowTheRowsReadSoFar)
{
    const struct {
        const char* what;
        int readBefore; // 0: nothing read before
        bool enabled;
    } cases[] = {
        {"nothing read yet", 0, false},
        {"a parent with rows read", 7, true},
        {"a parent without rows read", 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::DataSource later{QStringLiteral("adoLater")};
        core::SetupDataControl(later, connectionString(),
                               QStringLiteral("SELECT ID, Notes FROM [Client Criminal History] WHERE ID = -1"),
                               ui::DataSource::adUseClient, 25);
        // The local grid hides the fixture's member of the same name, hence this->grid for the
        // widget. It is built with no buttons, as on a page whose buttons come later.
        core::ChildGrid grid(&this->grid, later, kHistory, {}, nullptr);
        if (c.readBefore)
            grid.refresh(c.readBefore);
        QPushButton made[2];
        // The buttons take their state here from the last read, if there was one: off before a
        // first read, on after client 7, off after client 9.
        grid.setButtons({&made[0], &made[1]});
        for (const QPushButton& b : made)
            EXPECT_EQ(b.isEnabled(), c.enabled);
        // The next read goes to the client with the opposite result, 9 after enabled and 7 after
        // disabled, so a button that kept its first state would fail.
        grid.refresh(c.enabled ? 9 : 7);
        for (const QPushButton& b : made)
            EXPECT_EQ(b.isEnabled(), !c.enabled) << "they follow the next read";
    }
}

TEST_P(ChildGridTest, OpensTheChosenRowAfterSavingTheParent)
{
    history->refresh(7);
    // Rows count from 0, so this is the second of client 7's two rows. Its ID is taken before the
    // open, to compare with what the window is given.
    grid.setRow(1);
    const int second = grid.columnText(0).toInt();
    // The request carries the parent's ID alone; the open adds the record's ID and the add mode
    // before the window gets it.
    const core::OpenRequest onClient = core::OpenRequest{}.with(core::Parent::ClientID, 7);
    // a parent that could not be saved opens nothing
    saveAnswer = false;
    EXPECT_FALSE(history->open(core::windowRef<frmClientCriminalMaint>(), false, onClient, &parent));
    // A refused save ends the open at once: the parent is not released, so there is nothing to
    // reactivate.
    EXPECT_EQ(steps, QStringList{QStringLiteral("save")});
    EXPECT_EQ(ui::findForm<frmClientCriminalMaint>(), nullptr);

    steps.clear();
    saveAnswer = true;
    EXPECT_TRUE(history->open(core::windowRef<frmClientCriminalMaint>(), false, onClient, &parent));
    // The parent is saved before it is released, and reactivate stays out because the window did
    // open.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("save"), QStringLiteral("release")}));
    auto* w = ui::findForm<frmClientCriminalMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->request.dataId, second);
    EXPECT_FALSE(w->request.addMode);
    EXPECT_EQ(w->request.parent(core::Parent::ClientID), 7);
    // The chosen row is remembered once the open succeeds.
    EXPECT_EQ(history->savedRow(), 1);

    // refused while one is open: the parent is taken up again
    steps.clear();
    ScriptedBoxes boxes;
    // The window still shows the second record, so a request to add cannot take it over. By then
    // the parent has been saved and released, and so reactivate must follow.
    boxes.answer(ui::vbOK, "That window is already open with another record.");
    EXPECT_FALSE(history->open(core::windowRef<frmClientCriminalMaint>(), true, onClient, &parent));
    EXPECT_EQ(steps, (QStringList{QStringLiteral("save"), QStringLiteral("release"), QStringLiteral("reactivate")}));
    // The refused request must not overwrite what the open window was given.
    EXPECT_EQ(w->request.dataId, second);
    // The window has to be gone before the next open, which would otherwise be refused in the same
    // way.
    w->unload();

    // a new entry, without the parent steps (a grid whose parent needs no save)
    EXPECT_TRUE(history->open(core::windowRef<frmClientCriminalMaint>(), true, onClient));
    ASSERT_NE(ui::findForm<frmClientCriminalMaint>(), nullptr);
    // A new entry has no record yet, so the ID is -1 although a row of the grid is selected.
    EXPECT_EQ(ui::findForm<frmClientCriminalMaint>()->request.dataId, -1);
    EXPECT_TRUE(ui::findForm<frmClientCriminalMaint>()->request.addMode);
}

TEST_P(ChildGridTest, RemovesTheChosenRowThroughTheListFlow)
{
    history->refresh(7);
    grid.setRow(0);
    // This local hides the fixture's list of the same name. The placeholder in the reread query
    // takes the ID of the chosen record.
    core::RemoveSteps steps;
    steps.question = QStringLiteral("Are you sure you want to remove History entry?");
    steps.rereadSql = QStringLiteral("SELECT * FROM [Client Criminal History] WHERE [ID] = ?");
    steps.lockedMessage = QStringLiteral("That history entry may be in use elsewhere. Try again later.");
    ScriptedBoxes boxes;
    // Answering No must leave both rows in the table; the same question is then asked afresh by
    // the next call.
    boxes.answer(ui::vbNo, "Are you sure you want to remove History entry?");
    EXPECT_FALSE(history->remove(steps));
    EXPECT_EQ(rows(7), 2);
    boxes.answer(ui::vbYes, "Are you sure you want to remove History entry?");
    EXPECT_TRUE(history->remove(steps));
    EXPECT_EQ(rows(7), 1);
    // Client 8's row shows that the delete is bound to the chosen record and does not reach other
    // parents.
    EXPECT_EQ(rows(8), 1);
    EXPECT_EQ(source.RecordCount(), 1) << "the grid was read again";
    boxes.answer(ui::vbYes, "Are you sure you want to remove History entry?");
    EXPECT_TRUE(history->remove(steps));
    // This removal took client 7's last row, so the reread after it must also turn the button off.
    EXPECT_FALSE(remove.isEnabled());
    // With no rows left the call stops at this message, without asking the question.
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    EXPECT_FALSE(history->remove(steps));
}

TEST_P(ChildGridTest, AfterARemovalTheGridStaysOnTheRowThatTookItsPlace)
{
    for (int i = 0; i < 4; ++i)
        exec(QStringLiteral("INSERT INTO [Client Criminal History] ([Client ID], Notes) VALUES (9, 'n')"));
    history->refresh(9);
    core::RemoveSteps steps;
    steps.question = QStringLiteral("Are you sure you want to remove History entry?");
    steps.rereadSql = QStringLiteral("SELECT * FROM [Client Criminal History] WHERE [ID] = ?");
    ScriptedBoxes boxes;
    grid.setRow(1);
    // Row 1 of rows 0 to 3 is about to go, so the record now in row 2 should move up into row 1
    // and be the selected one.
    const QString next = grid.text(2, 0);
    boxes.answer(ui::vbYes, "Are you sure you want to remove History entry?");
    EXPECT_TRUE(history->remove(steps));
    EXPECT_EQ(grid.row(), 1);
    EXPECT_EQ(grid.columnText(0), next);
    // Three rows are left, 0 to 2. Once row 2 is removed nothing follows it, so the selection has
    // to fall back to row 1.
    grid.setRow(2); // the last
    boxes.answer(ui::vbYes, "Are you sure you want to remove History entry?");
    EXPECT_TRUE(history->remove(steps));
    EXPECT_EQ(source.RecordCount(), 2);
    EXPECT_EQ(grid.row(), 1) << "the new last row";
}

} // namespace
