// Every detail window of CV on a 1280x800 screen (tests/apps/screen-1280x800.json)
// with its longest texts: the names, addresses and other texts of the rows it
// shows fill their columns to the full width. Each window opens inside the
// screen's available area, leaving room for a title bar, and shows OK and
// Cancel and every control inside itself.
//
// CORVANE_FIT_SHOTS=<folder> saves each window as a picture there.
#include "administration/UserMaint.h"
#include "administration/WorkstationMaint.h"
#include "administration/frmAccessMaint.h"
#include "administration/frmOptions.h"
#include "agencies/AgencyWindows.h"
#include "agencies/frmAgencyMaint.h"
#include "agencies/frmAgencySkillMaint.h"
#include "cases/CaseWindows.h"
#include "cases/frmCaseCodesMaint.h"
#include "cases/frmCaseMaint.h"
#include "clients/ClientWindows.h"
#include "clients/frmBlacklistMaint.h"
#include "clients/frmClientCriminalMaint.h"
#include "clients/frmClientMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "codetables/CodeEntryWindow.h"
#include "codetables/CodeTableWindows.h"
#include "codetables/frmCaseDocumentTypeMaint.h"
#include "codetables/frmCaseTypeMaint.h"
#include "codetables/frmClientTypeMaint.h"
#include "codetables/frmNoticeMaint.h"
#include "core/Session.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "payments/PaymentsWindows.h"
#include "payments/frmPaymentMaint.h"
#include "payments/frmRestitutionMaint.h"
#include "payments/frmRestitutionOrderMaint.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Currency.h"
#include "platform/ui/FormRegistry.h"
#include "reference/ReferenceWindows.h"
#include "reference/frmChargeMaint.h"
#include "reference/frmCourtMaint.h"
#include "reference/frmJurisdictionMaint.h"
#include "reference/frmOfficeLocationMaint.h"
#include "reference/frmProbationOfficerMaint.h"
#include "reference/frmSkillsMaint.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/frmSchedClientMaint.h"
#include "scheduling/frmSchedQuickAddMaint.h"
#include "schema/Schema.h"
#include "support/TestEnv.h"

#include "FilledDatabase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using apptest::fillDatabase;

// What a window manager's title bar and frame take above the window.
constexpr int kTitleBar = 32;

// Each test gets a fresh fixture: SetUp builds and fills four database files and points the
// session at them, check opens one window after another on row 1, and expectFits measures each
// while it is on the screen. No check presses OK, so the windows of one test can share the same
// filled rows.
class WindowFit : public ::testing::Test {
protected:
    // The session and its databases must be complete before the first check, because the windows
    // find their data through core::session().
    void SetUp() override
    {
        const QString folder = folder_.path();
        // Creates the database file first and then hands back the connection string that opens it;
        // fillDatabase relies on the file being there. Each call needs its own name, since the
        // name alone tells the four files apart.
        auto file = [&](const char* name) {
            const QString path = folder + u'/' + QString::fromLatin1(name);
            db::CreateDatabaseFile(path);
            return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
        };
        core::Session& s = core::session();
        s.MainConnectionString = file("CV.MDB");
        s.UsersConnectionString = file("CV_USERS.MDB");
        s.QueryConnectionString = file("CV_SANDS.MDB");
        s.SystemConnectionString = file("VTSYS.MDB");
        // Creates the tables as well as the rows. A text column 50 wide gets exactly 50
        // characters, so its control has to show the longest value that the column can hold.
        fillDatabase(s.MainConnectionString, schema::Database::Main);
        fillDatabase(s.UsersConnectionString, schema::Database::Users);
        fillDatabase(s.QueryConnectionString, schema::Database::Query);
        fillDatabase(s.SystemConnectionString, schema::Database::System);
        s.MainDatabaseFile = folder + QStringLiteral("/CV.MDB");
        // The folder path comes without a closing slash, as the joins above show, so one is added
        // here for both folders.
        s.DataFolder = s.SystemDataFolder = folder + u'/';
        s.SystemDatabaseFound = true;
        s.setDialect(true);
        // No logon runs in this test, so its results are set by hand. The two IDs are 1 because
        // that is the only row fillDatabase puts in each table.
        s.CurrentUserName = QStringLiteral("ANN");
        s.CurrentUserID = 1;
        s.CurrentWorkstationName = QStringLiteral("WS1");
        s.CurrentWorkstationID = 1;
        s.IsAdministrator = true;
        s.LoggedOn = true;
        // The same moment that fillDatabase writes into the date columns, so the rows are dated
        // exactly now and the windows look the same on whatever day the test runs.
        platform::clock().fixNow(QDateTime(QDate(2026, 12, 13), QTime(10, 30)));
        platform::clock().setSpeedFactor(0);
        clients::RegisterClientWindows();
        cases::RegisterCaseWindows();
        reference::RegisterReferenceWindows();
        agencies::RegisterAgencyWindows();
        codetables::RegisterCodeTableWindows();
        scheduling::RegisterSchedulingWindows();
        mainwindow::RegisterMainWindowWindows();
        payments::RegisterPaymentsWindows();
        // An unset variable gives an empty string, which turns the pictures off.
        shots_ = qEnvironmentVariable("CORVANE_FIT_SHOTS");
        if (!shots_.isEmpty())
            QDir().mkpath(shots_);
    }

