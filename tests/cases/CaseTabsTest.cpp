// The case window's tabs on both engines: what each tab's buttons and keys
// open after the case was checked and saved, and the removals with their
// rules, checked once more in the delete's own transaction, a row another
// window has open waited for, and a row removed elsewhere.
#include "CaseWindowTest.h"

#include "cases/CaseControls.h"
#include "cases/CaseHooks.h"
#include "cases/CaseTabCommands.h"
#include "cases/CaseTabGrids.h"
#include "cases/frmCaseCodesMaint.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTest>
#include <QTextEdit>

namespace {

using casetest::CaseProbe;
using casetest::CaseWindowTest;
using casetest::kNow;

using casetest::frmStub;
using casetest::StubWindow;
using frmPaymentStub = frmStub<1>;
using frmRestitutionStub = frmStub<2>;
using frmScheduleStub = frmStub<3>;
using frmQuickAddStub = frmStub<4>;

// Drives the real case window against a test database and reads the outcome back from three
// places: the window's controls, the rows in the tables, and the message boxes answered by script.
// Set-up adds one client and hooks stub windows in place of the payment, restitution, schedule and
// quick-add windows, so a test can see which was opened and with what request. Sleeps taken while
// a delete waits for a row are counted, and a test may act during one of them. The tests follow
// one path: add rows, open the case, act, check, then cancel to let the case go.
class CaseTabs : public CaseWindowTest {
protected:
    // The constructor runs before SetUp, so the extra table is already on the list when the base
    // class sets up. The receipt rule can only be tested with a Receipts table to insert into.
    CaseTabs() { alsoMakeMainTables({"Receipts"}); }
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        client = addClient("Pat", "Doe");
        cases::CaseWindowHooks& hooks = cases::caseWindowHooks();
        // The four stubs are one template with different numbers, which makes them four distinct
        // types. That is what lets findForm tell a payment window from a schedule window although
        // they are otherwise the same class.
        hooks.paymentWindow = core::windowRef<frmPaymentStub>();
        hooks.restitutionOrderWindow = core::windowRef<frmRestitutionStub>();
        hooks.scheduleWindow = core::windowRef<frmScheduleStub>();
        hooks.quickAddScheduleWindow = core::windowRef<frmQuickAddStub>();
        // The count is raised before the callback runs, so onWait gets 1 for the first sleep. The
        // callback runs inside the sleep, on the same thread: whatever it changes is in place
        // before the waiting code looks at the row again.
        platform::clock().setSleepObserver([this](int) {
            ++waits;
            if (onWait)
                onWait(waits);
        });
    }
    int addNotice(int caseId)
    {
        return insert(QStringLiteral("Case Notice Dates"), {{"Case ID", db::Value(caseId)}, {"Date", db::Value(kNow)}});
    }
    // Unposted unless asked otherwise, by leaving When Posted null. Only the payment row is
    // written: the case's Fee Balance Due is not touched, so a test that needs the balance to
    // agree gives it to addFullCase itself, as 30 due of 40 for one payment of 10.
    int addPayment(int caseId, bool posted = false)
    {
        return insert(QStringLiteral("Payments Received"), {{"Case ID", db::Value(caseId)},
                                                            {"Payment Amount", money("10")},
                                                            {"Payment Date", db::Value(kNow)},
                                                            {"When Posted", posted ? db::Value(kNow) : db::Value()}});
    }
    // The order starts with nothing paid on it. It becomes a paid order only when a test adds a
    // Restitution Received row that carries its ID.
    int addOrder(int caseId)
    {
        return insert(QStringLiteral("Restitution Orders"), {{"Case ID", db::Value(caseId)}, {"Total", money("50")}});
    }
    // The default is a null When Posted, an unposted schedule that may be removed. Completed and
    // the hours are left unset, so tests of the hours line insert their schedules themselves.
    int addSchedule(int caseId, db::Value posted = db::Value())
    {
        return insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(caseId)}, {"When Posted", posted}});
    }
    // This table spells its columns with underscores, unlike the other tabs' tables, so the names
    // cannot be copied from the helpers above.
    int addLogEntry(int caseId)
    {
        return insert(QStringLiteral("Case_Document_Log"), {{"Case_ID", db::Value(caseId)}, {"Date_Generated", db::Value(kNow)}});
    }
    // Gives 1 while the row is there and 0 once it is gone. A table name cannot be bound as a
    // parameter, so it is put into the text in brackets; the callers pass fixed names. The ID is
    // bound.
    qint64 rowsOf(const char* table, int id)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE ID = ?").arg(QString::fromLatin1(table)), {db::Value(id)})
            .toLong();
    }
    // The event goes straight to the grid and is handled before this returns, so it works in a
    // window that was never shown or activated. The answers for any box the key brings up must
    // therefore be scripted before the call.
    static void press(QWidget* grid, Qt::Key key)
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid, &e);
    }

    int client = 0;
    // Counts on through the whole test. A test with a second waiting step sets it back to 0 first,
    // or the numbers its onWait compares with would be off.
    int waits = 0;
    // Empty unless a test sets it; the observer checks for that before calling.
    std::function<void(int)> onWait;
};
INSTANTIATE_ENGINE_TESTS(CaseTabs);

// A tab chosen with the keyboard, or shown because the current one was
// hidden, shows its rows as a click does.
TEST_P(CaseTabs, ATabChosenWithTheKeyboardShowsItsRows)
{
    const int id = addFullCase(client, {{"Total Fee", money("40")}, {"Fee Balance Due", money("30")}});
    addPayment(id);
    addOrder(id);
    addSchedule(id);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTabWidget* tabs = w->controls().SSIndexTab1;
    // The grid pointer is read before the events run, so the grid itself has to exist as soon as
    // its page is chosen; only its rows arrive later. Without the processEvents the count would be
    // taken before the load.
    const auto rowsShown = [&](ui::DataGrid* grid) {
        QCoreApplication::processEvents(); // the load waits for the change to settle
        return grid->gridModel().rowCount();
    };
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right); // Dates -> Document History -> Fee Payments
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
    ASSERT_EQ(tabs->currentIndex(), int(cases::CaseTabControls::FeePayments));
    EXPECT_EQ(rowsShown(w->controls().grdPayments), 1);
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier); // Ctrl+Tab: Notes
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier); // Restitutions
    ASSERT_EQ(tabs->currentIndex(), int(cases::CaseTabControls::Restitutions));
    EXPECT_EQ(rowsShown(w->controls().grdRestitution), 1);
    // The page is chosen by code here, with neither key nor click, so the load has to hang on the
    // tab change itself and not on the input that caused it.
    tabs->setCurrentIndex(cases::CaseTabControls::WorkSchedules - 1);
    tabs->setCurrentIndex(cases::CaseTabControls::WorkSchedules);
    EXPECT_EQ(rowsShown(w->controls().grdWorkSchedule), 1);
    w->CancelButton_Click();
}

// The notes box, made when its page is first shown after the load, passes
// Tab on as the window's other multi-line boxes do: the notes stay as typed.
TEST_P(CaseTabs, TabInTheNotesBoxMadeLaterMovesOn)
{
    const int id = addFullCase(client, {});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(w->controls().rtxtNotes, nullptr) << "made with its page";
    w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::Notes);
    // Read only after the page was chosen: the pointer was null until then, and a copy taken
    // earlier would stay null.
    QTextEdit* notes = w->controls().rtxtNotes;
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("Called"));
    // A QTextEdit left to itself puts a tab character into its text. Both halves matter: the focus
    // has moved on, and the text is still "Called" with nothing added.
    QTest::keyClick(notes, Qt::Key_Tab);
    EXPECT_FALSE(notes->hasFocus());
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Called"));
    w->CancelButton_Click();
}

