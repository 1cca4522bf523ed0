/*
 * Checks the readers of the settings row, ID 1 of Parameters, in the states that give different
 * answers: no row, a row of nulls, stored values and a database that cannot be opened. The tests
 * change the table on their own connections and then call the readers, which find the database
 * through the shared session. Null and empty text are kept apart, and so are a null field and a
 * missing row.
 */
#include "core/SettingsReaders.h"

#include "CoreDbTest.h"

#include "platform/ui/MousePointer.h"

namespace {

using coretest::CoreDbTest;

// Starts with both tables empty, so a test that needs settings must call addRowOne() before
// setRow().
class SettingsReadersTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        makeTables({"Parameters", "Skills"});
    }
    void setRow(const QString& assignments, const db::Params& params = {})
    {
        // The assignments go into the SQL as written, with params filling their question marks in
        // order. Without row 1 the UPDATE changes nothing.
        exec(QStringLiteral("UPDATE [Parameters] SET ") + assignments + QStringLiteral(" WHERE ID = 1"), params);
    }
    void addRowOne()
    {
        db::Connection c;
        c.Open(connectionString());
        // The ID is given outright because the readers look for row 1; the other columns stay
        // null.
        c.InsertWithId(QStringLiteral("Parameters"), 1);
    }
};
INSTANTIATE_ENGINE_TESTS(SettingsReadersTest);

TEST_P(SettingsReadersTest, WithoutRowOneEveryReaderAnswersItsDefault)
{
    // A row with another ID must not be used in place of row 1, so 'Site' may not show up below.
    exec(QStringLiteral("INSERT INTO [Parameters] (ID, Agency_Name) VALUES (2, 'Site')"));
    EXPECT_EQ(core::GetAgencyTerm(), "Agency");
    EXPECT_EQ(core::GetAgencyMenuTerm(), "&Agency");
    EXPECT_EQ(core::GetAgenciesMenuTerm(), "&Agencies");
    EXPECT_EQ(core::GetWorkIncrementMinutes(), 0);
    EXPECT_EQ(core::GetWorkScheduleReportFile(), "") << "not the report's file name";
    EXPECT_FALSE(core::GetTrackEthnicity());
    EXPECT_FALSE(core::GetUseFileNumber());
    EXPECT_FALSE(core::GetUseSSN());
    EXPECT_FALSE(core::GetCapturePhotos());
    EXPECT_FALSE(core::GetUseWaitingList());
    EXPECT_FALSE(core::GetTrackProcessingStats());
    EXPECT_FALSE(core::SkillsExist());
}

TEST_P(SettingsReadersTest, NullsGiveTheWordsOfTheSystem)
{
    addRowOne();
    EXPECT_EQ(core::GetAgencyTerm(), "Agency");
    EXPECT_EQ(core::GetAgencyMenuTerm(), "&Agency");
    EXPECT_EQ(core::GetAgenciesMenuTerm(), "&Agencies");
    EXPECT_EQ(core::GetWorkIncrementMinutes(), 0);
    // A null field gives this file name, while a missing row gives an empty text, as the test
    // before shows.
    EXPECT_EQ(core::GetWorkScheduleReportFile(), "cvr006.rpt");
}

TEST_P(SettingsReadersTest, StoredValuesAreAnsweredAsTheyAre)
{
    addRowOne();
    setRow(QStringLiteral("Agency_Name = ?, Agency_Name_Menu = ?, Agency_Name_Menu_Plural = ?, Work_Increment_Minutes = 15, "
                          "[Work Schedule Report] = 'cvr106.rpt', Track_Ethnicity = TRUE, [Use File Number] = TRUE, "
                          "[Use Social Security Number] = TRUE, Capture_Photos = TRUE, Use_Waiting_List = TRUE, Track_Processing_Stats = TRUE"),
           {db::Value(QString()), db::Value("W&ork Site"), db::Value("Work &Sites")});
    // Only null brings the default word: null gives "Agency", a stored empty text is answered as
    // empty.
    EXPECT_EQ(core::GetAgencyTerm(), "") << "an empty word stays empty";
    EXPECT_EQ(core::GetAgencyMenuTerm(), "W&ork Site");
    EXPECT_EQ(core::GetAgenciesMenuTerm(), "Work &Sites");
    EXPECT_EQ(core::GetWorkIncrementMinutes(), 15);
    EXPECT_EQ(core::GetWorkScheduleReportFile(), "cvr106.rpt");
    EXPECT_TRUE(core::GetTrackEthnicity());
    EXPECT_TRUE(core::GetUseFileNumber());
    EXPECT_TRUE(core::GetUseSSN());
    EXPECT_TRUE(core::GetCapturePhotos());
    EXPECT_TRUE(core::GetUseWaitingList());
    EXPECT_TRUE(core::GetTrackProcessingStats());
    // read afresh on every call
    setRow(QStringLiteral("Agency_Name = 'Site', Use_Waiting_List = FALSE"));
    // Nothing is kept from the earlier call, which answered an empty text.
    EXPECT_EQ(core::GetAgencyTerm(), "Site");
    EXPECT_FALSE(core::GetUseWaitingList());
}

TEST_P(SettingsReadersTest, SkillsExistAndThePointerComesBack)
{
    // A pointer other than the usual one is set first, so a reader that put back a fixed pointer
    // would be noticed.
    ui::setMousePointer(ui::vbIbeam);
    EXPECT_FALSE(core::SkillsExist());
    exec(QStringLiteral("INSERT INTO Skills (Description) VALUES ('Painting')"));
    EXPECT_TRUE(core::SkillsExist());
    EXPECT_EQ(core::GetAgencyTerm(), "Agency");
    EXPECT_EQ(ui::mousePointer(), ui::vbIbeam);
}

TEST_P(SettingsReadersTest, AMainDatabaseThatCannotBeOpenedGivesTheDefaults)
{
    // The folder does not exist, so opening fails. The readers must answer as if row 1 were
    // missing and let no error reach the caller.
    core::session().MainConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nowhere/CV.MDB");
    EXPECT_EQ(core::GetAgencyMenuTerm(), "&Agency");
    EXPECT_EQ(core::GetWorkScheduleReportFile(), "");
    EXPECT_FALSE(core::GetUseSSN());
}

} // namespace
