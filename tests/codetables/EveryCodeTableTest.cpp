// What every code-table pair does alike, as one table of cases over the
// tables: a new entry written at once and gone again at Cancel, the stamps,
// the reserved entries, the in-use refusals, each table's order of checks,
// the record lock and the row claim of another workstation, a removal that
// waits for an entry open elsewhere, and a failed write that keeps the
// window.
#include "CodeTableTest.h"

#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using codetabletest::CodeTableTest;
using codetabletest::OtherWorkstation;
using core::TableDetailWindow;
using core::TableListWindow;

// The order of a removal's checks after the reserved IDs.
enum class Order {
    // A row deleted elsewhere is reported at once here, with no question. In the other two orders
    // the user first answers Yes and only then learns that the row is gone.
    InUseRereadAsk, // in use, still on file, the question
    InUseAskReread, // in use, the question, still on file
    // Goes with a null `use`: notice types and waiting list purposes have no in-use check to make.
    AskFirst, // the question before anything is read
};

// One row describes one list and its detail window, and the tests below loop over the rows. The
// rows fill the fields by position, so a field added in the middle shifts the values after it; one
// added at the end with a default, as `coded` is, leaves them alone.
struct Table {
    const char* list;
    const char* detail;
    // Some names contain blanks, so the tests put the brackets on when they build a statement.
    const char* table; // as named in SQL, without brackets
    const char* lockTable; // the record lock's table name
    // Used in three ways: to find the name box in the window, to fill the column in a direct
    // insert, and to tell the other workstation which column to claim.
    const char* name; // the column of its name box (and the claim)
    const char* createdBy;
    const char* updatedBy;
    const char* addCaption;
    // Two windows, for completion codes and notice types, put the entry's name into the caption,
    // which is why the test saves its entry as "Alpha" before it compares.
    const char* caption; // of an entry named "Alpha"
    // The reserved IDs run from 1 to this number: with 3, the IDs 1, 2 and 3 are refused and 4 is
    // open to removal.
    int reservedUpTo; // 0: none
    const char* reservedMessage;
    // Makes the entry `id` used (null: nothing refuses its removal).
    void (*use)(CodeTableTest&, int id);
    // Null together with `use`, as there is then no refusal to word.
    const char* inUseMessage;
    Order order;
    const char* question;
    // Shown when the user gives up waiting for an entry that is open on another workstation.
    const char* failure;
    // A column the new row has before OK, and its value there.
    const char* preset;
    // Compared as text, so a yes/no column such as Failure is given here as "False".
    const char* presetValue;
    // Only the case type and client type rows set this. An entry called "Four" then gets the code
    // F.
    bool coded = false; // its entries carry a letter code: the name's first letter
};

// A case with this single column filled is enough to make an entry used, so no client or other
// data is needed.
void caseColumn(CodeTableTest& t, const char* column, int id) { t.insert(QStringLiteral("Cases"), {{column, db::Value(id)}}); }

