// The windows of the statistics, offscreen on both engines, with keys
// pressed on their controls: the jurisdiction success window's defaults,
// checks and run, the menu's way in, and the Case Detail List's Print dialog
// (Cancel prints nothing; a PDF file gets every page with its header).
#include "StatisticsTest.h"

#include "core/GeneralDate.h"
#include "core/MenuTargets.h"
#include "platform/base/Clock.h"
#include "platform/report/Output.h"
#include "platform/ui/FormRegistry.h"
#include "reports/Launchers.h"
#include "statistics/StatisticsWindows.h"
#include "statistics/frmCaseDetailList.h"
#include "statistics/frmRptCVR026.h"
#include "statistics/frmStatsWorksheets.h"

#include "support/CloseDuringRun.h"
#include "support/QtPrinters.h"
#include "support/ScreenFit.h"
#include "support/WindowInput.h"
#include "support/XlsxFile.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

using namespace statistics;
using db::Value;

// Operates the statistics windows with keys and mouse clicks and judges them from outside: which
// window ui::findForm still finds, which message came up, which file reached opened, and what text
// a printed PDF holds. SetUp prepares the database, the fixed clock and the registered windows
// before a test opens one. A refused check leaves the window open with the focus on the box at
// fault, while a finished run or a cancel removes it, so later steps look the window up again
// instead of keeping an old pointer.
const QDate kToday(2026, 12, 13);

class StatisticsWindowsTest : public stattest::StatisticsTest {
protected:
    // The base comes first because it makes the database and sets the recording opener. The
    // organization name set here returns as the first title line of the Case Detail List and in
    // the page header.
    void SetUp() override
    {
        StatisticsTest::SetUp();
        platform::clock().fixNow(QDateTime(kToday, QTime(15, 0)));
        core::session().OrganizationName = QStringLiteral("Helping Hands");
        RegisterStatisticsWindows();
    }
    void TearDown() override
    {
        // A test's hook can capture its fixture by this, so it is taken out before the fixture
        // goes.
        report::setPrintDialogHook({});
        StatisticsTest::TearDown();
    }
};
INSTANTIATE_ENGINE_TESTS(StatisticsWindowsTest);

TEST_P(StatisticsWindowsTest, TheMenuOpensBothWorkbookWindows)
{
    ASSERT_TRUE(core::openMenuTarget(QStringLiteral("frmRptCVR026")));
    auto* success = ui::findForm<frmRptCVR026>();
    ASSERT_TRUE(success);
    EXPECT_EQ(success->windowTitle(), u"Referral Source by Jurisdiction (Excel)");
    ASSERT_TRUE(core::openMenuTarget(QStringLiteral("frmStatsWorksheets")));
    ASSERT_TRUE(ui::findForm<frmStatsWorksheets>());
    EXPECT_EQ(ui::findForm<frmStatsWorksheets>()->windowTitle(), u"Processing Stats Parameters");
    // Both windows are open together here. The casts give the two pointers one common type,
    // without which the braced list has no type to loop over.
    for (QWidget* w : {static_cast<QWidget*>(success), static_cast<QWidget*>(ui::findForm<frmStatsWorksheets>())}) {
        testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
        EXPECT_LE(w->frameGeometry().height(), 800);
        testenv::ExpectAllInside(*w);
    }
    EXPECT_TRUE(reports::caseDetailListAvailable());
}

