// A waiting-list entry processed into the client window: cancelled there,
// the person is still at the desk and the entry goes back on the list as it
// was; saved, the entry stays processed.
#include "ClientWindowTest.h"

#include "clients/ClientWindows.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/frmWaitingListMaint.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using clients::frmClientMaint;
using db::Value;
using mainwindow::frmWaitingListMaint;

// Drives a waiting-list entry through Process into the client window and checks what each way out
// leaves in the database. The fixture prepares the tables, settings and window registrations;
// addEntry writes the entry, process clicks through to the client window, and entries reads the
// list back for comparison. Both tests reuse one entry through several rounds, so later counts
// depend on the earlier rounds having been undone properly.
class ProcessedEntry : public clienttest::ClientWindowTest {
protected:
    // The constructor runs before SetUp, so the two extra tables are already asked for when the
    // base class prepares the database.
    ProcessedEntry() { alsoMakeMainTables({"Clients_Processed_Stats", "Waiting_List_Purposes"}); }
    void SetUp() override
    {
        ClientWindowTest::SetUp();
        const QString users = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        makeTables(schema::Database::Users, users, {"Application User List"});
        // The users table sits in a database file of its own, and the session must point there
        // before a window is opened.
        core::session().UsersConnectionString = users;
        insert(QStringLiteral("Waiting_List_Purposes"), {{"Purpose", Value("Orientation")}});
        setParameter("Use_Waiting_List", Value(true));
        setParameter("Track_Processing_Stats", Value(true));
        // Both sets are registered because a test passes from the waiting-list window to the
        // client window.
        clients::RegisterClientWindows();
        mainwindow::RegisterMainWindowWindows();
    }

    // Answers the new entry's ID. A clientId of 0 stands for a person with no client record, which
    // makes Process open the client window in add mode; another value names the existing client.
    int addEntry(int clientId)
    {
        return insert(QStringLiteral("Waiting_List"), {{"Last_Name", Value("Ashgrove")},
                                                       {"First_Name", Value("Beatrix")},
                                                       {"Middle_Name", Value("Clio")},
                                                       {"Purpose", Value("Orientation")},
                                                       {"Waiting_For", Value("ANN")},
                                                       {"Client_ID", Value(clientId)},
                                                       {"Check_In_Time", Value(at(2026, 12, 13, 9, 5))},
                                                       {"Extra_Info", Value("brought the court letter")}});
    }
    // Reads every column through a connection of its own, so the comparison is with what is stored
    // and not with what a window still holds.
    db::ResultTable entries()
    {
        db::Connection c;
        c.Open(connectionString());
        return c.Query(QStringLiteral("SELECT * FROM Waiting_List ORDER BY ID"));
    }

    // Process on the entry's window; answers the client window it opened.
    frmClientMaint* process(int entry)
    {
        auto& f = ui::form<frmWaitingListMaint>();
        f.setOpenRequest(core::OpenRequest::record(entry));
        f.Form_Activate();
        EXPECT_TRUE(f.cmdProcess->isEnabled());
        f.cmdProcess->click();
        // A successful Process closes the entry's window. A test that expects a refusal therefore
        // can't use this helper.
        EXPECT_EQ(ui::findForm<frmWaitingListMaint>(), nullptr);
        frmClientMaint* w = window();
        if (w)
            w->Form_Activate();
        // Looked up again after the activation, so the caller gets the window as it stands now, or
        // null if none is open; callers assert on that before using it.
        return window();
    }
};

