// The waiting-list entry window, on both engines.
#include "MainWindowTest.h"

#include "mainwindow/MenuTargets.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRegistry.h"
#include "support/ScriptedBoxes.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using mainwindow::frmWaitingListMaint;

namespace {

class EntryWindow : public mwtest::MainWindowTest {
protected:
    // The request is set first, since the activation acts on it. Form_Activate is called directly,
    // so the window is filled without being shown. After a click that closes it, ask loaded()
    // instead of using the reference.
    frmWaitingListMaint& open(bool addMode, int id)
    {
        auto& f = ui::form<frmWaitingListMaint>();
        f.setOpenRequest({addMode, id, {}});
        f.Form_Activate();
        return f;
    }
    static bool loaded() { return ui::isLoaded(QStringLiteral("frmWaitingListMaint")); }
    // The name becomes part of the SQL text and only the id is bound, so pass nothing but literal
    // column names.
    db::Value column(qint64 id, const char* name)
    {
        return value(QStringLiteral("SELECT ") + QString::fromLatin1(name) + QStringLiteral(" FROM Waiting_List WHERE ID = ?"),
                     {db::Value(id)});
    }
};

TEST_P(EntryWindow, ANewEntryIsListedAtOnceAndCancelRemovesIt)
{
    // With the clock fixed, the check-in time can be compared exactly.
    platform::clock().fixNow(at(9, 30, 15));
    auto& f = open(true, -1);
    ASSERT_TRUE(loaded());
    // The request carried -1; the window now has the number of the row it inserted for itself.
    const int id = f.DataID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("New Waiting List Entry"));
    // committed before anyone typed: another connection sees it
    EXPECT_EQ(column(id, "Check_In_Time").toDateTime(), at(9, 30, 15));
    // A row for nobody in particular has client 0 and an empty last name, while the purpose, the
    // middle name and the person waited for are null.
    EXPECT_EQ(column(id, "Client_ID").toInt(), 0);
    EXPECT_EQ(column(id, "Last_Name"), db::Value(QString()));
    EXPECT_TRUE(column(id, "Purpose").isNull());
    EXPECT_TRUE(column(id, "Waiting_For").isNull());
    EXPECT_TRUE(column(id, "Middle_Name").isNull());
    EXPECT_FALSE(f.cmdClearWaitingFor->isEnabled());
    EXPECT_EQ(f.dcWaitingFor->count(), 2) << "users with access only";

    // The row was committed when the window opened, so cancelling a new entry has to delete it;
    // merely dropping the typed values would leave a blank line in the waiting list.
    f.CancelButton->click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 0);
}

TEST_P(EntryWindow, TheFocusStartsAtTheNamesNotTheDatabaseId)
{
    // open() is not used here, because it calls Form_Activate by hand, and this test wants the
    // focus as it stands once the window is shown.
    auto& f = ui::form<frmWaitingListMaint>();
    f.setOpenRequest({true, -1, {}});
    EXPECT_EQ(testenv::focusOnceShown(f), f.Text1);
    // Tab passes the number by
    f.CancelButton->setFocus();
    for (int i = 0; i < 12; ++i) {
        // The key goes to whichever widget has the focus at that moment, so the walk moves on from
        // Cancel one stop at a time.
        testenv::key(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), f.Text3);
    }
    f.CancelButton->click();
    EXPECT_FALSE(loaded());
}