// The lambdas capture nothing, so they convert to the plain function pointer in the struct, and
// they reach the database through the fixture passed to them. A further code table joins all four
// tests by one more row here.
const Table kTables[] = {
    {"frmCaseClassesList", "frmCaseClassMaint", "Case_Classifications", "Case_Classifications", "Description", "Created_By",
     "Updated_By", "New Case Classification Detail", "Case Classification Detail", 1,
     "Case Classification 1 is reserved and cannot be deleted.",
     [](CodeTableTest& t, int id) { caseColumn(t, "Classification_ID", id); },
     "That case classification is being used by at least one case.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this case classification definition?",
     "That case classification is apparently is use elsewhere. Try again later.", nullptr, nullptr},
    {"frmEthnicitiesList", "frmEthnicityMaint", "Ethnicities", "Ethnicities", "Description", "Created_By", "Updated_By",
     "New Ethnicity Detail", "Ethnicity Detail", 3, "Ethnicities 1 through 3 are reserved and cannot be deleted.",
     [](CodeTableTest& t, int id) {
         // The ethnicity is held on the client, so a client row makes it used and no case is
         // needed.
         t.insert(QStringLiteral("Clients"), {{"Ethnicity_ID", db::Value(id)}});
     },
     "That ethnicity is being used by at least one case.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this ethnicity definition?",
     "That ethnicity is apparently is use elsewhere. Try again later.", nullptr, nullptr},
    {"frmPaymentTypesList", "frmPaymentTypesMaint", "Payment_Types", "Payment_Types", "Description", "Created_By", "Updated_By",
     "New Payment Type Detail", "Payment Type Detail", 0, nullptr,
     [](CodeTableTest& t, int id) {
         t.insert(QStringLiteral("Payments Received"), {{"Type_ID", db::Value(id)}});
     },
     "That Payment Type is being used by at least one case.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this payment type definition?",
     "That payment type is apparently is use elsewhere. Try again later.", nullptr, nullptr},
    {"frmSentencingTypesList", "frmSentencingTypeMaint", "Sentencing Types", "Sentencing Types", "Description", "Created By",
     "Updated By", "New Detail", "Sentencing Type Detail", 0, nullptr,
     [](CodeTableTest& t, int id) { caseColumn(t, "Sentencing Type ID", id); },
     "That Sentencing Type is being used by at least one case.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this sentencing type definition?",
     "That sentencing type is apparently is use elsewhere. Try again later.", "Created By", "ANN"},
    {"frmRestitutionTypesList", "frmRestitutionTypesMaint", "Restitution Types", "Restitution Types", "Description", "Created By",
     "Updated By", "New Detail", "Restitution Type Detail", 0, nullptr,
     [](CodeTableTest& t, int id) {
         t.insert(QStringLiteral("Restitution Orders"), {{"Type ID", db::Value(id)}});
     },
     "That Restitution Type is being used by at least one restitution order.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this restitution type definition?",
     "That restitution type is apparently is use elsewhere. Try again later.", "Created By", "ANN"},
    {"frmCompletionList", "frmCompletionMaint", "Completion Codes", "Completion Codes", "Description", "Created By", "Updated By",
     "New Detail for Completion Code", "Completion Code Detail for Alpha", 0, nullptr,
     [](CodeTableTest& t, int id) { caseColumn(t, "Completion Code", id); },
     "This code is in use by 1 case(s).\n\nYou cannot remove it.", Order::InUseAskReread,
     "Are you sure you want to remove Code entry?", "This code may be in use elsewhere. Try again later.", "Failure", "False"},
    {"frmNoticeList", "frmNoticeMaint", "Notice Types", "Notice Types", "Name", "Created By", "Updated By",
     "New Detail for Notice Type", "Notice Detail for Alpha", 0, nullptr, nullptr, nullptr, Order::AskFirst,
     "Are you sure you want to remove Notice Type entry?", "This Notice Type appears to be in use elsewhere. Try again later.",
     "Date Operator", "<="},
    {"frmPurposesList", "frmPurposeMaint", "Waiting_List_Purposes", "Waiting_List_Purposes", "Purpose", "Created_By",
     "Updated_By", "New Purpose Detail", "Purpose Detail", 0, nullptr, nullptr, nullptr, Order::AskFirst,
     "Are you sure you want to remove this waiting list purpose?", "That purpose may be in use elsewhere. Try again later.",
     nullptr, nullptr},
    {"frmCaseDocumentTypesList", "frmCaseDocumentTypeMaint", "Case_Document_Types", "Case_Document_Types", "Description",
     "Created_By", "Updated_By", "New Case Document Type Detail", "Case Document Type Detail", 0, nullptr,
     [](CodeTableTest& t, int id) {
         // Use is counted in the document log, not in a column of Cases.
         t.insert(QStringLiteral("Case_Document_Log"), {{"Case_Document_Type_ID", db::Value(id)}});
     },
     "That case document type is being used by at least one case.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this case document type definition?",
     "That case document type is apparently is use elsewhere. Try again later.", nullptr, nullptr},
    {"frmCaseTypesList", "frmCaseTypeMaint", "Case Types", "Case Types", "Description", "Created By", "Updated By", "New Detail",
     "Case Type Detail", 0, nullptr,
     [](CodeTableTest& t, int) {
         // Cases refer to a case type by its letter, not its ID, so the ID goes unused. F fits
         // because the removal test marks its fourth entry, "Four", as used; renaming that entry
         // means changing this letter too.
         t.insert(QStringLiteral("Cases"), {{"Case Type", db::Value("F")}});
     },
     "That Case Type is being used by at least one case.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this case type definition?", "That type may be in use elsewhere. Try again later.",
     "Description", "", true},
    {"frmClientTypeList", "frmClientTypeMaint", "Client Types", "Client Types", "Description", "Created By", "Updated By",
     "New Client Type Detail", "Client Type Detail", 0, nullptr,
     [](CodeTableTest& t, int) {
         // The letter F again matches the entry "Four", this time looked for among the clients'
         // types.
         t.insert(QStringLiteral("Clients"), {{"Type", db::Value("F")}});
     },
     "That Client Type is being used by at least one client.\nYou cannot remove it.", Order::InUseRereadAsk,
     "Are you sure you want to remove this client type definition?", "That type may be in use elsewhere. Try again later.",
     "Code", "", true},
};

