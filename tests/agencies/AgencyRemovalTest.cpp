// Removing an agency and a work schedule: all or nothing, and rows that
// another window has open stay.
#include "agencies/AgencyRemoval.h"

#include "core/RecordLocks.h"
#include "core/RowRemoval.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include "AgenciesTest.h"
#include "AgencyProbe.h"
#include "support/QtPrinters.h"

namespace {

using namespace agencies;
using agencytest::AgencyProbe;

// Removes agencies and work schedules through RemoveAgency and core::RemoveRow, then counts what
// is left in the tables. ScriptedBoxes holds the expected message boxes with their answers, queued
// before the call that raises them. Competing use of a row is produced in three ways: a record
// lock written by lockedElsewhere, an unfinished edit on a second connection, and a separate
// AgencyProbe process. After a refused removal the row count must be the same as before, and once
// the obstacle is gone the same removal must succeed.
class AgencyRemovalTest : public agencytest::AgenciesTest {
protected:
    // Adds up the agency's own row, its skill entries and its disqualifications, so that one
    // number exposes a half-finished removal. An agency with two skills and one disqualification
    // gives 1 + 2 + 1 = 4. Work schedules are not counted.
    qint64 rowsOf(int agencyId)
    {
        return count(QStringLiteral("Agencies"), QStringLiteral("WHERE ID = ?"), {agencyId})
               + count(QStringLiteral("[Agency/Skills Cross Reference]"), QStringLiteral("WHERE [Agency ID] = ?"), {agencyId})
               + count(QStringLiteral("Blacklist"), QStringLiteral("WHERE Agency_ID = ?"), {agencyId});
    }
    // Yes to the question, then gives the wait up: the removal says `message`.
    void removeGivingUp(int agencyId, const char* message)
    {
        // The answers are listed in the order the boxes appear: the question, the wait for the
        // other user, and the final message that names the step which failed.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
        boxes.answer(ui::vbCancel, "Check other");
        boxes.answer(ui::vbOK, message);
        EXPECT_FALSE(RemoveAgency(agencyId));
    }
};
INSTANTIATE_ENGINE_TESTS(AgencyRemovalTest);

TEST_P(AgencyRemovalTest, AnAgencyGoesWithItsSkillsAndDisqualificationsOrNotAtAll)
{
    const int park = agency(QStringLiteral("Park"));
    const int other = agency(QStringLiteral("Other"));
    const int ann = client(QStringLiteral("Abel"));
    agencySkill(park, skill(QStringLiteral("Painting")));
    agencySkill(park, skill(QStringLiteral("Carpentry")));
    // Gives the other agency three rows in the end (itself, this entry and a disqualification),
    // which must survive Park's removal.
    agencySkill(other, 1);
    disqualification(park, ann);
    disqualification(other, ann);
    exec(QStringLiteral("INSERT INTO Disqualifications_Queue (Table_Name, Table_ID) VALUES ('Agencies', ?)"), {park});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure you want to remove agency entry?");
        EXPECT_FALSE(RemoveAgency(park));
    }
    EXPECT_EQ(rowsOf(park), 4);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
        EXPECT_TRUE(RemoveAgency(park));
    }
    EXPECT_EQ(rowsOf(park), 0);
    EXPECT_EQ(rowsOf(other), 3);
    EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue")), 1) << "the queue row stays";
    {
        // For an agency the question comes first and the missing row is noticed only afterwards,
        // so a repeated removal shows two boxes.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        EXPECT_FALSE(RemoveAgency(park));
    }
}

TEST_P(AgencyRemovalTest, AnAgencyThatHadASchedule)
{
    const int park = agency(QStringLiteral("Park"));
    // Even a finished and posted schedule blocks the removal. The refusal is the first box, so the
    // person is not asked to confirm something that cannot happen.
    schedule(park, client(QStringLiteral("Abel")), true, true);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "That agency has had clients assigned. You cannot remove it.");
    EXPECT_FALSE(RemoveAgency(park));
    EXPECT_EQ(rowsOf(park), 1);
}

