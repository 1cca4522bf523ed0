// The client list's search, run on both engines against a small set of
// clients: how the typed name is split, the type, blank-name and archived
// filters, and typed quotes and wildcards matched literally.
#include "ClientsTest.h"

#include "clients/ClientSearch.h"

#include <gmock/gmock.h>

namespace {

using clients::BuildClientSearch;
using clients::ClientSearchInput;
using db::Value;

// Builds searches with BuildClientSearch and runs the resulting SQL with its parameters on a small
// fixed set of clients. SetUp stores each client under a readable label, and found() turns the
// returned IDs back into those labels in query order, so the expected lists check the sorting too.
// byName, byType and blankNames make the inputs for the three kinds of search. The prefix range
// test at the end needs no database and calls its function directly.
class ClientSearchTest : public clienttest::ClientsTest {
protected:
    void SetUp() override
    {
        ClientsTest::SetUp();
        // The key is just a label for the expected lists; it is not stored in the database. First
        // name, last name and type are passed as Value so that they can be Null.
        auto add = [this](const char* key, const db::Value& first, const db::Value& last, const db::Value& type,
                          bool archived = false, bool deceased = false) {
            ids_[key] = insert(QStringLiteral("Clients"), {{"First Name", first},
                                                           {"Last Name", last},
                                                           {"Type", type},
                                                           {"Archived", Value(archived)},
                                                           {"Deceased", Value(deceased)}});
        };
        add("John Smith", Value("John"), Value("Smith"), Value("A"));
        add("Joan Smithers", Value("Joan"), Value("Smithers"), Value("A"));
        add("Jo Smith", Value("Jo"), Value("Smith"), Value("J"));
        add("Mary Smith", Value("Mary"), Value("Smith"), Value("A"));
        add("Mary O'Brien", Value("Mary"), Value("O'Brien"), Value("A"));
        add("Bob Smith (archived)", Value("Bob"), Value("Smith"), Value("A"), true);
        add("Tim Smith (deceased)", Value("Tim"), Value("Smith"), Value("A"), false, true);
        // This row and the five after it form three pairs that differ in one special character.
        // Read as a wildcard, the percent sign in "100%" would also find 1000, and the underscore
        // in "A_B" would also find AxB.
        add("Pat 100%", Value("Pat"), Value("100%"), Value("A"));
        add("Pat 1000", Value("Pat"), Value("1000"), Value("A"));
        add("Sam A_B", Value("Sam"), Value("A_B"), Value("A"));
        add("Sam AxB", Value("Sam"), Value("AxB"), Value("A"));
        add("Kim Back\\slash", Value("Kim"), Value("Back\\slash"), Value("A"));
        add("Kim Backslash", Value("Kim"), Value("Backslash"), Value("A"));
        add("Null last", Value("Nolast"), Value(), Value("A"));
        add("Blank last", Value("Blanks"), Value("   "), Value("J"));
        // Here smith is the first name, so a search for "Smith" would list this client if a lone
        // word were matched against first names as well. The Null type makes it the one match when
        // Null is the chosen type.
        add("smith jones", Value("smith"), Value("jones"), Value());
        add("Ana Ñúñez-Łukasz", Value("Ana"), Value("Ñúñez-Łukasz"), Value("A"));
    }

    // Relies on the client's ID being the first column of the search. A returned row whose ID is
    // not in ids_ is dropped without a failure, so clients added outside SetUp would not show up
    // here.
    std::vector<std::string> found(const ClientSearchInput& input)
    {
        const clients::ClientSearch search = BuildClientSearch(input);
        db::Connection c;
        c.Open(connectionString());
        std::vector<std::string> names;
        for (const auto& row : c.Query(search.sql, search.params).rows)
            for (const auto& [key, id] : ids_)
                if (id == row[0].toInt())
                    names.push_back(key);
        return names;
    }

