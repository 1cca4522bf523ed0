// The committed reference data of the system database: well-formed, and
// holding what the address windows and lookups rely on.
#include "platform/base/CsvReader.h"

#include "support/BuildPaths.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using platform::CsvTable;

namespace {

// Both folders come from build definitions: the value tests read the source folder, and the build
// folder serves only for comparing the copies.
const QString kSourceDir = testenv::sourcePath(CORVANE_GEOGRAPHY_SOURCE_DIR);
const QString kBuildDir = testenv::buildPath(CORVANE_GEOGRAPHY_BUILD_DIR);
const QStringList kFiles = {
    QStringLiteral("countries.csv"), QStringLiteral("national_administrative_regions.csv"),
    QStringLiteral("local_administrative_regions.csv"), QStringLiteral("postal_codes.csv"),
};

// One data file read once for all tests, with its columns looked up by name.
class DataFile {
public:
    // A failed read is not reported here; the error stays in the table, where the first test
    // asserts on it.
    explicit DataFile(const QString& name) : table_(platform::readCsvFile(kSourceDir + u'/' + name)) {}
    const CsvTable& table() const { return table_; }
    const QList<QStringList>& rows() const { return table_.rows; }
    // An unknown column gives an empty string, so a renamed column fails the value checks instead
    // of crashing. Indexing the row directly relies on readCsvFile refusing records whose field
    // count differs from the header's.
    QString at(const QStringList& row, const char* column) const
    {
        const int i = table_.column(QString::fromLatin1(column));
        return i < 0 ? QString() : row.at(i);
    }

private:
    CsvTable table_;
};

// The static inside the function delays reading until a test first asks for the file, when
// kSourceDir is already initialised, and later calls share the same table. The three functions
// below work the same way.
const DataFile& countries()
{
    static const DataFile f(QStringLiteral("countries.csv"));
    return f;
}
const DataFile& regions()
{
    static const DataFile f(QStringLiteral("national_administrative_regions.csv"));
    return f;
}
const DataFile& counties()
{
    static const DataFile f(QStringLiteral("local_administrative_regions.csv"));
    return f;
}
const DataFile& postalCodes()
{
    static const DataFile f(QStringLiteral("postal_codes.csv"));
    return f;
}

// toInt runs first and sets ok, so the order of the two conditions matters. "7" passes; "0", "-3",
// "12a" and a number too large for int do not.
bool isPositiveInt(const QString& s)
{
    bool ok = false;
    return s.toInt(&ok) > 0 && ok;
}

} // namespace

TEST(GeographyData, FilesAreWellFormedWithTheTableColumns)
{
    // minRows is a floor, not an exact count, so the data can grow. It also catches a table with
    // no rows, over which the per-row loops of the other tests would find nothing to fail. The 51
    // regions are the fifty states and the capital.
    struct Case { const DataFile& file; QStringList columns; int minRows; };
    const Case cases[] = {
        {countries(), {"ID", "Name", "Independent Sovereignty", "Postal Code Verify Length"}, 240},
        {regions(), {"ID", "Country ID", "Abbreviation", "Name"}, 51},
        {counties(), {"ID", "Country ID", "Region ID", "Name"}, 3100},
        {postalCodes(), {"Country ID", "Postal Code", "City", "State/Province", "County"}, 40000},
    };
    for (const auto& c : cases) {
        // Stops the test here, since columns and row counts mean nothing after a failed read.
        ASSERT_TRUE(c.file.table().ok()) << c.file.table().error.toStdString();
        for (const auto& col : c.columns)
            EXPECT_GE(c.file.table().column(col), 0) << col.toStdString();
        EXPECT_GE(c.file.rows().size(), c.minRows);
    }
}

