// The work-schedule letter and the case's work-schedule report: their letter
// fields from the settings row, the case and its jurisdiction, the agency's
// delivery, the refusals, the totals, and the letter as it prints; on both
// engines, message boxes answered by the test.
#include "OfficeFixture.h"

#include "core/GeneralDate.h"
#include "platform/report/Document.h"
#include "platform/report/Render.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "reports/WorkScheduleLetter.h"
#include "reports/frmCrystalXI.h"
#include "support/BuildPaths.h"
#include "support/PageImage.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <gmock/gmock.h>

using ::testing::Contains;
using ::testing::Not;
using reports::PreparedLetter;
using reports::ReportRequest;

namespace {

// The letter is prepared in two stages, and the tests look at both. The Prepare functions read the
// database and return a PreparedLetter with ok, failure, warnings and the request, without a
// window; the Create and Print functions go on to show message boxes and the report window.
class WorkScheduleLetter : public OfficeTest {
protected:
    static QStringList aux(const ReportRequest& r)
    {
        // Position 0 of the list is aux(1), so an expected list reads in field order from Aux1 to
        // Aux8.
        QStringList out;
        for (int i = 1; i <= 8; ++i)
            out << r.aux(i);
        return out;
    }
    template <class T>
    static T* child(QWidget& w, const char* name)
    {
        // An ASSERT cannot be used in a function that returns a value, so a missing widget is
        // recorded under its name and the null pointer goes back to the caller.
        T* c = w.findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
};

TEST_P(WorkScheduleLetter, TheLetterFieldsFollowTheSettingsTheCaseAndItsJurisdiction)
{
    // The schedule ID comes first, then the case ID.
    const PreparedLetter l = reports::PrepareWorkScheduleLetter(100, 10);
    ASSERT_TRUE(l.ok) << l.failure.toStdString();
    EXPECT_TRUE(l.warnings.isEmpty());
    const ReportRequest& r = l.request;
    EXPECT_EQ(aux(r), (QStringList{"This area below reserved for Acme Community Service use only.", "Pat Lee, Director",
                                   "File Number ID: 77", "2004-117", "Dear Judge Ann Law,", "40", "", ""}));
    EXPECT_EQ(r.UseAddress, 1);
    EXPECT_EQ(r.ReportTitle, QStringLiteral("Agency Work Schedule Report"));
    EXPECT_EQ(r.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr006.rpt"));
    EXPECT_EQ(r.Tables, QStringLiteral("[Work Schedules]"));
    // The letter is selected by its schedule ID alone. The case report further down selects by
    // Case ID and so takes in the case's other schedules.
    EXPECT_EQ(r.SelectInfo, QStringLiteral("{Work_Schedules.ID} = 100"));
    EXPECT_EQ(r.SortInfo, QString());
    EXPECT_EQ(r.ConnectionString, connectionString());
    // The address and subject are filled in even though destination 1 is the printer, so they are
    // ready if the user switches to e-mail.
    EXPECT_EQ(r.EmailTo, QStringLiteral("fb@example.org"));
    EXPECT_EQ(r.OutputDestination, 1);
    // The name goes in as last name, comma, first name between single quotes. An apostrophe in the
    // name is left as it is, not doubled as it would be in SQL.
    EXPECT_EQ(r.EmailSubject, QStringLiteral("Work Schedule for 'O'Brien, Pat'"));
    EXPECT_EQ(r.EmailMessage, QString());
    EXPECT_EQ(r.Title1, QString());

    // each row changes what it fills
    const struct {
        const char* change;
        db::Params values;
        int aux;          // 1..6
        const char* expected;
    } cases[] = {
        {"UPDATE [Parameters] SET [Licensee] = ? WHERE ID = 1", {db::Value()}, 1,
         "This area below reserved for internal use only."},
        {"UPDATE [Parameters] SET [Officer Name] = ? WHERE ID = 1", {QString()}, 2, "Director"},
        {"UPDATE [Parameters] SET [Officer Title] = ? WHERE ID = 1", {QStringLiteral("Chief")}, 2, "Chief"},
        {"UPDATE [Parameters] SET [Officer Title] = ? WHERE ID = 1", {db::Value()}, 2, "Director"},
        {"UPDATE [Parameters] SET [Use File Number] = ? WHERE ID = 1", {false}, 3, ""},
        {"UPDATE [Parameters] SET [Use File Number] = ? WHERE ID = 1", {true}, 3, "File Number ID: 77"},
        {"UPDATE Cases SET [File Number] = ? WHERE ID = 10", {0}, 3, ""},
        {"UPDATE Cases SET [File Number] = ? WHERE ID = 10", {db::Value()}, 3, ""},
        {"UPDATE Cases SET [Docket Number] = ? WHERE ID = 10", {db::Value()}, 4, ""},
        {"UPDATE Jurisdictions SET [Contact's Title] = ? WHERE ID = 1", {db::Value()}, 5, "Dear Ann Law,"},
        {"UPDATE Jurisdictions SET [Contact's Title] = ? WHERE ID = 1", {QString()}, 5, "Dear Ann Law,"},
        {"UPDATE Cases SET [Referred By] = ? WHERE ID = 10", {99}, 5, "To whom it may concern:"},
        {"UPDATE Cases SET [Referred By] = ? WHERE ID = 10", {db::Value()}, 5, "To whom it may concern:"},
    };
    // The changes are not undone, so the order of the rows matters. The officer's name stays empty
    // after the second row, which is why the next gives "Chief" and not "Pat Lee, Chief". [Use
    // File Number] is switched back on before the File Number rows, or their empty result would
    // prove nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        exec(QString::fromLatin1(c.change), c.values);
        const PreparedLetter changed = reports::PrepareWorkScheduleLetter(100, 10);
        ASSERT_TRUE(changed.ok);
        EXPECT_EQ(changed.request.aux(c.aux), QString::fromLatin1(c.expected));
    }
}

TEST_P(WorkScheduleLetter, HoursMissingOrZeroWarnButStillGiveTheLetter)
{
    // case 11: Hours Assigned Null; case 12: 0
    const PreparedLetter none = reports::PrepareWorkScheduleLetter(102, 11);
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.warnings, QStringList{QStringLiteral("WARNING: Case does not have a total work hours assigned.")});
    EXPECT_EQ(none.request.Aux6, QStringLiteral("0"));
    EXPECT_EQ(none.request.Aux3, QString()) << "file number 0";
    EXPECT_EQ(none.request.Aux5, QStringLiteral("Dear Bob Roe,"));
    // The comma stays when one half of the name is missing, but no blank is left at the end:
    // 'Smith,' for a last name alone, and ', Jo' below for a first name alone.
    EXPECT_EQ(none.request.EmailSubject, QStringLiteral("Work Schedule for 'Smith,'"));
    // agency 2: e-mail without an address
    EXPECT_EQ(none.request.OutputDestination, 2);
    EXPECT_EQ(none.request.EmailTo, QString());

