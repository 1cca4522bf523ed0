// The case type and client type windows: the letter code and its check,
// codes that SQL text could not carry, the file-number counter and its
// claim, the grids of the type's cases and clients, and the removals that
// look for the type's code.
#include "CodeTableTest.h"

#include "cases/FileNumbers.h"
#include "clients/ClientHooks.h"
#include "codetables/CodeTableLists.h"
#include "codetables/FileNumberControls.h"
#include "codetables/TypeCodes.h"
#include "codetables/frmCaseTypeMaint.h"
#include "codetables/frmClientTypeMaint.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/TableHold.h"

#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using codetabletest::CodeTableTest;
using namespace codetables;

// The case window as the case-type window reaches it: it only notes what it
// was opened on.
class FakeCaseWindow : public ui::Form {
public:
    FakeCaseWindow() : ui::Form(QStringLiteral("frmCaseMaint")) { }
    void setOpenRequest(const core::OpenRequest& r) { request = r; }
    // Read by the case grid's test to see which case and which client the grid asked for.
    core::OpenRequest request;
};

class TypeWindowsTest : public CodeTableTest {
protected:
    void SetUp() override
    {
        CodeTableTest::SetUp();
        // The type windows reach the case window through this hook, so opening a case from their
        // grid needs no real case window.
        clients::clientWindowHooks().caseWindow = core::windowRef<FakeCaseWindow>();
        // The lambda holds `this` and so is valid only as long as this fixture. SetUp registers a
        // new one for each test.
        core::registerClientWindowOpener([this](const core::ClientWindowRequest& r) { openedClients.push_back(r.dataId); });
    }
    int addCaseType(const char* code, const char* description, bool autoAssign = false, int counter = 0)
    {
        return insert(QStringLiteral("Case Types"), {{"Code", db::Value(code)},
                                                     {"Description", db::Value(description)},
                                                     {"Auto_Assign_File_Number", db::Value(autoAssign)},
                                                     {"Last_File_Number_Assigned", db::Value(counter)}});
    }
    int addClient(const char* last, const char* first, const char* type)
    {
        return insert(QStringLiteral("Clients"),
                      {{"Last Name", db::Value(last)}, {"First Name", db::Value(first)}, {"Type", db::Value(type)}});
    }
    int addCase(int client, const char* type, int fileNumber = 0, int completion = 0, int officer = 0)
    {
        // Zero stands for "not given" with the file number and the officer and is stored as null,
        // as is a null type. A completion code of 0 is stored as 0, which the case window's grid
        // takes as an active case.
        return insert(QStringLiteral("Cases"), {{"People ID", db::Value(client)},
                                                {"Case Type", type ? db::Value(type) : db::Value()},
                                                {"File Number", fileNumber ? db::Value(fileNumber) : db::Value()},
                                                {"Completion Code", db::Value(completion)},
                                                {"Probation_Officer_ID", officer ? db::Value(officer) : db::Value()}});
    }
    template <class F> F* open(int id)
    {
        auto& w = ui::form<F>();
        // The request must be set before the window is shown and activated, since that is when the
        // record is loaded.
        w.setOpenRequest(core::OpenRequest::record(id));
        w.show();
        w.Form_Activate();
        // Looked up again instead of returning `w`, so a window that closed itself while opening
        // comes back as null and the tests can check for it.
        return ui::findForm<F>();
    }
    static QStringList column(ui::DataGrid* grid, int c)
    {
        // The texts are collected from top to bottom, so comparing the result checks the order of
        // the rows as well as their contents.
        QStringList out;
        for (int r = 0; r < grid->gridModel().rowCount(); ++r)
            out << grid->text(r, c);
        return out;
    }
    std::vector<int> openedClients;
};
INSTANTIATE_ENGINE_TESTS(TypeWindowsTest);