// A tab's grid shown for the first time draws the rows its tab read, on the
// first row, with its columns' widths; its keys move the row and Update opens
// the row the keys chose.
TEST_P(CaseTabs, AGridFirstShownDrawsItsRowsAndItsKeysChooseTheOneOpened)
{
    const int id = addFullCase(client, {{"Total Fee", money("40")}, {"Fee Balance Due", money("20")}});
    addPayment(id);
    // Both payments look alike, 10 on the same date, so only the ID can show which of them Update
    // opened.
    const int second = addPayment(id);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTabWidget* tabs = w->controls().SSIndexTab1;
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
    QTest::keyClick(tabs->tabBar(), Qt::Key_Right);
    ASSERT_EQ(tabs->currentIndex(), int(cases::CaseTabControls::FeePayments));
    QCoreApplication::processEvents(); // the load waits for the change to settle
    ui::DataGrid* grid = w->controls().grdPayments; // made as its page showed
    ASSERT_NE(grid, nullptr);

    // what the view itself holds and draws
    const QTableView& view = *grid;
    // Asked of the view's own model and not of gridModel(), so that a view never attached to its
    // rows fails here even if the grid's model was filled.
    ASSERT_EQ(view.model()->rowCount(), 2);
    EXPECT_EQ(view.horizontalHeader()->count(), grid->gridModel().columnCount());
    EXPECT_TRUE(view.selectionModel()->isRowSelected(0, {}));
    // A row that is not laid out has an empty rectangle, which intersects nothing. The second row
    // is taken so that more than the first one has to be in place.
    EXPECT_TRUE(view.visualRect(view.model()->index(1, 1)).intersects(view.viewport()->rect())) << "the rows are drawn";
    for (int c = 0; c < grid->gridModel().columnCount(); ++c) {
        // A negative width sets no demand, and a hidden column reports 0 whatever width it was
        // given, so both are passed over.
        if (const int width = grid->gridModel().columns()[c].width; width >= 0 && !view.isColumnHidden(c)) {
            EXPECT_EQ(view.columnWidth(c), width) << "column " << c;
        }
    }

    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->row(), 1);
    // The grid's row and the current row of the source behind it are kept apart. Both must stand
    // at 1, the second row, before Update is clicked.
    EXPECT_EQ(w->tabGrids().adoPayments.currentRow(), 1) << "the source follows the view";
    w->controls().cmdPayment[1]->click();
    ui::Form* opened = ui::findForm<frmPaymentStub>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(static_cast<StubWindow*>(opened)->request.dataId, second);
    opened->unload();
    // Called by hand in place of the activation the user's return would bring. Opening the other
    // window saved the case and gave up its lock; this puts the case back into editing.
    w->Form_Activate();
    w->CancelButton_Click();
}

// Leaving a total box sets its tab's "&Add" by the balance it now shows.
TEST_P(CaseTabs, LeavingATotalSetsItsAddButtonByTheBalance)
{
    // Nothing is paid on either total, so each balance equals its total and both Add buttons start
    // enabled.
    const int id = addFullCase(client, {{"Total Fee", money("40")},
                                        {"Fee Balance Due", money("40")},
                                        {"Total Restitution", money("50")},
                                        {"Restitution Balance Due", money("50")}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    const struct {
        QLineEdit* total;
        int tab;
        // The address of the button's place is kept, not the button: when this table is filled the
        // pages have not been shown and the pointers are still null. It is read through only after
        // the page is chosen below.
        QPushButton* const* add; // made with its page
    } kinds[] = {{w->controls().txtTotalFee, cases::CaseTabControls::FeePayments, &w->controls().cmdPayment[0]},
                 {w->controls().txtTotalRestitution, cases::CaseTabControls::Restitutions, &w->controls().cmdRestitution[0]}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.total->objectName().toStdString());
        w->controls().SSIndexTab1->setCurrentIndex(k.tab); // the button is seen on its page
        ASSERT_NE(*k.add, nullptr);
        EXPECT_TRUE((*k.add)->isEnabled());
        // With nothing paid, a total of 0 leaves a balance of 0 and Add goes off; a total of 25
        // then leaves 25 and Add comes back. Text alone is not enough, since the balance is worked
        // out when the box is left.
        setAndLeave(k.total, QStringLiteral("0"));
        EXPECT_FALSE((*k.add)->isEnabled()) << "no balance left";
        setAndLeave(k.total, QStringLiteral("25"));
        EXPECT_TRUE((*k.add)->isEnabled());
    }
    w->CancelButton_Click();
}

// Each refusal must come as the first and only box, with no question before it, and the row must
// still be there afterwards. The amounts agree with the rows: two payments of 10 leave 80 of 100,
// and 5 received leaves 45 of 50.
TEST_P(CaseTabs, EachRemovalKeepsWhatItsRulesProtect)
{
    const int id = addFullCase(client, {{"Total Fee", money("100")},
                                        {"Fee Balance Due", money("80")},
                                        {"Total Restitution", money("50")},
                                        {"Restitution Balance Due", money("45")}});
    // Posted but without a receipt, so the refusal can only come from the posting. The next
    // payment is the reverse, receipted but not posted, which keeps the two rules apart.
    const int postedPayment = addPayment(id, true);
    const int receipted = addPayment(id);
    insert(QStringLiteral("Receipts"), {{"Fee Payment ID", db::Value(receipted)}});
    const int paidOrder = addOrder(id);
    insert(QStringLiteral("Restitution Received"),
           {{"Case ID", db::Value(id)}, {"Order ID", db::Value(paidOrder)}, {"Amount Received", money("5")}});
    const int postedSchedule = addSchedule(id, db::Value(kNow));
    // One refusal: the row, the tab to remove it from, and the text and icon expected. The icon is
    // listed because the posted payment is refused with a different one from the others.
    struct Case {
        const char* what;
        int tab;
        const char* table;
        int rowId;
        const char* message;
        int icon;
    };
    const Case refusals[] = {
        {"a posted payment, even without a receipt", cases::CaseTabControls::FeePayments, "Payments Received", postedPayment,
         "You cannot remove a posted fee payment.", ui::vbCritical},
        {"a receipted payment", cases::CaseTabControls::FeePayments, "Payments Received", receipted,
         "The payment has had a receipt issued. It cannot be removed.", ui::vbInformation},
        {"a paid order", cases::CaseTabControls::Restitutions, "Restitution Orders", paidOrder,
         "That restitution order has payment(s) against it. Cannot remove.", ui::vbInformation},
        {"a posted schedule", cases::CaseTabControls::WorkSchedules, "Work Schedules", postedSchedule,
         "This work schedule has been posted.\nYou must unpost it before it can be removed.", ui::vbInformation},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.what);
        cases::frmCaseMaint* w = openOn(id, client, c.tab);
        ASSERT_NE(w, nullptr);
        ui::DataGrid* grid = c.tab == cases::CaseTabControls::FeePayments    ? w->controls().grdPayments
                             : c.tab == cases::CaseTabControls::Restitutions ? w->controls().grdRestitution
                                                                             : w->controls().grdWorkSchedule;
        QPushButton* remove = c.tab == cases::CaseTabControls::FeePayments    ? w->controls().cmdPayment[2]
                              : c.tab == cases::CaseTabControls::Restitutions ? w->controls().cmdRestitution[2]
                                                                              : w->controls().cmdSchedule[2];
        // The payments grid holds two rows, and Remove acts on the current one. The row is looked
        // up by the ID in column 0, since a row number would tie the test to the grid's order; the
        // assert below stops the round if the ID was not found.
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            if (grid->text(r, 0).toInt() == c.rowId)
                grid->setRow(r);
        ASSERT_EQ(grid->columnText(0).toInt(), c.rowId);
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        remove->click();
        ASSERT_EQ(boxes.shown().size(), 1u);
        // The mask keeps the icon's part of the box style, so the comparison does not depend on
        // the buttons.
        EXPECT_EQ(boxes.shown()[0].style & 0x70, c.icon);
        EXPECT_EQ(rowsOf(c.table, c.rowId), 1);
        w->CancelButton_Click();
    }

    // a paid order removed elsewhere meanwhile still gets the payments message
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::Restitutions);
    ASSERT_NE(w, nullptr);
    // Deleted after the window read its grid, so the row is still shown and can be chosen. The
    // Restitution Received row stays and still names the order, so the payments rule answers
    // before the missing order is noticed.
    exec(QStringLiteral("DELETE FROM [Restitution Orders] WHERE ID = ?"), {db::Value(paidOrder)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That restitution order has payment(s) against it. Cannot remove.");
        w->controls().cmdRestitution[2]->click();
    }
    w->CancelButton_Click();
}