TEST_P(EntryWindow, OKSavesTheTypedValues)
{
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    auto& f = open(false, int(id));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Waiting List Entry"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("Able"));
    EXPECT_EQ(f.dcPurpose->currentText(), QStringLiteral("Visit"));
    // The capitals are put in as soon as the text is set, before OK: "van der berg" turns into
    // "Van Der Berg" in the box itself.
    f.Text1->setText(QStringLiteral("van der berg"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("Van Der Berg"));
    f.Text7->setText(QStringLiteral("Q"));
    f.dcPurpose->setEditText(QStringLiteral("payment")); // the list's spelling is stored
    f.dcWaitingFor->setEditText(QStringLiteral("BOB"));
    f.OKButton->click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(column(id, "Last_Name"), db::Value(QStringLiteral("Van Der Berg")));
    EXPECT_EQ(column(id, "Middle_Name"), db::Value(QStringLiteral("Q")));
    EXPECT_EQ(column(id, "Purpose"), db::Value(QStringLiteral("Payment")));
    EXPECT_EQ(column(id, "Waiting_For"), db::Value(QStringLiteral("BOB")));
    // The first name was not touched and must come through the save unchanged.
    EXPECT_EQ(column(id, "First_Name"), db::Value(QStringLiteral("Amy")));
}

TEST_P(EntryWindow, LengthChecksOfPurposeAndWaitingFor)
{
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    auto& f = open(false, int(id));
    struct Case {
        int purpose, waitingFor;
        const char* message; // nullptr: saved
    };
    // The cases share one open window, so their order matters. 31 fails on the purpose, 30 with 21
    // passes the purpose and fails on the name, and 30 with 20 meets both limits exactly. That
    // last one saves and closes the window, so a case added after it would have no window to work
    // on.
    const Case cases[] = {
        {31, 0, "The purpose can only be 30 characters at the most in length."},
        {30, 21, "The name of whom you are waiting for can only be 20 characters at the most in length."},
        {30, 20, nullptr},
    };
    for (const Case& c : cases) {
        f.dcPurpose->setEditText(QString(c.purpose, u'p'));
        f.dcWaitingFor->setEditText(QString(c.waitingFor, u'w'));
        ScriptedBoxes boxes;
        if (c.message)
            boxes.answer(ui::vbOK, c.message);
        f.OKButton->click();
        EXPECT_EQ(loaded(), c.message != nullptr) << c.purpose << "/" << c.waitingFor;
    }
    // All 30 characters arrive, so a text at the limit is stored without being cut.
    EXPECT_EQ(column(id, "Purpose").toString().size(), 30);
}

TEST_P(EntryWindow, LeavingABoxChecksItUnlessTowardsCancel)
{
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    auto& f = open(false, int(id));
    // Qt gives a widget the focus only within the active window, so the window is shown and
    // activated before the box is asked for it.
    f.show();
    QApplication::setActiveWindow(&f);
    f.dcPurpose->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.dcPurpose->hasFocus());
    f.dcPurpose->setEditText(QString(31, u'p'));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The purpose can only be 30 characters");
        // The move to another box sets off the length check; the events are processed while the
        // scripted answer is still in place.
        f.Text6->setFocus();
        QApplication::processEvents();
    }
    EXPECT_TRUE(f.dcPurpose->hasFocus()) << "the focus goes back to the box";

    f.CancelButton->setFocus(); // a press on Cancel: no message
    QApplication::processEvents();
    f.CancelButton->click();
    EXPECT_FALSE(loaded());
    // The 31 characters were never written: the row keeps the purpose it had before the window
    // opened.
    EXPECT_EQ(column(id, "Purpose"), db::Value(QStringLiteral("Visit")));
}

TEST_P(EntryWindow, AFailedSaveKeepsTheWindowOpenWithWhatWasTyped)
{
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    auto& f = open(false, int(id));
    // the row changes behind the window's back
    exec(QStringLiteral("UPDATE Waiting_List SET Last_Name = 'Other' WHERE ID = ?"), {db::Value(id)});
    // The window read 'Able', but the row now holds 'Other', so the save finds a row that is no
    // longer the one it loaded.
    f.Text1->setText(QStringLiteral("Typed"));
    {
        ScriptedBoxes boxes;
        // Two boxes follow one click on OK, in this order.
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        f.OKButton->click();
    }
    // The checks below use the window, so the test stops here if it has closed.
    ASSERT_TRUE(loaded());
    EXPECT_EQ(f.Text1->text(), QStringLiteral("Typed"));
    // The value written by the other side survives the failed save.
    EXPECT_EQ(column(id, "Last_Name"), db::Value(QStringLiteral("Other")));
    f.CancelButton->click();
    EXPECT_FALSE(loaded());
}

