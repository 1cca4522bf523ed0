/*
 * Checks how planKeysetQuery splits a SELECT into a statement that reads only the keys and the
 * head of one that reads full rows for a page of keys. A table of SQL texts drives the first test,
 * which compares each part of the plan or expects no plan at all. The second test takes a plan
 * further and completes its page statement for a given number of keys.
 */
#include "platform/ui/KeysetQuery.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using ui::planKeysetQuery;

namespace {

// One SQL text and the plan expected for it. With a null key the other two texts are null as well
// and are not looked at.
struct PlanCase {
    const char* sql;
    const char* key;      // nullptr: read whole
    const char* keysSql;
    // Stops after the opening parenthesis of IN, because the number of placeholders depends on the
    // page.
    const char* pageHead;
};

class KeysetQueryPlans : public ::testing::TestWithParam<PlanCase> {};

// The keys statement keeps WHERE and ORDER BY but drops a closing semicolon; the page head drops
// ORDER BY and puts the key before the original columns, even if it is among them already. The old
// condition goes in parentheses, since AND binds tighter than OR: without them, "Active = TRUE or
// Code = ..." would let in active rows from outside the page. An order by an alias or by position
// 2 gets no plan, as a list holding just the key has no such column.
const PlanCase kPlans[] = {
    {"SELECT * FROM Clients WHERE [Last Name] LIKE ? ORDER BY [Last Name], [First Name]", "[ID]",
     "SELECT [ID] FROM Clients WHERE [Last Name] LIKE ? ORDER BY [Last Name], [First Name]",
     "SELECT [ID], * FROM Clients WHERE ([Last Name] LIKE ?) AND [ID] IN ("},
    {"SELECT Clients.[Last Name], Clients.[First Name], Cases.* FROM [Cases] LEFT JOIN [Clients] ON [Cases].[People ID] = "
     "Clients.ID WHERE [Clients].[ID] = -1 ",
     "Cases.[ID]",
     "SELECT Cases.[ID] FROM [Cases] LEFT JOIN [Clients] ON [Cases].[People ID] = Clients.ID WHERE [Clients].[ID] = -1",
     "SELECT Cases.[ID], Clients.[Last Name], Clients.[First Name], Cases.* FROM [Cases] LEFT JOIN [Clients] ON "
     "[Cases].[People ID] = Clients.ID WHERE ([Clients].[ID] = -1) AND Cases.[ID] IN ("},
    {"SELECT ID, Description FROM Skills ORDER BY [Description];", "ID", "SELECT ID FROM Skills ORDER BY [Description]",
     "SELECT ID, ID, Description FROM Skills WHERE ID IN ("},
    {"SELECT a.ID, b.Name FROM (A a INNER JOIN B b ON a.B_ID = b.ID) ORDER BY b.Name DESC", "a.ID",
     "SELECT a.ID FROM (A a INNER JOIN B b ON a.B_ID = b.ID) ORDER BY b.Name DESC",
     "SELECT a.ID, a.ID, b.Name FROM (A a INNER JOIN B b ON a.B_ID = b.ID) WHERE a.ID IN ("},
    {"select * from [Case Types] where Active = TRUE or Code = 'ORDER BY'", "[ID]",
     "SELECT [ID] from [Case Types] WHERE Active = TRUE or Code = 'ORDER BY'",
     "SELECT [ID], * from [Case Types] WHERE (Active = TRUE or Code = 'ORDER BY') AND [ID] IN ("},
    // read whole
    {"SELECT Code, Description FROM [Client Types] ORDER BY Description", nullptr, nullptr, nullptr},
    {"SELECT DISTINCT ID FROM Clients", nullptr, nullptr, nullptr},
    {"SELECT TOP 10 * FROM Clients", nullptr, nullptr, nullptr},
    {"SELECT ID, Count(*) FROM Cases GROUP BY ID", nullptr, nullptr, nullptr},
    {"SELECT ID FROM A UNION SELECT ID FROM B", nullptr, nullptr, nullptr},
    {"SELECT * FROM A INNER JOIN B ON A.B_ID = B.ID", nullptr, nullptr, nullptr},
    {"SELECT * FROM A, B WHERE A.X = B.X", nullptr, nullptr, nullptr},
    {"SELECT ID, Name & ' (' & City & ')' AS Full_Name FROM Agencies ORDER BY Full_Name", nullptr, nullptr, nullptr},
    {"SELECT ID, Name FROM Agencies ORDER BY 2", nullptr, nullptr, nullptr},
    {"SELECT ID, ? AS Tag FROM Agencies", nullptr, nullptr, nullptr},
    {"SELECT * FROM Agencies ORDER BY IIf(Name = ?, 0, 1)", nullptr, nullptr, nullptr},
    {"UPDATE Agencies SET Name = 'x'", nullptr, nullptr, nullptr},
    {"SELECT * FROM [Agencies WHERE ID = 1", nullptr, nullptr, nullptr},
};

TEST_P(KeysetQueryPlans, KeysFirstThenPagesByKey)
{
    const PlanCase& c = GetParam();
    const auto plan = planKeysetQuery(QString::fromUtf8(c.sql));
    if (!c.key) {
        EXPECT_FALSE(plan.has_value()) << c.sql;
        return;
    }
    // Has to be an ASSERT: the lines below dereference the plan, which must not be empty.
    ASSERT_TRUE(plan.has_value()) << c.sql;
    EXPECT_EQ(plan->key, QString::fromUtf8(c.key));
    EXPECT_EQ(plan->keysSql, QString::fromUtf8(c.keysSql));
    EXPECT_EQ(plan->pageHead, QString::fromUtf8(c.pageHead));
}

INSTANTIATE_TEST_SUITE_P(Texts, KeysetQueryPlans, ::testing::ValuesIn(kPlans));

// Without a WHERE in the source, the key test becomes the whole condition. For 3 keys, pageSql
// adds "?, ?, ?" and the closing parenthesis to the head.
TEST(KeysetQueryTest, ThePageTextHasOnePlaceholderPerKey)
{
    const auto plan = planKeysetQuery(QStringLiteral("SELECT * FROM T"));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->pageSql(3), QStringLiteral("SELECT [ID], * FROM T WHERE [ID] IN (?, ?, ?)"));
}

} // namespace