// Takes each tab through the same steps with a single row: refuse by No, remove by Yes, then try
// again on the empty grid. The first try uses the Delete key and the second the button, so both
// ways in must ask the same question.
TEST_P(CaseTabs, RemovingTheLastRowsOfEachTab)
{
    // Document history can be removed by an administrator only, and its New button shows only when
    // a Word version is known. The other tabs need neither.
    core::session().IsAdministrator = true;
    core::session().WordVersion = QStringLiteral("LibreOffice");
    const int id = addFullCase(client, {{"Docket Number", db::Value("D1")}});
    struct Case {
        const char* what;
        int tab;
        const char* table;
        // A function, since each row is added just before its own round and the payment has more
        // to prepare. The grid is named by member pointer because every round opens a new window
        // with controls of its own.
        std::function<int()> add;
        ui::DataGrid* cases::CaseTabControls::*grid;
        const char* question;
    };
    const Case tabs[] = {
        {"a notice date", cases::CaseTabControls::Dates, "Case Notice Dates", [&] { return addNotice(id); },
         &cases::CaseTabControls::grdNotices, "Are you sure you want to remove Notice entry?"},
        {"a document log entry", cases::CaseTabControls::DocumentHistory, "Case_Document_Log", [&] { return addLogEntry(id); },
         &cases::CaseTabControls::grdDocHistory, "Are you sure you want to remove this document history entry?"},
        {"a fee payment", cases::CaseTabControls::FeePayments, "Payments Received",
         [&] {
             // The fee is put below nothing due before its payment is added, so this round runs
             // without a balance to pay. It has no WHERE because the test has a single case; the
             // end of the loop sets the balance to 0 again for the later rounds.
             exec(QStringLiteral("UPDATE Cases SET [Fee Balance Due] = -10"));
             return addPayment(id);
         },
         &cases::CaseTabControls::grdPayments, "Are you sure you want to remove Payment entry?"},
        {"a restitution order", cases::CaseTabControls::Restitutions, "Restitution Orders", [&] { return addOrder(id); },
         &cases::CaseTabControls::grdRestitution, "Are you sure you want to remove the Restitution Order entry?"},
        {"a work schedule", cases::CaseTabControls::WorkSchedules, "Work Schedules", [&] { return addSchedule(id); },
         &cases::CaseTabControls::grdWorkSchedule, "Are you sure you want to remove Work Schedule entry?"},
    };
    for (const Case& c : tabs) {
        SCOPED_TRACE(c.what);
        const int row = c.add();
        cases::frmCaseMaint* w = openOn(id, client, c.tab);
        ASSERT_NE(w, nullptr);
        ui::DataGrid* grid = w->controls().*c.grid;
        // Each tab keeps its buttons in an array with the same order for the first three: 0 adds,
        // 1 updates, 2 removes. A pointer to the first element is enough for the steps below.
        QPushButton* const* buttons = c.tab == cases::CaseTabControls::Dates             ? w->controls().cmdNotices
                                      : c.tab == cases::CaseTabControls::DocumentHistory ? w->controls().cmdDocHistory
                                      : c.tab == cases::CaseTabControls::FeePayments     ? w->controls().cmdPayment
                                      : c.tab == cases::CaseTabControls::Restitutions    ? w->controls().cmdRestitution
                                                                                         : w->controls().cmdSchedule;
        ASSERT_EQ(grid->model()->rowCount(), 1);
        EXPECT_TRUE(buttons[2]->isEnabled());
        // No: nothing changes, the focus stays where it was
        grid->setFocus();
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbNo, c.question);
            press(grid, Qt::Key_Delete);
        }
        // The row is checked in the table as well as in the grid, since the grid could show a row
        // that is gone until it is read again.
        EXPECT_EQ(rowsOf(c.table, row), 1);
        EXPECT_EQ(grid->model()->rowCount(), 1);
        // The window's own focusWidget is asked, which remembers the focused child even while the
        // window is not active. QApplication's would need an active window, and this one is never
        // shown.
        EXPECT_EQ(w->focusWidget(), grid);
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbYes, c.question);
            buttons[2]->click();
        }
        EXPECT_EQ(rowsOf(c.table, row), 0);
        EXPECT_EQ(grid->model()->rowCount(), 0) << "the grid was read again";
        EXPECT_FALSE(buttons[2]->isEnabled());
        // Update on the document history is left out: that button is never shown to anyone and
        // stays enabled with or without rows.
        if (c.tab != cases::CaseTabControls::DocumentHistory)
            EXPECT_FALSE(buttons[1]->isEnabled());
        // Remove was clicked and is now disabled, so the focus cannot stay there. It goes to Add
        // when that can be used and otherwise to the grid; which of the two depends on the tab
        // and, for payments, on the balance.
        EXPECT_EQ(w->focusWidget(), buttons[0]->isEnabled() ? static_cast<QWidget*>(buttons[0]) : grid);
        {
            // With no rows the key gets a message instead of the question, so nothing is asked
            // about a row that does not exist.
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "There are no records for which to display detail.");
            press(grid, Qt::Key_Delete);
        }
        w->CancelButton_Click();
        exec(QStringLiteral("UPDATE Cases SET [Fee Balance Due] = 0"));
    }
    EXPECT_EQ(caseValue(id, "Docket Number").toString(), "D1") << "the case itself is not touched";
}