TEST(GeographyData, CountryOneIsTheUnitedStatesAndIdsAreUnique)
{
    QSet<int> ids;
    QSet<QString> names;
    int sovereign = 0;
    for (const auto& row : countries().rows()) {
        const QString id = countries().at(row, "ID");
        // An assertion, because text that is not a number would turn into 0 below and show up as a
        // misleading duplicate.
        ASSERT_TRUE(isPositiveInt(id)) << id.toStdString();
        EXPECT_FALSE(ids.contains(id.toInt())) << "ID " << id.toStdString();
        ids.insert(id.toInt());
        const QString name = countries().at(row, "Name");
        EXPECT_FALSE(name.isEmpty());
        // Names are compared in upper case, so "Canada" and "CANADA" would count as the same
        // country twice.
        EXPECT_FALSE(names.contains(name.toUpper())) << name.toStdString();
        names.insert(name.toUpper());
        const QString flag = countries().at(row, "Independent Sovereignty");
        EXPECT_TRUE(flag == u"0" || flag == u"1") << name.toStdString();
        // The comparison adds 1 for a sovereign country and 0 otherwise.
        sovereign += flag == u"1";
        bool ok = false;
        const int verify = countries().at(row, "Postal Code Verify Length").toInt(&ok);
        // Zero is accepted, but empty or non-numeric text is not: ok tells a real 0 from a failed
        // conversion.
        EXPECT_TRUE(ok && verify >= 0) << name.toStdString();
        if (id == u"1") {
            EXPECT_EQ(name, QStringLiteral("United States"));
            EXPECT_EQ(flag, QStringLiteral("1"));
            EXPECT_EQ(verify, 5); // ZIP codes are looked up by their first five digits
        }
    }
    // Without this, a file lacking ID 1 would skip the United States checks above and still pass.
    EXPECT_TRUE(ids.contains(1));
    // the country lists show only sovereign countries: the usual ones, not territories
    EXPECT_GT(sovereign, 150);
    // These checks apply only to names that are present; a country missing from the file does not
    // fail here.
    for (const auto& row : countries().rows()) {
        const QString name = countries().at(row, "Name");
        if (name == u"Canada" || name == u"Mexico") {
            EXPECT_EQ(countries().at(row, "Independent Sovereignty"), QStringLiteral("1"));
        }
        if (name == u"Puerto Rico" || name == u"Guam") {
            EXPECT_EQ(countries().at(row, "Independent Sovereignty"), QStringLiteral("0"));
        }
    }
}

TEST(GeographyData, RegionsAndCountiesAreConsistent)
{
    // Two maps, so that a lookup goes from abbreviation to ID and from ID to name. The IDs stay
    // text, and the county rows below must spell them the same way to match.
    QHash<QString, QString> regionIdByAbbreviation;
    QHash<QString, QString> regionNameById;
    for (const auto& row : regions().rows()) {
        const QString id = regions().at(row, "ID");
        ASSERT_TRUE(isPositiveInt(id));
        EXPECT_FALSE(regionNameById.contains(id)) << "ID " << id.toStdString();
        const QString abbreviation = regions().at(row, "Abbreviation");
        EXPECT_EQ(abbreviation.size(), 2) << abbreviation.toStdString();
        EXPECT_FALSE(regionIdByAbbreviation.contains(abbreviation.toUpper())) << abbreviation.toStdString();
        EXPECT_EQ(regions().at(row, "Country ID"), QStringLiteral("1"));
        regionIdByAbbreviation.insert(abbreviation.toUpper(), id);
        regionNameById.insert(id, regions().at(row, "Name"));
    }
    // the fifty states, the capital and the territories, by abbreviation and by name
    EXPECT_EQ(regionNameById.value(regionIdByAbbreviation.value(QStringLiteral("NY"))), QStringLiteral("New York"));
    EXPECT_EQ(regionNameById.value(regionIdByAbbreviation.value(QStringLiteral("DC"))), QStringLiteral("District of Columbia"));
    EXPECT_EQ(regionNameById.value(regionIdByAbbreviation.value(QStringLiteral("PR"))), QStringLiteral("Puerto Rico"));
    // The keys are distinct abbreviations: the fifty states and the capital, plus at least five
    // more.
    EXPECT_GE(regionIdByAbbreviation.size(), 51 + 5);

    QSet<QString> countyKeys; // region ID + name, as the county lists select them
    QSet<int> ids;
    QHash<QString, int> countiesPerRegion;
    for (const auto& row : counties().rows()) {
        const QString id = counties().at(row, "ID");
        ASSERT_TRUE(isPositiveInt(id));
        EXPECT_FALSE(ids.contains(id.toInt())) << "ID " << id.toStdString();
        ids.insert(id.toInt());
        const QString region = counties().at(row, "Region ID");
        EXPECT_TRUE(regionNameById.contains(region)) << "region " << region.toStdString();
        EXPECT_EQ(counties().at(row, "Country ID"), QStringLiteral("1"));
        // A name of 30 characters passes and one of 31 fails.
        const QString name = counties().at(row, "Name");
        // clients, agencies and jurisdictions keep the county in Text(30)
        EXPECT_TRUE(!name.isEmpty() && name.size() <= 30) << name.toStdString();
        // The same county name may occur in many regions but only once in each. With region ID 7,
        // "Kent" becomes "7|KENT"; a second "KENT" in region 7 is a duplicate, while "8|KENT" is
        // not.
        const QString key = region + u'|' + name.toUpper();
        EXPECT_FALSE(countyKeys.contains(key)) << name.toStdString();
        countyKeys.insert(key);
        ++countiesPerRegion[regionNameById.value(region)];
    }
    // Exact counts, unlike the row minimums above: one county too many or too few in Texas or
    // Delaware fails.
    EXPECT_EQ(countiesPerRegion.value(QStringLiteral("Texas")), 254);
    EXPECT_EQ(countiesPerRegion.value(QStringLiteral("Delaware")), 3);
    // Virginia has both a Richmond County and an independent city of Richmond. The suffix keeps
    // their keys apart; without it they would collide in the duplicate check above.
    const QString va = regionIdByAbbreviation.value(QStringLiteral("VA"));
    EXPECT_TRUE(countyKeys.contains(va + QStringLiteral("|RICHMOND")));
    EXPECT_TRUE(countyKeys.contains(va + QStringLiteral("|RICHMOND CITY")));
    EXPECT_TRUE(countyKeys.contains(regionIdByAbbreviation.value(QStringLiteral("LA")) + QStringLiteral("|ORLEANS")));

    // every postal code's state is a region on file, and its county one of that region's
    int withCounty = 0;
    for (const auto& row : postalCodes().rows()) {
        const QString code = postalCodes().at(row, "Postal Code");
        const QString state = postalCodes().at(row, "State/Province");
        // An assertion, since the county check below builds its key from this state's region ID
        // and would report a wrong county for what is an unknown state.
        ASSERT_TRUE(regionIdByAbbreviation.contains(state.toUpper()))
            << code.toStdString() << " " << state.toStdString();
        const QString county = postalCodes().at(row, "County");
        // A postal code may lack a county, but one that is given must exist in the region of the
        // code's own state; the same name in another state does not count.
        if (!county.isEmpty()) {
            ++withCounty;
            EXPECT_TRUE(countyKeys.contains(regionIdByAbbreviation.value(state.toUpper()) + u'|' + county.toUpper()))
                << code.toStdString() << " " << county.toStdString();
        }
    }
    // Integer arithmetic, multiplied before dividing: 40,001 rows give 360,009 / 10 = 36,000, so
    // at least 36,001 of them need a county.
    EXPECT_GT(withCounty, postalCodes().rows().size() * 9 / 10);
}

