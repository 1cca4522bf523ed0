// The case window's smaller tools on both engines: the notes (stamp, Reset
// Font, the text editor's copy), the transfer to another client, the
// outputs (document, case detail, work-schedule letter and summary with the
// client's photo) and the waiting list as the window closes.
#include "CaseWindowTest.h"

#include "cases/CaseHooks.h"
#include "cases/CaseNotes.h"
#include "cases/CasePhoto.h"
#include "cases/CaseTabGrids.h"
#include "cases/frmCaseCodesMaint.h"
#include "clients/ClientHooks.h"
#include "core/NotesBox.h"
#include "platform/base/AppContext.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichText.h"
#include "support/NoOpener.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

namespace {

using casetest::CaseWindowTest;
using casetest::kNow;

// The main window's waiting-list entry window.
using frmWaitingListStub = casetest::frmStub<9>;

// Fixture for the tests of the case window's notes, transfer, outputs and waiting list. It puts
// recording functions in place of the program's output hooks, so a click on an output button ends
// as a line of text in outputs. The tests then compare that line, the open windows, the lock count
// and the stored rows. A test adds its case rows before it opens the window, and calls
// Form_Activate by hand where the window goes on being used after another window or an output.
class CaseTools : public CaseWindowTest {
protected:
    // The extra table is asked for in the constructor because GoogleTest runs that before SetUp,
    // where the base class does its own preparation.
    CaseTools() { alsoMakeMainTables({"Waiting_List"}); }
    void SetUp() override
    {
        // The base set-up has to come first: addClient, the hooks and setParameter below all build
        // on what it prepares.
        CaseWindowTest::SetUp();
        client = addClient("Pat", "Doe");
        cases::CaseWindowHooks& hooks = cases::caseWindowHooks();
        hooks.caseDetailListAvailable = [] { return true; };
        // The hook gets the name and docket number as arguments, so the recorded line shows what
        // the window handed over, such as "detail 7 Pat Doe CR-2" for case 7.
        hooks.showCaseDetailReport = [this](int id, const QString& name, const QString& docket) {
            outputs << QStringLiteral("detail %1 %2 %3").arg(id).arg(name, docket);
        };
        hooks.createWorkScheduleLetter = [this](int schedule, int id) {
            outputs << QStringLiteral("letter %1 %2").arg(schedule).arg(id);
        };
        hooks.printWorkScheduleReport = [this](int id, bool byAgency) {
            outputs << QStringLiteral("summary %1 %2").arg(id).arg(byAgency);
        };
        // The docket number is read from the database at the moment of the call, not from the
        // window. A new value in the recorded line therefore proves that the save came before the
        // output.
        hooks.generateCaseDocument = [this](int id) {
            outputs << QStringLiteral("document %1 %2").arg(id).arg(caseValue(id, "Docket Number").toString());
        };
        clients::clientWindowHooks().waitingListEntry = core::windowRef<frmWaitingListStub>();
        // Set before a test opens a case window; the waiting tests rely on it for a visible
        // cmdWaiting.
        setParameter("Use_Waiting_List", db::Value(true));
    }
    // Adds a work schedule and returns its ID. A null agency leaves Agency ID Null, the state in
    // which the letter and summary are refused; a name adds a new Agencies row on each call, even
    // for a name used before.
    int addSchedule(int caseId, const char* agency)
    {
        db::Value agencyId;
        if (agency)
            agencyId = db::Value(insert(QStringLiteral("Agencies"), {{"Name", db::Value(agency)}}));
        return insert(QStringLiteral("Work Schedules"), {{"Case ID", db::Value(caseId)}, {"Agency ID", agencyId}});
    }
    qint64 waiting() { return count(QStringLiteral("Waiting_List")); }
    static frmWaitingListStub* entryWindow() { return ui::findForm<frmWaitingListStub>(); }
    // Sends the key press straight to the widget. sendEvent returns only after the event was
    // handled, so the result can be checked on the next line. No key release follows.
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent e(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(w, &e);
    }
    // A picture of width x height pixels of noise, as its .bmp file holds it.
    QByteArray writePhoto(int clientId, int width, int height)
    {
        // mkpath also succeeds when the folder is already there, so a test may write several
        // photos.
        QDir(folder().path()).mkpath(QStringLiteral("Photos"));
        QImage picture(width, height, QImage::Format_RGB888);
        // Random pixels make each picture differ, so equal bytes later can only come from a copy
        // of this very file.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.setPixel(x, y, QRandomGenerator::global()->generate());
        const QString path = folder().path() + QStringLiteral("/Photos/%1.bmp").arg(clientId);
        picture.save(path, "BMP");
        // The file is read back rather than built from the image, so the result includes the BMP
        // header and is what a byte-for-byte copy must equal.
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    // The tests read an empty result as "no photo stored".
    QByteArray photoOf(int clientId)
    {
        return value(QStringLiteral("SELECT Photograph FROM Clients WHERE ID = ?"), {db::Value(clientId)}).toBytes();
    }

    int client = 0;
    // One line per hook call, in the order of the calls; an empty list means that no output was
    // made.
    QStringList outputs;
};
INSTANTIATE_ENGINE_TESTS(CaseTools);

TEST_P(CaseTools, NotesTakeTheStampAndKeepItAsRichText)
{
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::Notes);
    ASSERT_NE(w, nullptr);
    QTextEdit* notes = w->controls().rtxtNotes;
    notes->setFocus();
    CaseWindowTest::focus(notes);
    EXPECT_EQ(w->controls().SSIndexTab1->currentIndex(), cases::CaseTabControls::Notes);
    // With a default button set, Enter in the notes would press it and close the window instead of
    // breaking the line.
    EXPECT_EQ(w->defaultButton(), nullptr) << "Enter makes a new line here";
    type(notes, "Seen");
    // F12 with any modifier: one stamp at the caret, nothing else
    key(notes, Qt::Key_F12, Qt::ShiftModifier);
    // Typing goes on without moving the caret, so "ok" lands right behind the stamp only if F12
    // left the caret there.
    type(notes, "ok");
    // The expected stamp comes from the same function with the fixed time and user, so this test
    // checks where the stamp goes and that it occurs once, not how it is worded.
    const QString stamp = core::NotesStamp(kNow, QStringLiteral("ANN"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Seen") + stamp + QStringLiteral("ok"));
    // The neighbouring function key must leave the text as it is.
    key(notes, Qt::Key_F11);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Seen") + stamp + QStringLiteral("ok"));
    leave(notes);
    EXPECT_EQ(w->defaultButton(), w->controls().OkButton) << "and presses OK again once the notes are left";
    w->OkButton_Click();
    ASSERT_EQ(window(), nullptr);
    const QString stored = caseValue(id, "Notes").toString();
    EXPECT_TRUE(ui::IsRtf(stored));
    // The stored value is RTF, so it is loaded into a document of its own and compared as plain
    // text; the markup around the words may vary.
    QTextDocument back;
    ui::LoadRichText(back, stored);
    EXPECT_EQ(back.toPlainText(), QStringLiteral("Seen") + stamp + QStringLiteral("ok"));
}

TEST_P(CaseTools, ResetFontSetsTheWholeTextAndCanBeStored)
{
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::Notes);
    ASSERT_NE(w, nullptr);
    // empty notes: nothing changes, the focus goes to the button
    w->controls().cmdResetFont->click();
    EXPECT_TRUE(w->controls().rtxtNotes->document()->isEmpty());
    EXPECT_EQ(w->focusWidget(), w->controls().cmdResetFont);
    // Family, size, weight and slant all differ from what the reset should give, so an attribute
    // it forgot would show up in the checks below.
    QTextCharFormat loud;
    loud.setFontFamilies({QStringLiteral("Serif")});
    loud.setFontPointSize(20);
    loud.setFontWeight(QFont::Bold);
    loud.setFontItalic(true);
    QTextCursor c(w->controls().rtxtNotes->document());
    c.insertText(QStringLiteral("Bold start"), loud);
    // A second paragraph makes sure the reset reaches the whole document and not just the block
    // with the caret.
    c.insertBlock();
    c.insertText(QStringLiteral("second line"), loud);
    w->controls().cmdResetFont->click();
    // Formats belong to fragments, the runs of equally formatted text inside a block, so both
    // levels are walked to see the format of each character.
    for (QTextBlock b = w->controls().rtxtNotes->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            EXPECT_EQ(f.fontFamilies().toStringList(), QStringList{QStringLiteral("MS Sans Serif")});
            EXPECT_EQ(f.fontPointSize(), 8);
            EXPECT_NE(f.fontWeight(), QFont::Bold);
            EXPECT_FALSE(f.fontItalic());
        }
    EXPECT_EQ(w->focusWidget(), w->controls().cmdResetFont);
    w->OkButton_Click();
    const QString stored = caseValue(id, "Notes").toString();
    EXPECT_TRUE(stored.contains(QStringLiteral("MS Sans Serif"))) << stored.toStdString();
    // The literal is backslash, b, space: the RTF word that turns bold on. The word that turns it
    // off, \b0, does not match because a 0 stands before the space.
    EXPECT_FALSE(stored.contains(QStringLiteral("\\b "))) << stored.toStdString();
}

TEST_P(CaseTools, TheTextEditorGetsAPrivatePlainCopyRemovedWhenTheProgramEnds)
{
    // The space straight after \b0 only ends that control word and the second one is text, so the
    // notes read "Keep calm" once the markup is gone.
    const int id =
        addFullCase(client, {{"Notes", db::Value(QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b Keep\\b0  calm}"))}});
    QStringList opened;
    bool editorStarts = false;
    // The path is noted even when the start is reported as failed, so opened[0] is the file of the
    // failed try. Its removal is checked at the end as well.
    const auto recording = [&](const QUrl& url) {
        opened << url.toLocalFile();
        return editorStarts;
    };
    ui::setDesktopOpener(recording);
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::Notes);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The text editor could not be started.");
        w->controls().cmdViewNotes->click();
    }
    {
        // the desktop's opener starts, then gives up: the same word
        testenv::NoOpener noOpener;
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The text editor could not be started.");
        w->controls().cmdViewNotes->click();
        // This failure is reported only after the click has returned, so the test runs the event
        // loop for up to ten seconds until the box appears. The scripted boxes must live until
        // then.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 1; }, 10000)) << "nothing was said";
    }
    // The recorder goes back in after the block above, whose own opener left no entry in the list.
    // That is why two paths are expected below and not three.
    ui::setDesktopOpener(recording);
    editorStarts = true;
    w->controls().cmdViewNotes->click();
    ASSERT_EQ(opened.size(), 2);
    const QString path = opened[1];
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QLatin1String("CV")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Keep calm\n"));
    // Notes are confidential, so group and others must have neither read nor write permission; the
    // mask leaves just those four bits to compare with none.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFile::Permissions());
    EXPECT_TRUE(QFileInfo(path).permissions() & QFile::ReadOwner);
    w->CancelButton_Click();
    EXPECT_EQ(caseValue(id, "Notes").toString().contains(QLatin1String("Keep")), true) << "the copy changes nothing";
    EXPECT_TRUE(QFile::exists(path)) << "kept while the program runs";
    // The recorder refers to local variables of this test and must not stay installed after they
    // are gone.
    ui::setDesktopOpener({});
    // The reset stands in for the program's end; the copies are tied to the application context
    // and go with it, including the one whose editor never started.
    platform::AppContext::instance().reset(); // the program ends
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(opened[0]));
}

TEST_P(CaseTools, ATransferredCaseStaysWithItsNewClientThroughASaveFirstButton)
{
    core::session().IsAdministrator = true;
    const int sam = addClient("Sam", "Roe");
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    w->controls().cmdTransfer->click();
    EXPECT_EQ(logged(QStringLiteral("In Case Detail, unlocked Client ID for Case ID %1, Client ID %2").arg(id).arg(client)), 1);
    // The new client number is only in the window so far; the database still has the old one until
    // a save.
    setAndLeave(w->controls().Text8, QString::number(sam));
    // a tab button saves the case (moving it) and the reload keeps the new client
    w->controls().cmdNotices[0]->click();
    ASSERT_NE(ui::findForm<cases::frmCaseCodesMaint>(), nullptr);
    EXPECT_EQ(caseValue(id, "People ID").toInt(), sam);
    ui::findForm<cases::frmCaseCodesMaint>()->unload();
    // Called by hand for the return from the codes window. The checks after it show the window
    // filled again from the saved case, with the client number locked once more.
    w->Form_Activate();
    EXPECT_EQ(w->controls().Text8->text(), QString::number(sam));
    EXPECT_EQ(w->controls().lblName[0]->text(), "Sam Roe");
    EXPECT_FALSE(w->controls().Text8->isEnabled());
    // The second save is the risky one: a window that still remembered the old client would move
    // the case back. Hence the owner is checked again after it.
    w->OkButton_Click();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Cases WHERE [People ID] = ?"), {db::Value(sam)}).toInt(), 1);
    EXPECT_EQ(caseValue(id, "People ID").toInt(), sam);
}

TEST_P(CaseTools, PrintAtTheFootShowsTheCaseDetailAndCloses)
{
    const int id = addFullCase(client, {{"Docket Number", db::Value("CR-1")}});
    cases::frmCaseMaint* w = open(id, client);
    ASSERT_NE(w, nullptr);
    // Changed but not saved, so CR-2 in both the output and the database shows that Print saves
    // before it prints.
    w->controls().txtDocketNumber->setText("CR-2");
    w->controls().cmdPrint->click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(outputs, QStringList{QStringLiteral("detail %1 Pat Doe CR-2").arg(id)});
    EXPECT_EQ(caseValue(id, "Docket Number").toString(), "CR-2");
    EXPECT_EQ(locks(), 0);

    // read-only: printed without a save, and closed
    outputs.clear();
    // The lock must be there before the window opens, since opening is when the window finds it
    // and turns read-only.
    lockAs("BOB", id);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record");
        w = open(id, client);
    }
    ASSERT_NE(w, nullptr);
    w->controls().cmdPrint->click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(outputs.size(), 1);
    // Closing a read-only window may release only a lock of its own; the earlier part ended with
    // none, so the one counted here is the other user's.
    EXPECT_EQ(locks(), 1) << "BOB's lock stays";
}

TEST_P(CaseTools, TheLetterAndSummaryNeedAnAgencyAndCopyThePhoto)
{
    const int id = addFullCase(client);
    cases::frmCaseMaint* w = openOn(id, client, cases::CaseTabControls::WorkSchedules);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are no records for which to display detail.");
        w->controls().cmdSchedule[4]->click();
    }
    EXPECT_FALSE(w->controls().cmdSchedule[3]->isEnabled());
    w->CancelButton_Click();

