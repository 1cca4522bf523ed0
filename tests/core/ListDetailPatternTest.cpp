// The list-and-detail pattern on a code table: a list window over
// [Client Types] and its detail window, with the record lock, the row
// claim, the edit buffer, OK and Cancel.
#include "core/DataControls.h"
#include "core/DetailWindowBase.h"
#include "core/ListWindowBase.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "support/DbTest.h"
#include "support/HeldWrite.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace {

// A detail window on the base, as a code table's would be.
class frmClientTypeMaint : public core::DetailWindowBase {
public:
    // Names the form, its table and the four stamp columns. No control is bound to those, yet a
    // save fills them: the test of OK finds ANN in Updated By.
    frmClientTypeMaint()
        : core::DetailWindowBase(QStringLiteral("frmClientTypeMaint"), QStringLiteral("Client Types"),
                                 {u"Created By", u"Date Created", u"Updated By", u"Last Updated"})
    {
        txtCode = new QLineEdit(this);
        txtDescription = new QLineEdit(this);
        OkButton = new QPushButton(QStringLiteral("&OK"), this);
        CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
        setOkCancel(OkButton, CancelButton);
        // No row has the ID -1, so the record starts empty; the wanted row is read later, in
        // OpenRecord.
        setUpRecord(QStringLiteral("SELECT * FROM [Client Types] WHERE ID = -1"));
        ignoreDataErrors({});
        fields_.bind(txtCode, QStringLiteral("Code"));
        fields_.bind(txtDescription, QStringLiteral("Description"));
    }
    // The first activation.
    void load() { Form_Activate(); }
    // OK; true when the window went.
    bool ok()
    {
        // The click returns nothing, so success is read from whether the form is still loaded. A
        // refused save leaves it loaded with what was typed.
        OkButton_Click();
        return !isLoaded();
    }
    void cancel() { CancelButton_Click(); }

    using core::DetailWindowBase::edit_;
    using core::DetailWindowBase::fields_;
    using core::DetailWindowBase::showEditable;
    QLineEdit* txtCode;
    QLineEdit* txtDescription;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    // What the last OpenRecord was granted, kept so that the tests can compare it.
    core::DetailWindowSession::Access access = core::DetailWindowSession::Access::ReadOnly;

protected:
    // The function passed to openEntry gives a row made in add mode its first value, Code "N".
    // When openEntry returns false there is no record to go on with, and the reads after it are
    // not run.
    void LoadRecord() override
    {
        if (!openEntry([](db::Recordset& rs) { rs[u"Code"] = QStringLiteral("N"); }))
            return;
        // Runs the same statements that OpenRecord hands to edit_.open, each on a connection of
        // its own. The layer's counters then show whether their results had come ahead with the
        // lock.
        nextValues.clear();
        for (const db::ReadAheadStatement& r : nextReads) {
            db::Connection n;
            n.Open(core::session().MainConnectionString);
            nextValues.push_back(n.QueryValue(r.sql, r.params));
            n.Close();
        }
    }
    bool OpenRecord() override
    {
        // Asks for the record lock and the row in one call and passes nextReads along to be sent
        // with it. The access granted decides through useAccess how the window shows itself.
        access = edit_.open(DataID(), QStringLiteral("SELECT * FROM [Client Types] WHERE [ID] = ?"),
                            QStringLiteral("Description"), nextReads);
        return useAccess(access);
    }
    // An empty code is the one thing that this window refuses by itself.
    bool IsValid() override { return !txtCode->text().isEmpty(); }
    void Activated() override { ++activations; }
    void afterCancel(bool createdRow) override { cancels.push_back(createdRow); }

public:
    using core::DetailWindowBase::skipActivationFrom;
    int activations = 0;
    // Static because the window is gone after a Cancel, when the tests want to look. It outlives a
    // test as well, so a test that reads it clears it first.
    static inline std::vector<bool> cancels; // what each Cancel told afterCancel
    // Reads the load runs after the open, sent with it; what they gave.
    static inline std::vector<db::ReadAheadStatement> nextReads;
    std::vector<db::Value> nextValues;
};

