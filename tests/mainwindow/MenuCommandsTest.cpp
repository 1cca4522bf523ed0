// The menu's own commands: report requests, the date prompt of Summary By
// Entry Person, posting's confirmation, the items not yet implemented and
// help; on both engines (the requests read the agency wording).
#include "MainWindowTest.h"

#include "mainwindow/CVMenu.h"
#include "mainwindow/Help.h"
#include "mainwindow/MenuTargets.h"
#include "mainwindow/ReportRequests.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/HelpKey.h"
#include "support/BuildPaths.h"
#include "support/NoOpener.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

using mainwindow::CVMenu;
using mainwindow::ReportRequest;

namespace {

// Report requests and opened pages end up in the two vectors instead of in a report window or a
// browser, in the order the menu made them, so a test reads the menu's effects from there. The
// share folder is the test's own copy, which lets a test take a report away without touching the
// build.
class MenuCommands : public mwtest::MainWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first: it points CORVANE_SHARE_DIR at the build's share folder, and the
        // setting further down must replace that value, not be replaced by it.
        MainWindowTest::SetUp();
        // the report files of the menu's requests, installed
        const QString share = folder().file(QStringLiteral("share"));
        QDir().mkpath(share + QStringLiteral("/reports"));
        // Opening for writing is enough to create each file, and the temporary QFile closes it
        // again at the end of the statement. The files stay empty, because the recorder below
        // takes the requests and no report is run from them.
        for (const char* f : {"cvr001.rpt", "cvr002.rpt", "cvr003.rpt", "cvr007.rpt", "cvr009.rpt", "cvr011.rpt",
                              "cvr013.rpt", "cvr024.rpt"})
            QFile(share + QStringLiteral("/reports/") + QString::fromLatin1(f)).open(QIODevice::WriteOnly);
        QFile::copy(testenv::buildPath(CORVANE_BUILD_SHARE "/CV.BMP"), share + QStringLiteral("/CV.BMP"));
        qputenv("CORVANE_SHARE_DIR", share.toLocal8Bit());
        mainwindow::registerReportRunner([this](const ReportRequest& r) { reports.push_back(r); });
        // Returning true tells the caller that the page was opened. A test that wants the failure
        // path installs an opener returning false.
        ui::setDesktopOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it is taken out before the fixture and its
        // vectors go.
        ui::setDesktopOpener({});
        MainWindowTest::TearDown();
    }
    // The form is not shown here, so no window event activates it and the activation is run by
    // hand.
    CVMenu& openMenu()
    {
        CVMenu& m = ui::form<CVMenu>();
        m.Form_Activate();
        return m;
    }
    std::vector<ReportRequest> reports;
    std::vector<QUrl> opened;
};

TEST_P(MenuCommands, ReportRequestsOfTheMenu)
{
    // The file has to go before the menu opens, as the item is expected to be disabled straight
    // after activation.
    QFile::remove(folder().file(QStringLiteral("share/reports/cvr002.rpt")));
    CVMenu& m = openMenu();
    EXPECT_FALSE(m.menuItem(QStringLiteral("GZ_ClientAddressList"))->isEnabled()) << "its report is not installed";
    m.chooseMenuItem(QStringLiteral("CV_Skills"));
    // An assertion that ends the test, since the next lines index reports[0] and an empty vector
    // has no such element.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].ReportTitle, QStringLiteral("Skills Listing"));
    // Only the end of the path is compared; the front is the temporary folder of this run.
    EXPECT_TRUE(reports[0].ReportSource.endsWith(QStringLiteral("/reports/cvr001.rpt")));
    EXPECT_EQ(reports[0].Tables, QStringLiteral("[Skills]"));
    EXPECT_EQ(reports[0].SelectInfo, QString());
    EXPECT_EQ(reports[0].SortInfo, QStringLiteral("{Skills.Description}"));
    EXPECT_EQ(reports[0].ConnectionString, connectionString());

    m.chooseMenuItem(QStringLiteral("CV_ActiveWorkers"));
    // Requests add up in the same vector, so the newest one is at the back. Unlike the skills
    // list, which selects everything with an empty text, this report carries a condition on its
    // own field.
    EXPECT_EQ(reports.back().SelectInfo, QStringLiteral("{Work_Schedules.Completed} = False"));

    // the agency address list follows the wording without a restart
    m.chooseMenuItem(QStringLiteral("GZ_AgencyAddressList"));
    EXPECT_EQ(reports.back().ReportTitle, QStringLiteral("Agency Address Listing"));
    setParameter("Agency_Name", db::Value(QStringLiteral("Work Site")));
    m.chooseMenuItem(QStringLiteral("GZ_AgencyAddressList"));
    // The same open menu has now given two titles: "Agency" while the test had stored no
    // Agency_Name, then "Work Site" once it was set. The wording is therefore read for each
    // request and not kept from the opening.
    EXPECT_EQ(reports.back().ReportTitle, QStringLiteral("Work Site Address Listing"));
}

