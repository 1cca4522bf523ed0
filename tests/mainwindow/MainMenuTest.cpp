// The main window's menu: gating for the user and the data source, the
// agency wording, registered targets, and the close guard; on both engines.
#include "MainWindowTest.h"

#include "core/DatabaseStructure.h"
#include "core/WindowClosing.h"
#include "mainwindow/CVMenu.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MenuTargets.h"
#include "mainwindow/MenuTree.h"
#include "mainwindow/SessionEnd.h"
#include "platform/ui/FormRegistry.h"
#include "reports/ReportWindows.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <QDir>
#include <QMenu>

using mainwindow::CVMenu;

namespace {

// Opens the main window as the program does and looks at its items by control name, the key shared
// by the menu table, the window and these tests.
class MainMenu : public mwtest::MainWindowTest {
protected:
    CVMenu& openMenu()
    {
        reports::RegisterReportWindows(); // as the program's main() does
        mainwindow::ShowMainWindow();
        CVMenu& m = ui::form<CVMenu>();
        // Activation works out captions and which items are enabled, so it is run by hand before a
        // test looks at them.
        m.Form_Activate();
        return m;
    }
    // This asks the action, not a widget, so the menu need not be open on the screen.
    static bool shown(CVMenu& m, const char* control) { return m.menuItem(QString::fromLatin1(control))->isVisible(); }
    static bool enabled(CVMenu& m, const char* control) { return m.menuItem(QString::fromLatin1(control))->isEnabled(); }
    static QString caption(CVMenu& m, const char* control) { return m.menuItem(QString::fromLatin1(control))->text(); }
    static bool mainLoaded() { return ui::isLoaded(QStringLiteral("CVMenu")); }
};

TEST_P(MainMenu, TheTreeWithItsCaptionsAndPlaces)
{
    CVMenu& m = openMenu();
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Corvane"));
    EXPECT_TRUE(core::session().MainWindowShown);
    // The window is compared with the table of items itself, so an item added to that table is
    // checked here without a change to the test.
    for (const mainwindow::MenuItem& item : mainwindow::menuItems()) {
        QAction* a = m.menuItem(QString::fromLatin1(item.control));
        ASSERT_NE(a, nullptr) << item.control;
        // Separators only have to exist; they have no caption to compare.
        if (item.action != mainwindow::MenuAction::Separator) {
            EXPECT_EQ(a->text(), QString::fromLatin1(item.caption)) << item.control;
        }
        // An empty parent marks an item without a submenu to look in, so for those the place is
        // not checked. The pointer itself must not be null.
        if (*item.parent) {
            EXPECT_TRUE(m.submenu(QString::fromLatin1(item.parent))->actions().contains(a)) << item.control;
        }
    }
    EXPECT_EQ(m.submenu(QStringLiteral("CVReporting"))->property("helpContext").toInt(), 220);
    EXPECT_EQ(m.submenu(QStringLiteral("CV_FeeReports"))->property("helpContext").toInt(), 220);
}

TEST_P(MainMenu, AdministratorItemsAndTheFileDatabaseUtilities)
{
    for (bool administrator : {false, true}) {
        core::session().IsAdministrator = administrator;
        // Reset so that the second pass sets the window up again for the other kind of user.
        core::session().MainWindowInitialized = false;
        CVMenu& m = openMenu();
        for (const char* c : {"CV_ApplicationSetup", "CV_Photo_Usage", "CV_LockQueue"})
            EXPECT_EQ(shown(m, c), administrator) << c;
        // the three utilities of a file database; not on the server
        for (const char* c : {"CV_Compact", "CV_ListCurrentUsers", "CV_ConfirmDataStructure"})
            EXPECT_EQ(shown(m, c), isSqlite()) << c;
        EXPECT_TRUE(shown(m, "CV_Current_Users"));
        // The window has to go between the passes; otherwise the administrator's pass would find
        // the one opened for an ordinary user.
        m.unload(ui::vbAppTaskManager);
    }
}

TEST_P(MainMenu, TheAgencyWordingRenamesTheMenusAtTheNextActivation)
{
    CVMenu& m = openMenu();
    EXPECT_EQ(caption(m, "CV_AgencyReports"), QStringLiteral("&Agency Reports"));
    EXPECT_EQ(caption(m, "CVAgencies"), QStringLiteral("&Agencies"));

    setParameter("Agency_Name_Menu", db::Value(QStringLiteral("&Work Site")));
    setParameter("Agency_Name_Menu_Plural", db::Value(QStringLiteral("&Work Sites")));
    // The new wording is in the database by now, but the captions change only when the window is
    // activated again.
    EXPECT_EQ(caption(m, "CVAgencies"), QStringLiteral("&Agencies"));
    m.Form_Activate();
    // The singular gets " Reports" added, giving "&Work Site Reports"; the three items below take
    // the plural as it stands.
    EXPECT_EQ(caption(m, "CV_AgencyReports"), QStringLiteral("&Work Site Reports"));
    for (const char* c : {"CVAgencies", "CV_CombineAgencies", "CV_ExportAgencies"})
        EXPECT_EQ(caption(m, c), QStringLiteral("&Work Sites")) << c;
}

TEST_P(MainMenu, ItemsOfWindowsNotRegisteredAreDisabled)
{
    CVMenu& m = openMenu();
    // Nothing has registered a target for the client list yet; that happens further down, and the
    // item must follow.
    EXPECT_FALSE(enabled(m, "CVClients"));
    // the report window and every report file of the menu are installed; the
    // Daily Action Report, the Hours Worked Summary and the criteria dialogs
    // have their launchers
    for (const char* c : {"CV_ActiveWorkers",
                          "CV_Cases_CaseList",
                          "CV_JurisdictionListing",
                          "CV_ReceiptsByPerson",
                          "CV_RptProbationOfficers",
                          "CV_Skills",
                          "GZ_AgencyAddressList",
                          "GZ_ClientAddressList",
                          "CV_DailyAction",
                          "CV_MM_SNoticeList",
                          "CV_HoursWorkedSummary",
                          "CV_HoursWorkedDetail",
                          "CV_CasesByCountyRpt",
                          "CV_NewCaseProofing",
                          "CV_RptNotices",
                          "CV_RecordsCheckListing",
                          "CV_RptCVR021",
                          "CV_ReferralTypes",
                          "CV_Registered_By_Interviewer",
                          "CV_Unregistered_By_Jurisdiction",
                          "RptWorkSchedulesDue",
                          "CV_PoliceRecordsCheck",
                          "CV_ReceiptBookListing",
                          "CV_DailyPaymentDetail",
                          "CV_RestitutionDaily",
                          "CV_RestitutionTypeSummary"})
        EXPECT_TRUE(enabled(m, c)) << c;
    EXPECT_FALSE(enabled(m, "CV_RptCVR026")); // its window's library is not linked here
    makeTables(schema::Database::Main, connectionString(), {"Case Types"});
    // The first two choices open a criteria window of their own, while the notice list goes
    // straight to the common report window.
    m.chooseMenuItem(QStringLiteral("CV_HoursWorkedSummary"));
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmRptCVR004")));
    m.chooseMenuItem(QStringLiteral("CV_ReceiptBookListing"));
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmRptCVR022")));
    m.chooseMenuItem(QStringLiteral("CV_MM_SNoticeList"));
    EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmCrystalXI")));
    EXPECT_TRUE(enabled(m, "CVExit"));
    EXPECT_TRUE(enabled(m, "CV_ExportClients"));

    int opened = 0;
    mainwindow::registerMenuTarget(QStringLiteral("frmClientList"), [&] { ++opened; });
    // With targets in place for these two, the only things that can still keep their items
    // disabled are the missing word processor and the ethnicity option checked below.
    mainwindow::registerMenuTarget(QStringLiteral("frmCaseDocumentTypesList"), [] {});
    mainwindow::registerMenuTarget(QStringLiteral("frmEthnicitiesList"), [] {});
    // Registering a target does not touch the menu by itself; the items are worked out again at
    // activation.
    m.Form_Activate();
    EXPECT_TRUE(enabled(m, "CVClients"));
    m.chooseMenuItem(QStringLiteral("CVClients"));
    EXPECT_EQ(opened, 1);

    // the word processor and the ethnicity option
    EXPECT_FALSE(enabled(m, "CV_Case_Document_Types"));
    EXPECT_FALSE(enabled(m, "CV_Types_Of_Ethnicities"));
    core::session().WordVersion = QStringLiteral("LibreOffice 7.4");
    setParameter("Track_Ethnicity", db::Value(true));
    m.Form_Activate();
    EXPECT_TRUE(enabled(m, "CV_Case_Document_Types"));
    EXPECT_TRUE(enabled(m, "CV_Types_Of_Ethnicities"));
}

TEST_P(MainMenu, ExitWithAnotherWindowOpenIsRefused)
{
    CVMenu& m = openMenu();
    // A bare form with a name is enough to count as an open window.
    auto* other = new ui::Form(QStringLiteral("frmClientList"));
    other->hide(); // hidden windows count too
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You cannot close the Corvane Main Menu without closing all other forms first.");
        m.chooseMenuItem(QStringLiteral("CVExit"));
    }
    EXPECT_TRUE(mainLoaded());

