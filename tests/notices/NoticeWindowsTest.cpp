// The notice windows as a user drives them: create, remove and export with
// the type chosen and dates typed, the list and detail window, and the case
// document window from its labels to the Document History row.
#include "NoticeFixture.h"
#include "WriterReadBack.h"
#include "support/CloseDuringRun.h"

#include "core/GeneralDate.h"
#include "core/MenuTargets.h"
#include "notices/NoticeCreation.h"
#include "notices/NoticeWindows.h"
#include "notices/frmGenerateCaseDocument.h"
#include "notices/frmMMCreateNotices.h"
#include "notices/frmMMExportNotices.h"
#include "notices/frmMMListNotices.h"
#include "notices/frmMMMaintNotice.h"
#include "notices/frmMMRemoveNotices.h"
#include "platform/settings/Settings.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrl>

using namespace noticetest;

namespace {

// Starts each test with one notice type, one client and one case that fits it. Case 10 has kDay
// both as its completion date and as its Reminder date, which is why a creation for that day
// reports one case unless the test adds more.
class NoticeWindowsTest : public NoticeFixture {
protected:
    void SetUp() override
    {
        // The tables have to exist before the rows below are added, and the windows have to be
        // registered before show() opens one by its menu target.
        NoticeFixture::SetUp();
        notices::RegisterNoticeWindows();
        addType(1, QStringLiteral("Reminder"), false, QStringLiteral("="));
        addClient(1, "Sean", nullptr, "O'Brien");
        addCase(10, 1, QStringLiteral("D-10"), kDay);
        addNoticeDate(10, 1, kDay);
    }
    void TearDown() override
    {
        // Windows a test left open are deleted while the database is still set up, ahead of the
        // base TearDown.
        for (ui::Form* f : ui::loadedForms())
            delete f;
        // The document test's opener holds a reference to a list local to that test, so it is
        // dropped here before anything else could call it.
        ui::setDesktopOpener({});
        NoticeFixture::TearDown();
    }
    // Opens a window through its menu target and returns it, or null when no window of type F is
    // found; callers assert on that. `target` and F have to name the same window.
    template <class F> F* show(const char* target)
    {
        core::openMenuTarget(QString::fromLatin1(target));
        F* f = ui::findForm<F>();
        if (f) {
            // The window is made active and waiting events are run, so the focus has settled
            // before a test sends keys.
            QApplication::setActiveWindow(f);
            f->activateWindow();
            QApplication::processEvents();
        }
        return f;
    }
    static void setText(QLineEdit* box, const QString& text)
    {
        // Selecting everything first makes the typed text replace the old one. Real key events are
        // sent, so the box reacts as it does to a user. An empty `text` sends no keys and leaves
        // the old content in place, so emptying a box takes clear().
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Sets the choice by code, with no key or mouse events, and needs the name as the list shows
    // it.
    static void choose(ui::DataCombo* combo, const QString& name) { combo->setCurrentIndex(combo->findText(name)); }
    // Uses the program's own short date format, so the same text serves for typing a date and for
    // comparing one shown.
    QString day() const { return core::ShortDateText(kDay); }
};

// Follows the number of notices through each answer: 1 after the first creation, 2 when the old
// ones are kept, 1 when they are cleared, and 0 after the removal.
TEST_P(NoticeWindowsTest, CreateRemoveAndAskAboutNoticesOnFile)
{
    auto* w = show<notices::frmMMCreateNotices>("frmMMCreateNotices");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mail Merge - Create Notices"));
    {
        // Each script sits in its own block, so its answers serve just the action inside that
        // block.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Please select a Notice Type first.");
        QTest::mouseClick(w->cmdProceed, Qt::LeftButton);
    }
    choose(w->types.combo, QStringLiteral("Reminder"));
    setText(w->txtTestDate, day());
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 cases for that date.");
        // Return in the date sent box starts the creation just as the Proceed button does; the
        // test leaves that box as the window filled it.
        QTest::keyClick(w->txtDateSend, Qt::Key_Return);
    }
    EXPECT_EQ(notices(), 1);
    // After a run the progress caption is empty again and the button is enabled, so the same
    // window can run a second time.
    EXPECT_TRUE(w->progress.caption->text().isEmpty());
    EXPECT_TRUE(w->cmdProceed->isEnabled());
    {
        ScriptedBoxes boxes;
        // The case count comes first and the question second. No keeps the notice on file and adds
        // the new one: 1 + 1 = 2.
        boxes.answer(ui::vbOK, "There are 1 cases").answer(ui::vbNo, "Notices already on file for that date. Clear them?");
        QTest::mouseClick(w->cmdProceed, Qt::LeftButton);
    }
    EXPECT_EQ(notices(), 2);
    {
        ScriptedBoxes boxes;
        // Yes clears both notices before the one case is written again: 2 - 2 + 1 = 1.
        boxes.answer(ui::vbOK, "There are 1 cases").answer(ui::vbYes, "Clear them?");
        QTest::mouseClick(w->cmdProceed, Qt::LeftButton);
    }
    EXPECT_EQ(notices(), 1);