TEST_P(MenuCommands, SummaryByEntryPersonAsksForADate)
{
    CVMenu& m = openMenu();
    {
        // The script has its own block, so that the second one below starts with an empty record
        // and its positions count from 0.
        ScriptedBoxes boxes;
        // An empty answer ends the prompt: no complaint about the date is scripted after it, and
        // no request is recorded.
        boxes.input(QString(), "Enter Date to Report:");
        m.chooseMenuItem(QStringLiteral("CV_ReceiptsByPerson"));
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Daily Receipts by Person"));
    }
    EXPECT_TRUE(reports.empty());

    ScriptedBoxes boxes;
    // One choice of the item leads to three boxes in this order: the prompt, the complaint, the
    // prompt again. 31/31/2024 fails whether the day or the month is read first.
    boxes.input(QStringLiteral("31/31/2024"), "Enter Date to Report:")
        .answer(ui::vbOK, "That is not a valid date. Please re-enter or cancel.")
        .input(QStringLiteral("2024-03-07"), "Enter Date to Report:");
    m.chooseMenuItem(QStringLiteral("CV_ReceiptsByPerson"));
    // Position 2 is the second prompt. It offers the rejected text again, so that the person can
    // correct it instead of typing it anew.
    EXPECT_EQ(boxes.shown()[2].defaultText, QStringLiteral("31/31/2024"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].ReportTitle, QStringLiteral("Daily Receipts by Person"));
    // The typed 2024-03-07 becomes year, month and day as plain numbers without leading zeros:
    // Date(2024,3,7).
    EXPECT_EQ(reports[0].SelectInfo, QStringLiteral("{Daily_Receipts.Date} = Date(2024,3,7)"));
}

TEST_P(MenuCommands, PostingNotYetImplementedAndHelp)
{
    int posting = 0;
    // Takes the place of the posting window and counts how often the menu gets that far.
    mainwindow::registerMenuTarget(QStringLiteral("frmCVPost"), [&] { ++posting; });
    CVMenu& m = openMenu();
    {
        ScriptedBoxes boxes;
        // The answers are used up in order: No for the first choice of posting, Yes for the
        // second, then one OK for each of the two export items. The two posting texts are
        // different parts of the confirmation.
        boxes.answer(ui::vbNo, "Posting requires that no one be using Corvane while it is processing.")
            .answer(ui::vbYes, "Do you wish to proceed at this time?")
            .answer(ui::vbOK, "Not yet implemented.")
            .answer(ui::vbOK, "Not yet implemented.");
        m.chooseMenuItem(QStringLiteral("CV_Posting"));
        EXPECT_EQ(posting, 0);
        m.chooseMenuItem(QStringLiteral("CV_Posting"));
        EXPECT_EQ(posting, 1);
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Confirm Posting"));
        m.chooseMenuItem(QStringLiteral("CV_ExportAgencies"));
        m.chooseMenuItem(QStringLiteral("CV_ExportClients"));
    }

    // no help known: nothing at all
    core::session().HelpFilePath.clear();
    // With an empty help path both items return without opening a page, and no box is scripted for
    // them either.
    m.chooseMenuItem(QStringLiteral("CV_Help_Whats_New"));
    m.chooseMenuItem(QStringLiteral("HelpContents"));
    EXPECT_TRUE(opened.empty());

    core::session().HelpFilePath = testenv::buildPath(CORVANE_BUILD_SHARE "/help/contents.html");
    m.chooseMenuItem(QStringLiteral("CV_Help_Whats_New"));
    m.chooseMenuItem(QStringLiteral("HelpContents"));
    m.chooseMenuItem(QStringLiteral("HelpSearch"));
    ASSERT_EQ(opened.size(), 3u);
    // HelpContents opens the help file itself, What's New goes by its context number, 730 giving
    // context-730.html, and HelpSearch ends at index.html. Only the file names are compared, as
    // the folder depends on the build.
    EXPECT_EQ(QFileInfo(opened[0].toLocalFile()).fileName(), QStringLiteral("context-730.html"));
    EXPECT_EQ(QFileInfo(opened[1].toLocalFile()).fileName(), QStringLiteral("contents.html"));
    EXPECT_EQ(QFileInfo(opened[2].toLocalFile()).fileName(), QStringLiteral("index.html"));
    // every context number the menus use has its page
    for (int context : {210, 220, 230, 240, 730, 85})
        EXPECT_TRUE(mainwindow::ShowHelpTopic(context)) << context;

    // no browser can be started: the person is told so
    ui::setDesktopOpener([](const QUrl&) { return false; });
    // Two boxes are scripted because each failed attempt is reported, not just the first.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "No web browser could be started to show the help page ");
    boxes.answer(ui::vbOK, "No web browser could be started to show the help page ");
    m.chooseMenuItem(QStringLiteral("HelpContents"));
    m.chooseMenuItem(QStringLiteral("HelpSearch"));
    EXPECT_EQ(boxes.shown().size(), 2u);
}