    // posting lets it close, and so does the end of the desktop session
    core::session().PostingInProgress = true;
    m.chooseMenuItem(QStringLiteral("CVExit"));
    EXPECT_FALSE(mainLoaded());
    EXPECT_FALSE(core::session().MainWindowShown);
    // Cleared again so that the guard is back in force for the two closes that follow.
    core::session().PostingInProgress = false;

    CVMenu& again = openMenu();
    // Again the other window is still loaded, and this time the reason passed to unload() lets the
    // close through.
    EXPECT_TRUE(again.unload(ui::vbAppWindows));
    other->unload();
    // With no other window left, a plain Exit closes the menu without any flag or special reason.
    CVMenu& last = openMenu();
    last.chooseMenuItem(QStringLiteral("CVExit"));
    EXPECT_FALSE(mainLoaded());
}

TEST_P(MainMenu, TheEndOfTheSessionClosesEveryWindowAndWritesTheTimeOut)
{
    makeTables(schema::Database::Users, users_, {"Access Log"});
    db::Connection u;
    u.Open(users_);
    u.Execute(QStringLiteral("INSERT INTO [Access Log] ([User ID], [Time In]) VALUES (7, ?)"), {db::Value(at(8, 0))});
    // The session remembers which log row belongs to this sign-on; the time out is written to that
    // row.
    core::session().AccessLogID = int(u.LastInsertId());
    core::InstallWindowHooks();
    platform::clock().fixNow(at(17, 30));

    openMenu().show();
    (new ui::Form(QStringLiteral("frmClientList")))->show();
    // No answers are scripted, as the end of the session asks nothing, and the open client list
    // does not hold it up as it would hold up Exit.
    mainwindow::CloseForSessionEnd(ui::vbAppTaskManager);
    EXPECT_TRUE(ui::loadedForms().empty());
    // The connection opened at the start is still there, so the row can be read after all windows
    // have gone.
    EXPECT_EQ(u.QueryValue(QStringLiteral("SELECT [Time Out] FROM [Access Log]")).toDateTime(), at(17, 30));
}