// The right is tested before the grid is looked at, so an empty grid gives the administrator
// message and not the one about having no records. The key is used because a user without the
// right does not see the Remove button.
TEST_P(CaseTabs, OnlyAnAdministratorRemovesDocumentHistory)
{
    core::session().IsAdministrator = false;
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::DocumentHistory);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->controls().grdDocHistory->model()->rowCount(), 0);
    {
        // even on an empty grid
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Only an Corvane Administrator can remove these entries.");
        press(w->controls().grdDocHistory, Qt::Key_Delete);
    }
    w->CancelButton_Click();
    // Added while no case window is open, so the second window reads the entry when it opens and
    // the refusal is tried on a real row as well.
    const int entry = addLogEntry(id);
    w = openOn(id, client, cases::CaseTabControls::DocumentHistory);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Only an Corvane Administrator can remove these entries.");
        press(w->controls().grdDocHistory, Qt::Key_Delete);
    }
    EXPECT_EQ(rowsOf("Case_Document_Log", entry), 1);
    w->CancelButton_Click();
}

// The rules pass when Remove is clicked, which is why the question comes first, and fail once the
// wait is over. A delete that relied on the first check alone would take a row that was posted or
// receipted in between.
TEST_P(CaseTabs, AGuardThatTurnsTrueWhileTheDeleteWaitsKeepsTheRow)
{
    const int id = addFullCase(client, {{"Total Fee", money("100")}, {"Fee Balance Due", money("90")}});
    const int payment = addPayment(id);
    // another window has the payment open: the delete waits for it, and meanwhile it is posted
    insert(QStringLiteral("CV_Lock_Queue"), {{"Table_Name", db::Value("Payments Received")},
                                             {"Table_ID", db::Value(payment)},
                                             {"User_Name", db::Value("BOB")},
                                             {"Workstation_Name", db::Value("WS2")},
                                             {"Date_Locked", db::Value(kNow)}});
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::FeePayments);
    ASSERT_NE(w, nullptr);
    // The first wait finds BOB's lock still there. During the second the payment is posted and the
    // queue emptied, so the next attempt gets the row, checks the rules again and refuses. The
    // count must therefore end at exactly 2.
    onWait = [&](int n) {
        if (n != 2)
            return;
        // no transaction is held while it waits: the posting can write
        exec(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ? WHERE ID = ?"),
             {db::Value(kNow), db::Value(payment)});
        exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    };
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Payment entry?");
        boxes.answer(ui::vbOK, "You cannot remove a posted fee payment.");
        w->controls().cmdPayment[2]->click();
    }
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(rowsOf("Payments Received", payment), 1);

    // a receipt printed while it waits: the same
    const int second = addPayment(id);
    // The payment was added behind the open window's back, so the grid has to be read again before
    // the row can be chosen.
    w->tabGrids().LoadCaseTabGrid();
    CaseProbe other(connectionString());
    // Here the row is held from another connection instead of through a row in the lock queue. The
    // plus signs stand for the blanks in the table name, because blanks separate the parts of a
    // command.
    ASSERT_EQ(other.send(QStringLiteral("hold Payments+Received %1").arg(second)), QStringLiteral("ok held"));
    waits = 0;
    onWait = [&](int n) {
        if (n != 1)
            return;
        // Letting go and printing the receipt both happen inside the same sleep, so the delete
        // finds the row free and the receipt present when it tries again.
        other.send(QStringLiteral("release"));
        insert(QStringLiteral("Receipts"), {{"Fee Payment ID", db::Value(second)}});
    };
    // The first payment is still in the grid and is posted by now. Left on that row, Remove would
    // give the posted message and the receipt rule would not be reached.
    for (int r = 0; r < w->controls().grdPayments->model()->rowCount(); ++r)
        if (w->controls().grdPayments->text(r, 0).toInt() == second)
            w->controls().grdPayments->setRow(r);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Payment entry?");
        boxes.answer(ui::vbOK, "The payment has had a receipt issued. It cannot be removed.");
        w->controls().cmdPayment[2]->click();
    }
    EXPECT_EQ(rowsOf("Payments Received", second), 1);
    w->CancelButton_Click();
}

// Shows the two ends of a wait: one user gives up and the row stays, the other holder lets go and
// the row is removed. Both rows are on the same case, so one window serves for both.
TEST_P(CaseTabs, ARowOpenElsewhereIsWaitedForAndStaysWhenGivenUp)
{
    const int id = addFullCase(client);
    const int notice = addNotice(id);
    const int schedule = addSchedule(id);
    // the notice-date dialog of another workstation holds its record lock
    CaseProbe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("lock Case+Notice+Dates %1").arg(notice)), QStringLiteral("ok locked"));
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::Dates);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Notice entry?");
        // Nobody releases the lock in this step, so the wait runs out and the user is asked to
        // look at the other workstations. Cancel ends it after 11 waits, with the question and
        // this message as the only two boxes.
        boxes.answer(ui::vbCancel, "Check other Corvane workstations to make sure they exit their update.");
        w->controls().cmdNotices[2]->click();
        EXPECT_EQ(boxes.shown().size(), 2u) << "giving up says nothing more";
    }
    EXPECT_EQ(waits, 11);
    EXPECT_EQ(rowsOf("Case Notice Dates", notice), 1);
    EXPECT_EQ(w->controls().grdNotices->model()->rowCount(), 1);

    // a schedule claimed by another window: waited for until it is let go
    ASSERT_EQ(other.send(QStringLiteral("hold Work+Schedules %1").arg(schedule)), QStringLiteral("ok held"));
    w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::WorkSchedules);
    // Read directly instead of letting the events run: the load that follows a tab change is put
    // off until the change settles, and Remove needs the rows now.
    w->tabGrids().LoadCaseTabGrid();
    waits = 0;
    // Let go during the third wait, well before the 11 at which the step above ended. The delete
    // then goes through, so the question is the only box scripted.
    onWait = [&](int n) {
        if (n == 3)
            other.send(QStringLiteral("release"));
    };
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Work Schedule entry?");
        w->controls().cmdSchedule[2]->click();
    }
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(rowsOf("Work Schedules", schedule), 0);
    w->CancelButton_Click();
}

// The missing row is noticed before the question is asked, so the user is not made to confirm a
// removal that cannot happen. The grid keeps its old row, and the message is all that happens.
TEST_P(CaseTabs, ARowRemovedElsewhereIsNoLongerOnFile)
{
    const int id = addFullCase(client);
    const int notice = addNotice(id);
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::Dates);
    ASSERT_NE(w, nullptr);
    exec(QStringLiteral("DELETE FROM [Case Notice Dates] WHERE ID = ?"), {db::Value(notice)});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        w->controls().cmdNotices[2]->click();
    }
    EXPECT_EQ(w->controls().grdNotices->model()->rowCount(), 1) << "not read again";
    w->CancelButton_Click();
}