TEST_P(StatisticsWindowsTest, TheSuccessWindowsDefaultsAndChecks)
{
    auto& w = ui::form<frmRptCVR026>();
    w.show();
    EXPECT_TRUE(w.Option4->isChecked()) << "Completion Date";
    EXPECT_EQ(w.txtStartDate->text(), core::ShortDateText(kToday));
    EXPECT_EQ(w.txtEndDate->text(), core::ShortDateText(kToday));
    EXPECT_EQ(w.txtMinWage->text(), u"7.50");
    // With the first threshold option neither box takes input; the second option opens the
    // percentage and the third the minimum number of cases.
    EXPECT_TRUE(w.optThreshold[0]->isChecked());
    EXPECT_FALSE(w.txtPercent->isEnabled());
    EXPECT_FALSE(w.txtMinCases->isEnabled());
    EXPECT_TRUE(w.jurisdictionProgress.caption->isHidden() && w.jurisdictionProgress.bar->isHidden())
        << "progress hidden until a run";

    // the threshold options enable their boxes
    QTest::mouseClick(w.optThreshold[1], Qt::LeftButton);
    EXPECT_TRUE(w.txtPercent->isEnabled());
    EXPECT_TRUE(w.udPercentUp->isEnabled());
    EXPECT_FALSE(w.txtMinCases->isEnabled());
    // digits and Backspace only
    w.txtPercent->setFocus();
    // With the old text selected, the first accepted key replaces it. Of 5a.%0 the 5 and the 0
    // stay and the rest is dropped, giving 50; Backspace leaves 5 and the up button makes it 6.
    w.txtPercent->selectAll();
    testenv::type(w.txtPercent, QStringLiteral("5a.%0"));
    EXPECT_EQ(w.txtPercent->text(), u"50");
    QTest::keyClick(w.txtPercent, Qt::Key_Backspace);
    EXPECT_EQ(w.txtPercent->text(), u"5");
    QTest::mouseClick(w.udPercentUp, Qt::LeftButton);
    EXPECT_EQ(w.txtPercent->text(), u"6");

    const QString today = core::ShortDateText(kToday);
    const QString yesterday = core::ShortDateText(kToday.addDays(-1));
    // Each case breaks one value and leaves the others valid. Its focus is a pointer to a member
    // of the window, naming the box the cursor must land in; for dates in the wrong order that is
    // the start date.
    struct Case {
        QString start, end;
        const char* wage;
        const char* percent;
        const char* message;
        QLineEdit* frmRptCVR026::*focus;
    } cases[] = {
        {today, yesterday, "7.50", "50", "The start date must be on or before the end date. Please check.",
         &frmRptCVR026::txtStartDate},
        {today, today, "seven", "50", "Minimum wage must be a valid monetary amount.", &frmRptCVR026::txtMinWage},
        {today, today, "7.50", "101", "Percentage must be a whole number between 0 and 100.", &frmRptCVR026::txtPercent},
        {today, QStringLiteral("nonsense"), "7.50", "50", "That is not a valid date. Please try again.",
         &frmRptCVR026::txtEndDate},
        {QStringLiteral("1/1/1700"), today, "7.50", "50", "Year cannot be less than 1800.", &frmRptCVR026::txtStartDate},
    };
    for (const Case& c : cases) {
        w.txtStartDate->setText(c.start);
        w.txtEndDate->setText(c.end);
        w.txtMinWage->setText(QString::fromLatin1(c.wage));
        w.txtPercent->setText(QString::fromLatin1(c.percent));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        QTest::keyClick(w.cmdProceed, Qt::Key_Space);
        EXPECT_TRUE(ui::findForm<frmRptCVR026>()) << c.message;
        EXPECT_EQ(w.focusWidget(), w.*c.focus) << c.message;
    }
    // equal dates, 100 and 0 percent pass the checks
    w.txtStartDate->setText(core::ShortDateText(kToday));
    w.txtEndDate->setText(core::ShortDateText(kToday));
    w.txtMinWage->setText(QStringLiteral("7.50"));
    // Calls the check itself, since Proceed would go on to the run and close the window after the
    // first value. The text is set by code, past the filter on typed keys, which is how 12.5 gets
    // in.
    for (const char* percent : {"100", "0", "12.5"}) {
        w.txtPercent->setText(QString::fromLatin1(percent));
        EXPECT_TRUE(w.ValidateSuccessAnalysisCriteria()) << percent;
    }
    // Esc is Cancel: the window closes and nothing is built
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(ui::findForm<frmRptCVR026>());
    EXPECT_TRUE(opened.empty());
}

// The run's one workbook, handed to the desktop: Adams Court's row holds a
// case of each completion code.
void expectAdamsCourtWorkbook(const std::vector<QString>& opened, const std::function<void(const testenv::XlsxFile&)>& more = {})
{
    // A failed ASSERT leaves this helper but not the calling test. It guards the read of opened[0]
    // below.
    ASSERT_EQ(opened.size(), 1u);
    const testenv::XlsxFile x(opened[0]);
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.value(QStringLiteral("A6")), u"Adams Court");
    EXPECT_EQ(x.value(QStringLiteral("D6")), u"1");
    EXPECT_EQ(x.value(QStringLiteral("E6")), u"1");
    if (more)
        more(x);
}