TEST_P(MainMenu, ApplicationTerminatedEndsTheProgramWithTheMainWindowOpen)
{
    core::InstallWindowHooks();
    core::session().IsAdministrator = true; // no rebuild question either
    // An administrator with a queued item would be asked about a rebuild at a normal exit. This
    // sets up that very case, so the single box counted below proves that the question is skipped.
    exec(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Creation_Date) VALUES ('Agencies', 5, ?)"),
         {db::Value(at(14, 0))});
    openMenu().show();
    (new ui::Form(QStringLiteral("frmClientList")))->show();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Application terminated.");
    // The folder does not exist, so the compaction cannot succeed and the program ends with its
    // message.
    core::CompactJetDatabase(QDir::temp().filePath(QStringLiteral("corvane-no-such-folder/CV.MDB")), QStringLiteral("CV"), false);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(ui::loadedForms().empty());
    EXPECT_TRUE(core::ProgramEnding());
}

// The contrast between the menu bar's empty end and the strongest pixel of
// its captions (1 to 21).
double captionContrast(QMenuBar* bar)
{
    // grab() paints the bar into an image, so the colours measured are those really drawn and not
    // those of the palette.
    const QImage image = bar->grab().toImage();
    // Each channel is made linear and then weighted, green most and blue least; black gives 0 and
    // white gives 1.
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    // Three pixels from the right edge at half height lies beyond the captions, so this pixel is
    // plain background.
    const double background = luminance(image.pixel(image.width() - 3, image.height() / 2));
    // Two equal tones have a ratio of 1, the lowest possible, so a bar without readable captions
    // would return 1.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x) {
            const double l = luminance(image.pixel(x, y));
            // The lighter tone is always on top, so dark text on light and light text on dark are
            // measured alike. The 0.05 keeps the divisor above zero: white against black gives
            // 1.05 / 0.05 = 21.
            best = std::max(best, (std::max(l, background) + 0.05) / (std::min(l, background) + 0.05));
        }
    return best;
}

TEST_P(MainMenu, TheMenuBarIsReadableInBothLayouts)
{
    for (const bool waitingList : {false, true}) {
        SCOPED_TRACE(waitingList ? "waiting-list layout" : "picture layout");
        // The layout is chosen from this parameter, so it is set before the window opens, and the
        // window is unloaded at the end of each pass.
        setParameter("Use_Waiting_List", db::Value(waitingList));
        CVMenu& m = openMenu();
        m.show();
        QMenuBar* bar = m.menuBar();
        // Neither layout may give the bar colours of its own: both must match what the application
        // uses for a menu bar.
        EXPECT_EQ(bar->palette().color(QPalette::Window), QApplication::palette(bar).color(QPalette::Window));
        EXPECT_EQ(bar->palette().color(QPalette::ButtonText), QApplication::palette(bar).color(QPalette::ButtonText));
        EXPECT_GE(captionContrast(bar), 4.5);
        m.unload();
    }
}