QString s(const char* text) { return QString::fromUtf8(text); }

// Turns a row of kTables into statements and key presses, so the tests themselves need no code for
// a particular table.
class EveryCodeTableTest : public CodeTableTest {
protected:
    QString table(const Table& t) { return s(t.table); }
    int addEntry(const Table& t, const char* name)
    {
        // The entry goes straight into the database, past the detail window, so it comes with no
        // lock and without the window's checks.
        std::vector<std::pair<const char*, db::Value>> columns{{t.name, db::Value(name)}};
        // The names "Two" and "Three" both give T. That is no obstacle, as the letter check
        // belongs to the window.
        if (t.coded)
            columns.push_back({"Code", db::Value(QString(QChar::fromLatin1(name[0])))});
        // An empty text is not a valid operator, so a notice type needs one here to get past the
        // check when a test opens the entry and presses OK.
        if (table(t) == u"Notice Types")
            columns.push_back({"Date Operator", db::Value("=")});
        return insert(table(t), columns);
    }
    qint64 rows(const Table& t) { return count(u'[' + table(t) + u']'); }
    // Null if the control is missing or not a line edit. The tests use the result directly, so
    // `name` must be the column of a text box.
    QLineEdit* nameBox(core::TableDetailWindow* w, const Table& t) { return qobject_cast<QLineEdit*>(w->control(s(t.name))); }
    // Delete on the entry's row of the list.
    void removeFromList(core::TableListWindow* l, int id)
    {
        // Entries are added behind the list's back, so it has to be read again before the wanted
        // one has a row to select.
        l->RefreshList();
        // The row is looked up by ID, because an entry's place in the list need not follow the
        // order in which entries were added.
        l->grid()->setRow(rowOf(l, id));
        key(l->grid(), Qt::Key_Delete);
    }
    void closeAll() { ui::unloadAllForms(); }
};
INSTANTIATE_ENGINE_TESTS(EveryCodeTableTest);