// Runs each action three times on the same window: while the case is not valid, when it can be
// saved, and after someone else has changed it. Only the middle one may open the other window,
// because that window works on the case as stored.
TEST_P(CaseTabs, EachSaveFirstActionOpensItsWindowOnTheSavedCase)
{
    struct Case {
        const char* what;
        int tab;
        int button;
        bool add;
        // Looks for the one stub type this action should open. It gives null while no such window
        // is open, which the two refused attempts check for.
        std::function<ui::Form*()> opened;
    };
    const Case actions[] = {
        {"Add a fee payment", cases::CaseTabControls::FeePayments, 0, true, [] { return ui::findForm<frmPaymentStub>(); }},
        {"Update a fee payment", cases::CaseTabControls::FeePayments, 1, false, [] { return ui::findForm<frmPaymentStub>(); }},
        {"Add a restitution order", cases::CaseTabControls::Restitutions, 0, true,
         [] { return ui::findForm<frmRestitutionStub>(); }},
        {"Update a restitution order", cases::CaseTabControls::Restitutions, 1, false,
         [] { return ui::findForm<frmRestitutionStub>(); }},
        {"Add a work schedule", cases::CaseTabControls::WorkSchedules, 0, true, [] { return ui::findForm<frmScheduleStub>(); }},
        {"Update a work schedule", cases::CaseTabControls::WorkSchedules, 1, false,
         [] { return ui::findForm<frmScheduleStub>(); }},
        {"Quick Add", cases::CaseTabControls::WorkSchedules, 5, true, [] { return ui::findForm<frmQuickAddStub>(); }},
    };
    for (const Case& a : actions) {
        SCOPED_TRACE(a.what);
        // Looks the button up at each click, since the page's buttons do not exist until the page
        // has been shown.
        const auto buttonOf = [&a](cases::frmCaseMaint* w) {
            return a.tab == cases::CaseTabControls::FeePayments    ? w->controls().cmdPayment[a.button]
                   : a.tab == cases::CaseTabControls::Restitutions ? w->controls().cmdRestitution[a.button]
                                                                   : w->controls().cmdSchedule[a.button];
        };
        // a new case with a fee and restitution, so that both tabs show
        cases::frmCaseMaint* w = open(-1, client, true);
        ASSERT_NE(w, nullptr);
        const int caseId = w->DataID();
        int row = 0;
        if (!a.add) {
            row = a.tab == cases::CaseTabControls::FeePayments    ? addPayment(caseId)
                  : a.tab == cases::CaseTabControls::Restitutions ? addOrder(caseId)
                                                                  : addSchedule(caseId);
        }
        // Setting the text does not count as leaving the box. The leave works out the balance, and
        // without a balance the Add buttons for payments and orders would stay disabled.
        w->controls().txtTotalFee->setText("$100.00");
        leave(w->controls().txtTotalFee);
        w->controls().txtTotalRestitution->setText("$50.00");
        leave(w->controls().txtTotalRestitution);
        w->controls().SSIndexTab1->setCurrentIndex(a.tab);
        // The tab change alone only schedules the load. Reading the grid here puts the new row
        // under the Update button before it is clicked.
        w->tabGrids().LoadCaseTabGrid();
        // not valid yet (no case type): nothing opens, nothing is saved
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "You must specify a case type.");
            buttonOf(w)->click();
        }
        EXPECT_EQ(a.opened(), nullptr);
        EXPECT_TRUE(w->AddMode());
        EXPECT_TRUE(caseValue(caseId, "Case Type").isNull());

        // valid: saved, no longer new, the window opened on the saved case
        choose(w->controls().DataCombo4, db::Value("A"));
        w->controls().txtDocketNumber->setText("CR-9");
        buttonOf(w)->click();
        ui::Form* opened = a.opened();
        ASSERT_NE(opened, nullptr);
        const core::OpenRequest& r = static_cast<StubWindow*>(opened)->request;
        EXPECT_EQ(r.addMode, a.add);
        // An add is passed -1, as there is no record yet, and an update the ID of the row chosen.
        // The case ID goes along in both, so the opened window knows which case it belongs to.
        EXPECT_EQ(r.dataId, a.add ? -1 : row);
        EXPECT_EQ(r.parent(core::Parent::CaseID), caseId);
        EXPECT_EQ(caseValue(caseId, "Docket Number").toString(), "CR-9");
        EXPECT_EQ(caseValue(caseId, "Total Fee").toCurrency(), cur("100"));
        EXPECT_FALSE(w->AddMode());
        EXPECT_EQ(locks(), 0) << "saved and unlocked while the other window is open";
        EXPECT_EQ(w->controls().SSIndexTab1->currentIndex(), a.tab) << "the tab is kept";
        opened->unload();
        // Back in the case window: the lock given up for the other window is taken again, and the
        // count goes from 0 to 1.
        w->Form_Activate();
        EXPECT_TRUE(w->editing());
        EXPECT_EQ(locks(), 1);

        // a write that fails (the case changed elsewhere): nothing opens
        exec(QStringLiteral("UPDATE Cases SET [Docket Number] = 'X' WHERE ID = ?"), {db::Value(caseId)});
        w->controls().txtDocketNumber->setText("CR-10");
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "** Update Failed **");
            boxes.answer(ui::vbOK, "Nothing was saved.");
            buttonOf(w)->click();
        }
        EXPECT_EQ(a.opened(), nullptr);
        EXPECT_TRUE(w->editing()) << "still editing";
        EXPECT_EQ(caseValue(caseId, "Docket Number").toString(), "X");
        w->CancelButton_Click();
        // Cancel closes the window and drops its lock even after a failed save, so the next action
        // starts with no case open.
        EXPECT_EQ(window(), nullptr);
        EXPECT_EQ(locks(), 0);
    }
}

// The schedule window saves a completed schedule while the case window,
// reloaded already (it was activated while the schedule window was open),
// waits: the hours line counts it when the case window is active again.
TEST_P(CaseTabs, TheHoursLineCountsAScheduleSavedWhileTheCaseWasOpen)
{
    const int caseId = addFullCase(client, {{"Hours Assigned", db::Value(40)}, {"Docket Number", db::Value("CR-1")}});
    cases::frmCaseMaint* w = openOn(caseId, client, cases::CaseTabControls::WorkSchedules);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controls().lblHours->text(), "Hrs Left: 40.00");
    w->controls().cmdSchedule[0]->click();
    ui::Form* schedule = ui::findForm<frmScheduleStub>();
    ASSERT_NE(schedule, nullptr);
    // This reload puts the case back into editing while the schedule window is still open. The
    // activation further down therefore finds a case already being edited, and must read the hours
    // again all the same.
    w->Form_Activate(); // the user looked at the case meanwhile
    EXPECT_TRUE(w->editing());
    // the schedule window writes its new schedule, completed, and closes
    insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(caseId)},
                                              {"Completed", db::Value(true)},
                                              {"Total Hours", db::Value(8)},
                                              {"Total_Minutes", db::Value(30)}});
    schedule->unload();
    w->Form_Activate();
    // 8 hours 30 minutes are 8.50, and 40 less 8.50 leaves 31.50. The grid is checked as well, so
    // the line and the rows are known to come from the same reading.
    EXPECT_EQ(w->controls().lblHours->text(), "Completed Hrs: 8.50  Hrs Left: 31.50");
    EXPECT_EQ(w->controls().grdWorkSchedule->model()->rowCount(), 1);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// The hours line of an opening counts completed and scheduled hours apart,
