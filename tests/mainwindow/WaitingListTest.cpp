// The waiting list on the main window, on both engines.
#include "MainWindowTest.h"

#include "mainwindow/CVMenu.h"
#include "mainwindow/WaitingListModel.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRegistry.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

using mainwindow::CVMenu;
using mainwindow::WaitingListModel;

namespace {

// The list is switched on before a menu exists, and the tests then drive it by calling the timer's
// handler themselves. A second workstation is played by writing to the table directly, which the
// window can notice only at its next refresh.
class WaitingList : public mwtest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setParameter("Use_Waiting_List", db::Value(true));
    }
    CVMenu& openMenu()
    {
        CVMenu& m = ui::form<CVMenu>();
        m.Form_Activate();
        return m;
    }
    // Messages are shown in the first-name column, so this also returns the text of a message row.
    static std::vector<QString> firstNames(const CVMenu& m)
    {
        std::vector<QString> out;
        for (int r = 0; r < m.waitingList().rowCount(); ++r)
            out.push_back(m.waitingList().cellText(r, WaitingListModel::ColFirstName));
        return out;
    }
    // Names the entry that is current, not its row number, because the row may change in a refresh
    // while the entry stays the same.
    static QString currentFirstName(const CVMenu& m)
    {
        return m.waitingList().cellText(m.currentWaitingRow(), WaitingListModel::ColFirstName);
    }
};

using Names = std::vector<QString>;

// Draws the grid offscreen and answers the texts its cells were painted
// with, each with the width it was given.
class PaintedCells : public QStyledItemDelegate {
public:
    explicit PaintedCells(QTableView* grid)
        : QStyledItemDelegate(grid), grid_(grid)
    {
        // The grid does not take ownership of its delegate, so this object has to live as long as
        // the grid is drawn with it.
        grid->setItemDelegate(this);
    }
    // The old record is cleared first, so the answer holds this drawing alone. Grabbing the
    // viewport paints it at once, with no wait for a paint event, and calls paint for the cells in
    // view.
    std::vector<std::pair<QString, int>> draw()
    {
        painted_.clear();
        grid_->viewport()->grab();
        return painted_;
    }
    // The width is that of the rectangle the grid hands over, so a cell spanning several columns
    // is recorded once with their joint width.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painted_.emplace_back(index.data().toString(), option.rect.width());
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    QTableView* grid_;
    // Mutable because Qt declares paint as const, and the recording happens there.
    mutable std::vector<std::pair<QString, int>> painted_;
};

// The message is painted, across most of the grid's width.
void expectMessageDrawn(PaintedCells& cells, const QTableView& grid, const char* message)
{
    const auto painted = cells.draw();
    const auto it = std::find_if(painted.begin(), painted.end(), [&](const auto& p) { return p.first == QLatin1String(message); });
    // Leaves this helper before the iterator is read. The calling test itself goes on.
    ASSERT_NE(it, painted.end()) << message << " is not drawn";
    // More than half of the grid means that the message spans columns; inside the first one alone
    // it would be narrower.
    EXPECT_GT(it->second, grid.viewport()->width() / 2) << message << " is cut off";
}

