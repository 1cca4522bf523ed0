// The report window offscreen on both engines, message boxes answered by the
// test: loading from the request, the three outputs, and the Skills Listing.
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/report/Document.h"
#include "platform/report/Output.h"
#include "platform/report/Render.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "reports/SelectAndSort.h"
#include "reports/SkillsListing.h"
#include "reports/frmCrystalXI.h"
#include "schema/Schema.h"
#include "support/BuildPaths.h"
#include "support/DbTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/StandInProgram.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::HasSubstr;
using reports::frmCrystalXI;
using reports::ReportRequest;

namespace {

// Another window of the program, to leave the report window and come back.
class frmOther : public ui::Form {
public:
    frmOther() : ui::Form(QStringLiteral("frmOther")) {}
};

// Uses a leaner database than the office fixture: four tables, three skills, and one connection
// kept open for the rows a test adds itself. The session's fields are set by hand, since the
// organisation name in the title lines comes from there.
class ReportWindowTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        qputenv("CORVANE_SHARE_DIR", testenv::buildPath(CORVANE_SHARE_DIR).toUtf8());
        core::session().MainConnectionString = connectionString();
        core::session().OrganizationName = QStringLiteral("Acme Community Service");
        QList<db::TableDef> tables;
        // Each name must be a table of the main schema, because the result of findTable() is
        // dereferenced at once.
        for (const char* t : {"Skills", "Parameters", "Cases", "Clients"})
            tables << schema::tableAt(*schema::findTable(schema::Database::Main, QString::fromLatin1(t)), schema::Current);
        testenv::createTables(connectionString(), tables);
        conn_.Open(connectionString());
        // The descriptions run against the IDs: ID 1 is Skill 3, ID 2 is Skill 2 and ID 3 is Skill
        // 1. Sorting by description therefore gives a different order from sorting by ID or by
        // insertion.
        for (int i = 1; i <= 3; ++i)
            conn_.Execute(QStringLiteral("INSERT INTO [Skills] ([ID], [Description], [Notes]) VALUES (?, ?, ?)"),
                          {i, QStringLiteral("Skill %1").arg(4 - i), QStringLiteral("note %1").arg(i)});
    }
    void TearDown() override
    {
        conn_.Close();
        // Hooks set by the printer test refer to variables local to that test, so none may remain
        // after it.
        report::setPrintDialogHook(nullptr);
        qunsetenv("CORVANE_SHARE_DIR");
        EngineTest::TearDown();
    }

    // A request that loads and runs as it stands. Tests change a few properties of their own copy,
    // so a different result can be put down to those.
    ReportRequest skills() const
    {
        ReportRequest r;
        r.ReportTitle = QStringLiteral("Skills Listing");
        r.ReportSource = testenv::sourcePath(CORVANE_REPORTS_SOURCE_DIR "/cvr001.rpt");
        r.Tables = QStringLiteral("[Skills]");
        r.SortInfo = QStringLiteral("{Skills.Description}");
        r.ConnectionString = connectionString();
        return r;
    }

    // A second call while the window is open returns the same object, loaded with the new request.
    // The reference must not be used once the window has closed, which some outputs bring about by
    // themselves.
    frmCrystalXI& show(const ReportRequest& r)
    {
        frmCrystalXI& w = reports::ShowReportWindow(r);
        QApplication::processEvents();
        return w;
    }

    // A missing child is reported by name and null is returned. ASSERT_NE cannot be used here,
    // because it works only in functions that return void.
    template <class T>
    static T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Gives four entries, blank lines included, so the expected lists have to spell out the empty
    // ones.
    static QStringList lines(QWidget& w)
    {
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << w.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i))->text();
        return out;
    }
    static const report::Document* preview(QWidget& w)
    {
        return w.findChild<report::ReportViewer*>(QStringLiteral("crv1"))->document();
    }
    // Reads the first page only, and needs a preview that has already run.
    static QStringList firstPageTexts(QWidget& w) { return report::pageTexts(*preview(w), 0); }
    // click() runs the connected code before it returns, so after ProceedButton the window may
    // already be closed.
    static void press(QWidget& w, const char* button) { child<QPushButton>(w, button)->click(); }
    // Carries out pending deferred deletions, which would otherwise wait for an event loop that
    // these tests do not run.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Without this call the Parameters table is empty and there is no letterhead to take, which
    // some tests rely on.
    void addLetterhead(const db::Value& licensee, const db::Value& line1, const db::Value& line2, const db::Value& phone)
    {
        conn_.Execute(QStringLiteral("INSERT INTO [Parameters] ([ID], [Licensee], [Address Line 1], [Address Line 2], [Contact Phone]) "
                                     "VALUES (1, ?, ?, ?, ?)"),
                      {licensee, line1, line2, phone});
    }

    db::Connection conn_;
};