// whole hours carried out of each one's minutes.
TEST_P(CaseTabs, TheHoursLineOfAnOpeningCountsCompletedAndScheduledApart)
{
    struct Schedule {
        db::Value completed;
        // Minutes are added up apart from the hours, so a total may pass 59 and is then carried
        // over.
        int hours, minutes;
    };
    // Two examples with a carry: 8:30 and 0:45 make 8 hours 75 minutes, shown as 9.25, which
    // leaves 30.75 of 40. Scheduled 1:50 and 0:20 make 1 hour 70 minutes, that is 2:10 or 2.17;
    // with 8.50 completed, 29.33 are left. A kind without schedules is left out of the line.
    const struct {
        std::vector<Schedule> schedules;
        const char* shown;
    } cases[] = {
        {{}, "Hrs Left: 40.00"},
        {{{db::Value(true), 8, 30}, {db::Value(true), 0, 45}}, "Completed Hrs: 9.25  Hrs Left: 30.75"},
        {{{db::Value(false), 2, 0}}, "Scheduled Hrs: 2.00  Hrs Left: 38.00"},
        {{{db::Value(true), 8, 30}, {db::Value(false), 1, 50}, {db::Value(false), 0, 20}},
         "Completed Hrs: 8.50  Scheduled Hrs: 2.17  Hrs Left: 29.33"},
    };
    for (const auto& c : cases) {
        // A new case for each example, so that the schedules of the one before do not count
        // towards this one.
        const int caseId = addFullCase(client, {{"Hours Assigned", db::Value(40)}});
        for (const Schedule& s : c.schedules)
            insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(caseId)},
                                                      {"Completed", s.completed},
                                                      {"Total Hours", db::Value(s.hours)},
                                                      {"Total_Minutes", db::Value(s.minutes)}});
        cases::frmCaseMaint* w = openOn(caseId, client, cases::CaseTabControls::WorkSchedules);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->controls().lblHours->text(), QString::fromLatin1(c.shown));
        w->CancelButton_Click();
        EXPECT_EQ(window(), nullptr);
    }
}

// The same keys are tried on an editable case and on one locked by another user. The editable half
// goes through the saved-and-unlocked cycle twice, so each unload is followed by a Form_Activate
// before the next key.
TEST_P(CaseTabs, GridKeysActOnlyWhileTheCaseCanBeChanged)
{
    const int id = addFullCase(client);
    addNotice(id);
    const int schedule = addSchedule(id);
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::WorkSchedules);
    ASSERT_NE(w, nullptr);
    // Insert opens the full work-schedule window, Space the chosen one
    press(w->controls().grdWorkSchedule, Qt::Key_Insert);
    ASSERT_NE(ui::findForm<frmScheduleStub>(), nullptr);
    // Two buttons of this page add a schedule. The Insert key belongs to the full window and must
    // not bring up the quick add.
    EXPECT_EQ(ui::findForm<frmQuickAddStub>(), nullptr);
    EXPECT_TRUE(ui::findForm<frmScheduleStub>()->request.addMode);
    ui::findForm<frmScheduleStub>()->unload();
    w->Form_Activate();
    press(w->controls().grdWorkSchedule, Qt::Key_Space);
    ASSERT_NE(ui::findForm<frmScheduleStub>(), nullptr);
    EXPECT_EQ(ui::findForm<frmScheduleStub>()->request.dataId, schedule);
    ui::findForm<frmScheduleStub>()->unload();
    w->Form_Activate();
    w->CancelButton_Click();

    // read-only: the keys do nothing; the double-click and the buttons still act
    lockAs("BOB", id);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record");
        // Opened inside the scope of the scripted boxes, because the message about the other user
        // comes up during the opening and would otherwise have no answer.
        w = openOn(id, client, cases::CaseTabControls::Dates);
    }
    ASSERT_NE(w, nullptr);
    // Asked relative to the window, which was never shown: isVisible would be false for every
    // control in it and prove nothing.
    EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->controls().cmdNotices[0]->isEnabled());
    // No answers are scripted here, as none of the three keys may bring up a box. No dialog open
    // and the row still counted show that Space, Insert and Delete did nothing.
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Insert, Qt::Key_Delete})
        press(w->controls().grdNotices, key);
    EXPECT_EQ(ui::findForm<cases::frmCaseCodesMaint>(), nullptr);
    EXPECT_EQ(count(QStringLiteral("[Case Notice Dates]")), 1);
    Q_EMIT w->controls().grdNotices->doubleClicked(w->controls().grdNotices->model()->index(0, 1));
    ASSERT_NE(ui::findForm<cases::frmCaseCodesMaint>(), nullptr);
    ui::findForm<cases::frmCaseCodesMaint>()->unload();
    w->Form_Activate();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove Notice entry?");
        w->controls().cmdNotices[2]->click();
    }
    EXPECT_EQ(count(QStringLiteral("[Case Notice Dates]")), 0);
    w->CancelButton_Click();
}

// The grid is checked before the save that normally comes first. Otherwise a command with nothing
// to open would still write the user's unfinished changes to the case.
TEST_P(CaseTabs, UpdateOnAnEmptyGridSaysSoWithoutSaving)
{
    const int id = addFullCase(client, {{"Total Fee", money("100")}, {"Fee Balance Due", money("100")}});
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::FeePayments);
    ASSERT_NE(w, nullptr);
    // Serves as a marker: were the case saved on the way, this number would be in the table, where
    // a null is expected.
    w->controls().txtDocketNumber->setText("CR-1");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        // The command is called directly because the Update button is disabled while its grid has
        // no rows.
        w->tabCommands().OpenFeePayment();
    }
    EXPECT_TRUE(w->editing());
    EXPECT_TRUE(caseValue(id, "Docket Number").isNull());
    EXPECT_EQ(ui::findForm<frmPaymentStub>(), nullptr);
    // a click on the payments: Add follows the fee balance
    Q_EMIT w->controls().grdPayments->clicked(QModelIndex());
    EXPECT_TRUE(w->controls().cmdPayment[0]->isEnabled());
    w->CancelButton_Click();
}

// The grid pages are made when first chosen: each shows its rows then, with
// the keys of the tab row, and the window and its tabs keep the size and the
// places they had, as when every page was made with the window.
TEST_P(CaseTabs, APageMadeWhenFirstChosenKeepsTheWindowAsItWas)
{
    const int id = addFullCase(client, {{"Total Fee", money("40")},
                                        {"Fee Balance Due", money("30")},
                                        {"Total Restitution", money("50")},
                                        {"Restitution Balance Due", money("50")},
                                        {"Notes", db::Value(QStringLiteral("Seen at the court."))}});
    addLogEntry(id);
    addPayment(id);
    addOrder(id);
    addSchedule(id);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const cases::CaseControls& c = w->controls();
    QTabWidget* tabs = c.SSIndexTab1;
    // Measured before any later page is made. The hints are kept besides the actual sizes because
    // a page could ask for more room without the window having grown yet.
    const QSize window = w->size(), hint = tabs->sizeHint(), smallest = tabs->minimumSizeHint();
    const QRect place = tabs->geometry();
    EXPECT_EQ(c.grdPayments, nullptr) << "a page not shown yet has no grid";
    EXPECT_EQ(c.grdWorkSchedule, nullptr);
    EXPECT_EQ(c.rtxtNotes, nullptr) << "nor a notes box";

    struct Page {
        int tab;
        // Null for the Notes page, which has a text box and no grid; the loop takes its other
        // branch for it.
        ui::DataGrid* cases::CaseTabControls::*grid;
    };
    // Listed in the order of the tabs, since the loop goes one tab further with each Ctrl+Tab from
    // the Dates page. A tab moved elsewhere in the window has to move here too.
    const Page pages[] = {
        {cases::CaseTabControls::DocumentHistory, &cases::CaseTabControls::grdDocHistory},
        {cases::CaseTabControls::FeePayments, &cases::CaseTabControls::grdPayments},
        {cases::CaseTabControls::Notes, nullptr},
        {cases::CaseTabControls::Restitutions, &cases::CaseTabControls::grdRestitution},
        {cases::CaseTabControls::WorkSchedules, &cases::CaseTabControls::grdWorkSchedule},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.tab);
        QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier); // the next tab
        ASSERT_EQ(tabs->currentIndex(), p.tab);
        QCoreApplication::processEvents(); // the load waits for the change to settle
        if (p.grid) {
            ui::DataGrid* grid = c.*p.grid;
            ASSERT_NE(grid, nullptr);
            EXPECT_TRUE(grid->isVisible());
            EXPECT_EQ(grid->gridModel().rowCount(), 1);
            // The grid must sit on the page now shown. A grid made with another parent could be
            // visible and filled and still lie in the wrong place.
            EXPECT_EQ(grid->parentWidget(), tabs->currentWidget());
        } else {
            // the notes box shows the notes loaded, unchanged, its caret at their end
            ASSERT_NE(c.rtxtNotes, nullptr);
            EXPECT_TRUE(c.rtxtNotes->isVisible());
            EXPECT_EQ(c.rtxtNotes->toPlainText(), "Seen at the court.");
            // Filling the box must not count as typing, or a case that was only looked at would
            // appear to have changed notes.
            EXPECT_FALSE(c.rtxtNotes->document()->isModified());
            EXPECT_TRUE(c.rtxtNotes->textCursor().atEnd());
        }
        EXPECT_EQ(w->size(), window);
        EXPECT_EQ(tabs->geometry(), place);
    }
    EXPECT_EQ(tabs->sizeHint(), hint) << "a page made later asks no more room than the pages made with the window";
    EXPECT_EQ(tabs->minimumSizeHint(), smallest);

    // a grid made later has its place in the Tab order: Tab to the first
    // button beside it, Shift+Tab back
    c.grdWorkSchedule->setFocus();
    QTest::keyClick(c.grdWorkSchedule, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), c.cmdSchedule[5]);
    QTest::keyClick(c.cmdSchedule[5], Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.grdWorkSchedule);
    w->CancelButton_Click();
}