TEST_P(WaitingList, ACheckInElsewhereShowsAtTheNextRefreshWithoutLosingTheCurrentEntry)
{
    addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    const qint64 ben = addEntry(QStringLiteral("Ben"), QStringLiteral("Baker"), db::Value(), at(9, 5));
    CVMenu& m = openMenu();
    // Asks whether the grid would be visible if the window were shown. The window is not shown in
    // this test, so plain isVisible would be false in either layout.
    EXPECT_TRUE(m.grdWaitingList->isVisibleTo(&m));
    EXPECT_TRUE(m.Timer1->isActive());
    EXPECT_EQ(m.Timer1->interval(), 5000);
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Amy"), QStringLiteral("Ben")}));
    EXPECT_EQ(currentFirstName(m), QStringLiteral("Ben")); // the last entry written
    EXPECT_TRUE(m.lblCaption->text().startsWith(QStringLiteral("Current Waiting List as of ")));

    // another workstation checks someone in, earlier than Ben, and processes Amy
    addEntry(QStringLiteral("Cal"), QStringLiteral("Cole"), db::Value(), at(9, 3));
    exec(QStringLiteral("DELETE FROM Waiting_List WHERE First_Name = 'Amy'"));
    // The tick is called by hand, which spares the wait of 5000 ms.
    m.Timer1_Timer();
    // Cal was added last but checked in at 09:03, before Ben's 09:05: the order follows the
    // check-in time and not the ID.
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Cal"), QStringLiteral("Ben")}));
    EXPECT_FALSE(m.waitingList().lastChanges().reset) << "rows updated in place";
    EXPECT_EQ(currentFirstName(m), QStringLiteral("Ben")) << "the selection stays with its entry";

    // the current entry itself goes: its row number stays current, or the first row
    exec(QStringLiteral("DELETE FROM Waiting_List WHERE ID = ?"), {db::Value(ben)});
    m.Timer1_Timer();
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Cal")}));
    // Ben was in row 1, which no longer exists with one entry left, so the current row falls back
    // to 0.
    EXPECT_EQ(m.currentWaitingRow(), 0);
}

TEST_P(WaitingList, MineAndUnassignedOnlyHidesEntriesWaitingForOthers)
{
    addEntry(QStringLiteral("Mine"), QStringLiteral("A"), db::Value(QStringLiteral("ann")), at(9, 0));
    addEntry(QStringLiteral("Nobody"), QStringLiteral("B"), db::Value(), at(9, 1));
    addEntry(QStringLiteral("Empty"), QStringLiteral("C"), db::Value(QString()), at(9, 2));
    addEntry(QStringLiteral("Bobs"), QStringLiteral("D"), db::Value(QStringLiteral("BOB")), at(9, 3));
    addEntry(QStringLiteral("O'Hara"), QStringLiteral("E"), db::Value(QStringLiteral("ANN'S")), at(9, 4));
    CVMenu& m = openMenu();
    EXPECT_EQ(m.waitingList().rowCount(), 5);

    m.chkMineOnly->click();
    // The lower-case "ann" counts as the user's own, so case does not matter. A null and an empty
    // text both mean that nobody in particular is awaited.
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Mine"), QStringLiteral("Nobody"), QStringLiteral("Empty")}));
    EXPECT_EQ(currentFirstName(m), QStringLiteral("Empty"));

    // a user name with a quote goes to the query as a value
    core::session().CurrentUserName = QStringLiteral("ANN'S");
    // The box stays ticked, so the new name alone changes the list: "ann" drops out and "ANN'S"
    // comes in. Pasted into the SQL text, the apostrophe would end the literal early.
    m.RefreshWaitingList();
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Nobody"), QStringLiteral("Empty"), QStringLiteral("O'Hara")}));
}

TEST_P(WaitingList, MessageRowsDuringPostingAndForAnEmptyList)
{
    CVMenu& m = openMenu();
    EXPECT_TRUE(m.ShowingMessageRow());
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Waiting List Empty")}));
    // the message reads across the row, not cut off in the first column

    addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    core::session().PostingInProgress = true;
    m.Timer1_Timer();
    // Amy is in the table by now, yet the posting message takes precedence over the entries.
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Unavailable - Posting in Progress")}));

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There is no name on that line to process.");
        // Both commands have to stop at a message row with their own notice. Processing opens no
        // entry window, and removing does not even ask for confirmation.
        m.ProcessWaitingListEntry();
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        m.RemoveWaitingListEntry();
    }
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmWaitingListMaint")));

    core::session().PostingInProgress = false;
    m.Timer1_Timer();
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Amy")}));
}