// The clock stands at 15:00 on 13 December 2026 and the user is an administrator, so whether a
// typed time is past or future is settled in advance.
class RebuildSchedule : public MainMenu {
protected:
    void SetUp() override
    {
        MainMenu::SetUp();
        core::session().IsAdministrator = true;
        platform::clock().fixNow(at(15, 0, 0));
    }
    // One row is enough for the question to come up at exit; it dates from an hour before the
    // fixed time.
    void queueAgency()
    {
        exec(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID, Creation_Date) VALUES "
                            "('Agencies', 5, ?)"),
             {db::Value(at(14, 0))});
    }
    // Like the other column helpers this puts the name into the SQL text, so it takes literals
    // only. The settings are read from the row with ID 1.
    db::Value parameter(const char* column)
    {
        return value(QStringLiteral("SELECT ") + QString::fromLatin1(column) + QStringLiteral(" FROM [Parameters] WHERE ID = 1"));
    }
};

TEST_P(RebuildSchedule, AnAdministratorWithAQueueIsAskedForAFutureTime)
{
    queueAgency();
    CVMenu& m = openMenu();
    {
        ScriptedBoxes boxes;
        // Each refusal brings the input back. "soon" cannot be read, Cancel gives an empty text,
        // 14:59 is one minute before the fixed clock, and 22:30 is accepted. Only then comes the
        // offer to start the program, which is declined here.
        boxes.answer(ui::vbYes, "There are items in the disqualification rebuild queue.")
            .input(QStringLiteral("soon"), "Enter the date and time you wish the rebuild to begin: ")
            .answer(ui::vbOK, "That is an invalid date and time.")
            .input(QString(), "Enter the date and time") // Cancel is no answer either
            .answer(ui::vbOK, "That is an invalid date and time.")
            .input(QStringLiteral("2026-12-13 14:59"), "Enter the date and time")
            .answer(ui::vbOK, "You must be a date and time in the future.")
            .input(QStringLiteral("2026-12-13 22:30"), "Enter the date and time")
            .answer(ui::vbNo, "Do you wish to start the rebuild program now on this workstation?");
        m.chooseMenuItem(QStringLiteral("CVExit"));
        // Box 0 is the question about the queue, so index 1 is the first request for a time.
        EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Rebuild Start Time"));
    }
    EXPECT_FALSE(mainLoaded());
    // The schedule is stored although the start on this workstation was declined; the two answers
    // are independent.
    EXPECT_EQ(parameter("Next_Rebuild_Requested_By").toInt(), 7);
    EXPECT_EQ(parameter("Next_Disqualifications_Rebuild").toDateTime(), at(22, 30));

    // the next administrator only hears of it
    CVMenu& next = openMenu();
    // The queue and the clock are unchanged, but 22:30 is stored and still ahead of 15:00, so one
    // message replaces the whole series of questions.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Disqualification rebuild already scheduled for ");
    next.chooseMenuItem(QStringLiteral("CVExit"));
    EXPECT_FALSE(mainLoaded());
}

TEST_P(RebuildSchedule, NothingIsAskedWithAnEmptyQueueOrOfOtherUsers)
{
    // The user is an administrator here but the queue is empty; afterwards the queue is filled and
    // the user is not one. Either condition alone must not bring up a question.
    openMenu().chooseMenuItem(QStringLiteral("CVExit"));
    EXPECT_FALSE(mainLoaded());

    queueAgency();
    core::session().IsAdministrator = false;
    openMenu().chooseMenuItem(QStringLiteral("CVExit"));
    EXPECT_FALSE(mainLoaded());
    EXPECT_TRUE(parameter("Next_Rebuild_Requested_By").isNull());
}

TEST_P(RebuildSchedule, StartingTheProcessorIsOfferedAndItsAbsenceReported)
{
    queueAgency();
    CVMenu& m = openMenu();
    ScriptedBoxes boxes;
    // Six in the morning is an earlier hour than the fixed 15:00 but on the next day, so it passes
    // only if date and time are compared together.
    boxes.answer(ui::vbYes, "There are items")
        .input(QStringLiteral("2026-12-14 06:00"), "Enter the date")
        .answer(ui::vbYes, "Do you wish to start the rebuild program now")
        .answer(ui::vbOK, "File not found");
    m.chooseMenuItem(QStringLiteral("CVExit"));
    EXPECT_FALSE(mainLoaded()) << "the close goes on";
    // The time was stored before the start was tried, so the failure to find the program does not
    // undo the schedule.
    EXPECT_EQ(parameter("Next_Disqualifications_Rebuild").toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(6, 0)));
}

INSTANTIATE_ENGINE_TESTS(MainMenu);
INSTANTIATE_ENGINE_TESTS(RebuildSchedule);

} // namespace