// Notes never shown are saved as they were; a notes button of a page never
// shown makes the box with the notes loaded.
TEST_P(CaseTabs, NotesNeverShownAreKeptAndTheirButtonsMakeTheBox)
{
    const int id = addFullCase(client, {{"Notes", db::Value(QStringLiteral("Seen at the court."))}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    const cases::CaseControls& c = w->controls();
    // Another field is changed so that there is something to save while the notes box does not
    // exist. The notes written must come from what was loaded: taking them from a box never made
    // would lose them.
    w->controls().txtDocketNumber->setText("CR-7");
    w->OkButton_Click();
    EXPECT_EQ(caseValue(id, "Docket Number").toString(), "CR-7");
    EXPECT_EQ(caseValue(id, "Notes").toString(), "Seen at the court.");

    w = open(id, client);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(c.rtxtNotes, nullptr);
    // The button is there although its page was not shown; the box it works on is not. The click
    // has to make the box and fill it with the loaded notes without changing the tab.
    c.cmdResetFont->click();
    ASSERT_NE(c.rtxtNotes, nullptr);
    EXPECT_EQ(c.rtxtNotes->toPlainText(), "Seen at the court.");
    EXPECT_EQ(c.SSIndexTab1->currentIndex(), int(cases::CaseTabControls::Dates)) << "its page stays behind";
    w->CancelButton_Click();
}

// A command of a page never shown makes the page's grid and acts as it did
// on the grid not yet read: no rows.
TEST_P(CaseTabs, ACommandOfAPageNeverShownMakesItsGrid)
{
    const int id = addFullCase(client);
    const int schedule = addSchedule(id);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    const cases::CaseControls& c = w->controls();
    ASSERT_EQ(c.grdWorkSchedule, nullptr);
    const QSize window = w->size();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        // The schedule is in the table, but the grid made by this call has not read any rows. The
        // command therefore finds nothing to remove, says so, and asks no question.
        w->tabCommands().RemoveWorkSchedule(); // as Delete on the grid does
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    ASSERT_NE(c.grdWorkSchedule, nullptr);
    EXPECT_EQ(c.SSIndexTab1->currentIndex(), int(cases::CaseTabControls::Dates)) << "its page stays behind";
    EXPECT_FALSE(c.grdWorkSchedule->isVisible());
    EXPECT_EQ(w->size(), window);
    EXPECT_EQ(rowsOf("Work Schedules", schedule), 1);
    // chosen now, it reads its rows
    w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::WorkSchedules);
    QCoreApplication::processEvents();
    EXPECT_EQ(c.grdWorkSchedule->gridModel().rowCount(), 1);
    w->CancelButton_Click();
}

// The controls of the pages made when first chosen show, when their page is
// first shown, what the rules said of them meanwhile: the read-only view,
// the administrator's Remove and Word's New, the grid's rows, a balance left
// at nothing, the windows and outputs registered or not.
TEST_P(CaseTabs, APageFirstShownShowsWhatTheRulesSaidMeanwhile)
{
    // The conditions of one round. The expectations further down are written as expressions of
    // these flags, so a new row in the table needs no expectations of its own.
    struct Row {
        const char* what;
        bool readOnly, administrator, word, rows, noBalance, registered;
    };
    const Row table[] = {
        {"an administrator's case with rows", false, true, true, true, false, true},
        {"a user's case without rows", false, false, false, false, false, true},
        {"read-only, an administrator's, with rows", true, true, false, true, false, true},
        {"read-only, a user's, without rows", true, false, true, false, false, true},
        {"both balances left at nothing", false, true, true, true, true, true},
        {"nothing registered", false, false, true, true, false, false},
    };
    using T = cases::CaseTabControls;
    for (const Row& r : table) {
        SCOPED_TRACE(r.what);
        core::session().IsAdministrator = r.administrator;
        core::session().WordVersion = r.word ? QStringLiteral("LibreOffice") : QString();
        cases::CaseWindowHooks& hooks = cases::caseWindowHooks();
        // Drops what SetUp registered, so that the round with nothing registered really starts
        // empty; the other rounds put their windows back just below.
        hooks = {};
        if (r.registered) {
            hooks.paymentWindow = core::windowRef<frmPaymentStub>();
            hooks.restitutionOrderWindow = core::windowRef<frmRestitutionStub>();
            hooks.scheduleWindow = core::windowRef<frmScheduleStub>();
            hooks.quickAddScheduleWindow = core::windowRef<frmQuickAddStub>();
            // Empty functions are enough, as the buttons ask only whether something is registered
            // and none of them is clicked here.
            hooks.generateCaseDocument = [](int) {};
            hooks.createWorkScheduleLetter = [](int, int) {};
            hooks.printWorkScheduleReport = [](int, bool) {};
        }
        // a payment of 10 is on the fee when the case has rows
        const int id = addFullCase(client, {{"Total Fee", money("40")},
                                            {"Fee Balance Due", money(r.rows ? "30" : "40")},
                                            {"Total Restitution", money("50")},
                                            {"Restitution Balance Due", money("50")}});
        if (r.rows) {
            addLogEntry(id);
            addPayment(id);
            addOrder(id);
            addSchedule(id);
        }
        cases::frmCaseMaint* w = nullptr;
        if (r.readOnly) {
            lockAs("BOB", id);
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "BOB started updating this record");
            w = open(id, client);
        } else {
            w = open(id, client);
        }
        ASSERT_NE(w, nullptr);
        const cases::CaseControls& c = w->controls();
        w->show();
        // The fee has 10 paid, 40 less 30 due, so a total of 10 leaves 0. Nothing is paid on the
        // restitution, so its total has to go to 0 itself. This happens before either page exists,
        // and the pages must take it over when made.
        if (r.noBalance) { // the totals cut to what was paid
            setAndLeave(c.txtTotalFee, QStringLiteral("10"));
            setAndLeave(c.txtTotalRestitution, QStringLiteral("0"));
            ASSERT_EQ(c.txtBalanceDue[0]->text(), QStringLiteral("$0.00"));
        }
        for (QPushButton* const* later : {c.cmdDocHistory, c.cmdPayment, c.cmdRestitution, c.cmdSchedule})
            EXPECT_EQ(*later, nullptr) << "not made before its page is shown";
        EXPECT_EQ(c.Check1, nullptr);

        struct Seen {
            const char* name;
            // A function instead of a pointer, because these lists are written while the controls
            // are still null.
            std::function<QWidget*()> control; // read once its page is made
            bool enabled, visible;
        };
        // An ASSERT that fails leaves only this function, not the test, so one faulty page ends
        // its own checks and the remaining pages are still looked at.
        const auto pageOf = [&](int tab, std::initializer_list<Seen> controls) {
            SCOPED_TRACE(tab);
            c.SSIndexTab1->setCurrentIndex(tab);
            QCoreApplication::processEvents(); // the grid reads its rows once the change has settled
            ASSERT_EQ(c.SSIndexTab1->currentIndex(), tab);
            QWidget* page = c.SSIndexTab1->currentWidget();
            for (const Seen& s : controls) {
                SCOPED_TRACE(s.name);
                QWidget* control = s.control();
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(control->isEnabled(), s.enabled);
                // Relative to the page this tells whether the control itself was hidden. A control
                // meant to be seen must in addition be on the screen, which the line after checks.
                EXPECT_EQ(control->isVisibleTo(page), s.visible);
                if (s.visible)
                    EXPECT_TRUE(control->isVisible());
            }
        };
        // Keeps a reference to the place in the controls and reads it when called. Captured by
        // value, the pointer would be the null it held before the page was made.
        const auto at = [](auto* const& place) { return [&place]() -> QWidget* { return place; }; };
        // Adding needs both a window to open and a case that can be changed. Update and Remove
        // have no such demand below: on a read-only case they are enabled as soon as there are
        // rows.
        const bool add = r.registered && !r.readOnly;
        // New depends on two things separately: registration enables it and Word shows it. Update
        // is expected enabled but hidden in every round, and Remove is enabled by the rows and
        // shown by the administrator's right.
        pageOf(T::DocumentHistory, {{"New", at(c.cmdDocHistory[0]), r.registered, r.word},
                                    {"Update", at(c.cmdDocHistory[1]), true, false},
                                    {"Remove", at(c.cmdDocHistory[2]), r.rows, r.administrator}});
        pageOf(T::FeePayments, {{"Add", at(c.cmdPayment[0]), add && !r.noBalance, true},
                                {"Update", at(c.cmdPayment[1]), r.registered && r.rows, true},
                                {"Remove", at(c.cmdPayment[2]), r.rows, true}});
        pageOf(T::Restitutions, {{"Add", at(c.cmdRestitution[0]), add && !r.noBalance, true},
                                 {"Update", at(c.cmdRestitution[1]), r.registered && r.rows, true},
                                 {"Remove", at(c.cmdRestitution[2]), r.rows, true}});
        // Unlike the two Adds above, this one takes no notice of a balance. Print works on a
        // chosen schedule and so needs rows, while Summary and Quick Add need only to be
        // registered.
        pageOf(T::WorkSchedules, {{"Add", at(c.cmdSchedule[0]), add, true},
                                  {"Update", at(c.cmdSchedule[1]), r.registered && r.rows, true},
                                  {"Remove", at(c.cmdSchedule[2]), r.rows, true},
                                  {"Print", at(c.cmdSchedule[3]), r.registered && r.rows, true},
                                  {"Summary", at(c.cmdSchedule[4]), r.registered, true},
                                  {"Quick Add", at(c.cmdSchedule[5]), r.registered, true},
                                  {"By Agency", at(c.Check1), !r.readOnly, true}});
        pageOf(T::Notes, {{"notes", at(c.rtxtNotes), !r.readOnly, true}});
        w->CancelButton_Click();
        ASSERT_EQ(window(), nullptr);
        // Takes away BOB's lock from the read-only rounds, so that nothing in the queue is carried
        // into the next round.
        exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    }
}

