// Every window of CV whose box is checked when the focus leaves it, on both
// engines, closed with the focus in that box (or in its notes box, whose
// handler moves the default button): by Enter (OK, or Proceed), by Esc
// (Cancel), as it opens on a row that another workstation removed meanwhile
// ("Unable to re-read record"), and deleted as the program ends with it
// open. No check or handler runs on a window that is closing or going (the
// sanitizers stop at a handler that runs on a half-destroyed window).
#include "administration/UserMaint.h"
#include "administration/frmChangeWorkstationName.h"
#include "administration/frmOptions.h"
#include "agencies/AgencyWindows.h"
#include "agencies/frmAgencyMaint.h"
#include "cases/CaseWindows.h"
#include "cases/frmCaseMaint.h"
#include "clients/ClientWindows.h"
#include "clients/frmClientCriminalMaint.h"
#include "clients/frmClientList.h"
#include "clients/frmClientMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "clienttools/frmPhotoUsage.h"
#include "codetables/CodeTableWindows.h"
#include "codetables/frmCaseTypeMaint.h"
#include "codetables/frmClientTypeMaint.h"
#include "codetables/frmNoticeMaint.h"
#include "core/Session.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "notices/frmMMCreateNotices.h"
#include "notices/frmMMExportNotices.h"
#include "notices/frmMMMaintNotice.h"
#include "notices/frmMMRemoveNotices.h"
#include "payments/PaymentsWindows.h"
#include "payments/frmPaymentMaint.h"
#include "payments/frmRestitutionMaint.h"
#include "payments/frmRestitutionOrderMaint.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"
#include "reference/ReferenceWindows.h"
#include "reports/CriteriaDialogs.h"
#include "reports/frmUnregisteredByJurisdiction.h"
#include "scheduling/SchedulingWindows.h"
#include "scheduling/frmSchedClientMaint.h"
#include "scheduling/frmSchedQuickAddMaint.h"
#include "selectsort/frmSelectMaint.h"
#include "selectsort/frmSortMaint.h"
#include "statistics/frmRptCVR026.h"
#include "statistics/frmStatsWorksheets.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "FilledDatabase.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

using apptest::fillDatabase;

// A window with a checked box: how it opens (on a row of that ID, where it
// has one) and the box's name.
struct CheckedBox {
    const char* window;
    std::function<ui::Form*(int id)> open;
    const char* box;
    bool hasRow;
};

template <class F> ui::Form* detail(int id)
{
    auto& w = ui::form<F>();
    w.setOpenRequest(core::OpenRequest::record(id)
                         .with(core::Parent::ClientID, 1)
                         .with(core::Parent::CaseID, 1)
                         .with(core::Parent::OrderID, 1)
                         .with(core::Parent::AgencyID, 1)
                         .with(core::Parent::SkillID, 1)
                         .with(core::Parent::UserID, 1)
                         .with(core::Parent::QueryID, 1)
                         .with(core::Parent::WorkstationID, 1));
    return &w;
}

// A client's skill entry opened from the client (its skill may change).
ui::Form* clientSkill(int id)
{
    auto& w = ui::form<clients::frmClientSkillMaint>();
    w.setOpenRequest(core::OpenRequest::record(id).with(core::Parent::ClientID, 1));
    return &w;
}

// The client list searching by client type, whose list is then in use.
ui::Form* clientListByType(int)
{
    auto& w = ui::form<clients::frmClientList>();
    w.optType[1]->setChecked(true);
    return &w;
}

template <class F> ui::Form* queryLine(int id)
{
    ui::Form* w = detail<F>(id);
    static_cast<F*>(w)->setContext(selectsort::QueryContext::of(QStringLiteral("[Clients],[Cases]")));
    return w;
}

template <class F> ui::Form* dialog(int) { return &ui::form<F>(); }

