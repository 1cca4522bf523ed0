// The county and state check of step 2.3 and its upgrade log.
#include "UpdaterTest.h"

#include "platform/ui/Desktop.h"
#include "support/NoOpener.h"
#include "support/RecordingOpener.h"
#include "updater/CountyStateCheck.h"
#include "updater/UpgradeLog.h"
#include "updater/steps/Steps.h"

#include <QFileInfo>
#include <QTest>
#include <QUrl>

using namespace updatertest;
using updater::RunContext;

namespace {

// Each test starts from a database built at 2.3 and adds its own agencies and jurisdictions.
// verify() runs the check by itself, while the later tests go through the whole step with its
// question and the opener.
class CountyStateTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        buildAt({2, 3});
    }
    // Leaving the country out stores 1; only an explicit db::Value() stores Null, so a test of a
    // missing country has to pass one.
    void agency(const char* name, const db::Value& county, const db::Value& state, const db::Value& country = db::Value(1))
    {
        exec(QStringLiteral("INSERT INTO Agencies (Name, County, State, [Country ID]) VALUES (?, ?, ?, ?)"),
             {db::Value(QString::fromUtf8(name)), county, state, country});
    }
    void jurisdiction(const char* name, const db::Value& county, const db::Value& state)
    {
        exec(QStringLiteral("INSERT INTO Jurisdictions ([Office Name], County, State) VALUES (?, ?, ?)"),
             {db::Value(QString::fromUtf8(name)), county, state});
    }
    // The entries of the log, between its separators, after the head.
    QStringList entries()
    {
        // An unreadable log gives one pseudo entry, so a test that expects no entries fails when
        // the file is missing instead of passing.
        QFile f(updater::UpgradeLogPath());
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("no log")};
        // A log with no findings ends in the separator after its head, so the split gives the head
        // and an empty string. Both are dropped and the list is empty.
        QStringList parts = QString::fromUtf8(f.readAll()).split(QStringLiteral("--------------------\r\n"));
        parts.removeFirst(); // the head
        parts.removeAll(QString());
        for (QString& p : parts)
            p.chop(2); // its line end
        return parts;
    }
    QStringList verify()
    {
        RunContext run;
        prepare(run);
        QString log = updater::UpgradeLogPath();
        updater::StartUpgradeLog(log);
        // The check reports its findings twice, in this count and in the log. Comparing the two in
        // every call catches a finding that is counted but not written, or the reverse.
        int errors = 0;
        updater::VerifyCountyAndStateFields(run, log, errors);
        const QStringList found = entries();
        EXPECT_EQ(errors, found.size());
        return found;
    }
    testenv::RecordingOpener opener;
    // Bound to the opener's own list, so it shows files recorded later in the test. It must stay
    // declared after opener, since members are initialised in declaration order.
    const QStringList& opened = opener.files;
};
INSTANTIATE_ENGINE_TESTS(CountyStateTest);