    auto* r = show<notices::frmMMRemoveNotices>("frmMMRemoveNotices");
    ASSERT_NE(r, nullptr);
    choose(r->types.combo, QStringLiteral("Reminder"));
    setText(r->txtTestDate, day());
    {
        ScriptedBoxes boxes;
        // Removal runs straight from Return in the date box: the script holds just the closing
        // message and no question.
        boxes.answer(ui::vbOK, "Removal Complete. ");
        QTest::keyClick(r->txtTestDate, Qt::Key_Return);
    }
    EXPECT_EQ(notices(), 0);
}

// A close during the creation (the title bar's) waits for its end: the
// notices are all written and the window goes after them.
TEST_P(NoticeWindowsTest, ACloseDuringTheCreationClosesTheWindowAfterIt)
{
    // A second case that fits the same day makes the run write two notices, so one cut short by
    // the close would show in the count.
    addClient(2, "Ann", nullptr, "Lee");
    addCase(11, 2, QStringLiteral("D-11"), kDay);
    addNoticeDate(11, 1, kDay);
    auto* w = show<notices::frmMMCreateNotices>("frmMMCreateNotices");
    ASSERT_NE(w, nullptr);
    choose(w->types.combo, QStringLiteral("Reminder"));
    setText(w->txtTestDate, day());
    // This script stays alive to the end of the test, as the message comes up while
    // closeWaitsForTheRun has the creation going.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are 2 cases for that date.");
    EXPECT_TRUE(testenv::closeWaitsForTheRun(*w, w->cmdProceed)) << "the close waits for the creation";
    // `w` is not used from here on, since the window it points to is expected to be gone; the
    // window is looked up by type instead.
    EXPECT_EQ(ui::findForm<notices::frmMMCreateNotices>(), nullptr) << "closed after it";
    EXPECT_EQ(notices(), 2);
}

// Covers a folder given as the file name, a good export with field names, and a second export to
// the same file.
TEST_P(NoticeWindowsTest, ExportAsksBeforeReplacing)
{
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 cases");
        // The notice to export is made by a direct call, without the creation window. None is on
        // file yet, so the case count is the one box scripted.
        notices::CreationRequest req;
        req.noticeTypeId = 1;
        req.noticeDate = kDay;
        req.dateSent = kDay;
        notices::CreateNotices(req, {}, boxFeedback());
    }
    // Saved before the window is opened, because its file name box starts from this path. The
    // trailing backslash comes back as a slash in the check below.
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path"),
                          folder().path() + QStringLiteral("\\"));
    auto* w = show<notices::frmMMExportNotices>("frmMMExportNotices");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtFileName->text(), folder().path() + u'/');
    choose(w->types.combo, QStringLiteral("Reminder"));
    setText(w->txtNoticeDate, day());
    {
        // The box still holds just the folder, which is refused as a file name.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That is not a valid file name.");
        QTest::mouseClick(w->cmdProceed, Qt::LeftButton);
    }
    setText(w->txtFileName, folder().path() + QStringLiteral("/out.txt"));
    w->chkFieldNames->setChecked(true);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "File has been created.");
        QTest::mouseClick(w->cmdProceed, Qt::LeftButton);
    }
    QFile f(folder().path() + QStringLiteral("/out.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    // Splitting at line ends gives three pieces: the field names, the one notice, and the empty
    // piece after the last line end. lines[1] is therefore the notice.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains("\"Sean O'Brien\""));
    EXPECT_EQ(w->File1->count(), 1);
    {
        // The answer is No, and the script has no "File has been created." after it, as the export
        // is expected to stop there.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "That file already exists. Replace it?");
        QTest::mouseClick(w->cmdProceed, Qt::LeftButton);
    }
}

// Takes one notice through four steps: a corrected address is saved, a locked record opens
// read-only, a failed write keeps the edits, and the list removes the notice. Each step starts
// from the database state the one before it left.
TEST_P(NoticeWindowsTest, ListAndDetailSaveACorrectedAddress)
{
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 cases");
        notices::CreationRequest req;
        req.noticeTypeId = 1;
        req.noticeDate = kDay;
        req.dateSent = kDay;
        notices::CreateNotices(req, {}, boxFeedback());
    }
    auto* l = show<notices::frmMMListNotices>("frmMMListNotices");
    ASSERT_NE(l, nullptr);
    l->RefreshList();
    // An assert and not an expect, because the steps below work on grid row 0 and need it to
    // exist.
    ASSERT_EQ(l->grid()->gridModel().rowCount(), 1);
    EXPECT_EQ(l->grid()->text(0, 4), QStringLiteral("Sean O'Brien"));
    QTest::keyClick(l->grid(), Qt::Key_Space);
    auto* d = ui::findForm<notices::frmMMMaintNotice>();
    ASSERT_NE(d, nullptr);
    // Form_Activate is called directly so the boxes are filled before they are read, whether or
    // not the platform activates the window.
    d->Form_Activate();
    EXPECT_EQ(d->Text[8]->text(), day());
    EXPECT_EQ(d->Text[4]->text(), QStringLiteral("12 Oak St"));
    setText(d->Text[4], QStringLiteral("14 Oak St"));
    // a required date emptied: OK is refused and the window stays
    setText(d->Text[7], QString());
    // The setText call above typed nothing and left the old date standing, so clear() is what
    // empties the box.
    d->Text[7]->clear();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "A date is required for this field.");
        QTest::mouseClick(d->OkButton, Qt::LeftButton);
    }
    ASSERT_NE(ui::findForm<notices::frmMMMaintNotice>(), nullptr);
    setText(d->Text[7], day());
    QTest::mouseClick(d->OkButton, Qt::LeftButton);
    EXPECT_EQ(ui::findForm<notices::frmMMMaintNotice>(), nullptr);
    // Besides the address, the save records who made it and when, in [Updated By] and [Last
    // Updated].
    const auto row =
        query(QStringLiteral("SELECT [Address Line 1], [Updated By], [Last Updated], [Date Sent] FROM [Mail Merge Notices]"));
    EXPECT_EQ(row.rows[0][0].toString(), QStringLiteral("14 Oak St"));
    EXPECT_EQ(row.rows[0][1].toString(), QStringLiteral("ANN"));
    EXPECT_FALSE(row.rows[0][2].isNull());
    EXPECT_EQ(row.rows[0][3].toDateTime().date(), kDay);
    // No lock is left once the detail window has closed with OK.
    EXPECT_TRUE(count(QStringLiteral("CV_Lock_Queue")) == 0);

    // another workstation holds the record lock: read-only
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                        "SELECT 'Mail Merge Notices', ID, 'BOB', 'WS2', [Date Created] FROM [Mail Merge Notices]"));
    l->RefreshList();
    {
        // Opening and activation both happen inside the script, so the lock message is answered at
        // whichever of the two it appears.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record");
        QTest::keyClick(l->grid(), Qt::Key_Space);
        d = ui::findForm<notices::frmMMMaintNotice>();
        ASSERT_NE(d, nullptr);
        d->Form_Activate();
    }
    EXPECT_FALSE(d->Text[4]->isEnabled());
    QTest::keyClick(d, Qt::Key_Escape);
    // The lock was put in by this test, so the test takes it out again; otherwise the next opening
    // would be read-only too.
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));

    // an OK whose write fails keeps the window open with the edits
    l->RefreshList();
    QTest::keyClick(l->grid(), Qt::Key_Space);
    d = ui::findForm<notices::frmMMMaintNotice>();
    ASSERT_NE(d, nullptr);
    d->Form_Activate();
    setText(d->Text[1], QStringLiteral("Sean P O'Brien"));
    // The row is changed after the window loaded it, so the OK below finds other data than it
    // started from.
    exec(QStringLiteral("UPDATE [Mail Merge Notices] SET Name = 'Changed Elsewhere'"));
    {
        ScriptedBoxes boxes;
        // The first box is accepted whatever it says, as no text is given for it; just the second
        // has its wording checked.
        boxes.answer(ui::vbOK).answer(ui::vbOK, "Nothing was saved. The window stays open with what you entered.");
        QTest::mouseClick(d->OkButton, Qt::LeftButton);
    }
    // The pointer is compared too: it has to be the same window with its edits, not a new one
    // opened in its place.
    ASSERT_EQ(ui::findForm<notices::frmMMMaintNotice>(), d);
    EXPECT_EQ(d->Text[1]->text(), QStringLiteral("Sean P O'Brien"));
    // The value written from elsewhere is still there, so the refused save did not overwrite it.
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM [Mail Merge Notices]")).toString(), QStringLiteral("Changed Elsewhere"));
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_EQ(ui::findForm<notices::frmMMMaintNotice>(), nullptr);

    // removal through the list
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove this notice?");
        QTest::keyClick(l->grid(), Qt::Key_Delete);
    }
    EXPECT_EQ(notices(), 0);
}