TEST_P(TypeWindowsTest, TheLetterIsCapitalisedAndAnotherTypesLetterWarnedButSaved)
{
    addCaseType("A", "Adult Misdemeanor");
    const int juvenile = addCaseType("J", "Juvenile");
    auto* w = open<frmCaseTypeMaint>(juvenile);
    ASSERT_NE(w, nullptr);
    // The box already holds J, so it is emptied before the new letter is typed.
    w->Text4->clear();
    type(w->Text4, QStringLiteral("a"));
    EXPECT_EQ(w->Text4->text(), QStringLiteral("A"));
    {
        ScriptedBoxes boxes;
        // The warning names the type that has the letter, found by its description.
        boxes.answer(ui::vbOK, "That Letter code is already defined as a 'Adult Misdemeanor' and cannot be used again.");
        leave(w->Text4);
    }
    // The warning does not block saving: OK shows no further box, and both types then have the
    // letter A.
    w->OkButton_Click();
    EXPECT_EQ(cell(QStringLiteral("Case Types"), QStringLiteral("Code"), juvenile).toString(), QStringLiteral("A"));

    // its own letter is not another's; Cancel being pressed checks nothing
    w = open<frmCaseTypeMaint>(juvenile);
    // The other type has this letter too, so leaving the box would normally warn again, and no
    // answer is scripted for that. The key press on Cancel is what holds the check back. Shift
    // serves because, unlike Space, it does not press the button.
    key(w->CancelButton, Qt::Key_Shift); // a key goes down on Cancel
    w->Text4->setText(QStringLiteral("A"));
    leave(w->Text4);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// A database that fails under the window's handlers (a held lock, an
// unreadable table): each says so, the window stays, and its lock goes with it.
TEST_P(TypeWindowsTest, AFailingDatabaseUnderAHandlerIsToldAndTheWindowGoesOn)
{
    // Without this setting the frame with the auto-assign box is hidden and could not be clicked.
    setParameter("Use File Number", db::Value(true));
    addCaseType("J", "Juvenile");
    const int adult = addCaseType("A", "Adult");
    // This one case serves two checks: its number 9 would be the seed if the read worked, and it
    // is the one row the grid counts afterwards.
    addCase(addClient("Doe", "Jan", ""), "A", 9);
    auto* w = open<frmCaseTypeMaint>(adult);
    ASSERT_NE(w, nullptr);
    FileNumberControls* f = w->fileNumbers;
    {
        // a held file (SQLite) fails the open, a held table (PostgreSQL) the read: either is told
        SCOPED_TRACE("the highest file number");
        // The table is held until the end of this block, so the activation after it can read Cases
        // again.
        testenv::TableHold hold(connectionString(), QStringLiteral("Cases"));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, isSqlite() ? "trying to open connection." : "has occurred.");
        QTest::mouseClick(f->chkAutoAssign, Qt::LeftButton); // the highest number is read
        // The style is the critical icon alone, with no other buttons added to the plain OK.
        EXPECT_EQ(boxes.shown().at(0).style, int(ui::vbCritical));
    }
    EXPECT_TRUE(f->chkAutoAssign->isChecked());
    EXPECT_EQ(f->Text5->text(), QStringLiteral("0")) << "nothing read, nothing seeded";
    // the case grid, emptied by a re-read the held file refused, is read again once the file is free
    w->Form_Activate();
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 1 displayed)"));
    {
        SCOPED_TRACE("the letter");
        // The letter is looked for in the type table, so this time that table is held and not
        // Cases.
        testenv::TableHold hold(connectionString(), QStringLiteral("Case Types"));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, isSqlite() ? "trying to open connection." : "has occurred.");
        // J belongs to the other type. A lookup that worked would bring up the duplicate warning,
        // so the scripted error proves that the read failed.
        w->Text4->setText(QStringLiteral("J"));
        leave(w->Text4); // the letter is looked for
    }
    // A missing table fails on both engines and, unlike a hold, does not go away, so the window
    // has to live with it until it is closed.
    exec(QStringLiteral("DROP TABLE [Cases]"));
    {
        SCOPED_TRACE("the case grid");
        // the dropped table is told; the grid is emptied and the window stays
        ScriptedBoxes boxes;
        // No text is given, as each engine words a missing table in its own way.
        boxes.answer(ui::vbOK);
        w->Form_Activate(); // the case grid is read again
        // The failed read is reported once, not once for the rows and again for the count.
        ASSERT_EQ(boxes.shown().size(), 1u);
    }
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 0 displayed)"));
    ASSERT_EQ(ui::findForm<frmCaseTypeMaint>(), w);
    // The window is still editing its record after three failures, so it keeps its lock until
    // Cancel.
    EXPECT_EQ(locks(), 1);
    QTest::mouseClick(w->CancelButton, Qt::LeftButton);
    EXPECT_EQ(ui::findForm<frmCaseTypeMaint>(), nullptr);
    EXPECT_EQ(locks(), 0);
}

