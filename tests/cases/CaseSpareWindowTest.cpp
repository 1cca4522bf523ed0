// The case window made ahead while the program is idle (a spare) against the
// one made at the click: the same pictures on every tab, the settings and
// rights of the moment it is taken, and never among the loaded windows.
#include "CaseWindowTest.h"
#include "support/ScreenFit.h"
#include "support/TabPictures.h"

#include "core/Openers.h"
#include "core/Session.h"
#include "core/WindowClosing.h"
#include "platform/ui/MsgBox.h"

#include <map>

namespace {

using casetest::CaseWindowTest;

enum class Path { AtTheClick, Spare };
const char* name(Path p) { return p == Path::Spare ? "spare" : "at the click"; }

class CaseSpareWindow : public CaseWindowTest {
protected:
    void SetUp() override
    {
        CaseWindowTest::SetUp();
        QApplication::setCursorFlashTime(0); // a text cursor drawn the same in every picture
        client = addClient("Pat", "Doe");
        insert(QStringLiteral("Restitution Types"), {{"Description", db::Value("Damages")}});
        caseId = addFullCase(client, {{"Docket Number", db::Value("26-CR-0212")},
                                      {"Hours Assigned", db::Value(24)},
                                      {"Total Fee", money("150")},
                                      {"Fee Balance Due", money("90")},
                                      {"Total Restitution", money("250")},
                                      {"Restitution Balance Due", money("250")},
                                      {"Notes", db::Value("Call before noon.")}});
        pay(caseId, "60");
    }
    void TearDown() override
    {
        QApplication::setCursorFlashTime(1000);
        CaseWindowTest::TearDown();
    }

    // Opens the case as the opener does and activates it.
    cases::frmCaseMaint* show()
    {
        int row = 0;
        EXPECT_TRUE(core::ShowDetail<cases::frmCaseMaint>(
            nullptr, core::OpenRequest::record(caseId).with(core::Parent::ClientID, client), row, true));
        cases::frmCaseMaint* w = window();
        if (w)
            w->Form_Activate();
        EXPECT_EQ(spare(), nullptr) << "none left once one is taken (the idle step is not run)";
        return w;
    }
    // The same with the window made at the click, or taken as the spare the
    // idle step made just before.
    cases::frmCaseMaint* openBy(Path path)
    {
        if (path == Path::Spare)
            makeSpare();
        const ui::Form* ahead = spare();
        cases::frmCaseMaint* w = show();
        EXPECT_NE(w, nullptr);
        EXPECT_EQ(w && w == ahead, path == Path::Spare) << name(path);
        return w;
    }
    static ui::Form* spare() { return ui::spareForms().spare(typeid(cases::frmCaseMaint)); }

    int client = 0;
    int caseId = 0;
};
INSTANTIATE_ENGINE_TESTS(CaseSpareWindow);

TEST_P(CaseSpareWindow, EveryTabShowsTheSameWhetherMadeAtTheClickOrAhead)
{
    std::map<Path, testenv::TabPictures> shown;
    for (Path path : {Path::AtTheClick, Path::Spare}) {
        cases::frmCaseMaint* w = openBy(path);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->editing());
        EXPECT_EQ(w->windowTitle(), "Case Detail for Pat Doe, Docket # 26-CR-0212");
        shown[path] = testenv::PicturesOfTabs(*w, *w->controls().SSIndexTab1, [w] { w->tabGrids().LoadCaseTabGrid(); });
        w->CancelButton_Click();
        ASSERT_EQ(window(), nullptr);
        EXPECT_EQ(locks(), 0);
    }
    // the money tabs shown with the rest
    testenv::ExpectSamePictures(shown[Path::AtTheClick], shown[Path::Spare], 5);
}