TEST(GeographyData, PostalCodesAreFiveDigitZipCodesOncePerCode)
{
    QSet<QString> seen;
    QHash<QString, QStringList> byCode;
    for (const auto& row : postalCodes().rows()) {
        const QString code = postalCodes().at(row, "Postal Code");
        // Codes are kept as text because the leading zeros count: "02108" read as a number would
        // be 2108, four digits long.
        ASSERT_EQ(code.size(), 5) << code.toStdString();
        for (QChar ch : code)
            ASSERT_TRUE(ch.isDigit()) << code.toStdString();
        EXPECT_EQ(postalCodes().at(row, "Country ID"), QStringLiteral("1"));
        EXPECT_FALSE(seen.contains(code)) << code.toStdString();
        seen.insert(code);
        EXPECT_FALSE(postalCodes().at(row, "City").isEmpty()) << code.toStdString();
        // insert replaces an earlier entry for the same code, but the check on seen has already
        // reported the duplicate by then.
        byCode.insert(code, {postalCodes().at(row, "City"), postalCodes().at(row, "State/Province"),
                             postalCodes().at(row, "County")});
    }

    struct Known { const char* code; QStringList cityStateCounty; };
    // City, state and county are compared together, so a shift between columns shows up too. A
    // code missing from the file yields an empty list and fails. The sample includes codes with
    // leading zeros, a name with an apostrophe, the capital and two territories.
    const Known known[] = {
        {"10001", {"New York", "NY", "New York"}},
        {"90210", {"Beverly Hills", "CA", "Los Angeles"}},
        {"60601", {"Chicago", "IL", "Cook"}},
        {"02108", {"Boston", "MA", "Suffolk"}},
        {"70112", {"New Orleans", "LA", "Orleans"}},
        {"20500", {"Washington", "DC", "District of Columbia"}},
        {"99501", {"Anchorage", "AK", "Anchorage"}},
        {"83814", {"Coeur d'Alene", "ID", "Kootenai"}},
        {"00901", {"San Juan", "PR", "San Juan"}},
        {"96910", {"Hagatna", "GU", "Guam"}},
    };
    for (const auto& k : known)
        EXPECT_EQ(byCode.value(QString::fromLatin1(k.code)), k.cityStateCounty) << k.code;
    // military post offices carry the armed-forces state of their ZIP range
    EXPECT_EQ(byCode.value(QStringLiteral("34002")).value(1), QStringLiteral("AA"));
    EXPECT_EQ(byCode.value(QStringLiteral("09001")).value(1), QStringLiteral("AE"));
    EXPECT_EQ(byCode.value(QStringLiteral("96365")).value(1), QStringLiteral("AP"));
}

TEST(GeographyData, BuildCopiesTheFilesBesideThePrograms)
{
    for (const auto& name : kFiles) {
        QFile source(kSourceDir + u'/' + name);
        QFile copy(kBuildDir + u'/' + name);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << name.toStdString();
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << name.toStdString();
        // Compared byte for byte, so even a changed line ending counts as a difference.
        // EXPECT_TRUE on the comparison keeps the contents of these large files out of the failure
        // message, which EXPECT_EQ would print.
        EXPECT_TRUE(source.readAll() == copy.readAll()) << name.toStdString();
    }
}