// The tests drive this list by keys sent to its grid: Insert ends in AddEntry, Space in OpenEntry
// and Delete in RemoveEntry. The detail window it opens is the one above, found again through the
// form registry.
class frmClientTypeList : public core::ListWindowBase {
public:
    frmClientTypeList()
        : core::ListWindowBase(QStringLiteral("frmClientTypeList"), QStringLiteral("adoTypes"),
                               QStringLiteral("SELECT * FROM [Client Types] WHERE ID = -1"))
    {
        grid()->resize(400, 300);
    }
    using core::ListWindowBase::removeRow;
    using core::ListWindowBase::savedRow;

protected:
    // The order by Description puts Adult in grid row 0 and Juvenile in row 1, and the tests pick
    // rows by these numbers.
    QString listQuery() const override { return QStringLiteral("SELECT * FROM [Client Types] ORDER BY Description"); }
    void AddEntry() override { showDetail<frmClientTypeMaint>(true); }
    void OpenEntry() override { showDetail<frmClientTypeMaint>(false); }
    void RemoveEntry() override
    {
        // Clients.Type holds the code and not the ID, so the use check goes through the code of
        // the row. The parts are used in turn: the use query and its refusal, the question, the
        // row to delete, and the message for a row locked elsewhere.
        removeRow({QStringLiteral("SELECT ID FROM Clients WHERE Type IN (SELECT Code FROM [Client Types] WHERE ID = ?)"),
                   [](long n) { return QStringLiteral("This client type is used by %1 clients.").arg(n); },
                   QStringLiteral("Are you sure you want to remove this client type?"),
                   QStringLiteral("SELECT * FROM [Client Types] WHERE ID = ?"),
                   QStringLiteral("That record is apparently locked elsewhere. Try again later.")});
    }
};

class ListDetailPatternTest : public testenv::EngineTest {
protected:
    // The session, the user and the clock are set before the list is made, as the windows read the
    // connection string and the user name from the session. The time stands at 10:00, so the lock
    // that lockFirstAsBob dates 9:00 is an hour old.
    void SetUp() override
    {
        testenv::EngineTest::SetUp();
        core::Session& s = core::session();
        s.MainConnectionString = connectionString();
        s.setDialect(isSqlite());
        s.CurrentUserName = QStringLiteral("ANN");
        s.CurrentWorkstationName = QStringLiteral("WS1");
        db::layerSettings().computerName = QStringLiteral("HOST-A");
        platform::clock().setSpeedFactor(0);
        platform::clock().fixNow(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        c.Open(connectionString());
        for (const char* t : {"Client Types", "CV_Lock_Queue", "Clients"})
            c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, QString::fromUtf8(t)), schema::Current));
        // The two rows get the IDs 1 (Adult) and 2 (Juvenile), and the tests name them by these
        // numbers.
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Client Types] (Code, Description) VALUES (?, ?)"),
                       {{QStringLiteral("A"), QStringLiteral("Adult")}, {QStringLiteral("J"), QStringLiteral("Juvenile")}});
        list = &ui::form<frmClientTypeList>();
        list->show();
        ASSERT_TRUE(list->RefreshList());
    }
    // Opens the list's current row (or a new row) in the detail window.
    frmClientTypeMaint* open(bool addMode)
    {
        // The key goes to the grid as a user's would, so the list's own key handling chooses
        // between a new row and the current one.
        QKeyEvent key(QEvent::KeyPress, addMode ? Qt::Key_Insert : Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(list->grid(), &key);
        auto* w = ui::findForm<frmClientTypeMaint>();
        if (w)
            w->load();
        // Looked up again and not returned from w, because the activation may have unloaded the
        // window. Callers get null then and have to check for it.
        return ui::findForm<frmClientTypeMaint>();
    }
    db::Value cell(const char* column, std::int32_t id)
    {
        // A column name cannot be a parameter, so it is put into the text. For a row that does not
        // exist the value is null, which the tests use to see that a row is gone.
        return c.QueryValue(QStringLiteral("SELECT [%1] FROM [Client Types] WHERE ID = ?").arg(QString::fromUtf8(column)), {id});
    }
    // Counts the lock rows of every user, so a 1 can be this window's lock or BOB's; the test has
    // to know which.
    long locks() { return long(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM CV_Lock_Queue")).toLong()); }
    // BOB at WS2 holds the record lock of the first row (Adult) since 9:00.
    void lockFirstAsBob()
    {
        c.Execute(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                                 "VALUES ('Client Types', 1, 'BOB', 'WS2', ?)"),
                  {QDateTime(QDate(2026, 12, 13), QTime(9, 0))});
    }

    // The tests' own connection, apart from those of the windows, so that it shows what has
    // reached the tables.
    db::Connection c;
    frmClientTypeList* list = nullptr;
};
// Each TEST_P here runs once for each engine, and isSqlite() picks the few expectations that
// differ.
INSTANTIATE_ENGINE_TESTS(ListDetailPatternTest);

TEST_P(ListDetailPatternTest, EditAndOkWritesTheRowUnderTheLockAndReleasesIt)
{
    list->grid()->setRow(1); // Juvenile
    frmClientTypeMaint* w = open(false);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DataID(), 2);
    // The list remembers the grid row it opened from.
    EXPECT_EQ(list->savedRow, 1);
    ASSERT_TRUE(w->edit_.editable());
    EXPECT_EQ(w->txtDescription->text(), QStringLiteral("Juvenile"));
    // Opening the row for editing has already taken the lock, before anything is typed.
    EXPECT_EQ(locks(), 1);

    // a second request while it is open is refused
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        // open() finds the window that is already there and activates it once more, so the edit
        // must also survive a second activation.
        open(true);
    }

    // a value the column refuses: nothing is saved and the window stays as typed
    w->txtDescription->setText(QString(31, QChar(u'x')));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved. The window stays open with what you entered.");
        EXPECT_FALSE(w->ok());
    }
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmClientTypeMaint")));
    EXPECT_EQ(cell("Description", 2).toString(), QStringLiteral("Juvenile"));
    // The edit goes on after the failed save, so the lock has to stay with it.
    EXPECT_EQ(locks(), 1);

    w->txtDescription->setText(QStringLiteral("Young Person"));
    ASSERT_TRUE(w->ok());
    EXPECT_EQ(cell("Description", 2).toString(), QStringLiteral("Young Person"));
    EXPECT_EQ(cell("Updated By", 2).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(cell("Code", 2).toString(), QStringLiteral("J"));
    EXPECT_EQ(locks(), 0);
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientTypeMaint")));
}