    // 640 x 560 pixels of 3 bytes make 1,075,200 bytes, just over the 1,048,576 checked next, so
    // the copy cannot fit in a single chunk of one megabyte.
    const QByteArray photo = writePhoto(client, 640, 560);
    ASSERT_GT(photo.size(), 1048576) << "written in chunks";
    addSchedule(id, nullptr);
    w = openOn(id, client, cases::CaseTabControls::WorkSchedules);
    ASSERT_TRUE(w->controls().cmdSchedule[3]->isEnabled());
    // An unsaved edit, so that a refusal which saved anyway would be seen in the database.
    w->controls().txtDocketNumber->setText("CR-5");
    for (QPushButton* b : {w->controls().cmdSchedule[3], w->controls().cmdSchedule[4]}) {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot print the schedule without assigning an agency first.");
        b->click();
    }
    EXPECT_TRUE(outputs.isEmpty());
    EXPECT_TRUE(caseValue(id, "Docket Number").isNull()) << "not saved";
    EXPECT_TRUE(photoOf(client).isEmpty()) << "the photo is not copied";
    EXPECT_TRUE(w->editing());
    w->CancelButton_Click();

    // The schedule without an agency has to go, so that the one added next is the only schedule
    // the window can pick.
    exec(QStringLiteral("DELETE FROM [Work Schedules]"));
    const int schedule = addSchedule(id, "Food Bank");
    w = openOn(id, client, cases::CaseTabControls::WorkSchedules);
    w->controls().txtDocketNumber->setText("CR-6");
    w->controls().cmdSchedule[3]->click();
    EXPECT_EQ(outputs, QStringList{QStringLiteral("letter %1 %2").arg(schedule).arg(id)});
    EXPECT_EQ(caseValue(id, "Docket Number").toString(), "CR-6");
    EXPECT_EQ(photoOf(client), photo) << "stored byte for byte";
    EXPECT_EQ(locks(), 0);
    EXPECT_EQ(w->controls().SSIndexTab1->currentIndex(), cases::CaseTabControls::WorkSchedules);
    // The letter saved the case and gave up the lock, as the count above shows. Activating the
    // window readies it for the next output, and the same is done after each summary.
    w->Form_Activate();
    w->controls().Check1->setChecked(true);
    w->controls().cmdSchedule[4]->click();
    // Check1 reaches the hook as its second argument, recorded as 1 or 0. value(1) gives an empty
    // string when the line is missing, so the test fails here without reading past the list.
    EXPECT_EQ(outputs.value(1), QStringLiteral("summary %1 1").arg(id));
    w->Form_Activate();
    w->controls().Check1->setChecked(false);
    w->controls().cmdSchedule[4]->click();
    EXPECT_EQ(outputs.value(2), QStringLiteral("summary %1 0").arg(id));
    w->Form_Activate();
    w->CancelButton_Click();
}