const CheckedBox kCheckedBoxes[] = {
    {"client", detail<clients::frmClientMaint>, "Text4", true},
    {"client skill", clientSkill, "DataCombo1", true},
    {"criminal history", detail<clients::frmClientCriminalMaint>, "Text7", true},
    {"criminal history notes", detail<clients::frmClientCriminalMaint>, "Text2", true},
    {"case", detail<cases::frmCaseMaint>, "txtDocketNumber", true},
    {"agency", detail<agencies::frmAgencyMaint>, "Text8", true},
    {"work schedule", detail<scheduling::frmSchedClientMaint>, "Text11", true},
    {"quick add", detail<scheduling::frmSchedQuickAddMaint>, "Text11", true},
    {"fee payment", detail<payments::frmPaymentMaint>, "txtAmount", true},
    {"restitution order", detail<payments::frmRestitutionOrderMaint>, "txtTotalDue", true},
    {"restitution payment", detail<payments::frmRestitutionMaint>, "txtAmount", true},
    {"notice type", detail<codetables::frmNoticeMaint>, "Text6", true},
    {"client type", detail<codetables::frmClientTypeMaint>, "Text4", true},
    {"case type", detail<codetables::frmCaseTypeMaint>, "Text4", true},
    {"notice", detail<notices::frmMMMaintNotice>, "Text7", true},
    {"user", detail<administration::UserMaint>, "Check2", true},
    {"options", detail<administration::frmOptions>, "Text9", true},
    {"waiting list entry", detail<mainwindow::frmWaitingListMaint>, "dcPurpose", true},
    {"selection line", queryLine<selectsort::frmSelectMaint>, "Combo2", true},
    {"sort line", queryLine<selectsort::frmSortMaint>, "FieldCombo", true},
    {"client list", clientListByType, "DataCombo1", false},
    {"workstation name", dialog<administration::frmChangeWorkstationName>, "txtWorkstation", false},
    {"success analysis", dialog<statistics::frmRptCVR026>, "txtMinWage", false},
    {"processing statistics", dialog<statistics::frmStatsWorksheets>, "txtStart", false},
    {"create notices", dialog<notices::frmMMCreateNotices>, "txtTestDate", false},
    {"remove notices", dialog<notices::frmMMRemoveNotices>, "txtTestDate", false},
    {"export notices", dialog<notices::frmMMExportNotices>, "txtNoticeDate", false},
    {"photo usage", dialog<clienttools::frmPhotoUsage>, "txtCutoffDate", false},
    {"criteria dialog", dialog<reports::frmRptCVR022>, "txtStartDate", false},
    {"unregistered clients", dialog<reports::frmUnregisteredByJurisdiction>, "Text1", false},
};

class LeaveChecksTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        core::Session& s = core::session();
        s.UsersConnectionString = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        s.QueryConnectionString = newFileDatabase(QStringLiteral("CV_SANDS.MDB"));
        s.SystemConnectionString = newFileDatabase(QStringLiteral("VTSYS.MDB"));
        fillDatabase(s.MainConnectionString, schema::Database::Main);
        fillDatabase(s.UsersConnectionString, schema::Database::Users);
        fillDatabase(s.QueryConnectionString, schema::Database::Query);
        fillDatabase(s.SystemConnectionString, schema::Database::System);
        // a schedule and payments not posted yet: their dates and amounts can be typed in
        for (const char* table : {"Work Schedules", "Payments Received", "Restitution Received"})
            exec(QStringLiteral("UPDATE [%1] SET [When Posted] = NULL").arg(QLatin1String(table)));
        s.MainDatabaseFile = folder().file("CV.MDB");
        s.DataFolder = s.SystemDataFolder = folder().path() + u'/';
        s.SystemDatabaseFound = true;
        s.CurrentUserID = 1;
        s.CurrentWorkstationID = 1;
        s.IsAdministrator = true;
        s.LoggedOn = true;
        platform::clock().fixNow(QDateTime(QDate(2026, 12, 13), QTime(10, 30)));
        clients::RegisterClientWindows();
        cases::RegisterCaseWindows();
        reference::RegisterReferenceWindows();
        agencies::RegisterAgencyWindows();
        codetables::RegisterCodeTableWindows();
        scheduling::RegisterSchedulingWindows();
        mainwindow::RegisterMainWindowWindows();
        payments::RegisterPaymentsWindows();
        // whatever the windows ask on the way is answered as Esc answers it:
        // what is looked at here is how they go
        boxes().activate([](const QString&) {});
    }
    void TearDown() override
    {
        startUnattendedBoxes();
        ui::unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SessionDbTest::TearDown();
    }
    static ui::MsgBoxScript& boxes() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

    // Shows the window as the desktop does, with the focus put in the box
    // before its first activation loads it; the box, or null when the window
    // has closed.
    static QWidget* showWithFocusIn(ui::Form& w, const char* box)
    {
        auto* b = w.findChild<QWidget*>(QString::fromLatin1(box));
        EXPECT_NE(b, nullptr) << box;
        if (!b)
            return nullptr;
        b->setFocus();
        QPointer<ui::Form> alive(&w);
        w.show();
        w.activateWindow();
        // active, or closed as it loaded
        QTest::qWaitFor([&] { return !alive || !alive->isLoaded() || alive->isActiveWindow(); });
        if (auto* d = qobject_cast<core::DetailWindowBase*>(alive.data()))
            d->Form_Activate();
        QApplication::processEvents();
        if (!alive || !alive->isLoaded())
            return nullptr;
        b->setFocus();
        QApplication::processEvents();
        return b;
    }
    // The window is gone, and so is its object.
    static void expectGone(const QPointer<ui::Form>& w)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(w.isNull());
    }
};
INSTANTIATE_ENGINE_TESTS(LeaveChecksTest);