TEST_P(ListDetailPatternTest, CancelLeavesTheRowAsItWasAndANewRowGoesAgain)
{
    frmClientTypeMaint::cancels.clear();
    frmClientTypeMaint* w = open(false);
    ASSERT_NE(w, nullptr);
    const std::int32_t id = w->DataID();
    w->txtDescription->setText(QStringLiteral("Changed"));
    // Moves the typed text into the record without saving, so that Cancel has a pending change to
    // drop and not just text in a box.
    w->fields_.write();
    w->cancel();
    EXPECT_EQ(cell("Description", id).toString(), QStringLiteral("Adult"));
    EXPECT_EQ(locks(), 0);

    // add mode: the row exists while the window is open, Cancel removes it
    w = open(true);
    ASSERT_NE(w, nullptr);
    const std::int32_t created = w->DataID();
    // IDs 1 and 2 belong to the rows made in SetUp, so a greater one shows that a new row was
    // written.
    EXPECT_GT(created, 2);
    EXPECT_EQ(cell("Code", created).toString(), QStringLiteral("N"));
    EXPECT_TRUE(w->edit_.editable());
    w->cancel();
    EXPECT_TRUE(cell("Code", created).isNull());
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Client Types]")).toInt(), 2);
    EXPECT_EQ(locks(), 0);
    // The first Cancel ended an edit of an existing row (false), the second took away the row that
    // add mode had made (true).
    EXPECT_EQ(frmClientTypeMaint::cancels, (std::vector<bool>{false, true})) << "afterCancel is told whether add mode's row went";
}