TEST_P(CaseTools, ThePhotoCopyTakesOnlyAClientNumber)
{
    const QByteArray photo = writePhoto(client, 10, 10);
    const int other = addClient("Ann", "Lee");
    // The texts cover nothing, letters, a number with more text behind it, a negative number, one
    // beyond the 32-bit limit of 2,147,483,647, and a path. Each must be refused as a whole, not
    // cut down to its leading digits.
    for (const char* box : {"", "abc", "1 OR 1=1", "-1", "99999999999", "../1"}) {
        SCOPED_TRACE(box);
        EXPECT_FALSE(cases::StoreClientPhotoInRecord(QString::fromLatin1(box)));
    }
    EXPECT_FALSE(cases::StoreClientPhotoInRecord(QString::number(other))) << "no photo file: nothing";
    EXPECT_TRUE(photoOf(other).isEmpty());
    EXPECT_TRUE(photoOf(client).isEmpty());
    // Spaces around the number are allowed, unlike other extra text.
    EXPECT_TRUE(cases::StoreClientPhotoInRecord(QStringLiteral(" %1 ").arg(client)));
    EXPECT_EQ(photoOf(client), photo);
    // Storing the photo must leave the other columns of the record alone.
    EXPECT_EQ(value(QStringLiteral("SELECT [Last Name] FROM Clients WHERE ID = ?"), {db::Value(client)}).toString(), "Doe");
}