TEST_P(ReportWindowTest, ARequestWithTheRequiredPropertiesShowsTitleOrganisationAndScreen)
{
    int opened = 0;
    // A counter takes the place of the select-and-sort window. With an opener installed
    // SelectButton is enabled, and its click must reach the opener exactly once.
    reports::setSelectAndSortOpener([&opened](const reports::ReportWindowLink&) { ++opened; });
    ReportRequest r = skills();
    frmCrystalXI& w = show(r);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Skills Listing"));
    EXPECT_EQ(lines(w), (QStringList{QStringLiteral("Skills Listing"), QStringLiteral("Acme Community Service"), QString(), QString()}));
    EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
    EXPECT_FALSE(child<QGroupBox>(w, "fraEmail")->isVisible());
    EXPECT_TRUE(child<QPushButton>(w, "SelectButton")->isEnabled());
    child<QPushButton>(w, "SelectButton")->click();
    EXPECT_EQ(opened, 1);
    // The request names no subject, so the title serves as one.
    EXPECT_EQ(child<QLineEdit>(w, "txtEmailSubject")->text(), QStringLiteral("Skills Listing"));
    EXPECT_FALSE(child<QCheckBox>(w, "Check1")->isChecked());
}

TEST_P(ReportWindowTest, WithoutTheSavedQueryWindowsSelectAndSortIsDisabled)
{
    frmCrystalXI& w = show(skills());
    // This test installs no opener, and the disabled button reflects that.
    EXPECT_FALSE(child<QPushButton>(w, "SelectButton")->isEnabled());
}

TEST_P(ReportWindowTest, RequestsThatLackWhatTheyNeedAreTold)
{
    {
        ScriptedBoxes boxes;
        // The answer is queued before show(), because the box appears while the window loads. Each
        // case has its own block, so its scripted answers end with it.
        boxes.answer(ui::vbOK, "Unknown Output Destination code of 7 in frmCrystalXI.");
        ReportRequest r = skills();
        r.OutputDestination = 7;
        frmCrystalXI& w = show(r);
        // The unknown code is reported and loading then goes on with the preview choice, as the
        // filled title line shows.
        EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
        EXPECT_EQ(lines(w).first(), QStringLiteral("Skills Listing"));
        w.unload();
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "ReportSource not set for report.");
        ReportRequest r;
        r.ReportTitle = QStringLiteral("Nothing");
        frmCrystalXI& w = show(r);
        // Here loading stops at the first message. A title was given, yet the caption is still the
        // plain one and the four lines are empty.
        EXPECT_EQ(boxes.texts().size(), 1u);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Report"));
        EXPECT_EQ(lines(w), (QStringList{QString(), QString(), QString(), QString()}));
        // The mask keeps the icon bits of the message box style and drops those for the buttons.
        EXPECT_EQ(boxes.shown().front().style & 0x70, ui::vbCritical);
        w.unload();
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "ReportTitle not set for report.");
        ReportRequest r = skills();
        r.ReportTitle.clear();
        show(r).unload();
    }
}

