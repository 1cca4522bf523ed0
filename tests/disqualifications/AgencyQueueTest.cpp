// The agency rebuild queue window on both engines.
#include "DisqualificationsTest.h"

#include "disqualifications/frmAgencyQueue.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

using disqualifications::frmAgencyQueue;

// Drives the queue window by key presses against rows written straight into
// Disqualifications_Queue, then checks both the grid and the table. SetUp writes the rows before a
// window exists, open() shows the window and has it read them, and key() with ScriptedBoxes plays
// the user. The window keeps the list it has read until it removes an entry itself or is unloaded,
// so rows changed through exec() meanwhile do not show in the grid.
class AgencyQueueTest : public testenv::DisqualificationsTest {
protected:
    void SetUp() override
    {
        DisqualificationsTest::SetUp();
        parks = agency({}, false, QStringLiteral("Parks"));
        zoo = agency({}, false, QStringLiteral("Zoo"));
        // Written in the order Zoo, deleted agency, Parks, so that sorting by entry ID would not
        // give the order the test expects, which goes by agency name with the nameless entry
        // first.
        zooEntry = queue("Agencies", zoo);
        goneEntry = queue("Agencies", 999); // an agency deleted since
        parksEntry = queue("Agencies", parks);
        queue("Clients", 5);                // not an agency's: not listed
    }
    void TearDown() override
    {
        // Unloaded before the base TearDown closes the connection. There is no window to find when
        // a test has unloaded it or failed before open().
        if (auto* w = ui::findForm<frmAgencyQueue>())
            w->unload();
        DisqualificationsTest::TearDown();
    }
    int queue(const char* table, int id)
    {
        return insert(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID) VALUES (?, ?)"),
                      {db::Value(QString::fromLatin1(table)), db::Value(id)});
    }
    frmAgencyQueue& open()
    {
        auto& w = ui::form<frmAgencyQueue>();
        w.show();
        // The queue has been read once this returns. A row written later needs unload() and
        // another open() to be seen.
        w.Form_Activate();
        return w;
    }
    static void key(QWidget* target, int k)
    {
        // sendEvent runs the key handler before it returns, so the boxes a key raises are met
        // while the ScriptedBoxes of the calling block is still in place.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    QStringList shown(frmAgencyQueue& w)
    {
        QStringList rows;
        // A row reads entry ID, agency ID, agency name. For an entry 2 whose agency is gone that
        // is "2||".
        for (int r = 0; r < w.grdAgencies->model()->rowCount(); ++r)
            rows << w.grdAgencies->text(r, 0) + u'|' + w.grdAgencies->text(r, 1) + u'|' + w.grdAgencies->text(r, 2);
        return rows;
    }
    int parks = 0, zoo = 0, zooEntry = 0, goneEntry = 0, parksEntry = 0;
};

TEST_P(AgencyQueueTest, ListsTheQueueAndRemovesAnEntry)
{
    auto& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Agency DIsqualification Rebuild Queue"));
    const QString p = QString::number(parks);
    const QString z = QString::number(zoo);
    EXPECT_EQ(shown(w), (QStringList{QString::number(goneEntry) + QStringLiteral("||"),
                                     QString::number(parksEntry) + u'|' + p + QStringLiteral("|Parks"),
                                     QString::number(zooEntry) + u'|' + z + QStringLiteral("|Zoo")}))
        << "the deleted agency's entry first, with empty agency columns";
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "To add agencies to the queue, use the Agencies option under File.")
            .answer(ui::vbOK, "You cannot update Agency Queue entries in this list.");
        key(w.grdAgencies, Qt::Key_Insert);
        key(w.grdAgencies, Qt::Key_Space);
    }
    w.grdAgencies->setRow(0);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure you want to remove agency entry?");
        key(w.grdAgencies, Qt::Key_Delete);
        // Four rows are the three agency entries plus the Clients entry, which the grid leaves out
        // but the table count includes.
        EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue")), 4);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Removing this entry will cancel rebuilding the agency's disqualification list.");
        key(w.grdAgencies, Qt::Key_Delete);
    }
    EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue"), QStringLiteral("WHERE ID = ?"), {db::Value(goneEntry)}), 0);
    EXPECT_EQ(shown(w).size(), 2) << "the list is read again";
    // an entry removed elsewhere meanwhile
    exec(QStringLiteral("DELETE FROM Disqualifications_Queue WHERE ID = ?"), {db::Value(parksEntry)});
    // Row 0 is Parks now that the deleted agency's entry is gone. The grid still shows it although
    // its table row was deleted just above, so the removal finds nothing on file.
    w.grdAgencies->setRow(0);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure").answer(ui::vbOK, "That ID is no longer on file.");
        key(w.grdAgencies, Qt::Key_Delete);
    }
    EXPECT_EQ(shown(w).size(), 2) << "not read again";
    w.Form_Activate();
    EXPECT_EQ(shown(w).size(), 2) << "a later activation does not read the queue again";
}

TEST_P(AgencyQueueTest, AnEmptyQueueAndAnEntryOpenElsewhere)
{
    // A lock row held by another user at another workstation makes the entry count as open
    // elsewhere.
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name) VALUES "
                        "('Disqualifications_Queue', ?, 'BOB', 'WS2')"),
         {db::Value(zooEntry)});
    auto& w = open();
    // Row 2 is Zoo, the locked entry, because the list runs deleted agency, Parks, Zoo.
    w.grdAgencies->setRow(2);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure")
            .answer(ui::vbCancel, "Check other Corvane workstations to make sure they exit their update.")
            .answer(ui::vbOK, "Could not remove agency queue entry. Remove cancelled.");
        key(w.grdAgencies, Qt::Key_Delete);
    }
    EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue"), QStringLiteral("WHERE ID = ?"), {db::Value(zooEntry)}), 1);
    // Without the unload, open() would show the list already read instead of the emptied queue.
    w.unload();
    exec(QStringLiteral("DELETE FROM Disqualifications_Queue"));
    auto& again = open();
    EXPECT_EQ(again.grdAgencies->model()->rowCount(), 0);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    key(again.grdAgencies, Qt::Key_Delete);
}

INSTANTIATE_ENGINE_TESTS(AgencyQueueTest);

} // namespace