TEST_P(ListDetailPatternTest, SomeoneElsesLockOrClaimGivesAReadOnlyWindow)
{
    // another workstation holds the record lock: read-only, and its lock stays
    lockFirstAsBob();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");

        frmClientTypeMaint* w = open(false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->access, core::DetailWindowSession::Access::ReadOnly);
        EXPECT_FALSE(w->edit_.holdsLock());
        EXPECT_FALSE(w->txtDescription->isEnabled());
        w->cancel();
    }
    // The one row left is BOB's: Cancel may release only a lock that its own window took.
    EXPECT_EQ(locks(), 1);
    // BOB's lock has to go first, or the next opening would stop at it and never come to the row
    // claim.
    c.Execute(QStringLiteral("DELETE * FROM CV_Lock_Queue"));

    // another connection is changing the row: read-only, and the lock taken
    // for it released at once, so nobody is told that this window edits it
    db::Connection other;
    other.Open(connectionString());
    db::Recordset editing;
    editing.Open(QStringLiteral("SELECT * FROM [Client Types] WHERE ID = 1"), other, db::CursorType::Keyset,
                 db::LockType::Optimistic);
    // Assigning a field without calling Update leaves the change pending, and that is what claims
    // the row. The recordset and its connection stay open until the test ends, so the claim lasts
    // while the window is opened.
    editing[u"Notes"] = QStringLiteral("busy");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        // On SQLite a second box follows, with the computers that use the database.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        frmClientTypeMaint* w = open(false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->DataID(), 1);
        EXPECT_EQ(w->access, core::DetailWindowSession::Access::ReadOnly);
        EXPECT_FALSE(w->edit_.holdsLock());
        // Checked while the read-only window is still open, so the lock went at once and not
        // through Cancel.
        EXPECT_EQ(locks(), 0);
        EXPECT_FALSE(w->OkButton->isVisibleTo(w));
        EXPECT_FALSE(w->txtDescription->isEnabled());
        w->cancel();
    }
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(cell("Description", 1).toString(), QStringLiteral("Adult")) << "Cancel of a read-only view changes nothing";
}

// The record's read goes to the server with the record lock's COMMIT
// (PostgreSQL) and is taken by the window's read of it, and so do the reads
// a window runs after its record, once the row is read: the window shows
// the rows as another workstation last committed them, whether this window
// took the lock or found it held.
TEST_P(ListDetailPatternTest, TheRecordAndTheReadsAfterItComeWithTheLocksCommitAsTheyStandThen)
{
    // One opening of the first row: who holds its lock, whether further reads follow the record,
    // and the access and text expected. Each case has a text of its own, so that a value left from
    // the case before would show.
    struct Case {
        const char* name;
        bool heldElsewhere;
        bool readsAfter; // two reads after the record: the other row, the lock rows
        core::DetailWindowSession::Access access;
        const char* changed; // the description another workstation wrote
    };
    const Case cases[] = {
        {"the lock taken", false, false, core::DetailWindowSession::Access::Editable, "Grown"},
        {"the lock held by another workstation", true, false, core::DetailWindowSession::Access::ReadOnly, "Minor"},
        {"the lock taken, reads after the record", false, true, core::DetailWindowSession::Access::Editable, "Youth"},
        {"the lock held by another workstation, reads after the record", true, true, core::DetailWindowSession::Access::ReadOnly,
         "Elder"},
    };
    // nextReads is static, so it is emptied on every way out, also when an ASSERT returns early;
    // otherwise the windows of later tests would run these reads too.
    const auto noReadsAfter = qScopeGuard([] { frmClientTypeMaint::nextReads.clear(); });
    db::Connection other;
    other.Open(connectionString());
    // A reference to the live counters, which is why the values before each opening are copied
    // below.
    const db::LayerCounters& k = db::layerCounters();
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const QString changed = QString::fromUtf8(t.changed);
        // Both rows get the same text, because the window shows row 1 while the first of the reads
        // after it asks for row 2.
        other.Execute(QStringLiteral("UPDATE [Client Types] SET Description = ? WHERE ID IN (1, 2)"), {changed});
        frmClientTypeMaint::nextReads.clear();
        if (t.readsAfter)
            frmClientTypeMaint::nextReads = {
                {QStringLiteral("SELECT Description FROM [Client Types] WHERE ID = ?"), {db::Value(2)}},
                {QStringLiteral("SELECT COUNT(*) FROM CV_Lock_Queue WHERE Table_ID = ?"), {db::Value(1)}}};
        if (t.heldElsewhere)
            other.Execute(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, "
                                         "Date_Locked) VALUES ('Client Types', 1, 'BOB', 'WS2', ?)"),
                          {QDateTime(QDate(2026, 12, 13), QTime(9, 0))});
        ScriptedBoxes boxes;
        if (t.heldElsewhere)
            boxes.answer(ui::vbOK, "BOB started updating this record at");
        const quint64 sent = k.readsSentAhead, taken = k.readsTakenAhead;
        frmClientTypeMaint* w = open(false);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->access, t.access);
        EXPECT_EQ(w->txtDescription->text(), changed);
        // the other row as committed, and one lock row: this window's or BOB's
        if (t.readsAfter)
            EXPECT_EQ(w->nextValues, (std::vector<db::Value>{db::Value(changed), db::Value(1)}));
        // Compares the growth of both counters: a read that was sent ahead but then run again by
        // the window would leave them unequal.
        EXPECT_EQ(k.readsSentAhead - sent, k.readsTakenAhead - taken) << "sent ahead for nothing";
        // Not checked on SQLite. Elsewhere at least one read, the record's, comes ahead, and with
        // the two reads after it at least 1 + 2 = 3.
        if (!isSqlite())
            EXPECT_GE(k.readsTakenAhead - taken, t.readsAfter ? 3u : 1u)
                << "the record's read (and the reads after it) came with the lock's COMMIT";
        w->cancel();
        // Cancel has released the window's own lock; this removes BOB's in the cases that have
        // one, so that the next case starts without locks.
        other.Execute(QStringLiteral("DELETE * FROM CV_Lock_Queue"));
        EXPECT_EQ(cell("Description", 1).toString(), changed);
        EXPECT_EQ(locks(), 0);
    }
}