TEST_P(StatisticsWindowsTest, ProceedWithTheDefaultsBuildsTheWorkbookOfCasesCompletedToday)
{
    // Must come before the cases: their values 1 and 2 are the IDs these two rows get.
    completionCodes();
    const qint64 a = jurisdiction("Adams Court");
    caseOf(a, kToday.addDays(-30), Value(1), kToday);
    caseOf(a, kToday.addDays(-30), Value(2), kToday);
    // All three cases were created 30 days ago, so a range on the creation date would find none.
    // By completion date two fall on today, which is the 2 in B3.
    caseOf(a, kToday.addDays(-30), Value(1), kToday.addDays(-1)); // yesterday: outside
    auto& w = ui::form<frmRptCVR026>();
    w.show();
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_FALSE(ui::findForm<frmRptCVR026>()) << "closed after the run";
    expectAdamsCourtWorkbook(opened, [](const testenv::XlsxFile& x) {
        EXPECT_EQ(x.value(QStringLiteral("A2")), u"By Completion Date");
        EXPECT_EQ(x.number(QStringLiteral("B3")), 2);
    });
}

// Tab, Esc and Enter in the threshold boxes move on, cancel and proceed;
// what they type is no digit, but they are keys that move on.
TEST_P(StatisticsWindowsTest, TheThresholdBoxesLetTabEscAndEnterThrough)
{
    completionCodes();
    caseOf(jurisdiction("Adams Court"), kToday.addDays(-30), Value(1), kToday);
    auto& w = ui::form<frmRptCVR026>();
    // The application's focus widget, used below, needs a window that is shown and has the focus.
    ASSERT_NE(testenv::focusOnceShown(w), nullptr);
    // The option is clicked before its box because a disabled box takes no focus.
    QTest::mouseClick(w.optThreshold[2], Qt::LeftButton);
    QTest::mouseClick(w.txtMinCases, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.txtMinCases);
    QTest::keyClick(w.txtMinCases, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), w.txtMinCases) << "Tab moves on";
    QTest::mouseClick(w.optThreshold[1], Qt::LeftButton);
    QTest::mouseClick(w.txtPercent, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.txtPercent);
    QTest::keyClick(w.txtPercent, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), w.txtPercent) << "Shift+Tab moves back";
    QTest::mouseClick(w.txtPercent, Qt::LeftButton);
    QTest::keyClick(w.txtPercent, Qt::Key_Return);
    EXPECT_FALSE(ui::findForm<frmRptCVR026>()) << "Enter is Proceed: the run, then the window closes";

    auto& again = ui::form<frmRptCVR026>();
    ASSERT_NE(testenv::focusOnceShown(again), nullptr);
    QTest::mouseClick(again.optThreshold[2], Qt::LeftButton);
    QTest::mouseClick(again.txtMinCases, Qt::LeftButton);
    QTest::keyClick(again.txtMinCases, Qt::Key_Escape);
    EXPECT_FALSE(ui::findForm<frmRptCVR026>()) << "Esc is Cancel";
    EXPECT_EQ(opened.size(), 1u) << "one run: Enter's";
}

// A close during the run (the title bar's) waits for the run's end: the
// workbook is whole and the window goes after it.
TEST_P(StatisticsWindowsTest, TheSuccessWindowClosedDuringItsRunClosesAfterIt)
{
    completionCodes();
    const qint64 a = jurisdiction("Adams Court");
    caseOf(a, kToday.addDays(-30), Value(1), kToday);
    caseOf(a, kToday.addDays(-30), Value(2), kToday);
    auto& w = ui::form<frmRptCVR026>();
    w.show();
    EXPECT_TRUE(testenv::closeWaitsForTheRun(w, w.cmdProceed)) << "the close waits for the run";
    EXPECT_FALSE(ui::findForm<frmRptCVR026>()) << "closed after the run";
    // One case of each code completed today gives the same row as in the test with the defaults,
    // so the shared check fits here too.
    expectAdamsCourtWorkbook(opened);
}