// Enter on a focused check box presses OK and leaves the box as it was;
// Space toggles it. Enter in a list's grid starts nothing.
TEST_P(TypeWindowsTest, EnterOnACheckBoxPressesOkAndEnterInTheListDoesNotCloseIt)
{
    setParameter("Use File Number", db::Value(true));
    const int adult = addCaseType("A", "Adult", true, 12);
    auto* w = open<frmCaseTypeMaint>(adult);
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // Keyboard focus needs an active window, and activation may take a while, so the test waits
    // for it before sending keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QCheckBox* box = w->fileNumbers->chkAutoAssign;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_FALSE(box->isChecked());
    // The second Space puts the tick back, so that Enter acts on a ticked box.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(box->isChecked());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(ui::findForm<frmCaseTypeMaint>(), nullptr) << "OK saved and closed the window";
    // Had Enter also toggled the box, the value saved here would be false.
    EXPECT_TRUE(cell(QStringLiteral("Case Types"), QStringLiteral("Auto_Assign_File_Number"), adult).toBool());
    EXPECT_EQ(locks(), 0);

    for (const char* list : {"frmCaseTypesList", "frmPaymentTypesList"}) {
        SCOPED_TRACE(list);
        core::TableListWindow* l = openList(list);
        ASSERT_NE(l, nullptr);
        l->show();
        l->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(l));
        l->grid()->setFocus();
        QTest::keyClick(l->grid(), Qt::Key_Return);
        // Return and the Enter key of the number pad are two different keys in Qt, so both are
        // tried.
        QTest::keyClick(l->grid(), Qt::Key_Enter);
        EXPECT_EQ(ui::loadedForm(QString::fromLatin1(list)), l);
        EXPECT_TRUE(l->isVisible());
        l->unload();
    }
}

TEST_P(TypeWindowsTest, ACodeSqlTextCouldNotCarryWorksEverywhere)
{
    // A single quote ends a text literal in SQL, so a statement with this code pasted in would
    // break. It works only where the code is passed as a value.
    const int quote = addCaseType("'", "Quoted");
    const int other = addCaseType("B", "Other");
    const int client = addClient("O'Brien", "Pat", "'");
    addCase(client, "'", 41);
    addCase(client, "'", 7);
    // The ID given is the type that wants the letter, whose own row does not count. The answer is
    // the description of the type that has it.
    EXPECT_EQ(CodeTakenBy(QStringLiteral("Case Types"), QStringLiteral("'"), other), QStringLiteral("Quoted"));
    // The numbers are compared by value: of 41 and 7 the highest is 41, whereas 7 would come last
    // if they were sorted as text.
    EXPECT_EQ(HighestFileNumber(QStringLiteral("'")), 41);

    auto* w = open<frmCaseTypeMaint>(quote);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 2 displayed)"));
    w->CancelButton_Click();

    const int clientType =
        insert(QStringLiteral("Client Types"), {{"Code", db::Value("'")}, {"Description", db::Value("Quoted")}});
    auto* c = open<frmClientTypeMaint>(clientType);
    ASSERT_NE(c, nullptr);
    // Column 2 is the last name, which carries a quote of its own.
    EXPECT_EQ(column(c->grdClients, 2), QStringList{"O'Brien"});
    c->CancelButton_Click();

    // the removals look for the code as a value
    for (const char* list : {"frmCaseTypesList", "frmClientTypeList"}) {
        SCOPED_TRACE(list);
        core::TableListWindow* l = openList(list);
        ASSERT_NE(l, nullptr);
        l->grid()->setRow(rowOf(l, QString::fromLatin1(list) == u"frmCaseTypesList" ? quote : clientType));
        ScriptedBoxes boxes;
        // Only the part common to the refusals for case types and client types is scripted.
        boxes.answer(ui::vbOK, "is being used by at least one");
        key(l->grid(), Qt::Key_Delete);
    }
}