TEST_P(EntryWindow, AnEntryOpenElsewhereIsReadOnlyWithoutOKAndProcess)
{
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    db::Connection other;
    other.Open(connectionString());
    db::Recordset elsewhere;
    // Under pessimistic locking the first assignment to a field takes the row, not Update(). The
    // edit below is therefore left pending while the window opens and finds the row held.
    elsewhere.Open(QStringLiteral("SELECT * FROM Waiting_List WHERE ID = ?"), other, db::CursorType::Keyset,
                   db::LockType::Pessimistic, {db::Value(id)});
    elsewhere[u"Extra_Info"] = db::Value(QStringLiteral("held")); // claims the row

    // Opening the window already brings the messages, so the answers are scripted before open() is
    // called.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
    // The list of computers exists for a file database only, so on the server the first message
    // stands alone.
    if (isSqlite())
        boxes.answer(ui::vbOK, "Current Computers In Use:");
    auto& f = open(false, int(id));
    ASSERT_TRUE(loaded());
    EXPECT_TRUE(f.readOnly());
    EXPECT_TRUE(f.OKButton->isHidden());
    EXPECT_FALSE(f.cmdProcess->isEnabled());
    EXPECT_FALSE(f.Text1->isEnabled());
    EXPECT_FALSE(f.dcPurpose->isEnabled());
    // The handler is called directly, because a click on the disabled button would not reach it.
    f.cmdProcess_Click(); // refused without a word
    f.CancelButton->click();
    EXPECT_FALSE(loaded());
    // The pending edit is finished only after the window has closed, which shows that opening and
    // cancelling neither broke the other side's hold nor changed the row.
    elsewhere.Update();
    EXPECT_EQ(column(id, "Extra_Info"), db::Value(QStringLiteral("held")));
}

TEST_P(EntryWindow, AnEntryGoneMeanwhileClosesTheWindow)
{
    // There is no such row, so the window closes itself during activation; the reference that
    // open() returns is left unused for that reason.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Unable to retrieve record #4711");
    open(false, 4711);
    EXPECT_FALSE(loaded());
}

// The opener registered here stores each request instead of showing a client window, so the tests
// can look at what would have been opened.
class ProcessEntry : public EntryWindow {
protected:
    void SetUp() override
    {
        EntryWindow::SetUp();
        // The lambda captures this fixture and so serves a single test; SetUp registers a new one
        // each time.
        mainwindow::registerClientWindowOpener(
            [this](const mainwindow::ClientWindowRequest& r) { requests.push_back(r); });
    }
    std::vector<mainwindow::ClientWindowRequest> requests;
};

TEST_P(ProcessEntry, ANewClientWithTheNamesAndTheStatisticsRow)
{
    setParameter("Use_Waiting_List", db::Value(true));
    setParameter("Track_Processing_Stats", db::Value(true));
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    exec(QStringLiteral("UPDATE Waiting_List SET Middle_Name = 'M', Extra_Info = 'late' WHERE ID = ?"), {db::Value(id)});
    auto& f = open(false, int(id));
    // The clock is moved after the window has opened and before the click, so the start time must
    // be that of the click.
    platform::clock().fixNow(at(9, 12, 30));
    f.cmdProcess->click();

    EXPECT_FALSE(loaded());
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].addMode);
    // The entry has client 0, meaning no client on file yet, so the request is for adding one and
    // carries the names along.
    EXPECT_EQ(requests[0].dataId, 0);
    EXPECT_EQ(requests[0].lastName, QStringLiteral("Able"));
    EXPECT_EQ(requests[0].firstName, QStringLiteral("Amy"));
    EXPECT_EQ(requests[0].middleName, QStringLiteral("M"));

    // A connection of its own reads the statistics, so they must have been committed by the time
    // the window closes.
    db::Connection c;
    c.Open(connectionString());
    const auto stats = c.Query(QStringLiteral("SELECT Client_ID, Check_In_Time, Start_Time, Seconds_Waiting, "
                                              "Employee_Name, Workstation_Name, Purpose, Extra_Info FROM Clients_Processed_Stats"));
    ASSERT_EQ(stats.rows.size(), 1u);
    const auto& r = stats.rows[0];
    EXPECT_EQ(r[0].toInt(), 0);
    EXPECT_EQ(r[1].toDateTime(), at(9, 0));
    EXPECT_EQ(r[2].toDateTime(), at(9, 12, 30));
    // From 9:00:00 to 9:12:30 is 12 * 60 + 30 = 750 seconds.
    EXPECT_EQ(r[3].toInt(), 750);
    EXPECT_EQ(r[4].toString(), QStringLiteral("ANN"));
    EXPECT_EQ(r[5].toString(), QStringLiteral("WS1"));
    EXPECT_EQ(r[6].toString(), QStringLiteral("Visit"));
    EXPECT_EQ(r[7].toString(), QStringLiteral("late"));
}