    // Opens F on row 1 (every parent row 1) as an opener does, and checks it.
    template <class F> void check(const char* okName, const char* cancelName)
    {
        auto& w = ui::form<F>();
        SCOPED_TRACE(w.objectName().toStdString());
        // The request has to be in place before the window is shown, since the first activation
        // loads the row. Every window gets the same set of parents, so one template serves them
        // all.
        w.setOpenRequest(core::OpenRequest::record(1)
                             .with(core::Parent::ClientID, 1)
                             .with(core::Parent::CaseID, 1)
                             .with(core::Parent::OrderID, 1)
                             .with(core::Parent::AgencyID, 1)
                             .with(core::Parent::SkillID, 1)
                             .with(core::Parent::UserID, 1)
                             .with(core::Parent::WorkstationID, 1));
        w.show();
        w.activateWindow();
        QTest::qWaitForWindowExposed(&w);
        // Called directly, so that loading does not hang on the desktop delivering an activation.
        // The events processed next let pending layout work finish, so the sizes measured are
        // those with the long texts in place.
        w.Form_Activate();
        QApplication::processEvents();
        // Guards the reference w: a window that closed while loading must not be touched again. A
        // failure leaves only this check, and the test goes on with its next window.
        ASSERT_TRUE(ui::findForm<F>()) << "the window closed as it loaded";
        expectFits(w, okName, cancelName);
        // Reached even when expectFits has failed, so a window that does not fit still leaves its
        // picture.
        if (!shots_.isEmpty())
            w.grab().save(shots_ + u'/' + w.objectName() + QStringLiteral(".png"));
        if (ui::findForm<F>())
            w.unload();
        QApplication::processEvents();
    }

    static void expectFits(QWidget& w, const char* okName, const char* cancelName)
    {
        const QRect area = w.screen()->availableGeometry();
        // On any larger screen the limits below would pass too easily, so a wrong screen stops the
        // measuring at once.
        ASSERT_EQ(w.screen()->geometry(), QRect(0, 0, 1280, 800)) << "the test's screen";
        const QRect frame = w.frameGeometry();
        const QString size =
            QStringLiteral("%1x%2 at %3,%4").arg(frame.width()).arg(frame.height()).arg(frame.x()).arg(frame.y());
        // The least size the layout asks for is tested apart from the actual size, because a
        // window can be shown smaller than its contents need. With 800 pixels of height available,
        // 768 passes and 769 fails, as 32 are kept for the title bar.
        EXPECT_LE(w.minimumSizeHint().width(), area.width()) << size.toStdString();
        EXPECT_LE(w.minimumSizeHint().height() + kTitleBar, area.height()) << size.toStdString();
        EXPECT_LE(frame.width(), area.width()) << size.toStdString();
        EXPECT_LE(frame.height() + kTitleBar, area.height()) << size.toStdString();
        // Size alone is not enough: a window 1000 wide that opens at x 400 would end at 1400,
        // beyond a screen 1280 wide.
        EXPECT_TRUE(area.contains(frame)) << "opens outside the screen's area: " << size.toStdString();
        for (const char* name : {okName, cancelName}) {
            if (!name)
                continue;
            auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            if (!b->isVisibleTo(&w))
                continue; // OK of a read-only window
            // A button may sit in a nested panel, and its own position counts from that panel. At
            // 10,5 in a panel at 100,700 it lies at 110,705 of the window.
            const QRect at(b->mapTo(&w, QPoint(0, 0)), b->size());
            EXPECT_TRUE(w.rect().contains(at)) << name << " lies outside the window";
            EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << name << " lies off the screen";
        }
        for (QWidget* c : w.findChildren<QWidget*>()) {
            // Controls on a hidden panel or page are passed over, and so are child widgets that
            // are windows themselves, which need not lie inside this one.
            if (!c->isVisibleTo(&w) || c->isWindow())
                continue;
            const QRect at(c->mapTo(&w, QPoint(0, 0)), c->size());
            // One pixel over each edge is tolerated: a control starting at x -1 passes, one at -2
            // fails.
            EXPECT_TRUE(w.rect().adjusted(-1, -1, 1, 1).contains(at))
                << c->metaObject()->className() << " " << c->objectName().toStdString() << " at " << at.x() << "," << at.y()
                << " " << at.width() << "x" << at.height();
        }
    }

