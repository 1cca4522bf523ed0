// The values a notice prints: names, address blocks, hours, social security
// numbers and the two files' lines, byte for byte.
#include "notices/NoticeFields.h"

#include <gtest/gtest.h>

using db::Value;
using namespace notices;

namespace {

// Checks the pure functions that turn stored values into printed text, with no database behind
// them: tables of inputs and expected texts for names, addresses, officers, hours and social
// security numbers, then the lines of the two files built from a whole record. Null and empty text
// give different results in several of them, so this helper makes a Null from a null pointer and
// an empty text from "".
Value v(const char* s) { return s ? Value(QString::fromUtf8(s)) : Value(); }

} // namespace

TEST(NoticeNames, BothRoads)
{
    struct Case {
        // The columns name and sort belong to the notice-date road, cName and cSort to the
        // completion road, which takes no middle name and puts no blank after the comma.
        const char *first, *middle, *last, *name, *sort, *cName, *cSort;
    };
    // On the completion road the blank belongs to the last name: a Null last name takes it away,
    // giving "Ann", while a Null first name leaves " Lee". Two empty texts therefore give a single
    // blank, where two Nulls give nothing.
    const Case cases[] = {
        {"Ann", "Marie", "Lee", "Ann Marie Lee", "LEE, ANN MARIE", "Ann Lee", "LEE,ANN"},
        {"Ann", nullptr, "Lee", "Ann Lee", "LEE, ANN", "Ann Lee", "LEE,ANN"},
        {nullptr, "Marie", "Lee", "Marie Lee", "LEE, MARIE", " Lee", "LEE,"},
        {"Ann", "Marie", nullptr, "Ann Marie", ", ANN MARIE", "Ann", ",ANN"},
        {nullptr, nullptr, nullptr, "", ",", "", ","},
        {"", "", "", "", ",", " ", ","}, // empty texts: no name on the notice-date road, a name on the other
        {"Sean", nullptr, "O'Brien", "Sean O'Brien", "O'BRIEN, SEAN", "Sean O'Brien", "O'BRIEN,SEAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NoticeDateRoadName(v(c.first), v(c.middle), v(c.last)), QString::fromUtf8(c.name));
        EXPECT_EQ(NoticeDateRoadSortName(v(c.first), v(c.middle), v(c.last)), QString::fromUtf8(c.sort));
        EXPECT_EQ(CompletionRoadName(v(c.first), v(c.last)), QString::fromUtf8(c.cName));
        EXPECT_EQ(CompletionRoadSortName(v(c.first), v(c.last)), QString::fromUtf8(c.cSort));
    }
}

TEST(NoticeAddress, PackersMoveLinesUp)
{
    struct Case {
        const char *l1, *l2, *city, *state, *zip;
        // The notice's address has as many lines as are filled, possibly none; the merge's address
        // has three in every case, with empty texts at the end.
        QStringList notice;
        std::array<const char*, 3> merge;
    };
    // The nine-digit code shows the difference in format: 685011234 stays as stored on the notice
    // and becomes 68501-1234 in the merge when a city or state stands before it.
    const Case cases[] = {
        {"12 Oak St",
         nullptr,
         "Lakeview",
         "NE",
         "685011234",
         {"12 Oak St", "Lakeview NE 685011234"},
         {"12 Oak St", "Lakeview NE 68501-1234", ""}},
        {nullptr,
         "PO Box 9",
         "Lakeview",
         "NE",
         "685011234",
         {"PO Box 9", "Lakeview NE 685011234"},
         {"PO Box 9", "Lakeview NE 68501-1234", ""}},
        // no city: the notice drops state and postal code; the merge keeps them
        {"1 Main", "Suite 2", nullptr, "NE", "68501", {"1 Main", "Suite 2"}, {"1 Main", "Suite 2", "NE 68501"}},
        // a city and a Null state: city and postal code
        {nullptr, nullptr, "Lakeview", nullptr, "68501", {"Lakeview 68501"}, {"Lakeview 68501", "", ""}},
        // only a postal code: the merge takes it unformatted
        {nullptr, nullptr, nullptr, nullptr, "685011234", {}, {"685011234", "", ""}},
        // an empty state is still appended with its blank on the notice
        {"1 Main", nullptr, "Lakeview", "", "", {"1 Main", "Lakeview  "}, {"1 Main", "Lakeview", ""}},
        {"O'Hare Rd", nullptr, nullptr, nullptr, nullptr, {"O'Hare Rd"}, {"O'Hare Rd", "", ""}},
    };
    for (const Case& c : cases) {
        // A null pointer cannot be printed as text, so a case without a first line is labelled
        // with a dash.
        SCOPED_TRACE(c.l1 ? c.l1 : "-");
        EXPECT_EQ(PackNoticeAddress(v(c.l1), v(c.l2), v(c.city), v(c.state), v(c.zip)), c.notice);
        const auto m = PackMergeAddress(v(c.l1), v(c.l2), v(c.city), v(c.state), v(c.zip));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m[size_t(i)], QString::fromUtf8(c.merge[size_t(i)])) << i;
    }
}