TEST_P(TypeWindowsTest, AutoAssignSeedsFromTheHighestFileNumberAndUntickingSetsZero)
{
    setParameter("Use File Number", db::Value(true));
    const int adult = addCaseType("A", "Adult");
    const int client = addClient("Doe", "Jan", "");
    addCase(client, "A", 9);
    addCase(client, "A", 10); // by value, not as text
    addCase(client, "A"); // no number
    // Belongs to another type, so 99 must not become the seed.
    addCase(client, "B", 99);
    auto* w = open<frmCaseTypeMaint>(adult);
    ASSERT_NE(w, nullptr);
    FileNumberControls* f = w->fileNumbers;
    // Asks whether the frame would show within its window, whatever the state of the window
    // itself.
    EXPECT_TRUE(f->frmFileNumberInfo->isVisibleTo(w));
    EXPECT_FALSE(f->Text5->isEnabled());
    EXPECT_EQ(f->Text5->text(), QStringLiteral("0"));
    f->chkAutoAssign->click();
    // The counter was 0, so the tick fills it with the highest number among this type's cases, 10
    // out of 9 and 10.
    EXPECT_EQ(f->Text5->text(), QStringLiteral("10"));
    EXPECT_TRUE(f->Text5->isEnabled());
    type(f->Text5, QStringLiteral("x-"));
    EXPECT_EQ(f->Text5->text(), QStringLiteral("10")) << "digits only";

    w->OkButton_Click();
    EXPECT_EQ(cell(QStringLiteral("Case Types"), QStringLiteral("Last_File_Number_Assigned"), adult).toInt(), 10);
    // The number handed out is the counter plus one, and the counter moves on with it, as the
    // reopened window shows.
    EXPECT_EQ(cases::AssignFileNumber(QStringLiteral("A")), 11);

    // the open window holds the type: no case takes a number meanwhile
    w = open<frmCaseTypeMaint>(adult);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fileNumbers->Text5->text(), QStringLiteral("11"));
    {
        ScriptedBoxes boxes;
        // A single call makes ten tries. That is ten boxes on PostgreSQL and twenty on SQLite,
        // where each has a second one, followed by the final message and 0 as the result.
        for (int i = 0; i < 10; ++i) { // each of its tries meets the claim
            boxes.answer(ui::vbOK, "apparently being updated elsewhere");
            if (isSqlite())
                boxes.answer(ui::vbOK, "Current Computers In Use:");
        }
        boxes.answer(ui::vbOK,
                     "Unable to auto-assign file number. Make sure somebody doesn't have the Case Types detail window open.");
        EXPECT_EQ(cases::AssignFileNumber(QStringLiteral("A")), 0);
    }
    w->CancelButton_Click();
    // The failed call used up no number: 12 follows 11 directly.
    EXPECT_EQ(cases::AssignFileNumber(QStringLiteral("A")), 12);

    // a counter that is not 0 stays; unticking sets it to 0
    w = open<frmCaseTypeMaint>(adult);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->fileNumbers->Text5->text(), QStringLiteral("12"));
    w->fileNumbers->chkAutoAssign->click();
    EXPECT_EQ(w->fileNumbers->Text5->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->fileNumbers->Text5->isEnabled());
    w->fileNumbers->chkAutoAssign->click();
    // Unticking lost the 12, so ticking again seeds from the cases, where 10 is still the highest.
    // The numbers 11 and 12 were handed out but not written to a case.
    EXPECT_EQ(w->fileNumbers->Text5->text(), QStringLiteral("10"));
    w->fileNumbers->chkAutoAssign->click();
    w->OkButton_Click();
    EXPECT_EQ(cell(QStringLiteral("Case Types"), QStringLiteral("Last_File_Number_Assigned"), adult).toInt(), 0);
    EXPECT_FALSE(cell(QStringLiteral("Case Types"), QStringLiteral("Auto_Assign_File_Number"), adult).toBool());

    // without file numbers the frame is hidden and the counter left alone
    setParameter("Use File Number", db::Value(false));
    // The 5 is written past the window, so that its survival after OK shows that the hidden
    // counter box is not saved.
    exec(QStringLiteral("UPDATE [Case Types] SET Last_File_Number_Assigned = 5 WHERE ID = ?"), {adult});
    w = open<frmCaseTypeMaint>(adult);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->fileNumbers->frmFileNumberInfo->isVisibleTo(w));
    w->OkButton_Click();
    EXPECT_EQ(cell(QStringLiteral("Case Types"), QStringLiteral("Last_File_Number_Assigned"), adult).toInt(), 5);
}