    const PreparedLetter zero = reports::PrepareWorkScheduleLetter(103, 12);
    ASSERT_TRUE(zero.ok);
    // Null and 0 have different wordings, "does not have a" against "has no", so the two cases can
    // be told apart.
    EXPECT_EQ(zero.warnings, QStringList{QStringLiteral("WARNING: Case has no total work hours assigned.")});
    EXPECT_EQ(zero.request.EmailSubject, QStringLiteral("Work Schedule for ', Jo'"));
    EXPECT_EQ(zero.request.OutputDestination, 0) << "destination Null";
    EXPECT_EQ(zero.request.Aux4, QString());

    // CreateWorkScheduleLetter shows the prepared warning in a box and then opens the window all
    // the same.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "WARNING: Case has no total work hours assigned.");
    reports::CreateWorkScheduleLetter(103, 12);
    QApplication::processEvents();
    auto* w = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    // A warning carries the information icon; the refusals tested further down carry the critical
    // one.
    EXPECT_EQ(boxes.shown().front().style & 0x70, ui::vbInformation);
    EXPECT_EQ(w->request().SelectInfo, QStringLiteral("{Work_Schedules.ID} = 103"));
}

TEST_P(WorkScheduleLetter, TheReportFileComesFromTheSettings)
{
    // Null and empty text are different settings: Null gives cvr006.rpt, the empty text
    // cvr028.rpt. Letter case is ignored, and the result takes the lower-case spelling. A name
    // with a folder part, a drive or ".." is refused, even "../reports/cvr006.rpt", which leads
    // back to the same folder.
    const struct {
        db::Value setting;
        const char* file;   // null: refused
    } cases[] = {
        {db::Value(), "cvr006.rpt"},
        {QString(), "cvr028.rpt"},
        {QStringLiteral("cvr028.rpt"), "cvr028.rpt"},
        {QStringLiteral("CVR028.RPT"), "cvr028.rpt"},
        {QStringLiteral("../reports/cvr006.rpt"), nullptr},
        {QStringLiteral("/etc/passwd"), nullptr},
        {QStringLiteral("C:\\Reports\\letter.rpt"), nullptr},
        {QStringLiteral(".."), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.describe().toStdString());
        // Each case overwrites the same setting, so unlike the table of changes above these rows
        // do not depend on their order.
        setParameter("Work Schedule Report", c.setting);
        const PreparedLetter l = reports::PrepareWorkScheduleLetter(100, 10);
        if (c.file) {
            ASSERT_TRUE(l.ok);
            // The expected path is always the reports folder plus a bare file name.
            EXPECT_EQ(l.request.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports") + u'/' + QLatin1String(c.file));
        } else {
            // A refused name gives ok false with the reason in failure; no other report file is
            // used in its place.
            EXPECT_FALSE(l.ok);
            EXPECT_EQ(l.failure, QStringLiteral("The work schedule report file name is not valid. Schedule not generated."));
        }
    }
}

TEST_P(WorkScheduleLetter, AMissingRowIsToldAndAnOpenReportWindowStaysAsItWas)
{
    // A window for another report is opened first, so that a failed letter has something it could
    // wrongly replace.
    ReportRequest waiting;
    waiting.ReportTitle = QStringLiteral("Skills Listing");
    waiting.ReportSource = testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr001.rpt");
    waiting.ConnectionString = connectionString();
    reports::frmCrystalXI& w = reports::ShowReportWindow(waiting);
    QApplication::processEvents();

    const struct {
        const char* remove;
        qint32 schedule, theCase;
        const char* message;
    } cases[] = {
        {nullptr, 999, 10, "Unable to retrieve Work Schedules table. Schedule not generated."},
        {nullptr, 100, 999, "Unable to retrieve Cases table. Schedule not generated."},
        {"DELETE FROM Clients WHERE ID = 1", 100, 10, "Unable to retrieve Clients table. Schedule not generated."},
        {"DELETE FROM Agencies WHERE ID = 1", 100, 10, "Unable to retrieve Agencies table. Schedule not generated."},
        {"DELETE FROM [Parameters]", 100, 10, "Unable to retrieve Parameters table. Schedule not generated."},
    };
    // Deleted rows stay deleted, yet each message must name the newest loss. Agencies is reported
    // while the client is already gone, and Parameters while both are gone. The rows therefore run
    // from the later lookup to the earlier; in the opposite order the first deletion would hide
    // the ones after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Without a statement nothing is deleted; the row is missing because the ID 999 does not
        // exist.
        if (c.remove)
            exec(QString::fromLatin1(c.remove));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        reports::CreateWorkScheduleLetter(c.schedule, c.theCase);
        // One box only: the first failed lookup ends the work, so later ones add no messages of
        // their own.
        EXPECT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().front().style & 0x70, ui::vbCritical);
        // The same address shows that the window was neither closed nor replaced, and its title
        // shows that the request inside was not overwritten.
        EXPECT_EQ(ui::findForm<reports::frmCrystalXI>(), &w);
        EXPECT_EQ(w.request().ReportTitle, QStringLiteral("Skills Listing"));
    }
}