TEST_P(ReportWindowTest, TheLetterheadFillsTheTitleLinesWithoutGaps)
{
    // The empty first address line leaves no hole: the street moves up to the second line and the
    // phone number to the third, and the fourth stays blank.
    addLetterhead("Acme CS", QString(), "12 Main St", "555-0100");
    ReportRequest r = skills();
    r.UseAddress = 1;
    // With UseAddress set and a settings row present, the letterhead replaces this title.
    r.Title1 = QStringLiteral("ignored");
    frmCrystalXI& w = show(r);
    EXPECT_EQ(lines(w), (QStringList{QStringLiteral("Acme CS"), QStringLiteral("12 Main St"), QStringLiteral("555-0100"), QString()}));
    // The subject follows the first title line, which is now the licensee and not the report
    // title.
    EXPECT_EQ(child<QLineEdit>(w, "txtEmailSubject")->text(), QStringLiteral("Acme CS"));
}

TEST_P(ReportWindowTest, WithoutTheSettingsRowTheLinesComeFromTheRequest)
{
    ReportRequest r = skills();
    // The letterhead is asked for but has no row to come from, so the lines are filled as without
    // it: report title, organisation, then Title3.
    r.UseAddress = 1;
    r.Title3 = QStringLiteral("Range");
    frmCrystalXI& w = show(r);
    EXPECT_EQ(lines(w), (QStringList{QStringLiteral("Skills Listing"), QStringLiteral("Acme Community Service"),
                                     QStringLiteral("Range"), QString()}));
}

TEST_P(ReportWindowTest, ComingBackBeforeTheRunLoadsTheRequestAgain)
{
    ReportRequest r = skills();
    r.Title3 = QStringLiteral("Title three");
    frmCrystalXI& w = show(r);
    QApplication::setActiveWindow(&w);
    // The typed text is in the edit line only and not in the request, so loading the request again
    // overwrites it.
    child<QLineEdit>(w, "Text1_2")->setText(QStringLiteral("edited"));
    // the saved-query list applies a query while it is the active window
    auto& other = ui::form<frmOther>();
    other.show();
    QApplication::setActiveWindow(&other);
    // request() gives access to the window's own request, so the change takes effect at the next
    // activation without another show().
    w.request().QueryID = 4;
    w.request().SelectInfo = QStringLiteral("{Skills.ID} = 1");
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(lines(w)[2], QStringLiteral("Title three"));
    EXPECT_FALSE(child<QPushButton>(w, "SelectButton")->isEnabled());
    // The tooltip gives the criteria now in the request as the reason why the button is disabled.
    EXPECT_EQ(child<QPushButton>(w, "SelectButton")->toolTip(),
              QStringLiteral("You cannot select. This report already has criteria defined."));
    // and again at the next activation
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(&w);
    EXPECT_FALSE(child<QPushButton>(w, "SelectButton")->isEnabled());
}

TEST_P(ReportWindowTest, EveryRequestStartsFromTheDefaults)
{
    addLetterhead("Acme CS", "1 First St", QString(), QString());
    // The values set on this request are ones that skills() leaves at their defaults, so anything
    // carried over into the second request would be noticed.
    ReportRequest letter = skills();
    letter.UseAddress = 1;
    letter.EmailTo = QStringLiteral("agency@example.org");
    letter.Aux1 = QStringLiteral("Dear Sir");
    letter.Title4 = QStringLiteral("old line 4");
    letter.OutputDestination = 2;
    frmCrystalXI& w = show(letter);
    EXPECT_EQ(child<QLineEdit>(w, "txtEmailTo")->text(), QStringLiteral("agency@example.org"));
    // the next caller fills a fresh request: nothing of the letter is left
    frmCrystalXI& same = show(skills());
    // It is the same window object, which is why leftovers of the letter are possible at all.
    EXPECT_EQ(&same, &w);
    EXPECT_EQ(w.request().EmailTo, QString());
    EXPECT_EQ(w.request().Aux1, QString());
    EXPECT_EQ(w.request().UseAddress, 0);
    EXPECT_EQ(w.request().OutputDestination, 0);
    EXPECT_EQ(lines(w), (QStringList{QStringLiteral("Skills Listing"), QStringLiteral("Acme Community Service"), QString(), QString()}));
    EXPECT_EQ(child<QLineEdit>(w, "txtEmailTo")->text(), QString());
    EXPECT_TRUE(child<QRadioButton>(w, "Option1")->isChecked());
}