TEST(NoticeOfficers, CourtOfficerAndProbationOfficer)
{
    // A title without a name gives nothing, and an empty title puts no blank before the name.
    EXPECT_EQ(CourtOfficer(v("Judge"), v(nullptr)), QString());
    EXPECT_EQ(CourtOfficer(v(""), v("Pat Kim")), QStringLiteral("Pat Kim"));
    EXPECT_EQ(CourtOfficer(v("Judge"), v("Pat Kim")), QStringLiteral("Judge Pat Kim"));
    // An ID of 0 or Null means no officer and gives N/A; an ID whose row is not found is printed
    // with its number, so the gap can be traced.
    EXPECT_EQ(NoticeOfficerName(Value(0), std::nullopt), QStringLiteral("N/A"));
    EXPECT_EQ(NoticeOfficerName(Value(), std::nullopt), QStringLiteral("N/A"));
    EXPECT_EQ(NoticeOfficerName(Value(7), std::nullopt), QStringLiteral("Probation Officer #7"));
    EXPECT_EQ(NoticeOfficerName(Value(7), OfficerRow{v("Ms."), v("Jo"), v("Park")}), QStringLiteral("Ms. Jo Park"));
    // Null and empty parts are both left out together with their blanks.
    EXPECT_EQ(NoticeOfficerName(Value(7), OfficerRow{v(nullptr), v(""), v("Park")}), QStringLiteral("Park"));
}

TEST(NoticeHours, PatternAndMinutes)
{
    // Zero prints as nothing, whole numbers have no decimals, and fractions have two but no
    // leading zero, so 0.5 becomes .50. Thousands get a comma.
    const std::pair<double, const char*> cases[] = {
        {0, ""},      {7, "7"},        {1234, "1,234"}, {12.5, "12.50"}, {10 + 20.0 / 60, "10.33"},
        {0.5, ".50"}, {-2.5, "-2.50"}, {-5, "-5"},      {45, "45"}};
    for (const auto& [hours, text] : cases)
        EXPECT_EQ(FormatMergeHours(hours), QString::fromUtf8(text)) << hours;
    // 1 h 40 twice: 3 h 20, and 40 assigned leaves 36.67
    const double completed = CompletedHours(2, 80);
    EXPECT_EQ(FormatMergeHours(completed), QStringLiteral("3.33"));
    // The subtraction is done in single precision and widened only for formatting; two decimals
    // hide the rounding.
    EXPECT_EQ(FormatMergeHours(double(40.0f - float(completed))), QStringLiteral("36.67"));
}