TEST_P(CaseTools, NewDocumentSavesTheNewCaseFirst)
{
    core::session().WordVersion = QStringLiteral("LibreOffice");
    cases::frmCaseMaint* w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    // A new case has its number before the first save, so the expected line can be built from it.
    const int id = w->DataID();
    w->controls().SSIndexTab1->setCurrentIndex(cases::CaseTabControls::DocumentHistory);
    // A save needs a case type; without one the document would not be reached.
    choose(w->controls().DataCombo4, db::Value("A"));
    w->controls().txtDocketNumber->setText("CR-8");
    w->controls().cmdDocHistory[0]->click();
    EXPECT_EQ(outputs, QStringList{QStringLiteral("document %1 CR-8").arg(id)});
    // After the save the case counts as an existing one, so the Cancel below must not take it away
    // again.
    EXPECT_FALSE(w->AddMode());
    w->Form_Activate();
    w->CancelButton_Click();
    EXPECT_EQ(cases(), 1);
}

TEST_P(CaseTools, WaitingClosesTheCaseAndOpensTheNewEntry)
{
    cases::frmCaseMaint* w = open(-1, client, true);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->controls().cmdWaiting->isVisibleTo(w));
    const int id = w->DataID();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must specify a case type.");
        w->controls().cmdWaiting->click();
    }
    // The refused save keeps the same window open, so the missing type can be chosen there and the
    // button pressed again.
    EXPECT_EQ(window(), w);
    EXPECT_EQ(waiting(), 0);
    choose(w->controls().DataCombo4, db::Value("A"));
    w->controls().cmdWaiting->click();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(caseValue(id, "Case Type").isNull()) << "saved";
    ASSERT_EQ(waiting(), 1);
    // Reads a column without naming a row, so it is only meaningful while the list holds exactly
    // one entry, as asserted above.
    const auto entry = [this](const char* column) {
        return value(QStringLiteral("SELECT [%1] FROM Waiting_List").arg(QString::fromLatin1(column)));
    };
    EXPECT_EQ(entry("Client_ID").toInt(), client);
    EXPECT_EQ(entry("Last_Name").toString(), "Doe");
    EXPECT_EQ(entry("First_Name").toString(), "Pat");
    EXPECT_EQ(entry("Waiting_For").toString(), "");
    EXPECT_EQ(entry("Purpose").toString(), "");
    EXPECT_EQ(entry("Check_In_Time").toDateTime(), kNow);
    ASSERT_NE(entryWindow(), nullptr);
    const int first = entry("ID").toInt();
    // The entry window is opened on the row just added, in edit mode, since the row already
    // exists.
    EXPECT_EQ(entryWindow()->request.dataId, first);
    EXPECT_FALSE(entryWindow()->request.addMode);

    // another entry while that window is open: refused, the entry stays on the list
    w = open(id, client);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        w->controls().cmdWaiting->click();
    }
    EXPECT_EQ(window(), nullptr);
    // The row is added even though its window cannot be shown, and the case window closes all the
    // same.
    EXPECT_EQ(waiting(), 2);
    EXPECT_EQ(entryWindow()->request.dataId, first) << "the open window keeps its entry";
}