TEST_P(WorkScheduleLetter, AnAgencyOnEmailWithoutAnAddressAsksForARecipient)
{
    {
        // The inner block ends this script of answers before the second one is set up for the
        // Proceed click.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "WARNING: Case does not have a total work hours assigned.");
        reports::CreateWorkScheduleLetter(102, 11);
    }
    QApplication::processEvents();
    auto* w = ui::findForm<reports::frmCrystalXI>();
    ASSERT_NE(w, nullptr);
    // Destinations count from 0 and the option buttons from 1: destination 2 of this agency
    // selects Option3, e-mail, and destination 1 in the next test selects Option2, the printer.
    EXPECT_TRUE(child<QRadioButton>(*w, "Option3")->isChecked());
    EXPECT_TRUE(child<QGroupBox>(*w, "fraEmail")->isVisible());
    // The address is left empty for the user to fill in, while the subject is already there.
    EXPECT_EQ(child<QLineEdit>(*w, "txtEmailTo")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(*w, "txtEmailSubject")->text(), QStringLiteral("Work Schedule for 'Smith,'"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "You must enter an email address recipient first.");
    // The recipient is checked only on Proceed. The box appears and the report does not run, so
    // the window stays open for the address to be entered.
    child<QPushButton>(*w, "ProceedButton")->click();
    EXPECT_FALSE(w->hasRun());
}

TEST_P(WorkScheduleLetter, TheLetterPrintsLetterheadSalutationScheduleAndPhotograph)
{
    const PreparedLetter l = reports::PrepareWorkScheduleLetter(100, 10);
    ASSERT_TRUE(l.ok);
    reports::frmCrystalXI& w = reports::ShowReportWindow(l.request);
    // ShowReportWindow takes the request already prepared, so the title lines can be read before
    // anything is run.
    QApplication::processEvents();
    // the letterhead fills the title lines
    EXPECT_EQ(child<QLineEdit>(w, "Text1_0")->text(), QStringLiteral("Acme Community Service"));
    EXPECT_EQ(child<QLineEdit>(w, "Text1_3")->text(), QStringLiteral("555-0100"));
    EXPECT_TRUE(child<QRadioButton>(w, "Option2")->isChecked()) << "the agency prints its letters";
    // The agency's choice is the printer. The test switches to the preview, because the finished
    // document is read from the viewer crv1.
    child<QRadioButton>(w, "Option1")->setChecked(true);
    child<QPushButton>(w, "ProceedButton")->click();
    const report::Document* doc = w.findChild<report::ReportViewer*>(QStringLiteral("crv1"))->document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->pageCount(), 1);
    const QStringList t = report::pageTexts(*doc, 0);
    // The texts come from different sources on purpose: the settings row, the agency, the
    // jurisdiction, the client, the case and the schedule. A join that fails in the report shows
    // up as a missing text.
    for (const char* s : {"Acme Community Service", "12 Main St", "Springfield", "555-0100", "March 4, 2026", "Food Bank",
                          "5 Dock Rd", "Attention: Dee Cook", "Dear Judge Ann Law,", "Pat O'Brien", "2004-117",
                          "File Number ID: 77", "Monday", "8:00 AM to 12:00 PM", "2/5/2024", "3/1/2024", "Sam Hill", "40",
                          "Pat Lee, Director", "This area below reserved for Acme Community Service use only."})
        EXPECT_THAT(t, Contains(QString::fromUtf8(s)));
    // Parks has a schedule in the same case, so its name would appear if the letter were selected
    // by case and not by schedule.
    EXPECT_THAT(t, Not(Contains(QStringLiteral("Parks"))));

    // the photograph is painted at the right of the client
    const QImage page = testenv::pageImage(*doc, 0, 72);
    ASSERT_EQ(page.size(), QSize(612, 792)) << "a letter page";
    // The scan starts at 0.6 + 5.5 inches: 43.2 + 396 = 439.2, cut to 439, and runs to the right
    // edge. Only pure blue counts, so pixels blended by scaling drop out; the test therefore asks
    // for more than 1000 and not for an exact number.
    int blue = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = int(0.6 * 72 + 5.5 * 72); x < page.width(); ++x)
            if (page.pixelColor(x, y) == QColor(0, 0, 255))
                ++blue;
    EXPECT_GT(blue, 1000);
}

