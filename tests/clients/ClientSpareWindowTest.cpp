// The client window made ahead while the program is idle (a spare) against
// the one made at the click: the same pictures on every page, and what the
// settings and the session show or hide as they are when it is taken.
#include "ClientWindowTest.h"
#include "support/TabPictures.h"

#include "core/Openers.h"
#include "core/Session.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <map>

namespace {

using clients::frmClientMaint;
using db::Value;

enum class Path { AtTheClick, Spare };

class ClientSpareWindow : public clienttest::ClientWindowTest {
protected:
    void SetUp() override
    {
        ClientWindowTest::SetUp();
        ui::spareForms().drop(); // each path made here
        QApplication::setCursorFlashTime(0); // a text cursor drawn the same in every picture
        insert(QStringLiteral("Agencies"), {{"Name", Value("Riverside Food Pantry")}});
        insert(QStringLiteral("Court Charges"), {{"Description", Value("Petty Theft")}});
        client = addClient("Jordan", "Ellis", "A",
                           {{"Address Line 1", Value("418 Maple Avenue")},
                            {"City", Value("Dayton")},
                            {"State", Value("OH")},
                            {"Notes", Value("Prefers mornings.")},
                            {"Alert_Message", Value("Call first.")}});
        addCase(client);
    }
    void TearDown() override
    {
        QApplication::setCursorFlashTime(1000);
        ClientWindowTest::TearDown();
    }
    int addCase(int clientId)
    {
        return insert(QStringLiteral("Cases"),
                      {{"People ID", Value(clientId)}, {"Case Type", Value("A")}, {"Docket Number", Value("26-CR-0212")}});
    }

    static ui::Form* spare() { return ui::spareForms().spare(typeid(frmClientMaint)); }
    // Opens the client as the opener does, the window made at the click or
    // taken as the spare the idle step made just before.
    frmClientMaint* openBy(Path path)
    {
        if (path == Path::Spare)
            makeSpare();
        const ui::Form* ahead = spare();
        int row = 0;
        EXPECT_TRUE(core::ShowDetail<frmClientMaint>(nullptr, core::OpenRequest::record(client), row, true));
        frmClientMaint* w = window();
        EXPECT_NE(w, nullptr);
        if (w)
            w->Form_Activate();
        EXPECT_EQ(w && w == ahead, path == Path::Spare);
        EXPECT_EQ(spare(), nullptr);
        return w;
    }

    int client = 0;
};
INSTANTIATE_ENGINE_TESTS(ClientSpareWindow);

TEST_P(ClientSpareWindow, EveryPageShowsTheSameWhetherMadeAtTheClickOrAhead)
{
    for (const char* setting : {"Track_Ethnicity", "Use_Waiting_List", "Capture_Photos"})
        setParameter(setting, Value(true));
    std::map<Path, testenv::TabPictures> shown;
    for (Path path : {Path::AtTheClick, Path::Spare}) {
        frmClientMaint* w = openBy(path);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->editable());
        EXPECT_EQ(w->windowTitle(), "Client Detail for Jordan Ellis");
        shown[path] = testenv::PicturesOfTabs(*w, *w->controls().SSIndexTab1);
        w->CancelButton_Click();
        ASSERT_FALSE(isOpen());
        EXPECT_EQ(locks(), 0);
    }
    testenv::ExpectSamePictures(shown[Path::AtTheClick], shown[Path::Spare], 7);
}

// The spare is made under one set of settings and session and taken under
// another: what it shows is what the moment of taking says, as a window made
// then shows it.
TEST_P(ClientSpareWindow, SettingsAndTheSessionChangedAfterTheMakingShowAtTheTaking)
{
    struct Case {
        bool on;
        Path path;
    };
    const Case table[] = {{true, Path::Spare}, {true, Path::AtTheClick}, {false, Path::Spare}, {false, Path::AtTheClick}};
    const QString systemFolder = core::session().SystemDataFolder;
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << (c.path == Path::Spare ? ", spare" : ", at the click"));
        const auto set = [&](bool on) {
            for (const char* setting : {"Track_Ethnicity", "Use_Waiting_List", "Capture_Photos", "Use Social Security Number"})
                setParameter(setting, Value(on));
            core::session().IsLaptopMode = on;
            core::session().SystemDataFolder = on ? systemFolder : QString();
        };
        set(!c.on);
        if (c.path == Path::Spare)
            makeSpare();
        set(c.on);
        frmClientMaint* w = openBy(c.path);
        ASSERT_NE(w, nullptr);
        const auto& k = w->controls();
        EXPECT_EQ(k.cmdWaiting->isVisibleTo(w), c.on);
        EXPECT_EQ(k.cmdRemote->isVisibleTo(w), c.on);
        EXPECT_EQ(k.dcmbEthnicity->isVisibleTo(w), c.on);
        EXPECT_EQ(k.lblEthnicity->isVisibleTo(w), c.on);
        EXPECT_EQ(k.DataCombo2->isVisibleTo(w), c.on);
        EXPECT_EQ(k.txtSSN->isVisibleTo(w), c.on);
        EXPECT_EQ(w->pageVisible(clients::ClientMaintControls::Photos), c.on);
        EXPECT_EQ(k.SSIndexTab1->currentIndex(),
                  int(c.on ? clients::ClientMaintControls::Photos : clients::ClientMaintControls::CasesPage));
        EXPECT_EQ(w->minimumSize(), w->size());
        w->CancelButton_Click();
        ASSERT_FALSE(isOpen());
    }
    core::session().SystemDataFolder = systemFolder;
}

} // namespace