// A page's access keys act once the page is shown, as those of any control
// not on the screen: on the Dates page Alt+Q opens nothing and Alt+A adds a
// notice date (the other pages' Add are not there to share the key); with
// Work Schedules chosen Alt+Q opens the quick add.
TEST_P(CaseTabs, TheAccessKeysOfAPageActOnceItIsShown)
{
    const int id = addFullCase(client, {{"Total Fee", money("40")},
                                        {"Fee Balance Due", money("30")},
                                        {"Total Restitution", money("50")},
                                        {"Restitution Balance Due", money("50")},
                                        {"Docket Number", db::Value("CR-3")}});
    addPayment(id);
    addOrder(id);
    addSchedule(id);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    const cases::CaseControls& c = w->controls();
    w->show();
    // Access keys are matched for the active window only, so the test has to wait until this
    // window is active before it sends any.
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    c.txtDocketNumber->setFocus();
    ASSERT_EQ(c.SSIndexTab1->currentIndex(), int(cases::CaseTabControls::Dates));
    // a button's access key clicks it a moment later (it shows pressed meanwhile)
    const auto opened = [](auto find) { return QTest::qWaitFor([&] { return find() != nullptr; }, 5000); };

    // Alt+Q goes first on purpose. By the time Alt+A has brought up its dialog, a quick add
    // started by the earlier key would have had its chance to open, so finding none means
    // something.
    QTest::keyClick(c.txtDocketNumber, Qt::Key_Q, Qt::AltModifier);
    QTest::keyClick(c.txtDocketNumber, Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(opened([] { return ui::findForm<cases::frmCaseCodesMaint>(); })) << "the Dates page's Add";
    EXPECT_EQ(ui::findForm<frmQuickAddStub>(), nullptr) << "Quick Add is not on the screen";
    EXPECT_EQ(ui::findForm<frmPaymentStub>(), nullptr);
    EXPECT_EQ(ui::findForm<frmRestitutionStub>(), nullptr);
    EXPECT_EQ(ui::findForm<frmScheduleStub>(), nullptr);
    EXPECT_EQ(c.SSIndexTab1->currentIndex(), int(cases::CaseTabControls::Dates));
    ui::findForm<cases::frmCaseCodesMaint>()->unload();
    w->Form_Activate();

    c.SSIndexTab1->setCurrentIndex(cases::CaseTabControls::WorkSchedules);
    QCoreApplication::processEvents();
    // The dialog closed above may have left another window active, and the next access key needs
    // this one again.
    QApplication::setActiveWindow(w);
    ASSERT_NE(c.grdWorkSchedule, nullptr);
    // The key is sent to a control of the page now shown, as the user's focus would be there after
    // choosing the tab.
    c.grdWorkSchedule->setFocus();
    QTest::keyClick(c.grdWorkSchedule, Qt::Key_Q, Qt::AltModifier);
    ASSERT_TRUE(opened([] { return ui::findForm<frmQuickAddStub>(); }));
    EXPECT_TRUE(ui::findForm<frmQuickAddStub>()->request.addMode);
    ui::findForm<frmQuickAddStub>()->unload();
    w->Form_Activate();
    w->CancelButton_Click();
}

} // namespace
