/*
 * Checks the case search by running the SQL it builds against a small set of clients, each with
 * one case. A test describes what the user typed as a CaseSearchInput; found builds the search,
 * runs it with its parameters and turns the IDs that come back into the short names SetUp gave the
 * cases. The lists are compared in order, so the sorting is tested along with the matching. A
 * change to the data in SetUp can shift the expected lists and the totals of seven and eight.
 */
#include "cases/CaseSearch.h"

#include "CasesTest.h"

#include <map>

namespace {

using cases::CaseSearchInput;
using cases::CaseSearchMode;
using casetest::CasesTest;

class CaseSearchTest : public CasesTest {
protected:
    void SetUp() override
    {
        CasesTest::SetUp();
        // The names are picked to catch wrong matching: a quote that could end an SQL string, and
        // the LIKE wildcards % and _ as ordinary letters. AXB is there because an unescaped "A_"
        // would find it as well as A_B.
        const int smithJohn = addClient("John", "Smith");
        const int smithJoan = addClient("Joan", "Smithers");
        const int smithAl = addClient("Al", "Smith");
        const int obrien = addClient("Pat", "O'Brien");
        const int percent = addClient("Ed", "100%Pure");
        const int underscore = addClient("Ed", "A_B");
        const int ab = addClient("Ed", "AXB");
        const int archived = addClient("Joe", "Smith", true);
        addCaseType("A");
        addCaseType("J");
        c_["smithJohn"] = addCase(smithJohn, {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CR-2024-001")}, {"File Number", db::Value(1200)}});
        c_["smithJoan"] = addCase(smithJoan, {{"Case Type", db::Value("J")}, {"Docket Number", db::Value("CR-2024-002")}, {"File Number", db::Value(1199)}});
        // Has no case type, which the search for cases without a type relies on.
        c_["smithAl"] = addCase(smithAl, {{"Docket Number", db::Value("TR'9")}, {"File Number", db::Value(1500)}});
        c_["obrien"] = addCase(obrien, {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CR_7")}, {"File Number", db::Value(7)}});
        c_["percent"] = addCase(percent, {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CR%8")}});
        // Has neither docket nor file number, so it shows whether an empty search drops cases that
        // lack the value searched for.
        c_["underscore"] = addCase(underscore, {{"Case Type", db::Value("A")}});
        // CRX7 is the docket that "CR_" would find if the underscore worked as a wildcard.
        c_["ab"] = addCase(ab, {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CRX7")}});
        c_["archived"] = addCase(archived, {{"Case Type", db::Value("A")}, {"Docket Number", db::Value("CR-2024-009")}, {"File Number", db::Value(2000)}});
    }

    // The names of the cases found, in the search's order.
    std::vector<std::string> found(const CaseSearchInput& input)
    {
        const auto search = cases::BuildCaseSearch(input);
        db::Connection c;
        c.Open(connectionString());
        const db::ResultTable r = c.Query(search.sql, search.params);
        const int id = r.columnIndex(u"ID");
        std::vector<std::string> names;
        // The outer loop follows the result rows, which keeps the search's order. A case returned
        // twice would appear twice and fail the comparison.
        for (const auto& row : r.rows)
            for (const auto& [name, caseId] : c_)
                if (caseId == row[size_t(id)].toInt())
                    names.push_back(name);
        return names;
    }
    // Leaves the type filter as CaseSearchInput sets it; a test that needs one fills it in
    // afterwards.
    static CaseSearchInput in(CaseSearchMode mode, const char* text, bool archived = false)
    {
        CaseSearchInput i;
        i.mode = mode;
        i.text = QString::fromUtf8(text);
        i.showArchived = archived;
        return i;
    }

    // The IDs are given at insertion, so the tests refer to cases by these names instead.
    std::map<std::string, int> c_;
};
INSTANTIATE_ENGINE_TESTS(CaseSearchTest);

using V = std::vector<std::string>;

// Text with a comma is last name, then first name; without one, "Jo Smith" is first, then last.
// Each part is a prefix in either letter case: "smith, jo" finds John Smith and Joan Smithers but
// not Al. An empty last name, as in ", Al", matches everyone. The order is by last name, then
// first, so Joe Smith comes before John.
TEST_P(CaseSearchTest, NamesAreTypedPrefixes)
{
    const struct {
        const char* text;
        bool archived;
        V expected;
    } rows[] = {
        {"Smith", false, {"smithAl", "smithJohn", "smithJoan"}},
        {"smith, jo", false, {"smithJohn", "smithJoan"}},
        {"Jo Smith", false, {"smithJohn", "smithJoan"}},
        {", Al", false, {"smithAl"}},
        {"Smith, Jo", true, {"archived", "smithJohn", "smithJoan"}},
        {"O'Brien", false, {"obrien"}},
        {"100%", false, {"percent"}},
        {"A_", false, {"underscore"}},
        {"%", false, {}},
        {"_", false, {}},
        {"  Smithers  ", false, {"smithJoan"}},
        {"(Enter Search Info and press ENTER)", false, {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(found(in(CaseSearchMode::Name, r.text, r.archived)), r.expected) << r.text;
}

TEST_P(CaseSearchTest, AnEmptyNameSearchListsEveryCaseOfTheClientsShown)
{
    EXPECT_EQ(found(in(CaseSearchMode::Name, "")).size(), 7u) << "archived client left out";
    EXPECT_EQ(found(in(CaseSearchMode::Name, "", true)).size(), 8u);
}

// Dockets match by prefix, ignoring letter case. A file number is a starting point instead: 1200
// lists 1200 and 1500, plus 2000 with archived clients, but not 1199. Text that is not all digits
// once trimmed finds nothing, rather than failing or reaching the SQL.
TEST_P(CaseSearchTest, DocketsAndFileNumbers)
{
    const struct {
        CaseSearchMode mode;
        const char* text;
        bool archived;
        V expected;
    } rows[] = {
        {CaseSearchMode::DocketNumber, "CR-2024", false, {"smithJohn", "smithJoan"}},
        {CaseSearchMode::DocketNumber, "cr-2024", true, {"smithJohn", "smithJoan", "archived"}},
        {CaseSearchMode::DocketNumber, "TR'", false, {"smithAl"}},
        {CaseSearchMode::DocketNumber, "CR_", false, {"obrien"}},
        {CaseSearchMode::DocketNumber, "CR%", false, {"percent"}},
        {CaseSearchMode::FileNumber, "1200", false, {"smithJohn", "smithAl"}},
        {CaseSearchMode::FileNumber, "1200", true, {"smithJohn", "smithAl", "archived"}},
        {CaseSearchMode::FileNumber, " 1500 ", false, {"smithAl"}},
        {CaseSearchMode::FileNumber, "12a0", false, {}},
        {CaseSearchMode::FileNumber, "1200 OR 1=1", false, {}},
        {CaseSearchMode::FileNumber, "-5", false, {}},
    };
    for (const auto& r : rows)
        EXPECT_EQ(found(in(r.mode, r.text, r.archived)), r.expected) << r.text;
}

TEST_P(CaseSearchTest, AnEmptyDocketOrFileSearchListsArchivedClientsToo)
{
    // showArchived is false here, yet the archived client's case is among the eight, unlike in the
    // empty name search.
    EXPECT_EQ(found(in(CaseSearchMode::DocketNumber, "")).size(), 8u);
    EXPECT_EQ(found(in(CaseSearchMode::FileNumber, "")).size(), 8u);
}

TEST_P(CaseSearchTest, CaseTypes)
{
    CaseSearchInput i = in(CaseSearchMode::Name, "Smith");
    i.specificType = true;
    i.typeCode = db::Value("J");
    EXPECT_EQ(found(i), (V{"smithJoan"}));
    // A Null type code asks for cases whose type is Null, which an ordinary comparison with Null
    // would never find.
    i.typeCode = db::Value();
    EXPECT_EQ(found(i), (V{"smithAl"})) << "Specify with no type: the cases without a type";
    i.specificType = false;
    i.typeCode = db::Value("J");
    EXPECT_EQ(found(i).size(), 3u) << "All ignores the combo";
}

} // namespace