    testenv::TestFolder folder_;
    QString shots_;
};

TEST_F(WindowFit, ClientsCasesAndTheirEntries)
{
    check<clients::frmClientMaint>("OkButton", "CancelButton");
    check<clients::frmBlacklistMaint>("OkButton", "CancelButton");
    check<clients::frmClientSkillMaint>("OkButton", "CancelButton");
    check<clients::frmClientCriminalMaint>("OkButton", "CancelButton");
    check<cases::frmCaseMaint>("OkButton", "CancelButton");
    check<cases::frmCaseCodesMaint>("OkButton", "CancelButton");
    // This window spells its OK button differently, and findChild matches names by exact case.
    check<mainwindow::frmWaitingListMaint>("OKButton", "CancelButton");
}

// Unlike LeaveChecksTest, nothing clears When Posted here, so schedules and payments are measured
// as fillDatabase left them.
TEST_F(WindowFit, AgenciesSchedulesAndPayments)
{
    check<agencies::frmAgencyMaint>("OkButton", "CancelButton");
    check<agencies::frmAgencySkillMaint>("OkButton", "CancelButton");
    check<scheduling::frmSchedClientMaint>("OkButton", "CancelButton");
    check<scheduling::frmSchedQuickAddMaint>("OkButton", "CancelButton");
    check<payments::frmPaymentMaint>("OkButton", "CancelButton");
    check<payments::frmRestitutionOrderMaint>("OkButton", "CancelButton");
    check<payments::frmRestitutionMaint>("OkButton", "CancelButton");
}

TEST_F(WindowFit, ReferenceAndCodeTables)
{
    check<reference::frmSkillsMaint>("OkButton", "CancelButton");
    check<reference::frmChargeMaint>("OkButton", "CancelButton");
    check<reference::frmCourtMaint>("OkButton", "CancelButton");
    check<reference::frmProbationOfficerMaint>("OkButton", "CancelButton");
    check<reference::frmOfficeLocationMaint>("OkButton", "CancelButton");
    check<reference::frmJurisdictionMaint>("OkButton", "CancelButton");
    check<codetables::frmCaseDocumentTypeMaint>("OkButton", "CancelButton");
    check<codetables::frmCaseTypeMaint>("OkButton", "CancelButton");
    check<codetables::frmNoticeMaint>("OkButton", "CancelButton");
    check<codetables::frmClientTypeMaint>("OkButton", "CancelButton");
    check<codetables::frmCaseClassMaint>("OkButton", "CancelButton");
    check<codetables::frmEthnicityMaint>("OkButton", "CancelButton");
    check<codetables::frmPaymentTypesMaint>("OkButton", "CancelButton");
    check<codetables::frmSentencingTypeMaint>("OkButton", "CancelButton");
    check<codetables::frmRestitutionTypesMaint>("OkButton", "CancelButton");
    check<codetables::frmCompletionMaint>("OkButton", "CancelButton");
    check<codetables::frmPurposeMaint>("OkButton", "CancelButton");
}

TEST_F(WindowFit, Administration)
{
    check<administration::UserMaint>("OkButton", "CancelButton");
    check<administration::WorkstationMaint>("OkButton", "CancelButton");
    // The null name makes expectFits skip the OK button; any other name must be found or the check
    // fails.
    check<administration::frmAccessMaint>(nullptr, "CancelButton"); // a view: Cancel only
    check<administration::frmOptions>("OkButton", "CancelButton");
}

} // namespace