TEST_P(CaseTools, WaitingNamesAndTheWaysThatAddNoEntry)
{
    const int noFirst = insert(QStringLiteral("Clients"), {{"Last Name", db::Value("Solo")}});
    const int longName = addClient("Al", "Abcdefghijklmnopqrstuvwxyzabcdef");
    struct Case {
        const char* what;
        int clientId;
        const char* last;
        const char* first;
    };
    // In both cases the entry is still made, with empty text for the names that cannot be found.
    const Case entries[] = {
        {"a Null first name", noFirst, "Solo", ""},
        {"a missing client", 4242, "", ""},
    };
    for (const Case& c : entries) {
        SCOPED_TRACE(c.what);
        // Clears the entry of the previous pass, so that a count of one belongs to this pass.
        exec(QStringLiteral("DELETE FROM Waiting_List"));
        const int id = addFullCase(c.clientId);
        cases::frmCaseMaint* w = open(id, c.clientId);
        ASSERT_NE(w, nullptr);
        w->controls().cmdWaiting->click();
        ASSERT_EQ(waiting(), 1);
        EXPECT_EQ(value(QStringLiteral("SELECT Client_ID FROM Waiting_List")).toInt(), c.clientId);
        EXPECT_EQ(value(QStringLiteral("SELECT Last_Name FROM Waiting_List")).toString(), c.last);
        EXPECT_EQ(value(QStringLiteral("SELECT First_Name FROM Waiting_List")).toString(), c.first);
        // Left open, this window would make the next pass run into the "already open with another
        // record" box.
        entryWindow()->unload();
    }

    // OK, Cancel and Print add no entry
    exec(QStringLiteral("DELETE FROM Waiting_List"));
    const int id = addFullCase(client);
    for (int how = 0; how < 3; ++how) {
        cases::frmCaseMaint* w = open(id, client);
        ASSERT_NE(w, nullptr);
        if (how == 0)
            w->OkButton_Click();
        else if (how == 1)
            w->CancelButton_Click();
        else
            w->controls().cmdPrint->click();
        EXPECT_EQ(window(), nullptr);
    }
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(entryWindow(), nullptr);

    // a save that fails: the window stays and nothing is added
    cases::frmCaseMaint* w = open(id, client);
    // The row is changed behind the open window, after it was loaded. The edit that follows then
    // meets a record that is no longer the one it read, and the save fails.
    exec(QStringLiteral("UPDATE Cases SET [Docket Number] = 'X' WHERE ID = ?"), {db::Value(id)});
    w->controls().txtDocketNumber->setText("Y");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->controls().cmdWaiting->click();
    }
    EXPECT_EQ(window(), w);
    EXPECT_EQ(waiting(), 0);
    // The failed save left the window open; it has to be closed before the next case is opened.
    w->CancelButton_Click();

    // a last name longer than the list's column is cut there, with a word;
    // the client's record keeps it whole
    const int longCase = addFullCase(longName);
    w = open(longCase, longName);
    {
        ScriptedBoxes boxes;
        // The name has 32 characters: the first 25, up to "y", go on the list, and the other 7,
        // "zabcdef", are named in the message.
        boxes.answer(ui::vbOK, "The waiting list holds 25 characters of a last name: \"zabcdef\" was left out there");
        w->controls().cmdWaiting->click();
    }
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(waiting(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Last_Name FROM Waiting_List")).toString(), QStringLiteral("Abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(value(QStringLiteral("SELECT [Last Name] FROM Clients WHERE ID = ?"), {db::Value(longName)}).toString(),
              QStringLiteral("Abcdefghijklmnopqrstuvwxyzabcdef"));
    ASSERT_NE(entryWindow(), nullptr);
    entryWindow()->unload();
}

} // namespace
