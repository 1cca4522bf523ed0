// The daily purge of the processing statistics, on both engines.
#include "MainWindowTest.h"

#include "mainwindow/CVMenu.h"
#include "mainwindow/ProcessingStats.h"
#include "platform/ui/FormRegistry.h"

namespace {

// The clock stands at 31 March 2026, 08:00, with 30 days of history, so the cutoff is 1 March
// 00:00. Of the four rows, 28 February 23:59:59 and 1 February lie before it; the row at exactly 1
// March 00:00 and the one of 30 March are kept.
class StatsPurge : public mwtest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        setParameter("Days_Of_Stat_History", db::Value(30));
        platform::clock().fixNow(QDateTime(QDate(2026, 3, 31), QTime(8, 0)));
        for (const QDateTime& t : {QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)),
                                   QDateTime(QDate(2026, 2, 1), QTime(9, 0)), QDateTime(QDate(2026, 3, 1), QTime(0, 0)),
                                   QDateTime(QDate(2026, 3, 30), QTime(10, 0))})
            exec(QStringLiteral("INSERT INTO Clients_Processed_Stats (Check_In_Time, Employee_Name) VALUES (?, 'ANN')"),
                 {db::Value(t)});
    }
    // Null until a purge has been carried out; a refused one leaves it null.
    db::Value lastPurged() { return value(QStringLiteral("SELECT Date_Stats_Last_Purged FROM [Parameters] WHERE ID = 1")); }
};

TEST_P(StatsPurge, RemovesRowsBeforeTheCutoffAtMostOnceADay)
{
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "There are 2 records to purge. Purge them now? ");
        mainwindow::PurgeProcessingStats();
    }
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 4);
    EXPECT_TRUE(lastPurged().isNull()) << "asked again at the next start";

    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "There are 2 records to purge.");
        mainwindow::PurgeProcessingStats();
    }
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 2);
    EXPECT_EQ(lastPurged().toDate(), QDate(2026, 3, 31));

    // the same day: not offered again, whatever is old enough by now
    exec(QStringLiteral("INSERT INTO Clients_Processed_Stats (Check_In_Time) VALUES (?)"),
         {db::Value(QDateTime(QDate(2025, 1, 1), QTime(9, 0)))});
    // No box is scripted, as the recorded date ends the call before any question. The 2025 row
    // therefore stays: 2 + 1 = 3.
    mainwindow::PurgeProcessingStats();
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 3);

    // the next day it is, with the cutoff a day later (1 March 00:00 is old now)
    platform::clock().fixNow(QDateTime(QDate(2026, 4, 1), QTime(8, 0)));
    ScriptedBoxes boxes;
    // The cutoff is now 2 March 00:00, which takes the 2025 row and the one of 1 March and leaves
    // only 30 March.
    boxes.answer(ui::vbYes, "There are 2 records to purge.");
    mainwindow::PurgeProcessingStats();
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 1);
}

TEST_P(StatsPurge, RunsAtAnAdministratorsStartWhenStatisticsAreKept)
{
    core::session().IsAdministrator = true;
    setParameter("Use_Waiting_List", db::Value(true));
    setParameter("Track_Processing_Stats", db::Value(true));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "There are 2 records to purge.");
        // Making the form is enough to start the purge; it is not activated here. Unloading it
        // lets the next call of ui::form make a new one, which is a new start.
        ui::form<mainwindow::CVMenu>().unload(ui::vbAppTaskManager);
    }
    EXPECT_EQ(count(QStringLiteral("Clients_Processed_Stats")), 2);

    // nothing to keep: no purge
    setParameter("Days_Of_Stat_History", db::Value(0));
    // The purge date is cleared so that the once-a-day rule cannot be what holds the purge back;
    // only the zero days can.
    setParameter("Date_Stats_Last_Purged", db::Value());
    ui::form<mainwindow::CVMenu>().unload(ui::vbAppTaskManager);
}

INSTANTIATE_ENGINE_TESTS(StatsPurge);

} // namespace