TEST_P(AgencyRemovalTest, AScheduleWrittenElsewhereWhileTheRemovalWaitsKeepsTheAgency)
{
    // another workstation has the agency open; while the removal waits for
    // it, that workstation gives the agency a schedule and lets it go
    const QString system = makeSystemDatabase();
    const int park = agency(QStringLiteral("Park"));
    agencySkill(park, skill(QStringLiteral("Painting")));
    AgencyProbe other(connectionString(), system);
    // The lock must be in place before the removal starts; without it there would be no wait, and
    // the observer below would not run.
    ASSERT_EQ(other.send(QStringLiteral("hold %1").arg(park)), "ok held");
    int waits = 0;
    // The observer is called when the waiting removal sleeps, which puts the other workstation's
    // work inside the wait without relying on timing. Only the first sleep acts, because the probe
    // has nothing left to release after that.
    platform::clock().setSleepObserver([&](int) {
        if (++waits != 1)
            return;
        // The schedule is written before the lock is let go. When the removal gets the agency, the
        // schedule already exists, so a check made only before the wait would miss it.
        EXPECT_EQ(other.send(QStringLiteral("schedule %1").arg(park)), "ok scheduled");
        EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");
    });
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
    boxes.answer(ui::vbOK, "That agency has had clients assigned. You cannot remove it.");
    EXPECT_FALSE(RemoveAgency(park));
    // The observer belongs to the shared clock and holds references to locals of this test, so it
    // is taken off before they go out of scope.
    platform::clock().setSleepObserver({});
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(rowsOf(park), 2) << "the agency and its skill entry stay with the schedule";
    EXPECT_EQ(count(QStringLiteral("[Work Schedules]"), QStringLiteral("WHERE [Agency ID] = ?"), {park}), 1);
}

TEST_P(AgencyRemovalTest, RowsOpenElsewhereStayWhenThePersonGivesUp)
{
    // the agency open in another agency window: the wait for it is given up
    const int park = agency(QStringLiteral("Park"));
    // With this entry and the disqualification below, the agency counts as three rows throughout
    // the test.
    agencySkill(park, skill(QStringLiteral("Painting")));
    disqualification(park, client(QStringLiteral("Abel")));
    lockedElsewhere(QStringLiteral("Agencies"), park);
    removeGivingUp(park, "Could not remove agency. Remove cancelled.");
    EXPECT_EQ(rowsOf(park), 3) << "all put back";

    // a skill entry open in its window on another connection
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    // A second connection in the same process, with no record lock involved: here the database row
    // itself is busy.
    db::Connection other;
    other.Open(connectionString());
    db::Recordset editing;
    editing.Open(QStringLiteral("SELECT * FROM [Agency/Skills Cross Reference] WHERE [Agency ID] = ?"), other,
                 db::CursorType::Keyset, db::LockType::Optimistic, {park});
    editing[u"Notes"] = QStringLiteral("busy"); // claims the row
    removeGivingUp(park, "Unable to remove Agency/Skills entries. Remove cancelled.");
    EXPECT_EQ(rowsOf(park), 3);
    // Ends the claim on the row, so that the next refusal can come only from the record lock. The
    // recordset stays on its row, and the entry's ID is still read from it.
    editing.CancelUpdate();

    // a skill entry open in its window on another workstation (its record lock)
    lockedElsewhere(QStringLiteral("Agency/Skills Cross Reference"), editing.value(u"ID").toInt());
    removeGivingUp(park, "Unable to remove Agency/Skills entries. Remove cancelled.");
    EXPECT_EQ(rowsOf(park), 3);
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    {
        // With both kinds of hold gone the removal goes through, which also shows that the refused
        // attempts left nothing behind to block it.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
        EXPECT_TRUE(RemoveAgency(park));
    }
    EXPECT_EQ(rowsOf(park), 0);
}

TEST_P(AgencyRemovalTest, AWorkSchedule)
{
    const int park = agency(QStringLiteral("Park"));
    const int ann = client(QStringLiteral("Abel"));
    const int posted = schedule(park, ann, true, true);
    const int open = schedule(park, ann);
    // The same steps serve all the RemoveRow calls below; only the ID changes.
    const core::RemoveSteps steps = WorkScheduleRemovalSteps();
    {
        // Neither a posted schedule nor an unknown ID gets as far as the question: each shows its
        // refusal as the only box. The second answer is queued just before the call that needs it.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You cannot remove a posted work schedule.");
        EXPECT_FALSE(core::RemoveRow(posted, steps));
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        EXPECT_FALSE(core::RemoveRow(9999, steps));
    }
    // open in the schedule window elsewhere: waited for, then left in place
    lockedElsewhere(QStringLiteral("Work Schedules"), open);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove work schedule entry?");
        boxes.answer(ui::vbCancel, "Check other");
        boxes.answer(ui::vbOK, "That entry may be in use elsewhere. Try again later.");
        EXPECT_FALSE(core::RemoveRow(open, steps));
    }
    // Both the posted schedule and the open one are still there after three refused removals.
    EXPECT_EQ(count(QStringLiteral("[Work Schedules]")), 2);
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove work schedule entry?");
        EXPECT_TRUE(core::RemoveRow(open, steps));
    }
    // The remaining row is the posted schedule, which could not be removed.
    EXPECT_EQ(count(QStringLiteral("[Work Schedules]")), 1);
}

} // namespace