TEST_P(CountyStateTest, UnknownCountiesAndStatesBecomeEntriesOfTheLog)
{
    agency("Known", db::Value("Los Angeles"), db::Value("CA"));
    agency("Apostrophe", db::Value("o'brien"), db::Value("ia")); // found, letter case aside
    agency("Full name", db::Value("Los Angeles"), db::Value("California")); // county unknown, state accepted
    agency("No state", db::Value("Los Angeles"), db::Value(""));
    agency("Null state", db::Value("Los Angeles"), db::Value());
    agency("Nowhere", db::Value("Atlantis"), db::Value("CA"));
    agency("No country", db::Value(), db::Value("Iowa"), db::Value()); // checked in country 1
    agency("Wrong country", db::Value(), db::Value("ON")); // Ontario is not in country 1
    agency("Canadian", db::Value("Ottawa"), db::Value("ON"), db::Value(2));
    // The empty county makes no entry of its own; only the state ZZ does.
    agency("Empty county", db::Value(""), db::Value("ZZ"), db::Value(1));
    jurisdiction("Court One", db::Value("Los Angeles"), db::Value("CA"));
    jurisdiction("Court Two", db::Value("Springfield"), db::Value("Illinois")); // its state alone is not looked at
    jurisdiction("Court Three", db::Value(), db::Value("XX"));

    // Within each pass the entries follow the name, not the order of insertion: Nowhere comes
    // before Null state although it was added after it. Court Three has no county, so its state XX
    // is never reported. A missing state, empty or Null, leaves nothing between "in" and the full
    // stop.
    EXPECT_EQ(verify(), QStringList({
                            "Agency Name: Full name\r\nUnknown County of 'Los Angeles' in California.",
                            "Agency Name: No state\r\nUnknown County of 'Los Angeles' in .",
                            "Agency Name: Nowhere\r\nUnknown County of 'Atlantis' in CA.",
                            "Agency Name: Null state\r\nUnknown County of 'Los Angeles' in .",
                            "Jurisdiction Name: Court Two\r\nUnknown County of 'Springfield' in Illinois.",
                            "Unknown State of 'ZZ' for Agency 'Empty county'",
                            "Unknown State of 'ON' for Agency 'Wrong country'",
                        }));
    // The three passes run in this order, which also sets the order of the entries above. There is
    // none for the state of a jurisdiction.
    EXPECT_EQ(statuses, QStringList({"Verifying [Agencies].[County] field...", "Verifying [Jurisdictions].[County] field...",
                                     "Verifying [Agencies].[State] field..."}));
}

TEST_P(CountyStateTest, TheStepOffersTheLogOnlyWhenTheCheckFoundSomethingAndReplacesItEachRun)
{
    agency("Known", db::Value("Los Angeles"), db::Value("CA"));
    {
        RunContext run;
        prepare(run);
        EXPECT_TRUE(updater::UpgradeTo2_3(run)); // no offer: the script would fail on it
    }
    // Empty also means that the log was written, because a missing one would read as "no log".
    EXPECT_TRUE(entries().isEmpty());
    QFile f(updater::UpgradeLogPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList head = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    f.close();
    // Three lines, the separator, and the empty string that split leaves after the last line end
    // make five.
    ASSERT_EQ(head.size(), 5);
    EXPECT_EQ(head[0], "CVUpdate");
    EXPECT_EQ(head[1], "Upgrading to Version 2.3");
    EXPECT_FALSE(head[2].isEmpty());
    EXPECT_EQ(head[3], "--------------------");
    EXPECT_TRUE(updater::UpgradeLogPath().startsWith(dataFolder() + QStringLiteral("Logs/")));

    agency("Nowhere", db::Value("Atlantis"), db::Value("CA"));
    // Both answers run over the same unknown county. The step returns true either way, so findings
    // in the log do not hold the upgrade back.
    for (int answer : {ui::vbYes, ui::vbNo}) {
        ScriptedBoxes boxes;
        boxes.answer(answer, "Errors detected during upgrade. Would you like to view them now?");
        RunContext run;
        prepare(run);
        EXPECT_TRUE(updater::UpgradeTo2_3(run));
        EXPECT_EQ(entries().size(), 1); // replaced, not appended to
    }
    // One path after two runs: only the Yes opened the log.
    EXPECT_EQ(opened, QStringList({updater::UpgradeLogPath()}));
}

// A log that nothing can open is named, with its folder, once the desktop's
// opener gives up.
TEST_P(CountyStateTest, ALogNothingCanOpenIsNamedWithItsFolder)
{
    agency("Nowhere", db::Value("Atlantis"), db::Value("CA"));
    testenv::NoOpener noOpener;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Errors detected during upgrade.").answer(ui::vbOK, "could not be opened");
    RunContext run;
    prepare(run);
    EXPECT_TRUE(updater::UpgradeTo2_3(run));
    // The second box comes only after the opener has failed, later than the step's return, so the
    // event loop must run until then. The assertion guards the index into texts() below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 2; }, 10000)) << "nothing was said";
    const QFileInfo log(updater::UpgradeLogPath());
    EXPECT_NE(boxes.texts()[1].find(log.fileName().toStdString()), std::string::npos) << boxes.texts()[1];
    EXPECT_NE(boxes.texts()[1].find(log.absolutePath().toStdString()), std::string::npos) << boxes.texts()[1];
}

} // namespace