TEST_P(WaitingList, MessageRowsAreDrawnAcrossTheGrid)
{
    CVMenu& m = openMenu();
    m.resize(900, 600);
    // The window has a size and is really shown here, as the check compares widths that exist only
    // once the grid is laid out.
    m.show();
    PaintedCells cells(m.grdWaitingList);
    expectMessageDrawn(cells, *m.grdWaitingList, "Waiting List Empty");

    core::session().PostingInProgress = true;
    m.Timer1_Timer();
    expectMessageDrawn(cells, *m.grdWaitingList, "Unavailable - Posting in Progress");
    // Cleared before the table goes, since the posting message would otherwise hide the one for
    // the lost connection.
    core::session().PostingInProgress = false;

    // reception sees that the database no longer answers
    exec(QStringLiteral("DROP TABLE Waiting_List"));
    // A reading that fails is turned into a message row and does not leave the timer's handler as
    // an exception.
    m.Timer1_Timer();
    expectMessageDrawn(cells, *m.grdWaitingList, "Lost Connection");

    // entries are drawn in their own columns again
    makeTables(schema::Database::Main, connectionString(), {"Waiting_List"});
    addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    // The same window recovers by itself at the next tick once the table answers again.
    m.Timer1_Timer();
    const auto painted = cells.draw();
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [](const auto& p) { return p.first == QLatin1String("Amy"); }));
    // The last name proves that the message's span is gone: while the first cell still covered the
    // row, the second column would not be painted.
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [](const auto& p) { return p.first == QLatin1String("Able"); }));
}

TEST_P(WaitingList, RemovingAnEntry)
{
    const qint64 amy = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    addEntry(QStringLiteral("Ben"), QStringLiteral("Baker"), db::Value(), at(9, 5));
    CVMenu& m = openMenu();
    // Chosen explicitly, because after opening the current row is the last entry written, which
    // would be Ben.
    m.setCurrentWaitingRow(0);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure you want to remove the waiting list entry?");
        m.RemoveWaitingListEntry();
    }
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 2);

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure");
        m.RemoveWaitingListEntry();
    }
    // Counted by ID, so that removing Ben by mistake could not pass for success.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Waiting_List WHERE ID = ?"), {db::Value(amy)}).toLong(), 0);
    // The grid is up to date without a tick, so the command refreshes the list itself.
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Ben")}));

    // gone meanwhile
    exec(QStringLiteral("DELETE FROM Waiting_List"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure").answer(ui::vbOK, "That ID is no longer on file.");
    // The grid still shows Ben from the last refresh while the table is already empty. The
    // question therefore comes first, and the missing row is noticed only during the removal.
    m.RemoveWaitingListEntry();
}

TEST_P(WaitingList, AFailedRemovalRollsBackAndKeepsTheEntry)
{
    const qint64 amy = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    CVMenu& m = openMenu();

    // an entry window elsewhere holds the row
    db::Connection other;
    other.Open(connectionString());
    // The claim comes from a second connection, as from another workstation, and without it the
    // removal below would simply succeed.
    ASSERT_TRUE(other.TryClaim(QStringLiteral("Waiting_List"), amy));
    {
        ScriptedBoxes boxes;
        // After the Yes the removal runs into the claim. The error box offers to go on with OK;
        // Cancel gives up and leads to the final notice.
        boxes.answer(ui::vbYes, "Are you sure")
            .answer(ui::vbCancel, "Then click OK to continue or click Cancel to quit.")
            .answer(ui::vbOK, "Could not remove waiting list entry. Remove cancelled.");
        m.RemoveWaitingListEntry();
    }
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 1);
    EXPECT_EQ(firstNames(m), (Names{QStringLiteral("Amy")}));
    // nothing of the removal stays open: the holder can write and let go
    other.Execute(QStringLiteral("UPDATE Waiting_List SET Extra_Info = 'x' WHERE ID = ?"), {db::Value(amy)});
    // The claim must be let go before the second attempt, which then needs only the confirmation
    // and no error box.
    other.ReleaseClaim(QStringLiteral("Waiting_List"), amy);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure");
    m.RemoveWaitingListEntry();
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 0);
}

