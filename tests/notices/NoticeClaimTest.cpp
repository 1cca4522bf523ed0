// A notice that another workstation's detail window claims: the clearing
// removes nothing and says so, the detail window here opens it read-only,
// and once the claim is gone both go ahead.
#include "NoticeFixture.h"

#include "notices/NoticeList.h"
#include "notices/PendingNotices.h"
#include "notices/frmMMMaintNotice.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "support/ProbeProcess.h"

#include <QLineEdit>

using namespace noticetest;

namespace {

// Plays two workstations against one database. A probe process claims a notice row, then the
// clearing and the detail window in this process both meet that claim, and after the probe closes
// its connection the clearing is tried again. The probe must answer ok to opening and claiming
// before the first clearing runs, so the outcome does not hang on timing.
class NoticeClaimTest : public NoticeFixture {
protected:
    void TearDown() override
    {
        for (ui::Form* f : ui::loadedForms())
            delete f;
        NoticeFixture::TearDown();
    }
};

TEST_P(NoticeClaimTest, AClaimInAnotherProcessHoldsClearingAndEditing)
{
    addType(1, QStringLiteral("Reminder"), false, QStringLiteral("="));
    for (int i = 0; i < 2; ++i)
        exec(QStringLiteral("INSERT INTO [Mail Merge Notices] ([Notice Type ID], [Notice Date], Name, [Date Sent]) "
                            "VALUES (1, ?, 'Ann Lee', ?)"),
             {db::Value(kDay), db::Value(kDay)});
    const qint64 id = value(QStringLiteral("SELECT MIN(ID) FROM [Mail Merge Notices]")).toLong();
    testenv::ProbeProcess other(QStringLiteral(CORVANE_DBPROBE), {connectionString(), QStringLiteral("HOST-B")}, 30000);
    ASSERT_EQ(other.send(QStringLiteral("open")), QStringLiteral("ok"));
    // Only the lower of the two IDs is claimed, so the count of 2 below shows that the unclaimed
    // notice is kept as well.
    ASSERT_EQ(other.send(QStringLiteral("claimkey Mail Merge Notices %1").arg(id)), QStringLiteral("ok"));

    const auto cleared = notices::ClearPendingNotices(1, kDay);
    EXPECT_FALSE(cleared.cleared);
    EXPECT_EQ(notices(), 2);

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        // On SQLite a second box listing the computers in use follows the first.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        auto& d = ui::form<notices::frmMMMaintNotice>();
        d.setOpenRequest({false, int(id), {}});
        d.show();
        d.Form_Activate();
        EXPECT_FALSE(d.Text[1]->isEnabled());
        d.CancelButton_Click();
    }
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0) << "the lock goes with the window";

    ASSERT_EQ(other.send(QStringLiteral("close")), QStringLiteral("ok"));
    // The probe sent no release: closing its connection is enough to end the claim.
    EXPECT_TRUE(notices::ClearPendingNotices(1, kDay).cleared);
    EXPECT_EQ(notices(), 0);
    other.send(QStringLiteral("quit"));
}

INSTANTIATE_ENGINE_TESTS(NoticeClaimTest);

} // namespace