TEST_P(StatisticsWindowsTest, TheCaseDetailListFromTheLauncher)
{
    const qint64 client = insert("Clients", {{"First Name", Value("Ann")}, {"Last Name", Value("Lee")}});
    QString notes;
    // Ninety lines of notes are more than one page holds; the page count further down relies on
    // it.
    for (int i = 0; i < 90; ++i)
        notes += QStringLiteral("Called the client about the March schedule, call %1.\r\n").arg(i);
    const qint64 c = insert("Cases", {{"People ID", Value(client)}, {"Notes", Value(notes)}});
    reports::ShowCaseDetailReport(std::int32_t(c), QStringLiteral("Ann Lee"), QString());
    auto* w = ui::findForm<frmCaseDetailList>();
    ASSERT_TRUE(w);
    QApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u"Case Detail List");
    EXPECT_EQ(w->CaseID, c);
    EXPECT_EQ(w->TitleLine1, u"Helping Hands");
    EXPECT_EQ(w->TitleLine2, u"Case Detail Report");
    EXPECT_EQ(w->TitleLine3, u"Ann Lee");
    EXPECT_TRUE(w->TitleLine4.isEmpty()) << "no docket number";
    for (QCheckBox* box :
         {w->chkFeePayments, w->chkRestitution, w->chkNotices, w->chkWorkSchedules, w->chkCaseHistory, w->chkAddressHistory})
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    testenv::ExpectAllInside(*w);

    // Cancel in the Print dialog: no document, and the window closes
    int dialogs = 0;
    // The hook stands in for the dialog and its false answer for Cancel. The count shows that the
    // dialog was reached once, and not that the window closed for another reason.
    report::setPrintDialogHook([&dialogs](QPrinter&) {
        ++dialogs;
        return false;
    });
    QTest::keyClick(w, Qt::Key_Return);
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(ui::findForm<frmCaseDetailList>());

    // a PDF file as the printer: every page begins with its header
    const QString pdf = folder().file(QStringLiteral("case.pdf"));
    // True stands for OK: the hook has turned the printer into a PDF writer, so the report is
    // printed into a file that can be read.
    report::setPrintDialogHook([pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    reports::ShowCaseDetailReport(std::int32_t(c), QStringLiteral("Ann Lee"), QStringLiteral("2026-17"));
    w = ui::findForm<frmCaseDetailList>();
    ASSERT_TRUE(w);
    QTest::keyClick(w->ProceedButton, Qt::Key_Space);
    EXPECT_FALSE(ui::findForm<frmCaseDetailList>());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "poppler-utils";
    QProcess p;
    // The -layout option keeps what stands side by side on the page in one text line, which the
    // header check needs; the lone dash sends the text to standard output.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    // pdftotext ends each page with a form feed, so the piece after the last one is empty and is
    // dropped.
    const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 2) << "the notes run onto a second page";
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (pages[i].trimmed().isEmpty())
            continue;
        const QStringList lines = pages[i].split(u'\n', Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 4);
        // The index counts from 0 and the printed number from 1: pages[1] must say Page 2. Empty
        // lines are gone by now, so the docket number, the fourth title line, is lines[3].
        EXPECT_TRUE(lines[0].contains(u"Run by ANN") && lines[0].contains(u"Helping Hands")
                    && lines[0].contains(QStringLiteral("Page %1").arg(i + 1)))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[1].contains(u"Case Detail Report"));
        EXPECT_TRUE(lines[3].contains(u"Docket Number 2026-17"));
    }
    EXPECT_TRUE(pages[0].contains(u"Case Notes:"));
    // The notes stand on the first page and the phone history on the last; finding both shows that
    // printing ran through to the end. The test adds no such history, hence the wording.
    EXPECT_TRUE(pages.back().contains(u"No Client Change of Phone History"));

    // a printer that cannot begin
    report::setPrintDialogHook([this](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so the PDF file cannot be created and the print job fails to
        // begin, even though the dialog was accepted.
        printer.setOutputFileName(folder().file(QStringLiteral("missing-folder/case.pdf")));
        return true;
    });
    reports::ShowCaseDetailReport(std::int32_t(c), QStringLiteral("Ann Lee"), QString());
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Error from printer driver makes this impossible to print.");
    QTest::keyClick(ui::findForm<frmCaseDetailList>()->ProceedButton, Qt::Key_Space);
    EXPECT_FALSE(ui::findForm<frmCaseDetailList>());
}

} // namespace