TEST_P(ReportWindowTest, SkillsListingPreviewShowsTitlesOrganisationAndPages)
{
    // The launcher builds its own request. Its report file comes from the share folder that SetUp
    // names in the environment, whereas skills() points at the file in the source tree.
    reports::RunSkillsListing();
    QApplication::processEvents();
    auto* w = ui::findForm<frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->request().ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr001.rpt"));
    child<QLineEdit>(*w, "Text1_2")->setText(QStringLiteral("O'Brien"));
    press(*w, "ProceedButton");
    EXPECT_TRUE(w->hasRun());
    EXPECT_TRUE(w->isMaximized());
    EXPECT_FALSE(child<QWidget>(*w, "frmStart")->isVisible());
    ASSERT_NE(preview(*w), nullptr);
    const QStringList texts = firstPageTexts(*w);
    EXPECT_THAT(texts, Contains(QStringLiteral("Skills Listing")));
    EXPECT_THAT(texts, Contains(QStringLiteral("Acme Community Service")));
    EXPECT_THAT(texts, Contains(QStringLiteral("O'Brien")));
    EXPECT_THAT(texts, Contains(QStringLiteral("Skills listed: 3")));
    // sorted by description
    EXPECT_LT(texts.indexOf(QStringLiteral("Skill 1")), texts.indexOf(QStringLiteral("Skill 3")));
    // later activations leave the preview as it is
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(w->hasRun());
    // the viewer's close button closes the window
    auto* viewer = w->findChild<report::ReportViewer*>(QStringLiteral("crv1"));
    viewer->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    // The viewer was part of the window, so neither pointer may be used after this.
    EXPECT_EQ(ui::findForm<frmCrystalXI>(), nullptr);
}

