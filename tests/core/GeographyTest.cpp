// Look-ups in the system database: a small one made by code on both engines,
// and the real reference data loaded into a file database.
#include "core/Geography.h"

#include "core/Session.h"
#include "platform/db/Connection.h"
#include "schema/Schema.h"
#include "schema/SystemDatabase.h"
#include "support/BuildPaths.h"
#include "support/DbTest.h"
#include "support/QtPrinters.h"

namespace {

// Creates the system database's tables at the current version.
void createSystemTables(db::Connection& c)
{
    for (const db::TableDef& t : schema::databaseAt(schema::Database::System, schema::Current))
        c.CreateTable(t);
}

struct Found {
    QString city;
    QString state;
};

Found lookup(int country, const QString& code)
{
    Found f{QStringLiteral("old city"), QStringLiteral("old state")};
    core::LookupPostalCode(country, code, f.city, f.state);
    return f;
}

} // namespace

class GeographyTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        db::Connection c;
        c.Open(connectionString());
        createSystemTables(c);
        const auto exec = [&](const char* sql, const db::Params& p) { c.Execute(QString::fromUtf8(sql), p); };
        for (const db::Params& p : std::vector<db::Params>{
                 {1, "United States", true, 5}, {2, "Canada", true, 3}, {3, "Nowhere Land", false, db::Value()}})
            exec("INSERT INTO Countries (ID, Name, [Independent Sovereignty], [Postal Code Verify Length]) VALUES (?, ?, ?, ?)", p);
        for (const db::Params& p : std::vector<db::Params>{
                 {10, 1, "OH", "Ohio"}, {11, 1, "WA", "Washington"}, {12, 2, "ON", "Ontario"},
                 {13, 1, "OR", "Ohio"}, // a second "Ohio" by name: the abbreviation wins
                 {14, 2, "XQ", "Rivière-d'Ouest"}, {15, 2, "WA", "Not Washington"}})
            exec("INSERT INTO [National Administrative Regions] (ID, [Country ID], Abbreviation, Name) VALUES (?, ?, ?, ?)", p);
        for (const db::Params& p : std::vector<db::Params>{
                 {1, "43215", "Columbus", "OH"}, {1, "98101", "Seattle", "WA"}, {2, "K1A", "Ottawa", "ON"},
                 {3, "12345", "Nowhere", "NW"}, {1, "O'Bri", "Quote City", "QC"}})
            exec("INSERT INTO [Postal Codes] ([Country ID], [Postal Code], City, [State/Province]) VALUES (?, ?, ?, ?)", p);
        core::session().SystemConnectionString = connectionString();
    }
};
INSTANTIATE_ENGINE_TESTS(GeographyTest);

TEST_P(GeographyTest, RegionByAbbreviationOrNameWithinItsCountry)
{
    struct Case {
        int country;
        const char* text;
        int region;
    };
    const Case cases[] = {
        {1, "OH", 10},
        {1, "Ohio", 10},          // by name; the abbreviation is tried first and misses
        {1, "oh", 10},            // without regard to case
        {1, "OR", 13},
        {1, "WA", 11},
        {2, "WA", 15},            // the same abbreviation in another country
        {2, "Ontario", 12},
        {2, "Rivière-d'Ouest", 14}, // a quote in the text
        {1, "O' OR 1=1 --", 0},
        {1, "Ontario", 0},        // another country's region
        {1, "", 0},
        {9, "OH", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::GetRegionID(c.country, QString::fromUtf8(c.text)), c.region) << c.country << ' ' << c.text;
}

TEST_P(GeographyTest, PostalCodeCutToTheCountrysLength)
{
    struct Case {
        int country;
        const char* typed;
        const char* city;
        const char* state;
    };
    const Case cases[] = {
        {1, "43215", "Columbus", "OH"},
        {1, "43215-1234", "Columbus", "OH"}, // ZIP+4 with a dash
        {1, "432151234", "Columbus", "OH"},  // and without
        {2, "K1A 0B1", "Ottawa", "ON"},      // verify length 3
        {3, "12345678", "Nowhere", "NW"},    // no verify length: 5
        {7, "43215", "", ""},                // country not on file: 5, no row of that country
        {1, "4321", "", ""},
        {1, "99999", "", ""},
        {1, "", "", ""},
        {1, "O'Brien", "Quote City", "QC"},   // a quote in the code
        {1, "' OR '1'='1", "", ""},
    };
    for (const Case& c : cases) {
        const Found f = lookup(c.country, QString::fromUtf8(c.typed));
        EXPECT_EQ(f.city, QString::fromUtf8(c.city)) << c.country << ' ' << c.typed;
        EXPECT_EQ(f.state, QString::fromUtf8(c.state)) << c.country << ' ' << c.typed;
    }
}

TEST(GeographyMissingTest, AMissingSystemDatabaseFindsNothing)
{
    testenv::TestFolder folder;
    core::session().SystemConnectionString =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(folder.file(QStringLiteral("VTSYS.MDB")));
    EXPECT_EQ(core::GetRegionID(1, QStringLiteral("OH")), 0);
    const Found f = lookup(1, QStringLiteral("43215"));
    EXPECT_EQ(f.city, QString());
    EXPECT_EQ(f.state, QString());
}

// The real reference data, in the system database a new installation gets.
class GeographyDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder_ = new testenv::TestFolder;
        const QString path = folder_->file(QStringLiteral("VTSYS.MDB"));
        schema::CreateSystemDatabase(path, testenv::sourcePath(CORVANE_GEOGRAPHY_SOURCE_DIR));
        cs_ = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(path);
    }
    static void TearDownTestSuite()
    {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override { core::session().SystemConnectionString = cs_; }

    static testenv::TestFolder* folder_;
    static QString cs_;
};
testenv::TestFolder* GeographyDataTest::folder_ = nullptr;
QString GeographyDataTest::cs_;

TEST_F(GeographyDataTest, RealPostalCodesAndStates)
{
    struct Case {
        const char* typed;
        const char* city;
        const char* state;
    };
    const Case cases[] = {
        {"00501", "Holtsville", "NY"},      // the leading zeros are kept
        {"10001-0001", "New York", "NY"},
        {"902101234", "Beverly Hills", "CA"},
        {"99501", "Anchorage", "AK"},
        {"00000", "", ""},
    };
    for (const Case& c : cases) {
        const Found f = lookup(1, QString::fromUtf8(c.typed));
        EXPECT_EQ(f.city, QString::fromUtf8(c.city)) << c.typed;
        EXPECT_EQ(f.state, QString::fromUtf8(c.state)) << c.typed;
    }
    // a state by its abbreviation and by its name
    EXPECT_EQ(core::GetRegionID(1, QStringLiteral("NY")), 42);
    EXPECT_EQ(core::GetRegionID(1, QStringLiteral("New York")), 42);
    EXPECT_EQ(core::GetRegionID(1, QStringLiteral("california")), 9);
}