TEST_P(WorkScheduleLetter, TheCaseReportTotalsTheCompletedTimeAndSortsAsByAgencySays)
{
    // The arguments are the case ID and whether to sort by agency before date.
    const PreparedLetter l = reports::PrepareWorkScheduleReport(10, true);
    ASSERT_TRUE(l.ok);
    const ReportRequest& r = l.request;
    // Aux1 to Aux6 are filled as for the letter. Aux7 adds the completed time of the case's
    // schedules, 12.50 + 30.00 = 42.50, and Aux8 is the later of the completion dates 3/1 and 4/2.
    EXPECT_EQ(aux(r), (QStringList{"This area below reserved for Acme Community Service use only.", "Pat Lee, Director",
                                   "File Number ID: 77", "2004-117", "Dear Judge Ann Law,", "40", "42.50",
                                   core::ShortDateText(QDate(2024, 4, 2))}));
    EXPECT_EQ(r.UseAddress, 1);
    EXPECT_EQ(r.ReportTitle, QStringLiteral("Agency Work Schedule Report"));
    EXPECT_EQ(r.ReportSource, testenv::buildPath(CORVANE_SHARE_DIR "/reports/cvr028.rpt"));
    EXPECT_EQ(r.Tables, QStringLiteral("[Work Schedules]"));
    EXPECT_EQ(r.SelectInfo, QStringLiteral("{Work_Schedules.Case ID} = 10"));
    // Case ID leads in either order; byAgency only decides whether the agency's name or the
    // completion date comes next.
    EXPECT_EQ(r.SortInfo, QStringLiteral("{Work_Schedules.Case ID},{Agencies.Sort Name},{Work_Schedules.Date_Completed}"));
    // The report covers a case with several agencies, so no single agency's delivery or address is
    // taken over: it goes to the preview with the e-mail fields empty.
    EXPECT_EQ(r.OutputDestination, 0);
    EXPECT_EQ(r.EmailTo, QString());
    EXPECT_EQ(r.EmailSubject, QString());

    // by agency: Food Bank (3/1) before Parks (4/2); by date the same here, so
    // move the Food Bank's completion after the Parks'
    exec(QStringLiteral("UPDATE [Work Schedules] SET Date_Completed = ? WHERE ID = 100"), {QDate(2024, 5, 1)});
    for (const bool byAgency : {true, false}) {
        SCOPED_TRACE(byAgency);
        const PreparedLetter sorted = reports::PrepareWorkScheduleReport(10, byAgency);
        const QStringList t = texts(*run(sorted.request));
        // The comparison is true exactly when Food Bank comes first, so one line checks both
        // orders against byAgency.
        EXPECT_EQ(t.indexOf(QStringLiteral("Food Bank")) < t.indexOf(QStringLiteral("Parks")), byAgency);
        EXPECT_THAT(t, Contains(QStringLiteral("42.50")));
        EXPECT_THAT(t, Contains(QStringLiteral("12.50")));
        EXPECT_THAT(t, Contains(QStringLiteral("Pat O'Brien")));
        EXPECT_THAT(t, Not(Contains(QStringLiteral("Library"))));
    }
    EXPECT_EQ(reports::PrepareWorkScheduleReport(10, false).request.SortInfo,
              QStringLiteral("{Work_Schedules.Case ID},{Work_Schedules.Date_Completed},{Agencies.Sort Name}"));
}