TEST_P(ReportWindowTest, SummaryOnlyLeavesTheTitlesAndTheCount)
{
    frmCrystalXI& w = show(skills());
    // Check1 leaves out the detail rows, but the records are still read: the count stays at 3.
    child<QCheckBox>(w, "Check1")->setChecked(true);
    press(w, "ProceedButton");
    const QStringList texts = firstPageTexts(w);
    EXPECT_THAT(texts, Contains(QStringLiteral("Skills Listing")));
    EXPECT_THAT(texts, Contains(QStringLiteral("Skills listed: 3")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Skill 1")));
}

TEST_P(ReportWindowTest, AClearedTitleLineKeepsTheFormulaOfTheFile)
{
    frmCrystalXI& w = show(skills());
    // This is the second line, the organisation. Left empty it does not override the report file's
    // own formula, and the session's organisation name is not printed.
    child<QLineEdit>(w, "Text1_1")->clear();
    press(w, "ProceedButton");
    const QStringList texts = firstPageTexts(w);
    EXPECT_THAT(texts, Contains(QStringLiteral("Skills Listing")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Acme Community Service")));
}

TEST_P(ReportWindowTest, ANewRequestOnAFinishedPreviewReloadsTheWindow)
{
    frmCrystalXI& w = show(skills());
    press(w, "ProceedButton");
    ASSERT_TRUE(w.hasRun());
    ReportRequest next = skills();
    next.ReportTitle = QStringLiteral("Skills Again");
    frmCrystalXI& again = show(next);
    EXPECT_EQ(&again, &w);
    // Going back to false returns the window to its starting state, with the form shown and the
    // viewer hidden, so that the new request can be run.
    EXPECT_FALSE(w.hasRun());
    EXPECT_TRUE(child<QWidget>(w, "frmStart")->isVisible());
    EXPECT_FALSE(child<QWidget>(w, "crv1")->isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Skills Again"));
    EXPECT_EQ(lines(w).first(), QStringLiteral("Skills Again"));
    // The second run must replace the document of the first, not just the caption and the title
    // lines.
    press(w, "ProceedButton");
    EXPECT_THAT(firstPageTexts(w), Contains(QStringLiteral("Skills Again")));
}

TEST_P(ReportWindowTest, TitleAndAuxiliaryTextsPrintAsTyped)
{
    ReportRequest r = skills();
    // This test report prints Aux1 after the word Remark. Both texts contain apostrophes, which
    // would end a single-quoted text early if they were put into one unescaped.
    r.ReportSource = testenv::sourcePath(CORVANE_REPORT_TEST_DIR "/listing-test.rpt");
    r.SortInfo.clear();
    r.Title2 = QStringLiteral("It's O'Brien's");
    r.Aux1 = QStringLiteral("O'Brien said 'yes'");
    frmCrystalXI& w = show(r);
    press(w, "ProceedButton");
    const QStringList texts = firstPageTexts(w);
    EXPECT_THAT(texts, Contains(QStringLiteral("It's O'Brien's")));
    EXPECT_THAT(texts, Contains(QStringLiteral("Remark: O'Brien said 'yes'")));
}

TEST_P(ReportWindowTest, PrinterOkPrintsCancelPrintsNothingAndTheWindowClosesEitherWay)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        // Each pass has its own file name, so the file printed on OK cannot be taken for output of
        // the cancelled pass.
        const QString pdf = folder().file(ok ? QStringLiteral("ok.pdf") : QStringLiteral("cancel.pdf"));
        int dialogs = 0;
        report::setPrintDialogHook([&](QPrinter& printer) {
            ++dialogs;
            EXPECT_EQ(printer.copyCount(), 1);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            // The return value plays the user's button: true for OK, false for Cancel.
            return ok;
        });
        ReportRequest r = skills();
        r.OutputDestination = 1;
        frmCrystalXI& w = show(r);
        EXPECT_TRUE(child<QRadioButton>(w, "Option2")->isChecked());
        press(w, "ProceedButton");
        EXPECT_EQ(dialogs, 1);
        // The file must exist after OK and must not after Cancel, so one comparison serves both
        // passes.
        EXPECT_EQ(QFileInfo::exists(pdf), ok);
        EXPECT_EQ(ui::findForm<frmCrystalXI>(), nullptr);
        // Gets rid of the closed window before the second pass opens its own.
        flushDeletes();
    }
}

TEST_P(ReportWindowTest, EmailNeedsARecipientThenHandsThePdfToTheMailProgram)
{
    const QString log = folder().file(QStringLiteral("args.txt"));
    {
        // A script under the mail program's name writes its arguments to the log, one on each
        // line. arg() fills in only %1; the %s is left for printf. The object has to live until
        // the report has been handed over, hence the block around it.
        testenv::StandInProgram mail(
            QStringLiteral("xdg-email"),
            QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(log).toUtf8());
        ReportRequest r = skills();
        r.OutputDestination = 2;
        r.EmailMessage = QStringLiteral("See attached.");
        frmCrystalXI& w = show(r);
        EXPECT_TRUE(child<QGroupBox>(w, "fraEmail")->isVisible());
        {
            ScriptedBoxes boxes;
            // Without a recipient nothing runs and the form stays, so that the address can be
            // typed and Proceed pressed again.
            boxes.answer(ui::vbOK, "You must enter an email address recipient first.");
            press(w, "ProceedButton");
            EXPECT_FALSE(w.hasRun());
            EXPECT_TRUE(child<QWidget>(w, "frmStart")->isVisible());
        }
        child<QLineEdit>(w, "txtEmailTo")->setText(QStringLiteral("officer@example.org"));
        press(w, "ProceedButton");
        EXPECT_EQ(ui::findForm<frmCrystalXI>(), nullptr);
    }
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The text ends in a newline, which would give an empty last entry. Skipping empty parts would
    // also hide an empty argument, so the subject and body used here both have text.
    const QStringList args = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // One option on its own, three pairs for subject, body and attachment, and the recipient: 1 +
    // 3 * 2 + 1 = 8. It is an ASSERT because the entries are read by index below.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args.mid(0, 5), (QStringList{QStringLiteral("--utf8"), QStringLiteral("--subject"), QStringLiteral("Skills Listing"),
                                           QStringLiteral("--body"), QStringLiteral("See attached.")}));
    EXPECT_EQ(args[5], QStringLiteral("--attach"));
    EXPECT_TRUE(args[6].endsWith(QLatin1String("/Skills Listing.pdf")));
    // The PDF must still be there after the window has closed, since a mail program may read it
    // later. The test therefore removes its folder itself.
    EXPECT_TRUE(QFileInfo::exists(args[6]));
    EXPECT_EQ(args[7], QStringLiteral("officer@example.org"));
    QDir(QFileInfo(args[6]).path()).removeRecursively();
}

