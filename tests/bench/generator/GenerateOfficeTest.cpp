// A generated office on each engine: every row written, references that
// hold, the secondary indexes built after the load, and no second fill.
#include "generator/Generator.h"
#include "generator/Office.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "support/DbTest.h"

#include <gtest/gtest.h>

namespace {

// Fills the fixture's database with benchgen::GenerateOffice and checks the result through a
// separate connection, on the engine the test parameter selects. The expected values come from a
// second benchgen::Office built with the same seed and scale, so the checks rely on the generator
// being repeatable. The first test compares row counts, a money total, references, indexes and the
// ID counter. The second runs the fill twice and expects the second run to throw and leave the
// client count as it was.
class GenerateOfficeTest : public testenv::EngineTest {};
INSTANTIATE_ENGINE_TESTS(GenerateOfficeTest);

constexpr double Scale = 0.001;   // 100 clients, 250 cases, 1,000 schedules, 500 payments, 100 restitution payments

TEST_P(GenerateOfficeTest, WritesEveryRowWithReferencesThatHold)
{
    benchgen::GenerateOptions options;
    options.seed = 3;
    options.scale = Scale;
    benchgen::GenerateOffice(connectionString(), options);

    const benchgen::Office office(options.seed, options.scale);
    db::Connection c;
    c.Open(connectionString());
    for (const benchgen::TableRows& t : office.tables())
        EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(t.table)).toLong(), t.count) << t.table.toStdString();

    // money exact: the sum of what was generated
    db::Currency expected;
    const benchgen::TableRows payments = office.payments();
    // The column is looked up by name, so the sum does not depend on where the generator places
    // the amount in a row.
    const int amount = int(payments.columns.indexOf(QStringLiteral("Payment Amount")));
    for (qint64 i = 0; i < payments.count; ++i)
        expected += payments.row(i)[size_t(amount)].toCurrency();
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT SUM([Payment Amount]) FROM [Payments Received]")).toCurrency(), expected);

    // Each query counts rows that break a reference, so 0 is the passing answer. A LEFT JOIN keeps
    // a row that has no match and gives it a null ID on the joined side, which the WHERE picks
    // out. Where Client ID is compared with Cases.[People ID], a row also counts as broken when
    // its case exists but belongs to another client. The last query adds restitution received on a
    // case whose total restitution is 0.
    const char* broken[] = {
        "SELECT COUNT(*) FROM Cases LEFT JOIN Clients ON Cases.[People ID] = Clients.ID WHERE Clients.ID IS NULL",
        "SELECT COUNT(*) FROM Cases LEFT JOIN [Court Charges] ON Cases.[Court Charge] = [Court Charges].ID WHERE [Court Charges].ID IS NULL",
        "SELECT COUNT(*) FROM Cases LEFT JOIN [Case Types] ON Cases.[Case Type] = [Case Types].Code WHERE [Case Types].ID IS NULL",
        "SELECT COUNT(*) FROM [Work Schedules] LEFT JOIN Cases ON [Work Schedules].[Case ID] = Cases.ID "
        "WHERE Cases.ID IS NULL OR [Work Schedules].[Client ID] <> Cases.[People ID]",
        "SELECT COUNT(*) FROM [Work Schedules] LEFT JOIN Agencies ON [Work Schedules].[Agency ID] = Agencies.ID WHERE Agencies.ID IS NULL",
        "SELECT COUNT(*) FROM [Payments Received] LEFT JOIN Cases ON [Payments Received].[Case ID] = Cases.ID "
        "WHERE Cases.ID IS NULL OR [Payments Received].[Client ID] <> Cases.[People ID]",
        "SELECT COUNT(*) FROM [Payments Received] LEFT JOIN Payment_Types ON [Payments Received].Type_ID = Payment_Types.ID "
        "WHERE Payment_Types.ID IS NULL",
        "SELECT COUNT(*) FROM [Restitution Received] LEFT JOIN Cases ON [Restitution Received].[Case ID] = Cases.ID "
        "WHERE Cases.ID IS NULL OR [Restitution Received].[Client ID] <> Cases.[People ID] OR Cases.[Total Restitution] = 0",
    };
    // some of each kind are left to post
    for (const char* unposted : {"SELECT COUNT(*) FROM [Payments Received] WHERE [When Posted] IS NULL",
                                 "SELECT COUNT(*) FROM [Restitution Received] WHERE [When Posted] IS NULL",
                                 "SELECT COUNT(*) FROM [Work Schedules] WHERE Completed = TRUE AND [When Posted] IS NULL"})
        EXPECT_GT(c.QueryValue(QString::fromLatin1(unposted)).toLong(), 0) << unposted;
    for (const char* sql : broken)
        EXPECT_EQ(c.QueryValue(QString::fromLatin1(sql)).toLong(), 0) << sql;

    EXPECT_TRUE(c.IndexExists(QStringLiteral("Work Schedules"), QStringLiteral("By Case Number")));
    EXPECT_TRUE(c.IndexExists(QStringLiteral("Clients"), QStringLiteral("Clients_Alphabetically")));
    // the counters go on after the generated IDs
    c.Execute(QStringLiteral("INSERT INTO Clients ([Last Name]) VALUES (?)"), {db::Value("Jo")});
    // The generated clients take IDs 1 to 100 at this scale, so the new one must get 101. A
    // counter that ignored the loaded IDs would hand out one already taken.
    EXPECT_EQ(c.LastInsertId(), office.size().clients + 1);
}

TEST_P(GenerateOfficeTest, RefusesADatabaseThatHoldsAnOfficeAlready)
{
    benchgen::GenerateOptions options;
    options.scale = Scale;
    benchgen::GenerateOffice(connectionString(), options);
    try {
        benchgen::GenerateOffice(connectionString(), options);
        // Reached when nothing was thrown. A db::DbError goes to the handler instead, which also
        // checks that the refusal is about existing rows and not some other database error.
        FAIL() << "a second fill was accepted";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.description().contains(QLatin1String("already holds rows"))) << e.what();
    }
    db::Connection c;
    c.Open(connectionString());
    // Still 100 clients, not 200.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients")).toLong(), benchgen::OfficeSize::scaled(Scale).clients);
}

} // namespace