TEST(NoticeSocialSecurity, Shapes)
{
    // The export joins the first three characters, the next two and the last four whatever the
    // length. With eight digits the parts overlap, so 12345678 gives 123-45-5678 with the 5 twice,
    // and 12 gives 12--12. The merge puts hyphens only into the nine-digit number and leaves the
    // others as they are.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"123456789", "123-45-6789", "123-45-6789"},
        {"12345678", "123-45-5678", "12345678"},
        {"", "--", ""},
        {"12", "12--12", "12"},
    };
    for (const auto& [stored, exported, merged] : cases) {
        EXPECT_EQ(ExportSocialSecurity(QString::fromUtf8(stored)), QString::fromUtf8(exported)) << stored;
        EXPECT_EQ(MergeSocialSecurity(QString::fromUtf8(stored)), QString::fromUtf8(merged)) << stored;
    }
}

// The one description of the fields lists them in the record's order: a
// field described out of place would put its value into another's.
TEST(NoticeFiles, FieldsAreDescribedInTheRecordsOrder)
{
    for (int i = 0; i < kMergeFieldCount; ++i) {
        EXPECT_EQ(int(MergeFields()[size_t(i)].field), i);
        // Comparing addresses shows that the lookup returns the entry of the table itself and not
        // a copy.
        EXPECT_EQ(&FieldSpec(MergeField(i)), &MergeFields()[size_t(i)]);
    }
    // The same field has two spellings, underscores for the case merge and blanks for the notice
    // merge.
    EXPECT_EQ(CaseFieldName(MergeField::FeeBalanceDue), u"Fee_Balance_Due");
    EXPECT_EQ(NoticeMergeFieldNames().at(int(MergeField::FeeBalanceDue)), u"Fee Balance Due");
}

TEST(NoticeFiles, ExportLinesByteForByte)
{
    using F = MergeField;
    NoticeMergeRecord r;
    // Every field starts as empty text, which prints as a pair of quotes. Only the two set to
    // nullopt below print nothing between their commas.
    for (auto& f : r)
        f = QString();
    r[F::Name] = QStringLiteral("Sean O'Brien");
    r[F::ReferredBy] = QStringLiteral("The \"North\" Court");
    r[F::OfficeName] = QStringLiteral("O'Neil Office");
    r[F::Birthdate] = std::nullopt; // birth date missing
    r[F::SocialSecurity] = std::nullopt; // social security number missing
    // Both characters lie outside ASCII and must each become one byte, e9 and 80, as in
    // Windows-1252; UTF-8 would give two and three.
    r[F::OfficeAddress1] = QStringLiteral("Caf\u00e9 \u20ac");
    const QByteArray line = NoticeExportLine(r);
    EXPECT_EQ(line,
              QByteArray("\"\",\"\",\"Sean O'Brien\",\"\",\"\",\"\",\"The \"\"North\"\" Court\",\"\",\"\",\"\",\"\",\"\",\"\","
                         "\"\",\"\",\"\",\"\",,,\"\",\"\",\"\",\"\",\"\",\"O'Neil Office\",\"Caf\xe9 \x80\",\"\",\"\"\r\n"));
    const QByteArray header = NoticeExportHeader();
    EXPECT_TRUE(header.startsWith("\"Notice Date\",\"Docket Number\",\"Name\","));
    EXPECT_TRUE(header.endsWith(",\"Office Address 3\"\r\n"));
    // 27 commas separate 28 fields, which holds because no field name contains one.
    EXPECT_EQ(header.count(','), 27);

    const QByteArray data = CaseMergeDataFile(&r);
    const QList<QByteArray> lines = data.split('\n');
    // The file ends with a line end, so the split yields the header, the record and an empty rest.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("\"Notice_Date\"\t\"Docket_Number\"\t\"Name\"\t\"Address_Line_1\""));
    // The carriage return stays on the line because the split is at the line feed alone.
    EXPECT_TRUE(lines[0].endsWith("\"Office_Address_3\"\r"));
    EXPECT_EQ(lines[1].split('\t').size(), 28);
    // In this file the values are parted by tabs and stand without quotes, unlike the names in its
    // header.
    EXPECT_EQ(lines[1].split('\t')[2], QByteArray("Sean O'Brien"));
    // Without a record the file is the header line alone.
    EXPECT_EQ(CaseMergeDataFile(nullptr).count('\n'), 1);
}