    // Label to ID for the clients SetUp adds. Its size also serves as the total in the empty
    // search test.
    std::map<std::string, int> ids_;
};

ClientSearchInput byName(const QString& text, bool archived = false)
{
    ClientSearchInput in;
    in.nameText = text;
    in.showArchived = archived;
    return in;
}

// The type filter is switched on whatever the code is, so a Null code asks for clients whose type
// is Null, not for clients of any type.
ClientSearchInput byType(const Value& code, const QString& text = QString())
{
    ClientSearchInput in;
    in.specificType = true;
    in.typeCode = code;
    in.nameText = text;
    return in;
}

// With specific left false the type code is set but should not narrow the result.
ClientSearchInput blankNames(const Value& code = Value(), bool specific = false)
{
    ClientSearchInput in;
    in.blankLastNamesOnly = true;
    in.specificType = specific;
    in.typeCode = code;
    in.nameText = QStringLiteral("Smith"); // not read
    return in;
}

TEST_P(ClientSearchTest, FindsByTheTypedNameAndTheFilters)
{
    struct Case {
        const char* what;
        ClientSearchInput input;
        std::vector<std::string> expected; // in list order: last name, first name
    };
    // "Smith, Jo" splits into the last name prefix smith and the first name prefix jo. That keeps
    // Jo Smith, John Smith and Joan Smithers and drops Mary Smith; without a comma, "Jo Smith" is
    // split the other way round to the same result. With type A and "Smith, J", Jo drops out
    // because her type is J.
    const Case cases[] = {
        {"a last name prefix", byName("Smith"), {"Jo Smith", "John Smith", "Mary Smith", "Joan Smithers"}},
        {"last, first", byName("Smith, Jo"), {"Jo Smith", "John Smith", "Joan Smithers"}},
        {"first last", byName("Jo Smith"), {"Jo Smith", "John Smith", "Joan Smithers"}},
        {"blanks around the parts", byName("  Smith ,  Jo  "), {"Jo Smith", "John Smith", "Joan Smithers"}},
        {"a first name only", byName(", Jo"), {"Jo Smith", "John Smith", "Joan Smithers"}},
        {"without regard to case", byName("smith, jo"), {"Jo Smith", "John Smith", "Joan Smithers"}},
        {"other letters without regard to case", byName("ñúñez"), {"Ana Ñúñez-Łukasz"}},
        {"other letters in capitals", byName("ÑÚÑEZ-ŁU, ANA"), {"Ana Ñúñez-Łukasz"}},
        {"other letters, first last", byName("ana ÑúÑez-łukasz"), {"Ana Ñúñez-Łukasz"}},
        {"a quote", byName("O'Brien"), {"Mary O'Brien"}},
        {"a quote, lower case", byName("o'b"), {"Mary O'Brien"}},
        {"a percent sign is a percent sign", byName("100%"), {"Pat 100%"}},
        {"a lone percent sign finds no one", byName("%"), {}},
        {"an underscore is an underscore", byName("A_B"), {"Sam A_B"}},
        {"a lone underscore finds no one", byName("_"), {}},
        {"a backslash is a backslash", byName("Back\\"), {"Kim Back\\slash"}},
        {"the hint text is a name", byName("(Enter Name Info and press ENTER)"), {}},
        {"archived and deceased shown when asked", byName("Smith", true),
         {"Bob Smith (archived)", "Jo Smith", "John Smith", "Mary Smith", "Tim Smith (deceased)", "Joan Smithers"}},
        {"one type", byType(Value("J")), {"Blank last", "Jo Smith"}},
        {"one type and a name", byType(Value("A"), QStringLiteral("Smith, J")), {"John Smith", "Joan Smithers"}},
        {"the type chosen as Null", byType(Value()), {"smith jones"}},
        {"the type chosen as empty", byType(Value("")), {}},
        {"blank last names: Null, empty or blanks", blankNames(), {"Null last", "Blank last"}},
        {"blank last names of one type", blankNames(Value("J"), true), {"Blank last"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got = found(c.input);
        std::vector<std::string> want = c.expected;
        // rows with equal last and first names have no order among them
        if (std::string(c.what).rfind("blank last names", 0) == 0) {
            // The condition looks at how the case's label begins. A new case for blank names needs
            // a label starting with "blank last names", or its rows are compared in an order the
            // query does not promise.
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
        }
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST_P(ClientSearchTest, AnEmptySearchListsEveryActiveClientByName)
{
    const auto all = found(byName(QString()));
    // With 17 clients in the set this is 15. The count includes the clients with a Null or blank
    // last name, so an empty search must not filter them out.
    EXPECT_EQ(all.size(), ids_.size() - 2); // without the archived and the deceased
    EXPECT_THAT(all, testing::Not(testing::Contains("Bob Smith (archived)")));
}

TEST_P(ClientSearchTest, WhatWasTypedIsBoundNeverPasted)
{
    for (const char* typed : {"O'Brien", "x' OR 1=1 --", "Smith, Jo"}) {
        // The type carries a quote as well. Pasted between quotes, it would leave 'A' in the SQL,
        // which the check below looks for along with pieces of the typed names.
        const auto search = BuildClientSearch(byType(Value("A'"), QString::fromUtf8(typed)));
        EXPECT_FALSE(search.sql.contains(QStringLiteral("Brien")) || search.sql.contains(QStringLiteral("1=1"))
                     || search.sql.contains(QStringLiteral("'A'")) || search.sql.contains(QStringLiteral("Smith")))
            << qPrintable(search.sql);
    }
    // Run for real, the typed condition is just a name that no client has, so it finds no one
    // instead of everyone.
    EXPECT_TRUE(found(byType(Value("A'"), QStringLiteral("x' OR 1=1 --"))).empty());
}

TEST(ClientSearchPrefix, RangesCoverThePrefixWithoutRegardToCase)
{
    QString low, high;
    ASSERT_TRUE(clients::PrefixRange(QStringLiteral("SmiTh"), low, high));
    EXPECT_EQ(low, QStringLiteral("smith"));
    // The upper end is the lowered prefix with its last letter moved up by one, h to i. A name
    // like "smithers" sorts from "smith" up to, but not including, "smiti".
    EXPECT_EQ(high, QStringLiteral("smiti"));
    ASSERT_TRUE(clients::PrefixRange(QStringLiteral("Az"), low, high));
    // The character after z is {, so a prefix ending in z still gets an upper end.
    EXPECT_EQ(high, QStringLiteral("a{"));
    // An empty prefix has no last letter to move up, so there is no range.
    EXPECT_FALSE(clients::PrefixRange(QString(), low, high));
    // Text with letters outside ASCII gives no range either. The search still has to find such
    // names, as the "ñúñez" cases above expect.
    EXPECT_FALSE(clients::PrefixRange(QStringLiteral("Müller\u00e9"), low, high));
}

// Runs the TEST_P cases on the engines; without it they would have no parameters to run with. The
// plain TEST above does not depend on it.
INSTANTIATE_ENGINE_TESTS(ClientSearchTest);

} // namespace