TEST_P(LeaveChecksTest, AWindowClosedWithTheFocusInACheckedBoxGoesWithoutTheCheck)
{
    for (const CheckedBox& c : kCheckedBoxes) {
        SCOPED_TRACE(c.window);
        for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
            SCOPED_TRACE(key == Qt::Key_Return ? "Enter" : "Esc");
            QPointer<ui::Form> w = c.open(1);
            QWidget* box = showWithFocusIn(*w, c.box);
            ASSERT_NE(box, nullptr) << "the window stays open";
            ASSERT_TRUE(w->isActiveWindow());
            ASSERT_TRUE(box->hasFocus());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            // a window that Enter did not close (a value it refused) goes with Esc
            if (w && w->isLoaded() && key == Qt::Key_Return && w->focusWidget())
                QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
            if (w && w->isLoaded())
                w->unload();
            expectGone(w);
        }
    }
}

// The program's end deletes the windows still open, without their unload.
TEST_P(LeaveChecksTest, AWindowDeletedAtTheProgramsEndGoesWithoutTheCheck)
{
    for (const CheckedBox& c : kCheckedBoxes) {
        SCOPED_TRACE(c.window);
        QPointer<ui::Form> w = c.open(1);
        QWidget* box = showWithFocusIn(*w, c.box);
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->hasFocus());
        const size_t before = boxes().shown().size();
        delete w.data();
        EXPECT_TRUE(w.isNull());
        EXPECT_EQ(boxes().shown().size(), before) << "nothing is said";
    }
}

TEST_P(LeaveChecksTest, AWindowOnARowRemovedElsewhereGoesWithoutTheCheck)
{
    for (const CheckedBox& c : kCheckedBoxes) {
        if (!c.hasRow)
            continue;
        SCOPED_TRACE(c.window);
        const size_t before = boxes().shown().size();
        QPointer<ui::Form> w = c.open(99);
        EXPECT_EQ(showWithFocusIn(*w, c.box), nullptr) << "the window closes as it loads";
        // the desktop gives the window back its activation, as it does once
        // the message box has gone, before the window itself has gone
        if (w)
            QApplication::setActiveWindow(w);
        QStringList said;
        for (size_t i = before; i < boxes().shown().size(); ++i)
            said << boxes().shown()[i].prompt;
        // "Unable to re-read record #99.", or the window's own words for it
        EXPECT_TRUE(said.join(u'|').contains(QStringLiteral("Unable to re"))) << said.join(u'|').toStdString();
        if (w && w->isLoaded())
            w->unload();
        expectGone(w);
    }
}

} // namespace