TEST_P(EveryCodeTableTest, ANewEntryIsWrittenAtOnceGoesAtCancelAndIsStampedAtOk)
{
    // Each table goes through three rounds: a new entry cancelled, a new entry saved as "Alpha",
    // and that entry opened again and renamed.
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.list);
        core::TableListWindow* l = openList(t.list);
        ASSERT_NE(l, nullptr);
        key(l->grid(), Qt::Key_Insert);
        core::TableDetailWindow* w = detail(t.detail);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), s(t.addCaption));
        const int id = w->DataID();
        // A positive ID shows that the row has already been written, which the count on the next
        // line confirms.
        ASSERT_GT(id, 0);
        EXPECT_EQ(rows(t), 1) << "another workstation sees the new row before OK";
        // Checked before OK, so the value comes from the first write. Sentencing types, for
        // example, already have ANN as creator at this point, and notice types have their
        // operator.
        if (t.preset) {
            EXPECT_EQ(cell(table(t), s(t.preset), id).toString(), s(t.presetValue));
        }
        EXPECT_EQ(locks(), 1);
        w->CancelButton_Click();
        // Cancel has to delete the row it finds in the table, not just close the window, and give
        // up the lock with it.
        EXPECT_EQ(rows(t), 0);
        EXPECT_EQ(locks(), 0);

        key(l->grid(), Qt::Key_Insert);
        w = detail(t.detail);
        ASSERT_NE(w, nullptr);
        const int saved = w->DataID();
        // Only the name is filled in. The other boxes keep their starting values, so a case type
        // or client type is saved here without a letter.
        nameBox(w, t)->setText(QStringLiteral("Alpha"));
        w->OkButton_Click();
        ASSERT_EQ(ui::loadedForm(s(t.detail)), nullptr);
        EXPECT_EQ(cell(table(t), s(t.name), saved).toString(), QStringLiteral("Alpha"));
        EXPECT_EQ(cell(table(t), s(t.createdBy), saved).toString(), QStringLiteral("ANN"));
        // The first OK counts as creation: the updating user stays empty until the entry is opened
        // again and saved.
        EXPECT_EQ(cell(table(t), s(t.updatedBy), saved).toString(), QString());

        l->RefreshList();
        l->grid()->setRow(rowOf(l, saved));
        key(l->grid(), Qt::Key_Space);
        w = detail(t.detail);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->windowTitle(), s(t.caption));
        nameBox(w, t)->setText(QStringLiteral("Alpha Beta"));
        w->OkButton_Click();
        EXPECT_EQ(cell(table(t), s(t.name), saved).toString(), QStringLiteral("Alpha Beta"));
        // The rename sets the updating user and leaves the creator as it was.
        EXPECT_EQ(cell(table(t), s(t.createdBy), saved).toString(), QStringLiteral("ANN"));
        EXPECT_EQ(cell(table(t), s(t.updatedBy), saved).toString(), QStringLiteral("ANN"));
        EXPECT_EQ(locks(), 0);
        closeAll();
    }
}