TEST_P(WorkScheduleLetter, TheCaseReportTotalsAndItsDefaults)
{
    // The other schedule adds 12.5, so 1221.5 + 12.5 = 1234, written with a thousands separator
    // and two decimals.
    exec(QStringLiteral("UPDATE [Work Schedules] SET Time_Completed = ? WHERE ID = 101"), {1221.5});
    EXPECT_EQ(reports::PrepareWorkScheduleReport(10, true).request.Aux7, QStringLiteral("1,234.00"));
    // nothing completed: no total, no date
    exec(QStringLiteral("UPDATE [Work Schedules] SET Time_Completed = ?, Date_Completed = ? WHERE [Case ID] = 10"),
         {0.0, db::Value()});
    const PreparedLetter none = reports::PrepareWorkScheduleReport(10, true);
    // A total of zero is left blank, not written as "0.00".
    EXPECT_EQ(none.request.Aux7, QString());
    EXPECT_EQ(none.request.Aux8, QString());
    // case 11 has no completed time at all (Null) and no hours: the warning
    const PreparedLetter nulls = reports::PrepareWorkScheduleReport(11, false);
    EXPECT_EQ(nulls.request.Aux7, QString());
    EXPECT_EQ(nulls.warnings, QStringList{QStringLiteral("WARNING: Case does not have a total work hours assigned.")});
    // a missing case keeps the defaults without a word
    const PreparedLetter missing = reports::PrepareWorkScheduleReport(999, true);
    ASSERT_TRUE(missing.ok);
    EXPECT_TRUE(missing.warnings.isEmpty());
    EXPECT_EQ(aux(missing.request), (QStringList{"This area below reserved for internal use only.", "Director", "", "",
                                                 "To whom it may concern:", "0", "", ""}));
    EXPECT_EQ(missing.request.SelectInfo, QStringLiteral("{Work_Schedules.Case ID} = 999"));
    // No answer is scripted, since no box is expected; an empty shown() confirms it.
    ScriptedBoxes boxes;
    reports::PrintWorkScheduleReport(999, true);
    QApplication::processEvents();
    EXPECT_NE(ui::findForm<reports::frmCrystalXI>(), nullptr);
    EXPECT_TRUE(boxes.shown().empty());
}

// A TEST_P suite needs an instantiation to run. This one supplies the engine parameter for each
// test above.
INSTANTIATE_ENGINE_TESTS(WorkScheduleLetter);

} // namespace