// Goes from the labels through three refusals to a merged document, then checks the file opened,
// the log row and the templates folder.
TEST_P(NoticeWindowsTest, CaseDocumentFromLabelsToDocumentHistory)
{
    // Points the user data folder into the test's own folder, so output placed by that setting
    // stays out of the real one.
    qputenv("XDG_DATA_HOME", folder().path().toUtf8() + "/data");
    QStringList opened;
    // Notes the path instead of starting a desktop program, and returns true so the caller takes
    // the document as opened.
    ui::setDesktopOpener([&opened](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    const QString templates = folder().path() + QStringLiteral("/forms");
    QDir().mkpath(templates);
    ASSERT_TRUE(WriteDocx(templates + QStringLiteral("/Warning.docx"),
                          "<w:p><w:fldSimple w:instr=\" MERGEFIELD Name \"><w:r><w:t>x</w:t></w:r></w:fldSimple></w:p>", ""));
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("CV Common Path"), templates);
    // Three kinds of template name: one that says .doc while the file on disk is .docx, one that
    // is empty, and one that leads above the templates folder.
    exec(QStringLiteral(
        "INSERT INTO Case_Document_Types (ID, Description, Document_Template) VALUES (1, 'Warning', 'Warning.doc'), "
        "(2, 'Empty', ''), (3, 'Escape', '..\\Outside.docx')"));

    // Opened by case ID and not through a menu target, so the activation steps of show() are
    // repeated here.
    notices::ShowCaseDocumentWindow(10);
    auto* w = ui::findForm<notices::frmGenerateCaseDocument>();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    w->activateWindow();
    QApplication::processEvents();
    // The nine digits 685011234 are shown as 68501-1234, and the missing middle name leaves no
    // extra space. Lines are parted by \r\n.
    EXPECT_EQ(w->lblClient->text(), QStringLiteral("Sean O'Brien\r\n12 Oak St\r\nLakeview NE 68501-1234"));
    // North Court and Pat Kim come from jurisdiction 1, which addCase sets as the referring one by
    // default.
    EXPECT_EQ(w->lblCase->text(), QStringLiteral("Docket: D-10\r\nNorth Court\r\nPat Kim"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must first select a document to generate.");
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
    }
    // A refusal leaves the window open, so the same `w` serves both passes and the good choice
    // after them.
    for (const auto& [type, message] : {std::pair{"Empty", "This case document type does not have a specified template file."},
                                        std::pair{"Escape", "This template file cannot be found and may no longer exists."}}) {
        choose(w->documents.combo, QString::fromLatin1(type));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, message);
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
    }
    choose(w->documents.combo, QStringLiteral("Warning"));
    {
        // Yes is the answer that leads to all the results checked below: the window closed, one
        // document opened and one row logged.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Will you use the resulting document?");
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
    }
    EXPECT_EQ(ui::findForm<notices::frmGenerateCaseDocument>(), nullptr);
    ASSERT_EQ(opened.size(), 1);
    // The client's name has taken the place of the template's merge field, whose sample text was
    // x.
    EXPECT_TRUE(ReadZipPart(opened[0], QStringLiteral("word/document.xml")).contains("Sean O'Brien"));
    EXPECT_EQ(count(QStringLiteral("Case_Document_Log"), QStringLiteral("WHERE Case_ID = 10 AND Case_Document_Type_ID = 1")), 1);
    // The templates folder still holds just the template, so the merged document was written
    // elsewhere.
    EXPECT_EQ(QDir(templates).entryList(QDir::Files), QStringList{QStringLiteral("Warning.docx")});
    qunsetenv("XDG_DATA_HOME");
}

// TEST_P bodies do not run until they are instantiated with parameters, which this does for the
// tests above.
INSTANTIATE_ENGINE_TESTS(NoticeWindowsTest);

} // namespace
