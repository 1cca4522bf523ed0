#include "StartupTest.h"

#include "startup/frmCheckDataStructure.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QPushButton>

using namespace startuptest;

namespace {

class StructureCheckTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        install();
    }
    std::vector<QCheckBox*> boxes(startup::frmCheckDataStructure& w)
    {
        return {w.chkAgencies, w.chkCases, w.chkClients, w.chkFeePayments, w.chkNoticeDates, w.chkRestitutionOrders,
                w.chkRestitutionPayments, w.chkWorkSchedules};
    }
};

TEST_P(StructureCheckTest, ANewInstallationIsOk)
{
    startup::frmCheckDataStructure& w = ui::form<startup::frmCheckDataStructure>();
    w.cmdProceed->click();
    QStringList captions;
    for (QCheckBox* b : boxes(w))
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"Agencies - OK", "Cases - OK", "Clients - OK", "Payments Received - OK",
                                     "Case Notice Dates - OK", "Restitution Orders - OK", "Restitution Received - OK",
                                     "Work Schedules - OK"}));
    EXPECT_TRUE(w.cmdProceed->isEnabled() && w.cmdClose->isEnabled());
}

TEST_P(StructureCheckTest, AMissingOrUnexpectedIndexIsAProblem)
{
    {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        c.DropIndex("Cases", "By Case Type");
        db::IndexDef extra;
        extra.name = "By Notes";
        extra.columns = {"Notes"};
        c.CreateIndex("Clients", extra);
    }
    startup::frmCheckDataStructure& w = ui::form<startup::frmCheckDataStructure>();
    for (QCheckBox* b : boxes(w))
        b->setChecked(b == w.chkCases || b == w.chkClients);
    ScriptedBoxes script;
    script.answer(ui::vbOK, "Index of 'By Case Type' for table 'Cases' not found.");
    script.answer(ui::vbOK, "Table Cases has ");
    script.answer(ui::vbYes, "Found unexpected Index of 'By Notes' for table 'Clients'.\r\n\r\nRemove it now?");
    w.cmdProceed->click();
    EXPECT_EQ(w.chkCases->text(), "Cases - Problems");
    EXPECT_EQ(w.chkClients->text(), "Clients - Problems");
    EXPECT_EQ(w.chkAgencies->text(), "Agencies");
    db::Connection c;
    c.Open(core::session().MainConnectionString);
    EXPECT_FALSE(c.IndexExists("Clients", "By Notes"));

    // after the removal the clients are fine again
    for (QCheckBox* b : boxes(w))
        b->setChecked(b == w.chkClients);
    w.cmdProceed->click();
    EXPECT_EQ(w.chkClients->text(), "Clients - OK");
}

INSTANTIATE_ENGINE_TESTS(StructureCheckTest);

} // namespace