TEST_P(TypeWindowsTest, TheCaseGridFollowsActiveOnlyShowsTheOfficerAndOpensTheCase)
{
    const int adult = addCaseType("A", "Adult");
    const int officer =
        insert(QStringLiteral("Probation_Officers"),
               {{"Title", db::Value("Ms.")}, {"First_Name", db::Value("Rosa")}, {"Last_Name", db::Value("Delgado")}});
    const int zed = addClient("Zed", "Amy", "");
    const int abel = addClient("Abel", "Bob", "");
    const int open1 = addCase(zed, "A", 0, 0, officer);
    // A completion code other than 0 makes this case inactive, so it shows only once the filter is
    // off.
    addCase(abel, "A", 0, 3);
    addCase(abel, "B");
    auto* w = open<frmCaseTypeMaint>(adult);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->chkActiveOnly->isChecked());
    EXPECT_EQ(column(w->grdCases, 2), QStringList{"Zed"});
    // The officer's title, first name and last name come from the officer's own row and are joined
    // into one text.
    EXPECT_EQ(column(w->grdCases, 21), QStringList{"Ms. Rosa Delgado"});
    EXPECT_EQ(w->grdCases->gridModel().headerData(21, Qt::Horizontal).toString(), QStringLiteral("Probation Officer"));
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 1 displayed)"));
    w->chkActiveOnly->click();
    // The grid is sorted by last name, as Abel comes first although Zed's case was added first.
    EXPECT_EQ(column(w->grdCases, 2), (QStringList{"Abel", "Zed"}));
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 2 displayed)"));

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You cannot add cases from this list.");
        boxes.answer(ui::vbOK, "You cannot remove cases from here.");
        key(w->grdCases, Qt::Key_Insert);
        key(w->grdCases, Qt::Key_Delete);
    }
    // Row 1 is Zed's case in the unfiltered order, so the request must carry that case's ID and
    // Zed as its client.
    w->grdCases->setRow(1);
    key(w->grdCases, Qt::Key_Space);
    auto* opened = ui::findForm<FakeCaseWindow>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->request.dataId, open1);
    EXPECT_EQ(opened->request.parent(core::Parent::ClientID), zed);
    EXPECT_FALSE(opened->request.addMode);
    {
        // The case window opened by the first Space is still loaded, so a second request is turned
        // down although the same row is selected.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        key(w->grdCases, Qt::Key_Space);
    }

    // a case added meanwhile shows at the next activation
    addCase(abel, "A");
    // This window reads its grid at each activation. The filter is still off, so the inactive case
    // is among the three.
    w->Form_Activate();
    EXPECT_EQ(w->lblCaseCount->text(), QStringLiteral("(There are 3 displayed)"));
    w->CancelButton_Click();
}