// The spare is made with one set of settings and rights and taken under
// another: what it shows is what the moment of taking says.
TEST_P(CaseSpareWindow, SettingsAndRightsChangedAfterTheMakingShowAtTheTaking)
{
    struct Case {
        bool waitingList, administrator, fileNumber;
    };
    const Case table[] = {{true, true, true}, {false, false, false}, {true, false, true}, {false, true, false}};
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "waiting list " << c.waitingList << ", administrator " << c.administrator);
        setParameter("Use_Waiting_List", db::Value(!c.waitingList));
        setParameter("Use File Number", db::Value(!c.fileNumber));
        core::session().IsAdministrator = !c.administrator;
        makeSpare();
        setParameter("Use_Waiting_List", db::Value(c.waitingList));
        setParameter("Use File Number", db::Value(c.fileNumber));
        core::session().IsAdministrator = c.administrator;
        cases::frmCaseMaint* w = openBy(Path::Spare);
        ASSERT_NE(w, nullptr);
        const auto& k = w->controls();
        EXPECT_EQ(k.cmdWaiting->isVisibleTo(w), c.waitingList);
        EXPECT_EQ(k.cmdTransfer->isVisibleTo(w), c.administrator);
        EXPECT_EQ(k.txtFileNumber->isVisibleTo(w), c.fileNumber);
        w->CancelButton_Click();
        ASSERT_EQ(window(), nullptr);
    }
}

TEST_P(CaseSpareWindow, TheSpareIsNeverAmongTheLoadedWindowsAndTheNextIsMadeAtTheClickWhenNoneIsReady)
{
    makeSpare();
    ui::Form* ahead = spare();
    ASSERT_NE(ahead, nullptr);
    const auto unseen = [&] {
        EXPECT_FALSE(ahead->isLoaded());
        EXPECT_FALSE(ahead->isVisible());
        const std::vector<ui::Form*> loaded = ui::loadedForms();
        EXPECT_EQ(std::count(loaded.begin(), loaded.end(), ahead), 0);
    };
    unseen();
    EXPECT_EQ(window(), nullptr);
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmCaseMaint")));

    // taken by the first opening; a second spare made meanwhile stays unseen
    cases::frmCaseMaint* first = openBy(Path::Spare);
    ASSERT_NE(first, nullptr);
    makeSpare();
    ahead = spare();
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(ahead, first);
    unseen();
    EXPECT_EQ(window(), first);
    {
        // the one window of its class still refuses a second record
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That window is already open with another record.");
        int row = 0;
        EXPECT_FALSE(core::ShowDetail<cases::frmCaseMaint>(nullptr, core::OpenRequest::record(caseId), row, true));
    }
    EXPECT_EQ(spare(), ahead);
    first->CancelButton_Click();
    ASSERT_EQ(window(), nullptr);

    // the second opening takes that spare, the third finds none ready and makes its own
    cases::frmCaseMaint* second = show();
    ASSERT_EQ(second, ahead);
    second->CancelButton_Click();
    cases::frmCaseMaint* third = openBy(Path::AtTheClick);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->editing());
    third->CancelButton_Click();
    EXPECT_EQ(locks(), 0);

    // the session's end lets the spare go; one left at the program's end goes with it
    makeSpare();
    core::LogOff();
    EXPECT_EQ(spare(), nullptr);
    makeSpare();
    EXPECT_NE(spare(), nullptr);
}

} // namespace

// The window is at least as large as its layout's least size, made at the
// click or taken as a spare; with the waiting list in use the taking shows
// and hides nothing the making had not.
TEST_P(CaseSpareWindow, TheWindowIsAtLeastItsLayoutsLeastSizeWhetherMadeAtTheClickOrAhead)
{
    for (bool waitingList : {true, false}) {
        setParameter("Use_Waiting_List", db::Value(waitingList));
        for (Path path : {Path::AtTheClick, Path::Spare}) {
            SCOPED_TRACE(testing::Message() << name(path) << ", waiting list " << waitingList);
            cases::frmCaseMaint* w = openBy(path);
            ASSERT_NE(w, nullptr);
            w->show();
            QApplication::processEvents();
            const QSize least = w->minimumSizeHint();
            EXPECT_GE(w->width(), least.width());
            EXPECT_GE(w->height(), least.height());
            EXPECT_EQ(w->minimumSize(), w->size());
            testenv::ExpectAllInside(*w);
            w->CancelButton_Click();
            ASSERT_EQ(window(), nullptr);
        }
    }
}
