#include "core/Openers.h"

#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataSource.h"
#include "schema/Schema.h"
#include "support/DbTest.h"

#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QDynamicPropertyChangeEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;

namespace {

// A detail window that notes the properties set on it, in order, and the
// pointer shown while it was loaded.
class TestDetail : public ui::Form {
public:
    explicit TestDetail(const QString& name) : ui::Form(name) { pointerAtLoad = ui::mousePointer(); }
    QStringList set;
    int pointerAtLoad;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange)
            set << QString::fromLatin1(static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName());
        return ui::Form::event(e);
    }
};
class frmClientMaint : public TestDetail {
public:
    frmClientMaint() : TestDetail(QStringLiteral("frmClientMaint")) {}
};
class frmCaseMaint : public TestDetail {
public:
    frmCaseMaint() : TestDetail(QStringLiteral("frmCaseMaint")) {}
};
class frmAccessMaint : public TestDetail {
public:
    frmAccessMaint() : TestDetail(QStringLiteral("frmAccessMaint")) {}
};
class frmClientTypeList : public TestDetail {
public:
    frmClientTypeList() : TestDetail(QStringLiteral("frmClientTypeList")) {}
};
class frmAgencySkillMaint : public TestDetail {
public:
    frmAgencySkillMaint() : TestDetail(QStringLiteral("frmAgencySkillMaint")) {}
};

// A list grid of IDs 11, 12, 13 on its second row.
class OpenersTest : public ::testing::Test {
protected:
    OpenersTest()
    {
        for (int id : {11, 12, 13})
            model.appendRow({new QStandardItem(QString::number(id)), new QStandardItem(QStringLiteral("name"))});
        grid.setModel(&model);
        grid.setCurrentIndex(model.index(1, 0));
    }
    QStandardItemModel model;
    QTableView grid;
};

TEST_F(OpenersTest, OpensTheRecordAndRefusesASecondWhileTheWindowIsOpen)
{
    int row = -5;
    core::ShowGridRowDetail<frmClientMaint>(&grid, false, 12, row, true);
    auto* w = ui::findForm<frmClientMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->property("DataID").toInt(), 12);
    EXPECT_FALSE(w->property("AddMode").toBool());
    EXPECT_THAT(w->set, ElementsAre("DataID", "AddMode"));
    EXPECT_EQ(w->pointerAtLoad, ui::vbHourglass);
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);

    // any second request for the class is refused, a new record or the same one
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "That window is already open with another record.");
    boxes.answer(ui::vbOK, "That window is already open with another record.");
    row = -5;
    grid.setCurrentIndex(model.index(2, 0));
    core::ShowGridRowDetail<frmClientMaint>(&grid, true, -1, row, true);
    core::ShowGridRowDetail<frmClientMaint>(&grid, false, 12, row, true);
    EXPECT_EQ(row, -5); // not written
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly | ui::vbInformation);
    EXPECT_EQ(w->property("DataID").toInt(), 12);

    // another class opens meanwhile
    core::ShowClientItemDetail<frmCaseMaint>(&grid, false, 7, 12, row, true);
    auto* c = ui::findForm<frmCaseMaint>();
    ASSERT_NE(c, nullptr);
    EXPECT_THAT(c->set, ElementsAre("DataID", "ClientID", "AddMode"));
    EXPECT_EQ(c->property("ClientID").toInt(), 12);

    // once closed, the window opens again
    w->unload();
    core::ShowGridRowDetail<frmClientMaint>(&grid, false, 13, row, true);
    ASSERT_NE(ui::findForm<frmClientMaint>(), nullptr);
    EXPECT_EQ(ui::findForm<frmClientMaint>()->property("DataID").toInt(), 13);
}

TEST_F(OpenersTest, AnEmptyListOpensOnlyANewRecord)
{
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no records for which to display detail.");
    int row = -5;
    core::ShowGridRowDetail<frmClientMaint>(&grid, false, 12, row, false);
    EXPECT_EQ(ui::findForm<frmClientMaint>(), nullptr);
    EXPECT_EQ(row, 1); // written before the refusal
    EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly);

    core::ShowGridRowDetail<frmClientMaint>(nullptr, true, 99, row, false);
    auto* w = ui::findForm<frmClientMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->property("DataID").toInt(), -1);
    EXPECT_TRUE(w->property("AddMode").toBool());
    EXPECT_EQ(row, -1);
}

TEST_F(OpenersTest, TheFamilySetsItsParentIdsInOrder)
{
    int row = 0;
    core::ShowAccessDetail<frmAccessMaint>(&grid, true, 0, 4, 5, row, false);
    auto* a = ui::findForm<frmAccessMaint>();
    ASSERT_NE(a, nullptr);
    EXPECT_THAT(a->set, ElementsAre("DataID", "UserID", "WorkstationID", "AddMode"));
    EXPECT_EQ(a->property("DataID").toInt(), -1);
    EXPECT_EQ(a->property("WorkstationID").toInt(), 5);
    // refused while open, like every other detail window
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "That window is already open with another record.");
    core::ShowAccessDetail<frmAccessMaint>(&grid, false, 3, 4, 5, row, true);
    EXPECT_EQ(a->property("DataID").toInt(), -1);

    // the agency-skill helpers take the record from the grid's first column
    core::ShowAgencySkillFromGrid<frmAgencySkillMaint>(&grid, 8, 9, row, true);
    auto* s = ui::findForm<frmAgencySkillMaint>();
    ASSERT_NE(s, nullptr);
    EXPECT_THAT(s->set, ElementsAre("DataID", "AgencyID", "SkillID", "AddMode"));
    EXPECT_EQ(s->property("DataID").toInt(), 12);
    EXPECT_EQ(s->property("SkillID").toInt(), 9);
    s->unload();
    core::ShowNewAgencySkill<frmAgencySkillMaint>(&grid, 8, 0, row);
    EXPECT_EQ(ui::findForm<frmAgencySkillMaint>()->property("DataID").toInt(), -1);
    EXPECT_TRUE(ui::findForm<frmAgencySkillMaint>()->property("AddMode").toBool());
}

// A new client needs a client type to choose from.
class NewClientTest : public testenv::EngineTest {};
INSTANTIATE_ENGINE_TESTS(NewClientTest);

TEST_P(NewClientTest, WithoutClientTypesTheTypeListOpensInstead)
{
    core::session().MainConnectionString = connectionString();
    db::Connection c;
    c.Open(connectionString());
    c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, u"Client Types"), schema::Current));
    ui::DataSource clients; // the client list, not read yet
    int row = 3;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must first set up your client types.");
        core::ShowNewClientForm<frmClientMaint, frmClientTypeList>(nullptr, clients, row);
        EXPECT_EQ(boxes.shown()[0].style, ui::vbOKOnly | ui::vbInformation);
    }
    EXPECT_EQ(ui::findForm<frmClientMaint>(), nullptr);
    ASSERT_NE(ui::findForm<frmClientTypeList>(), nullptr);
    EXPECT_TRUE(ui::findForm<frmClientTypeList>()->isVisible());
    EXPECT_EQ(row, 3);

    c.Execute(QStringLiteral("INSERT INTO [Client Types] (Code, Description) VALUES ('A', 'Adult')"));
    core::ShowNewClientForm<frmClientMaint, frmClientTypeList>(nullptr, clients, row);
    auto* w = ui::findForm<frmClientMaint>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->property("AddMode").toBool());
    EXPECT_EQ(w->property("DataID").toInt(), -1);
}

} // namespace