TEST_P(ProcessedEntry, CancelInTheClientWindowPutsTheCheckInBackAsItWas)
{
    // a fresh installation: no client type yet
    exec(QStringLiteral("DELETE FROM [Client Types]"));
    const int entry = addEntry(0);
    const db::ResultTable before = entries();
    // Stops here if the entry is missing, since rows[0] is read further down.
    ASSERT_EQ(before.rows.size(), 1u);

    frmClientMaint* w = process(entry);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->AddMode());
    EXPECT_EQ(w->controls().Text2->text(), QStringLiteral("Ashgrove"));
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 0) << "taken off the list while the person is seen";
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 1);
    {
        // The scripted answer covers just this OK click; the block ends it before Esc is sent.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must specify a type for this client.");
        w->controls().OkButton->click();
    }
    // With no type chosen, OK is refused and the window stays open, so there is still something to
    // cancel.
    ASSERT_TRUE(isOpen());
    // one Esc: the person is still at the desk
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(isOpen());

    EXPECT_EQ(count(QStringLiteral("Clients")), 0) << "the new client is gone";
    const db::ResultTable after = entries();
    ASSERT_EQ(after.rows.size(), 1u) << "the person is back on the waiting list";
    EXPECT_EQ(after.columns, before.columns);
    // The columns include the ID, so the entry has to return under its old number and not merely
    // with the same contents.
    for (int i = 0; i < before.columns.size(); ++i)
        EXPECT_EQ(after.rows[0][std::size_t(i)], before.rows[0][std::size_t(i)]) << before.columns[i].toStdString();
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 0) << "nobody was processed";
    EXPECT_EQ(locks(), 0);

    // processed again, now to a client saved with a type: the entry stays off the list
    insert(QStringLiteral("Client Types"), {{"Code", Value("A")}, {"Description", Value("Adult")}});
    // The old ID can be processed a second time because the cancel restored the entry under it.
    w = process(entry);
    ASSERT_NE(w, nullptr);
    w->controls().DataCombo1->setBoundText(Value("A"));
    w->controls().OkButton->click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 0);
    EXPECT_EQ(count(QStringLiteral("Clients")), 1);
    // The count has gone from 1 to 0 and back to 1: the cancelled round left nothing behind.
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 1);
}

TEST_P(ProcessedEntry, AKnownClientCancelledGoesBackAndOneSavedOnTheWayDoesNot)
{
    const int known = addClient("Beatrix", "Ashgrove");
    const int entry = addEntry(known);
    frmClientMaint* w = process(entry);
    ASSERT_NE(w, nullptr);
    // The entry carries a client ID, so the existing record is opened instead of a new one.
    EXPECT_EQ(w->DataID(), known);
    w->controls().Text1->setText(QStringLiteral("Bea"));
    w->controls().CancelButton->click();
    EXPECT_FALSE(isOpen());
    // The typed name was never saved, so the stored one is unchanged.
    EXPECT_EQ(cell("First Name", known).toString(), QStringLiteral("Beatrix"));
    ASSERT_EQ(count(QStringLiteral("Waiting_List")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT ID FROM Waiting_List")).toInt(), entry);

    // the client window is open already: refused, and the entry is back at once
    auto& other = ui::form<frmClientMaint>();
    // Occupies the client window beforehand, so that the next Process finds it in use.
    other.setOpenRequest({false, known, {}});
    other.Form_Activate();
    {
        auto& f = ui::form<frmWaitingListMaint>();
        f.setOpenRequest(core::OpenRequest::record(entry));
        f.Form_Activate();
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The Client Detail window already open with another record.");
        f.cmdProcess->click();
        // After the refusal the entry's window is still there and has to be closed by hand.
        f.CancelButton->click();
    }
    other.CancelButton_Click();
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 1);

    // a client saved on the way (its Cases tab saves it first) counts as seen
    w = process(entry);
    ASSERT_NE(w, nullptr);
    w->controls().Text1->setText(QStringLiteral("Bea"));
    // From here the record is stored, so the later Cancel can no longer undo the visit.
    ASSERT_TRUE(w->SaveRecord());
    // Releasing and then activating again imitates a trip to another window and back; the window
    // must remember across it that the client was saved.
    w->releaseForAnotherWindow();
    w->Form_Activate();
    w->controls().CancelButton->click();
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(cell("First Name", known).toString(), QStringLiteral("Bea"));
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 0);
    // Three clicks on Process leave one count, since the cancelled and the refused rounds add
    // nothing lasting.
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 1);
}

// TEST_P bodies don't run by themselves; this supplies the parameters they run with.
INSTANTIATE_ENGINE_TESTS(ProcessedEntry);

} // namespace