TEST_P(WaitingList, GridKeysOpenTheEntryWindowOnce)
{
    const qint64 amy = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    CVMenu& m = openMenu();
    m.setCurrentWaitingRow(0);
    m.ProcessWaitingListEntry();
    // Only looks for an open window and gives null if there is none, so the check cannot create
    // the very form it asks about.
    auto* entry = ui::findForm<mainwindow::frmWaitingListMaint>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->DataID(), amy);
    EXPECT_FALSE(entry->AddMode());

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "That window is already open with another record.");
    // There is one entry window at most. Asking for a new entry while Amy's is open gives the
    // notice and leaves her record in place, as the ID below shows.
    m.AddWaitingListEntry();
    EXPECT_EQ(entry->DataID(), amy);
}

TEST_P(WaitingList, TheMainWindowClosedDuringARefreshEndsTheRefresh)
{
    addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    CVMenu& m = openMenu();
    // Becomes null if the form is deleted, whereas the reference m must not be used after the
    // unload.
    QPointer<CVMenu> menu(&m);
    // the session ends while the refresh lets window events through
    QTimer::singleShot(0, &m, [&m] { m.unload(ui::vbAppTaskManager); });
    m.Timer1_Timer();
    EXPECT_EQ(ui::findForm<CVMenu>(), nullptr);
    // Either outcome will do: the form is already deleted, or it still exists with its timer
    // stopped.
    EXPECT_TRUE(!menu || !menu->Timer1->isActive()) << "no refresh ticks for a closed window";
}

TEST_P(WaitingList, ThePictureLayoutWhenTheListIsNotUsed)
{
    // Overrides the fixture's setting, which must happen before the menu is opened and chooses its
    // layout.
    setParameter("Use_Waiting_List", db::Value(false));
    CVMenu& m = openMenu();
    EXPECT_FALSE(m.grdWaitingList->isVisibleTo(&m));
    EXPECT_FALSE(m.chkMineOnly->isVisibleTo(&m));
    EXPECT_FALSE(m.Timer1->isActive());
    EXPECT_FALSE(m.menuItem(QStringLiteral("CV_WaitingListPurposes"))->isEnabled());
}

// Switched on or off in the options (which clear MainWindowInitialized),
// the list comes or goes at the main window's next activation.
TEST_P(WaitingList, SwitchedInTheOptionsTheListComesAndGoesAtTheNextActivation)
{
    setParameter("Use_Waiting_List", db::Value(false));
    addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    CVMenu& m = openMenu();
    ASSERT_FALSE(m.grdWaitingList->isVisibleTo(&m));
    // Kept for the comparison at the end: once the list has come and gone, the window must be back
    // at exactly this width.
    const int pictureWidth = m.width();

    setParameter("Use_Waiting_List", db::Value(true));
    // Cleared by hand in place of the options, which are not opened here. The same form is then
    // activated again, not made anew.
    core::session().MainWindowInitialized = false;
    m.Form_Activate();
    EXPECT_TRUE(m.grdWaitingList->isVisibleTo(&m));
    EXPECT_TRUE(m.chkMineOnly->isVisibleTo(&m));
    EXPECT_TRUE(m.Timer1->isActive());
    EXPECT_EQ(firstNames(m), Names{QStringLiteral("Amy")});

    setParameter("Use_Waiting_List", db::Value(false));
    core::session().MainWindowInitialized = false;
    m.Form_Activate();
    EXPECT_FALSE(m.grdWaitingList->isVisibleTo(&m));
    EXPECT_FALSE(m.Timer1->isActive()) << "no refreshes of a list that is not shown";
    EXPECT_EQ(m.width(), pictureWidth);
}

INSTANTIATE_ENGINE_TESTS(WaitingList);

} // namespace
