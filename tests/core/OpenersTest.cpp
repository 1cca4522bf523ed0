/*
 * Opens detail windows through ShowDetail and checks what reaches them. Small test windows record
 * each request, and scripted message boxes stand in for the user when an opening is refused.
 * ShowDetail first writes the grid's current row to the caller unless a window of that class is
 * already open, then either refuses or loads the window and hands it the request. Open windows are
 * looked up by class, so a test must unload one before it can open the same class again.
 */
#include "core/Openers.h"

#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QStandardItemModel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// A detail window that keeps the requests handed to it and the pointer
// shown while it was loaded.
class TestDetail : public ui::Form {
public:
    // The pointer is read in the constructor because it is an hourglass only during loading and is
    // back to the default once ShowDetail returns.
    explicit TestDetail(const QString& name) : ui::Form(name) { pointerAtLoad = ui::mousePointer(); }
    void setOpenRequest(const core::OpenRequest& r) { requests.push_back(r); }
    std::vector<core::OpenRequest> requests;
    int pointerAtLoad;
};
// Each window needs a class of its own, since both the lookup and the refusal of a second window
// go by type.
class frmClientMaint : public TestDetail {
public:
    frmClientMaint() : TestDetail(QStringLiteral("frmClientMaint")) {}
};
class frmCaseMaint : public TestDetail {
public:
    frmCaseMaint() : TestDetail(QStringLiteral("frmCaseMaint")) {}
};
class frmAgencySkillMaint : public TestDetail {
public:
    frmAgencySkillMaint() : TestDetail(QStringLiteral("frmAgencySkillMaint")) {}
};

// A list grid of IDs 11, 12, 13 on its second row.
class OpenersTest : public ::testing::Test {
protected:
    // The current index can be set only once the grid has its model. Row index 1 holds ID 12,
    // which the tests expect back as row and record.
    OpenersTest()
    {
        for (int id : {11, 12, 13})
            model.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(QStringLiteral("name"))});
        grid.setModel(&model);
        grid.setCurrentIndex(model.index(1, 0));
    }
    // Declared before the grid, so it is destroyed after the view that uses it.
    QStandardItemModel model;
    QTableView grid;
};

TEST_F(OpenersTest, OpensTheRecordAndRefusesASecondWhileTheWindowIsOpen)
{
    // No grid gives -5, as even a missing one gives -1, so the value shows whether ShowDetail
    // wrote the row at all.
    int row = -5;
    core::ShowDetail<frmClientMaint>(&grid, core::OpenRequest::record(12), row, true);
    auto* w = ui::findForm<frmClientMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(w->requests.size(), 1u);
    EXPECT_EQ(w->requests[0].dataId, 12);
    EXPECT_FALSE(w->requests[0].addMode);
    EXPECT_EQ(w->pointerAtLoad, ui::vbHourglass);
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);

    // any second request for the class is refused, a new record or the same one
    ScriptedBoxes boxes;
    // Answers are queued before the calls, one for each box expected.
    boxes.answer(ui::vbOK, "That window is already open with another record.");
    boxes.answer(ui::vbOK, "That window is already open with another record.");
    row = -5;
    // The current row moves to index 2, so a row written by the refused calls would show up as 2.
    grid.setCurrentIndex(model.index(2, 0));
    core::ShowDetail<frmClientMaint>(&grid, core::OpenRequest::newRecord(), row, true);
    core::ShowDetail<frmClientMaint>(&grid, core::OpenRequest::record(12), row, true);
    EXPECT_EQ(row, -5); // not written
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly | ui::vbInformation);
    EXPECT_EQ(w->requests.size(), 1u);

    // another class opens meanwhile, with its parent
    core::ShowDetail<frmCaseMaint>(&grid, core::OpenRequest::record(7).with(core::Parent::ClientID, 12), row, true);
    auto* c = ui::findForm<frmCaseMaint>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->requests.size(), 1u);
    EXPECT_EQ(c->requests[0].parent(core::Parent::ClientID), 12);

    // once closed, the window opens again
    w->unload();
    core::ShowDetail<frmClientMaint>(&grid, core::OpenRequest::record(13), row, true);
    ASSERT_NE(ui::findForm<frmClientMaint>(), nullptr);
    EXPECT_EQ(ui::findForm<frmClientMaint>()->requests.at(0).dataId, 13);
}

TEST_F(OpenersTest, AnEmptyListOpensOnlyANewRecord)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    int row = -5;
    // The grid still has its three rows. It is the last argument, false, that declares the list
    // empty and leads to the refusal.
    core::ShowDetail<frmClientMaint>(&grid, core::OpenRequest::record(12), row, false);
    EXPECT_EQ(ui::findForm<frmClientMaint>(), nullptr);
    EXPECT_EQ(row, 1); // written before the refusal
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly);

    // a new record is always DataID -1, whatever the caller gave
    core::ShowDetail<frmClientMaint>(nullptr, {true, 99, {}}, row, false);
    auto* w = ui::findForm<frmClientMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->requests.at(0).dataId, -1);
    EXPECT_TRUE(w->requests.at(0).addMode);
    EXPECT_EQ(row, -1);
}

TEST_F(OpenersTest, TheRequestCarriesItsParentsAndTheGridGivesTheRow)
{
    int row = 0;
    // GridRowId takes the ID from the grid's current row, index 1, which gives 12.
    core::OpenRequest r = core::OpenRequest::record(core::GridRowId(&grid));
    // with() changes the request in place and returns it, so calls can be chained. The second
    // AgencyID replaces 8 with 10, leaving two parents after three calls.
    r.with(core::Parent::AgencyID, 8).with(core::Parent::SkillID, 9).with(core::Parent::AgencyID, 10);
    core::ShowDetail<frmAgencySkillMaint>(&grid, r, row, true);
    auto* s = ui::findForm<frmAgencySkillMaint>();
    ASSERT_NE(s, nullptr);
    const core::OpenRequest& got = s->requests.at(0);
    EXPECT_EQ(got.dataId, 12);
    EXPECT_EQ(got.parent(core::Parent::AgencyID), 10) << "a parent given twice keeps the last";
    EXPECT_EQ(got.parent(core::Parent::SkillID), 9);
    EXPECT_EQ(got.parent(core::Parent::ClientID), 0) << "a parent not given is 0";
    EXPECT_EQ(got.parents.size(), 2u);

    // a window reached through a reference (another subsystem's hook)
    s->unload();
    // The reference stands for the class, not for an open window, so it is valid while loaded() is
    // still null. ShowDetail creates the window through it, and the lookup by type finds that same
    // class.
    const core::DetailWindowRef ref = core::windowRef<frmAgencySkillMaint>();
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref.loaded(), nullptr);
    core::ShowDetail(ref, &grid, core::OpenRequest::newRecord().with(core::Parent::AgencyID, 8), row, true);
    ASSERT_NE(ref.loaded(), nullptr);
    EXPECT_TRUE(ui::findForm<frmAgencySkillMaint>()->requests.at(0).addMode);
    EXPECT_FALSE(core::DetailWindowRef{}) << "an unregistered hook opens nothing";
}

} // namespace