// A last name pasted into the check-in longer than its column: the box keeps
// what fits and says what it left out; the new client gets the whole name.
TEST_P(ProcessEntry, APastedNameTheEntryCannotHoldIsToldAndTheNewClientGetsItWhole)
{
    // The box keeps the first 25 characters, "Papadimitriou Konstantino"; the other 34, from
    // "poulos" on, are what the message has to name.
    const QString name = QStringLiteral("Papadimitriou Konstantinopoulos Vanderbilt Delacroix Ashbee"); // 59
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    auto& f = open(false, int(id));
    f.show();
    f.Text1->setFocus();
    // With everything selected the paste replaces "Able" instead of being added to it.
    f.Text1->selectAll();
    QGuiApplication::clipboard()->setText(name);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "holds no more than 25 characters");
        // A real Ctrl+V takes the path of a user's paste, which setText() would go round.
        QTest::keyClick(f.Text1, Qt::Key_V, Qt::ControlModifier);
        // The message need not come during the key press itself, so events are processed for up to
        // five seconds until a box has been shown.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().empty(); }, 5000)) << "nothing was said";
        EXPECT_NE(boxes.texts()[0].find(name.mid(25).toStdString()), std::string::npos) << boxes.texts()[0];
    }
    EXPECT_EQ(f.Text1->text(), name.left(25));
    f.cmdProcess->click();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries all 59 characters although the box shows 25, so the whole pasted text is
    // kept beside the visible one.
    EXPECT_EQ(requests[0].lastName, name);
    EXPECT_EQ(requests[0].firstName, QStringLiteral("Amy"));
}

TEST_P(ProcessEntry, AKnownClientWithoutStatisticsWhenTrackingIsOff)
{
    setParameter("Use_Waiting_List", db::Value(true));
    // The last argument is the client's number. As it is not 0, the request below opens client 321
    // instead of adding a new one.
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0), 321);
    auto& f = open(false, int(id));
    f.cmdProcess->click();
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 0);
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 0);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].addMode);
    EXPECT_EQ(requests[0].dataId, 321);
}

TEST_P(ProcessEntry, RefusedWhileAClientWindowIsOpen)
{
    const qint64 id = addEntry(QStringLiteral("Amy"), QStringLiteral("Able"), db::Value(), at(9, 0));
    auto& f = open(false, int(id));
    // A bare form with this name is enough, since an open client window is recognised by its name.
    auto* client = new ui::Form(QStringLiteral("frmClientMaint"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The Client Detail window already open with another record.");
        f.cmdProcess->click();
    }
    EXPECT_TRUE(loaded());
    // The refusal comes before anything is changed: the entry is still listed and no request was
    // made.
    EXPECT_EQ(count(QStringLiteral("Waiting_List")), 1);
    EXPECT_TRUE(requests.empty());
    client->unload();
    f.CancelButton->click();
}

INSTANTIATE_ENGINE_TESTS(EntryWindow);
// GoogleTest treats a derived fixture as a suite of its own, so EntryWindow's line above does not
// cover it.
INSTANTIATE_ENGINE_TESTS(ProcessEntry);

} // namespace
