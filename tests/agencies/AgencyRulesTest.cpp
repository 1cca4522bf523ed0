// The agency's checks (e-mail, hours) and the rebuild queue decision and row.
#include "agencies/AgencyRules.h"
#include "agencies/RebuildQueue.h"

#include "AgenciesTest.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace agencies;

// Checks the agency rules as plain functions over tables of cases, then the rebuild queue against
// a database. EMailProblem returns the text to show, ClosingAfterOpening compares two times of
// day, and NeedsRebuild decides from the flags at loading and at saving whether a rebuild is due.
// QueueAgencyRebuild then writes the queue row and reports whether one was already there.
TEST(AgencyRules, EMailCases)
{
    const struct {
        const char* address;
        const char* problem;
    } cases[] = {
        {"", ""},
        {"ann@site.org", ""},
        {"ann@site.org.", ""}, // only the first period after the @ is tested against the end
        {"@site.org", ""}, // nothing before the @ is fine
        {"ann.smith", "An e-mail must have an @ somewhere."},
        {"ann@", "An e-mail cannot end with an @ character."},
        {"ann@site", "An e-mail must have a period after the @ somewhere."},
        {"a.b@site", "An e-mail must have a period after the @ somewhere."}, // the period before the @ does not count
        {"ann@site.", "An e-mail cannot end with a period."},
        {"ann@x@y.z", ""}, // the first @ counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(EMailProblem(QString::fromLatin1(c.address)), QString::fromLatin1(c.problem)) << c.address;
}

TEST(AgencyRules, HoursCases)
{
    // The times are compared by whole minutes. From 9:00:59 to 9:01:00 is one second but crosses
    // into a new minute, so it passes; from 9:00:00 to 9:00:59 stays in the same minute and fails.
    const struct {
        QTime open, close;
        bool ok;
    } cases[] = {
        {QTime(9, 0), QTime(9, 0), false},        {QTime(9, 0), QTime(9, 1), true},
        {QTime(9, 0), QTime(17, 0), true},        {QTime(17, 0), QTime(9, 0), false}, // no crossing of midnight
        {QTime(9, 0, 59), QTime(9, 1, 0), true}, // minute boundaries are counted
        {QTime(9, 0, 0), QTime(9, 0, 59), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClosingAfterOpening(c.open, c.close), c.ok)
            << c.open.toString().toStdString() << "-" << c.close.toString().toStdString();
    // A time of day is stored as a date-time on 30 December 1899, the zero day of OLE Automation
    // dates.
    EXPECT_EQ(StoredTimeOfDay(QTime(9, 30)), QDateTime(QDate(1899, 12, 30), QTime(9, 30)));
}

TEST(AgencyRules, TheQueueDecision)
{
    // Default flags are all false, so each row below that sets a single flag differs from it in
    // exactly that one.
    const RebuildFlags none;
    // What counts is the difference between the two sets, not how many flags are on: five flags on
    // both times queue nothing. An explicit request queues even without a difference.
    const struct {
        RebuildFlags loaded, now;
        bool requested, queue;
    } cases[] = {
        {none, none, false, false},
        {none, none, true, true},
        {none, {true, false, false, false, false}, false, true},
        {none, {false, true, false, false, false}, false, true},
        {none, {false, false, true, false, false}, false, true},
        {none, {false, false, false, true, false}, false, true},
        {none, {false, false, false, false, true}, false, true},
        {{true, true, false, false, false}, none, false, true}, // cleared counts too
        {{true, true, true, true, true}, {true, true, true, true, true}, false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NeedsRebuild(c.loaded, c.now, c.requested), c.queue);
}

// Only the queue needs a database, so it has its own fixture and runs per engine, while the checks
// above run once.
class RebuildQueueTest : public agencytest::AgenciesTest { };
INSTANTIATE_ENGINE_TESTS(RebuildQueueTest);

TEST_P(RebuildQueueTest, OneRowPerAgency)
{
    db::Connection c;
    c.Open(connectionString());
    // The time is passed in rather than read from the clock, so the stored creation date can be
    // compared exactly.
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0));
    EXPECT_FALSE(IsAgencyQueued(c, 4));
    EXPECT_EQ(QueueAgencyRebuild(c, 4, QStringLiteral("ANN"), now), QueueOutcome::Queued);
    // The second request leaves the first row alone: the count stays at one and Created_By is
    // still ANN, not BOB.
    EXPECT_EQ(QueueAgencyRebuild(c, 4, QStringLiteral("BOB"), now), QueueOutcome::AlreadyQueued);
    EXPECT_EQ(QueueAgencyRebuild(c, 5, QStringLiteral("BOB"), now), QueueOutcome::Queued);
    EXPECT_TRUE(IsAgencyQueued(c, 4));
    EXPECT_EQ(count(QStringLiteral("Disqualifications_Queue"), QStringLiteral("WHERE Table_ID = 4")), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Created_By FROM Disqualifications_Queue WHERE Table_ID = 4")).toString(), u"ANN");
    EXPECT_EQ(value(QStringLiteral("SELECT Table_Name FROM Disqualifications_Queue WHERE Table_ID = 5")).toString(), u"Agencies");
    EXPECT_EQ(value(QStringLiteral("SELECT Creation_Date FROM Disqualifications_Queue WHERE Table_ID = 5")).toDateTime(), now);
    EXPECT_EQ(QueueMessage(QueueOutcome::Queued),
              u"The disqualification list for this agency has been queued for rebuilding later.");
}

} // namespace
