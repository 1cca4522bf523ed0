// The generated rows fit the current schema and follow from the seed alone.
#include "generator/Office.h"
#include "schema/Schema.h"

#include <gtest/gtest.h>

namespace {

// Checks the row generator without a database: benchgen::Office hands out tables as column lists,
// counts and a function that makes row i on demand. The tests hold those columns against the
// current schema, compare rows between offices of equal and different seeds, and check how the
// scale turns into row counts. Rows are sampled, not read in full.
TEST(OfficeRowsTest, EveryTableAndColumnIsOneOfTheCurrentSchema)
{
    const benchgen::Office office(1, 0.001);
    for (const benchgen::TableRows& t : office.tables()) {
        const std::string name = t.table.toStdString();
        const schema::TableSpec* spec = schema::findTable(schema::Database::Main, t.table);
        ASSERT_NE(spec, nullptr) << name;
        const db::TableDef shape = schema::tableAt(*spec, schema::Current);
        EXPECT_EQ(shape.name, t.table) << name;   // the canonical spelling
        ASSERT_EQ(t.columns.value(0), QStringLiteral("ID")) << name;
        for (const QString& c : t.columns) {
            const db::ColumnDef* col = shape.column(c);
            ASSERT_NE(col, nullptr) << name << "." << c.toStdString();
            EXPECT_EQ(col->name, c) << name;
        }
        ASSERT_GT(t.count, 0) << name;
        // The first and last rows stand for the whole table. IDs run without a gap from 1, so row
        // 0 has ID 1 and the last row has an ID equal to the count.
        for (qint64 i : {qint64(0), t.count - 1}) {
            const db::Params row = t.row(i);
            ASSERT_EQ(row.size(), size_t(t.columns.size())) << name;
            EXPECT_EQ(row[0].toLong(), i + 1) << name;
        }
    }
}

TEST(OfficeRowsTest, TheSameSeedGivesTheSameRowsAndAnotherSeedOthers)
{
    const benchgen::Office a(7, 0.01), b(7, 0.01), other(8, 0.01);
    const auto ta = a.tables(), tb = b.tables(), tOther = other.tables();
    ASSERT_EQ(ta.size(), tb.size());
    // The sizes were asserted equal first because the index runs over ta and is used on tb as
    // well.
    for (qsizetype k = 0; k < ta.size(); ++k) {
        for (qint64 i : {qint64(0), ta[k].count / 2, ta[k].count - 1})
            EXPECT_EQ(ta[k].row(i), tb[k].row(i)) << ta[k].table.toStdString() << " row " << i;
    }
    const benchgen::TableRows clients = a.clients(), otherClients = other.clients();
    int differing = 0;
    // Scale 0.01 gives 1,000 clients, so ten rows are there to compare, and all ten must differ.
    for (qint64 i = 0; i < 10; ++i)
        differing += clients.row(i) != otherClients.row(i);
    EXPECT_EQ(differing, 10);
}

TEST(OfficeRowsTest, SizesScaleAndNeverDropToNothing)
{
    const benchgen::OfficeSize full = benchgen::OfficeSize::scaled(1);
    EXPECT_EQ(full.clients, 100000);
    EXPECT_EQ(full.cases, 250000);
    EXPECT_EQ(full.agencies, 1000);
    EXPECT_EQ(full.workSchedules, 1000000);
    EXPECT_EQ(full.payments, 500000);
    EXPECT_EQ(full.restitutionPayments, 100000);
    const benchgen::OfficeSize tiny = benchgen::OfficeSize::scaled(0.0001);
    EXPECT_EQ(tiny.clients, 10);
    // 1,000 agencies times 0.0001 is 0.1, which is raised to 1 so that references to an agency
    // still have a target.
    EXPECT_EQ(tiny.agencies, 1);
}

} // namespace