TEST_P(EveryCodeTableTest, RemovalsKeepEachTablesChecksInTheirOrder)
{
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.list);
        // On an empty table these entries get the IDs 1 to 5 in this order, and the steps below
        // address them by number.
        for (const char* name : {"One", "Two", "Three", "Four", "Eleven"})
            addEntry(t, name);
        core::TableListWindow* l = openList(t.list);
        ASSERT_NE(l, nullptr);
        const auto question = [&](ScriptedBoxes& boxes, int answer) { boxes.answer(answer, t.question); };

        // the reserved entries, refused before anything is read
        for (int id = 1; id <= 4; ++id) {
            // With three reserved entries, IDs 1 to 3 meet the refusal and 4 meets the question.
            // With none reserved, all four meet the question, and the answer No keeps them.
            ScriptedBoxes boxes;
            if (id <= t.reservedUpTo)
                boxes.answer(ui::vbOK, t.reservedMessage);
            else
                question(boxes, ui::vbNo);
            removeFromList(l, id);
        }
        EXPECT_EQ(rows(t), 5);

        // an entry in use: two lines, and no question
        if (t.use) {
            // Entry 4 lies above the highest reserved ID in the table, 3, so its removal gets as
            // far as the in-use check. For the coded tables its name also supplies the letter F.
            t.use(*this, 4);
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, t.inUseMessage);
            removeFromList(l, 4);
            // The whole text is compared here, both lines of it, whereas a script entry may give
            // only a part.
            EXPECT_EQ(boxes.texts().at(0), t.inUseMessage);
            // The mask 0x70 keeps the icon bits of the style, so the buttons do not affect the
            // comparison.
            EXPECT_EQ(boxes.shown().at(0).style & 0x70, ui::vbInformation);
        }

        // an entry removed elsewhere after the list was read
        l->RefreshList();
        // The row is selected before the deletion, and removeFromList is not used, because its
        // refresh would drop the row and leave nothing to press Delete on.
        l->grid()->setRow(rowOf(l, 5));
        exec(QStringLiteral("DELETE FROM [%1] WHERE ID = 5").arg(table(t)));
        {
            ScriptedBoxes boxes;
            // Only the order that reads the row again before asking skips the question. The other
            // two ask, get Yes, and then find the row gone.
            if (t.order != Order::InUseRereadAsk)
                question(boxes, ui::vbYes);
            boxes.answer(ui::vbOK, "That ID is no longer on file.");
            key(l->grid(), Qt::Key_Delete);
        }

        // Yes removes it and the list is read again
        const int free = addEntry(t, "Six");
        {
            ScriptedBoxes boxes;
            question(boxes, ui::vbYes);
            removeFromList(l, free);
        }
        // Five entries, less the one deleted by statement, plus "Six", less "Six" again, leaves 4.
        EXPECT_EQ(rows(t), 4);
        EXPECT_TRUE(cell(table(t), QStringLiteral("ID"), free).isNull());
        // The test has not refreshed the list since the removal, so the list must have read itself
        // again.
        EXPECT_EQ(l->grid()->gridModel().rowCount(), 4);
        closeAll();
    }
}

TEST_P(EveryCodeTableTest, AnEntryLockedOrClaimedElsewhereOpensReadOnlyAndItsRemovalWaits)
{
    // Acts on text commands and keeps its claim until it is sent "cancel". The parts of a command
    // are separated by blanks, so blanks inside table and column names are sent as plus signs, as
    // in "claim Notice+Types 1 Name".
    OtherWorkstation other(connectionString());
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.list);
        // Fills the reserved IDs first, as the removal below would otherwise meet that refusal.
        // For ethnicities three fillers go in, so "Held" gets 4 and "Open" gets 5.
        for (int i = 0; i < t.reservedUpTo; ++i)
            addEntry(t, "Reserved");
        const int held = addEntry(t, "Held");
        const int open = addEntry(t, "Open");
        lockAs("BOB", s(t.lockTable), held);
        core::TableListWindow* l = openList(t.list);
        ASSERT_NE(l, nullptr);
        {
            ScriptedBoxes boxes;
            // The scripted text stops before the time, which changes from run to run.
            boxes.answer(ui::vbOK, "BOB started updating this record at");
            l->grid()->setRow(rowOf(l, held));
            key(l->grid(), Qt::Key_Space);
            core::TableDetailWindow* w = detail(t.detail);
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->editable());
            EXPECT_FALSE(nameBox(w, t)->isEnabled());
            w->CancelButton_Click();
        }
        EXPECT_EQ(locks(), 1) << "BOB's lock stays";

        // a window open on another workstation claims its row
        ASSERT_EQ(
            other.send(
                QStringLiteral("claim %1 %2 %3").arg(table(t).replace(u' ', u'+')).arg(open).arg(s(t.name).replace(u' ', u'+'))),
            "ok 0");
        {
            // No lock record exists for this entry. The window finds out from the claimed row
            // itself, so the message differs from the one for BOB's lock and names nobody.
            ScriptedBoxes boxes;
            boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
            // On SQLite a second box follows, with the computers in use; on PostgreSQL there is
            // just the one.
            if (isSqlite())
                boxes.answer(ui::vbOK, "Current Computers In Use:");
            l->grid()->setRow(rowOf(l, open));
            key(l->grid(), Qt::Key_Space);
            core::TableDetailWindow* w = detail(t.detail);
            ASSERT_NE(w, nullptr);
            EXPECT_FALSE(w->editable());
            w->CancelButton_Click();
        }
        EXPECT_EQ(locks(), 1) << "the read-only window left no lock of its own";

        // its removal waits for it and reminds; giving up leaves it
        {
            // Three boxes in turn: the question, a reminder while the claim still holds, and, once
            // Cancel gives up the wait, the table's own failure text.
            ScriptedBoxes boxes;
            boxes.answer(ui::vbYes, t.question);
            boxes.answer(ui::vbCancel, "Check other");
            boxes.answer(ui::vbOK, t.failure);
            removeFromList(l, open);
        }
        EXPECT_EQ(cell(table(t), s(t.name), open).toString(), QStringLiteral("Open"));
        // The claim must be released before the table is emptied below, or that deletion would run
        // into it.
        EXPECT_EQ(other.send(QStringLiteral("cancel")), "ok 1");
        // BOB's lock has no window that would remove it. Left in place, it would make the lock
        // counts wrong for the next table.
        exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
        exec(QStringLiteral("DELETE FROM [%1]").arg(table(t)));
        closeAll();
    }
}