// The desktop's own opener, on a desktop where no program takes web pages:
// it starts, then ends with "no method available"; the person is told.
TEST_P(MenuCommands, HelpWithoutABrowserIsToldOnceTheOpenerGivesUp)
{
    core::session().HelpFilePath = testenv::buildPath(CORVANE_BUILD_SHARE "/help/contents.html");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "No web browser could be started to show the help page ");
    {
        testenv::NoOpener noOpener;
        // The result is true although no page will appear: the opener did start, and its failure
        // is known only when it ends.
        EXPECT_TRUE(mainwindow::ShowHelpContents());
    }
    // The message comes later, from the event loop, so the test keeps events running for up to ten
    // seconds until the box has been shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 1; }, 10000)) << "nothing was said";
    EXPECT_NE(boxes.texts().at(0).find("contents.html"), std::string::npos);
}

// F1 in a window opens its own page (its name's), the contents while it has
// none, or its context number's page; the other programs' F1 opens the help
// installed beside them.
TEST_P(MenuCommands, F1OpensTheWindowsOwnPage)
{
    const QString help = folder().file(QStringLiteral("help"));
    const QString installed = QString::fromLocal8Bit(qgetenv("CORVANE_SHARE_DIR")) + QStringLiteral("/help");
    // Both folders get pages of the same names, so only the folder in an opened address tells
    // which of the two F1 handlers answered.
    for (const QString& dir : {help, installed}) {
        QDir().mkpath(dir);
        for (const char* page : {"contents.html", "CVMenu.html", "context-85.html"})
            QFile(dir + u'/' + QString::fromLatin1(page)).open(QIODevice::WriteOnly);
    }
    core::session().HelpFilePath = help + QStringLiteral("/contents.html");
    // This handler looks beside HelpFilePath. The one installed near the end of the test takes
    // over from it and looks in the share folder's help.
    mainwindow::InstallHelpKey();
    CVMenu& m = openMenu();
    m.show();
    auto* grid = m.findChild<QAbstractItemView*>();
    ASSERT_NE(grid, nullptr);
    // The key goes to a child of the window. The page must still be that of the window around it,
    // CVMenu, and not one for the grid.
    grid->setFocus();

    QTest::keyClick(grid, Qt::Key_F1);
    // With the window's own page gone, the next F1 has to fall back to contents.html.
    QFile::remove(help + QStringLiteral("/CVMenu.html"));
    QTest::keyClick(grid, Qt::Key_F1);
    // A context number leads to its numbered page, here context-85.html; setting it back to 0
    // below makes the name count again.
    ui::setHelpContext(m, 85);
    QTest::keyClick(grid, Qt::Key_F1);
    ui::setHelpContext(m, 0);
    ui::installHelpKey();
    QTest::keyClick(grid, Qt::Key_F1);
    const std::vector<QUrl> expected = {QUrl::fromLocalFile(help + QStringLiteral("/CVMenu.html")),
                                        QUrl::fromLocalFile(help + QStringLiteral("/contents.html")),
                                        QUrl::fromLocalFile(help + QStringLiteral("/context-85.html")),
                                        QUrl::fromLocalFile(installed + QStringLiteral("/CVMenu.html"))};
    // Comparing the whole vector also proves that each of the four key presses opened exactly one
    // page.
    EXPECT_EQ(opened, expected);
}

INSTANTIATE_ENGINE_TESTS(MenuCommands);

} // namespace