TEST_P(TypeWindowsTest, AClientTypeShowsItsFirstThousandClientsAndCountsAtActivation)
{
    const int type = insert(QStringLiteral("Client Types"), {{"Code", db::Value("P")}, {"Description", db::Value("Probation")}});
    {
        db::Connection c;
        c.Open(connectionString());
        std::vector<db::Params> rows;
        // 999 rows stay one below the limit. The numbers are padded to four digits, Last0000 to
        // Last0998, so that sorting by name gives the same order as counting.
        for (int i = 0; i < 999; ++i)
            rows.push_back({db::Value(QStringLiteral("Last%1").arg(i, 4, 10, QChar(u'0'))), db::Value("P")});
        c.ExecuteBatch(QStringLiteral("INSERT INTO Clients ([Last Name], [Type]) VALUES (?, ?)"), rows);
    }
    auto* w = open<frmClientTypeMaint>(type);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblClientCount->text(), QStringLiteral("(There are 999 clients displayed)"));
    w->CancelButton_Click();

    // These two bring the total to 1001, one more than is shown, so the count changes to the
    // wording for the first 1000.
    addClient("Last1000", "", "P");
    addClient("Last1001", "", "P");
    w = open<frmClientTypeMaint>(type);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblClientCount->text(), QStringLiteral("(The first 1000 clients displayed)"));
    EXPECT_EQ(w->grdClients->text(0, 2), QStringLiteral("Last0000"));

    // opening a client; the grid is not read again at the next activation
    w->grdClients->setRow(0);
    key(w->grdClients, Qt::Key_Space);
    ASSERT_EQ(openedClients.size(), 1u);
    // The first client inserted has ID 1 and, as Last0000, also stands first in the grid.
    EXPECT_EQ(openedClients[0], 1);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You may only add clients from the client list under Files.");
        boxes.answer(ui::vbOK, "You may only remove clients from the client list under Files.");
        key(w->grdClients, Qt::Key_Insert);
        key(w->grdClients, Qt::Key_Delete);
    }
    // The name is changed behind the window, so the old name after the next activation proves that
    // the grid was not read again. The case type window does the opposite.
    exec(QStringLiteral("UPDATE Clients SET [Last Name] = 'Changed' WHERE ID = 1"));
    leave(w->Text1);
    w->Form_Activate();
    EXPECT_EQ(w->grdClients->text(0, 2), QStringLiteral("Last0000"));
    EXPECT_EQ(w->lblClientCount->text(), QStringLiteral("(The first 1000 clients displayed)"));
    w->CancelButton_Click();
}

TEST_P(TypeWindowsTest, AReadOnlyClientTypeRestoresNoFocusToADisabledBox)
{
    const int type = insert(QStringLiteral("Client Types"), {{"Code", db::Value("P")}, {"Description", db::Value("Probation")}});
    lockAs("BOB", QStringLiteral("Client Types"), type);
    ScriptedBoxes boxes;
    // The script must be ready before the window opens, because the lock message appears during
    // the opening.
    boxes.answer(ui::vbOK, "BOB started updating this record at");
    auto* w = open<frmClientTypeMaint>(type);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Text4->isEnabled());
    // Restoring the focus and activating the window are both tried, as either could try to put the
    // cursor back into the disabled letter box.
    w->RestoreFocus();
    w->Form_Activate();
    EXPECT_FALSE(w->Text4->hasFocus());
    w->CancelButton_Click();
    // The one lock left is BOB's; the read-only window took none and removed none.
    EXPECT_EQ(locks(), 1);
}

TEST_P(TypeWindowsTest, ATypeWithoutACodeIsInUseWhileAnyoneHasNoType)
{
    // The code column is left out, so this type has no letter. A case whose own type is null then
    // counts as a use of it.
    const int noCase = insert(QStringLiteral("Case Types"), {{"Description", db::Value("Unset")}});
    const int noClient = insert(QStringLiteral("Client Types"), {{"Code", db::Value("")}, {"Description", db::Value("Unset")}});
    addCase(addClient("Doe", "Jan", ""), nullptr);
    struct {
        const char* list;
        int id;
        const char* refusal;
    } cases[] = {{"frmCaseTypesList", noCase, "That Case Type is being used by at least one case."},
                 {"frmClientTypeList", noClient, "That Client Type is being used by at least one client."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        core::TableListWindow* l = openList(c.list);
        ASSERT_NE(l, nullptr);
        l->grid()->setRow(rowOf(l, c.id));
        {
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, c.refusal);
            key(l->grid(), Qt::Key_Delete);
        }
    }
    // Once every case and client has a type, nobody is left without one, and the same two removals
    // get past the in-use check to the question.
    exec(QStringLiteral("UPDATE Cases SET [Case Type] = 'X'"));
    exec(QStringLiteral("UPDATE Clients SET [Type] = 'X'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        core::TableListWindow* l = openList(c.list);
        l->grid()->setRow(rowOf(l, c.id));
        ScriptedBoxes boxes;
        // This much of the question is common to both tables.
        boxes.answer(ui::vbYes, "Are you sure");
        key(l->grid(), Qt::Key_Delete);
    }
    EXPECT_EQ(count(QStringLiteral("[Case Types]")), 0);
    EXPECT_EQ(count(QStringLiteral("[Client Types]")), 0);
}

} // namespace