TEST_P(EveryCodeTableTest, AFailedWriteKeepsTheWindowWithWhatWasTyped)
{
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.list);
        const int id = addEntry(t, "Before");
        core::TableListWindow* l = openList(t.list);
        ASSERT_NE(l, nullptr);
        l->grid()->setRow(rowOf(l, id));
        key(l->grid(), Qt::Key_Space);
        core::TableDetailWindow* w = detail(t.detail);
        ASSERT_NE(w, nullptr);
        nameBox(w, t)->setText(QStringLiteral("Typed"));
        // The row changes after the window has read it, and that is what makes the window's write
        // fail. Table and column names cannot be bound as parameters and are put into the text in
        // brackets; the ID is bound.
        exec(QStringLiteral("UPDATE [%1] SET [%2] = 'Elsewhere' WHERE ID = ?").arg(table(t), s(t.name)), {id});
        {
            ScriptedBoxes boxes;
            // One failed write gives two boxes, first the error with the step it happened in, then
            // the plain statement that nothing was saved.
            boxes.answer(ui::vbOK, "during record update");
            boxes.answer(ui::vbOK, "Nothing was saved.");
            w->OkButton_Click();
        }
        ASSERT_EQ(ui::loadedForm(s(t.detail)), w) << "the window stays open";
        // Neither side overwrites the other: the box keeps what was typed, and the row keeps what
        // was written elsewhere.
        EXPECT_EQ(nameBox(w, t)->text(), QStringLiteral("Typed"));
        EXPECT_EQ(cell(table(t), s(t.name), id).toString(), QStringLiteral("Elsewhere"));
        EXPECT_EQ(locks(), 1) << "with its lock";
        // The lock outlives the failed save and is given up only when the window closes.
        w->CancelButton_Click();
        EXPECT_EQ(locks(), 0);
        exec(QStringLiteral("DELETE FROM [%1]").arg(table(t)));
        closeAll();
    }
}

TEST_P(EveryCodeTableTest, EscapeClosesEveryListButTheNoticeTypes)
{
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.list);
        core::TableListWindow* l = openList(t.list);
        ASSERT_NE(l, nullptr);
        // The key goes to the list window itself, not to its grid as in the other tests.
        key(l, Qt::Key_Escape);
        // Both sides are yes/no values, so this holds when the list is still loaded exactly if it
        // is the notice list.
        EXPECT_EQ(ui::loadedForm(s(t.list)) != nullptr, s(t.list) == QStringLiteral("frmNoticeList"));
        closeAll();
    }
}

} // namespace