// A mail program that refuses the message: told, and the window stays with
// what was typed, to try again or to choose another output.
TEST_P(ReportWindowTest, AFailedMailKeepsTheWindowOpen)
{
    ReportRequest r = skills();
    r.OutputDestination = 2;
    frmCrystalXI& w = show(r);
    child<QLineEdit>(w, "txtEmailTo")->setText(QStringLiteral("officer@example.org"));
    {
        // The script ends with status 3, and a status other than zero tells the caller that the
        // message was not taken.
        testenv::StandInProgram mail(QStringLiteral("xdg-email"),
                                     "#!/bin/sh\necho 'no method available for opening mailto' >&2\nexit 3\n");
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The report could not be handed to the mail program.");
        press(w, "ProceedButton");
    }
    // Checked with ASSERT, because w may be used further only if the window is still open.
    ASSERT_EQ(ui::findForm<frmCrystalXI>(), &w);
    EXPECT_TRUE(child<QWidget>(w, "frmStart")->isVisible());
    EXPECT_TRUE(child<QGroupBox>(w, "fraEmail")->isVisible());
    EXPECT_EQ(child<QLineEdit>(w, "txtEmailTo")->text(), QStringLiteral("officer@example.org"));
    // Nothing else closes the window here, as the failed mail left it open.
    w.unload();
}

TEST_P(ReportWindowTest, AnEngineErrorIsToldNamingTheFileAndTheWindowCloses)
{
    ScriptedBoxes boxes;
    // Part of the message is enough to match. The file named here is never created in the test's
    // folder, so opening the report must fail.
    boxes.answer(ui::vbOK, "cvr404.rpt");
    ReportRequest r = skills();
    r.ReportSource = folder().file(QStringLiteral("cvr404.rpt"));
    frmCrystalXI& w = show(r);
    press(w, "ProceedButton");
    // Unlike a refused mail, an error of the report engine closes the window.
    EXPECT_EQ(ui::findForm<frmCrystalXI>(), nullptr);
}

TEST_P(ReportWindowTest, AnUnreadableSelectionSaysWhereAndNothingRuns)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "The record selection formula cannot be read at character");
    ReportRequest r = skills();
    // The formula breaks off after AND, where a second condition has to follow, so it cannot be
    // read to its end.
    r.SelectInfo = QStringLiteral("{Skills.ID} = 1 AND ");
    frmCrystalXI& w = show(r);
    press(w, "ProceedButton");
    // The message is the only result: the window is closed and there is no preview to look at.
    EXPECT_EQ(ui::findForm<frmCrystalXI>(), nullptr);
}

// Creates the tests above for the engines; the TEST_P definitions alone would not run.
INSTANTIATE_ENGINE_TESTS(ReportWindowTest);

} // namespace