TEST_P(ListDetailPatternTest, OnlyAWindowShownByTheWorkSkipsTheActivationItGivesBack)
{
    frmClientTypeMaint* w = open(false);
    ASSERT_NE(w, nullptr);
    // open() has already activated the window, so the counts are taken from here. Over the whole
    // test they go +1, +1 (skipped), +2, +2 (skipped during the work) and +3.
    const int before = w->activations;
    w->skipActivationFrom([] {});
    w->load();
    EXPECT_EQ(w->activations, before + 1) << "no window was shown: nothing to skip";
    w->skipActivationFrom([] {
        // A window shown during the work is what makes the next activation one to skip; the empty
        // work above showed none.
        QWidget progress;
        progress.show();
        progress.hide();
    });
    w->load();
    EXPECT_EQ(w->activations, before + 1) << "the activation the progress window gives back";
    w->load();
    EXPECT_EQ(w->activations, before + 2);
    // the activation given back while the work still runs: skipped, and none after it
    w->skipActivationFrom([w] {
        QWidget progress;
        progress.show();
        progress.hide();
        // Stands for the activation arriving before the work has returned. It uses up the skip, so
        // none may be left over for the next one.
        w->load();
    });
    EXPECT_EQ(w->activations, before + 2);
    w->load();
    EXPECT_EQ(w->activations, before + 3) << "the next activation (after an entry window, say) is the window's own";
    w->cancel();
}

TEST_P(ListDetailPatternTest, AMissingRowIsSaidAndItsLockNotKept)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Internal Error: Unable to re-read record #77.");
    auto& w = ui::form<frmClientTypeMaint>();
    // The request is set by hand, since the list has no row 77 to open.
    w.setOpenRequest(core::OpenRequest::record(77));
    w.load();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientTypeMaint")));
    EXPECT_EQ(locks(), 0);
}

TEST_P(ListDetailPatternTest, ACloseRequestIsIgnoredAndAnUnloadGivesTheEditUp)
{
    frmClientTypeMaint* w = open(false);
    ASSERT_NE(w, nullptr);
    const std::int32_t id = w->DataID();
    // This is the request of a window manager; it does not go through CancelButton_Click, so the
    // edit is still running afterwards.
    w->close();
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmClientTypeMaint"))) << "no close button: only OK and Cancel close it";
    w->txtDescription->setText(QStringLiteral("Changed"));
    w->fields_.write();
    w->unload(); // the session ending
    EXPECT_EQ(cell("Description", id).toString(), QStringLiteral("Adult"));
    EXPECT_EQ(locks(), 0);

    // a new row stays as it was written (it may be handed on)
    w = open(true);
    ASSERT_NE(w, nullptr);
    const std::int32_t created = w->DataID();
    // Unlike Cancel, which removes the row that add mode made, unload leaves it in the table and
    // gives up only the lock.
    w->unload();
    EXPECT_EQ(cell("Code", created).toString(), QStringLiteral("N"));
    EXPECT_EQ(locks(), 0);
}

TEST_P(ListDetailPatternTest, TheReadOnlyViewAndBack)
{
    lockFirstAsBob();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "BOB started updating this record at");
    frmClientTypeMaint* w = open(false);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->txtCode->isEnabled());
    // The button is hidden, so its handler is called directly; it must neither save nor close in a
    // read-only view.
    w->OkButton_Click(); // nothing to save
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmClientTypeMaint")));
    // Brings back the controls only. The count at the end is still 1, so no second lock was taken
    // beside BOB's.
    w->showEditable();
    EXPECT_TRUE(w->OkButton->isVisibleTo(w));
    EXPECT_TRUE(w->txtCode->isEnabled());
    w->cancel();
    EXPECT_EQ(locks(), 1) << "BOB's lock stays";
}

TEST_P(ListDetailPatternTest, RemoveRefusesARowInUseAndDeletesAfterYes)
{
    // The type is stored as the code "A", which is Adult's, so the use query counts one client for
    // row 1.
    c.Execute(QStringLiteral("INSERT INTO Clients ([Last Name], Type) VALUES ('Smith', 'A')"));
    list->grid()->setRow(0); // Adult, in use
    {
        ScriptedBoxes boxes;
        // The only box scripted: a row in use is refused before the question is asked.
        boxes.answer(ui::vbOK, "This client type is used by 1 clients.");
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(list->grid(), &del);
    }
    list->grid()->setRow(1); // Juvenile
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure");
        // With an empty use query the check is left out and the question comes first. Answered
        // with No, removeRow returns false and the row stays for the next step.
        EXPECT_FALSE(list->removeRow({QString(), {}, QStringLiteral("Are you sure?"),
                                      QStringLiteral("SELECT * FROM [Client Types] WHERE ID = ?"), QStringLiteral("locked")}));
        boxes.answer(ui::vbYes, "Are you sure");
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(list->grid(), &del);
    }
    EXPECT_TRUE(cell("Code", 2).isNull());
    // The list has been read again after the delete, so its count drops from 2 to 1.
    EXPECT_EQ(list->listControl().RecordCount(), 1);
}

// A Cancel whose rollback meets a busy database asks to retry; given up, the
// window stays open with its lock and says that the changes were not undone;
// a later Cancel puts them back.
TEST_P(ListDetailPatternTest, ACancelThatMeetsABusyDatabaseIsNeverLostQuietly)
{
    // Short limits, so that the busy database is reported soon and the test does not sit through
    // the normal waits.
    db::layerSettings().busyTimeoutMs = 50;
    db::layerSettings().commandTimeoutSeconds = 1;
    frmClientTypeMaint* w = open(false);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->edit_.editable());
    // a write inside the window's transaction (as a window's sub-records are written)
    db::Recordset* rs = w->edit_.recordset();
    (*rs)[u"Description"] = QStringLiteral("Changed");
    // Update writes the change to the table at once, so Cancel has to put a stored value back and
    // cannot just drop a pending one.
    rs->Update();
    // Holds a write to the same row open until release(), and so stands in the way of the
    // rollback.
    testenv::HeldWrite other(connectionString(), QStringLiteral("UPDATE [Client Types] SET Notes = 'held' WHERE ID = 1"));
    {
        ScriptedBoxes boxes;
        // The first OK tries the rollback again, which meets the same held write; Cancel gives up,
        // and the last box says that the changes are still there.
        boxes.answer(ui::vbOK, "click OK to continue");
        boxes.answer(ui::vbCancel, "click OK to continue");
        boxes.answer(ui::vbOK, "were NOT undone");
        w->cancel();
    }
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmClientTypeMaint")));
    // The tests' connection still reads the changed text, so the message told the truth, and the
    // lock is kept because the edit is not over.
    EXPECT_EQ(cell("Description", 1).toString(), QStringLiteral("Changed"));
    EXPECT_EQ(locks(), 1);
    // With the other write out of the way the same Cancel succeeds, restores Adult and releases
    // the lock.
    other.release();
    w->cancel();
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmClientTypeMaint")));
    EXPECT_EQ(cell("Description", 1).toString(), QStringLiteral("Adult"));
    EXPECT_EQ(locks(), 0);
}

// A read that fails is said as such; "Unable to re-read" is only for a row
// that is gone.
TEST_P(ListDetailPatternTest, AReadThatFailsIsNotAMissingRow)
{
    // The edit is opened directly, without the list or an activation, so that the query can name a
    // column that does not exist.
    auto& w = ui::form<frmClientTypeMaint>();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "ERROR getting adoData1 records.");
    EXPECT_EQ(w.edit_.open(1, QStringLiteral("SELECT * FROM [Client Types] WHERE [No Such Column] = ?"), QStringLiteral("Description")),
              core::DetailWindowSession::Access::Refused);
    // A refused opening must not leave its lock behind, or others would be told that the row is
    // being edited.
    EXPECT_FALSE(w.edit_.holdsLock());
    EXPECT_EQ(locks(), 0);
}

} // namespace
