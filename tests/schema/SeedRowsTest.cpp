// The rows of a new installation fit the tables they go into and carry the
// fixed IDs the code relies on.
#include "schema/Schema.h"
#include "schema/SeedRows.h"

#include <gtest/gtest.h>

using schema::Database;

namespace {

// Passed to each seedRows call here, so the creation dates can be compared for equality instead of
// against a running clock.
const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 11, 12));

// Collects the main database's rows for one table in the order seedRows gives them. That order
// matters to the callers: StandardRowsKeepTheirFixedIds expects the row at index i to carry ID i +
// 1. No letterhead is passed, so these are the rows of an installation without one.
QList<schema::SeedRow> rowsOf(const char* table)
{
    QList<schema::SeedRow> result;
    for (const auto& r : schema::seedRows(Database::Main, kNow))
        if (r.table == QString::fromUtf8(table))
            result.append(r);
    return result;
}

// Compares the kind of a value with the type of its column. The three whole-number types share one
// kind, so neither the range of a number nor the length of a text is looked at here; the caller
// checks the length.
bool fits(db::ColumnType type, const db::Value& v)
{
    using K = db::Value::Kind;
    // Null is settled before the type is looked at: it fits every column except a YesNo, which has
    // to be seeded with true or false.
    if (v.isNull())
        return type != db::ColumnType::YesNo;
    switch (type) {
    case db::ColumnType::AutoNumber:
    case db::ColumnType::Long:
    case db::ColumnType::Integer: return v.kind() == K::Int;
    case db::ColumnType::YesNo: return v.kind() == K::Bool;
    case db::ColumnType::Text:
    case db::ColumnType::Memo: return v.kind() == K::Text;
    case db::ColumnType::DateTime: return v.kind() == K::Date;
    case db::ColumnType::Currency: return v.kind() == K::Currency;
    // A column type without a case of its own fails for any value that is not null, so a seed for
    // such a column needs its rule added above first.
    default: return false;
    }
}

} // namespace

TEST(SeedRows, EveryValueFitsItsColumn)
{
    for (Database db : {Database::Main, Database::Users, Database::Query, Database::System})
        for (const auto& row : schema::seedRows(db, kNow)) {
            // The assertion ends the test at an unknown table, because the description is
            // dereferenced in the lines that follow.
            const schema::TableSpec* desc = schema::findTable(db, row.table);
            ASSERT_NE(desc, nullptr) << row.table.toStdString();
            EXPECT_EQ(desc->name, row.table);   // canonical spelling
            // The seeds are held against the table as it stands at the current schema version, so
            // a seed for a column that version does not have fails below.
            const db::TableDef t = schema::tableAt(*desc, schema::Current);
            ASSERT_FALSE(row.values.isEmpty());
            // The ID has to be the first pair of the row, not merely one of them.
            EXPECT_EQ(row.values.first().first, QStringLiteral("ID")) << row.table.toStdString();
            for (const auto& [column, value] : row.values) {
                // Names the failing column in each message, such as "Parameters.Licensee".
                const std::string name = QString(row.table + u'.' + column).toStdString();
                const db::ColumnDef* c = t.column(column);
                ASSERT_NE(c, nullptr) << name;
                EXPECT_EQ(c->name, column) << name;
                EXPECT_TRUE(fits(c->type, value)) << name;
                // Only Text columns with a stated width are measured. The limit is inclusive: a
                // width of 50 takes 50 characters and refuses 51.
                if (c->type == db::ColumnType::Text && c->width > 0) {
                    EXPECT_LE(value.toString().size(), c->width) << name;
                }
            }
        }
    EXPECT_TRUE(schema::seedRows(Database::Users, kNow).isEmpty());   // the installer adds the first administrator
    EXPECT_TRUE(schema::seedRows(Database::Query, kNow).isEmpty());
}

TEST(SeedRows, SettingsRecordOfANewInstallation)
{
    const auto rows = rowsOf("Parameters");
    ASSERT_EQ(rows.size(), 1);
    const schema::SeedRow& p = rows.first();
    // value() hands back a pointer, which is null for a column the seed does not name. The version
    // checks at the end of this test rely on that.
    EXPECT_EQ(*p.value(u"ID"), db::Value(1));
    EXPECT_EQ(*p.value(u"Data Initialized"), db::Value(true));
    EXPECT_EQ(*p.value(u"Use Social Security Number"), db::Value(true));
    EXPECT_EQ(*p.value(u"Use File Number"), db::Value(true));
    EXPECT_EQ(*p.value(u"Auto Assign Receipts"), db::Value(false));
    EXPECT_EQ(*p.value(u"Receipt_Copies"), db::Value(1));
    EXPECT_EQ(*p.value(u"Licensee"), db::Value(""));
    EXPECT_EQ(*p.value(u"Agency_Name"), db::Value("Agency"));
    EXPECT_EQ(*p.value(u"Agency_Name_Plural"), db::Value("Agencies"));
    // The ampersand marks the access key of a menu entry, which is why the menu names are seeded
    // apart from the plain ones.
    EXPECT_EQ(*p.value(u"Agency_Name_Menu"), db::Value("&Agency"));
    EXPECT_EQ(*p.value(u"Agency_Name_Menu_Plural"), db::Value("&Agencies"));
    // The version is stamped last by the installer, never as a seed.
    EXPECT_EQ(p.value(u"Major Version Number"), nullptr);
    EXPECT_EQ(p.value(u"Minor Version Number"), nullptr);
    EXPECT_EQ(p.value(u"Revision Number"), nullptr);
}

// The position of a description in its list stands for its ID, so the lists below must stay in ID
// order. A new standard row belongs at the end; put in the middle, it would shift the ID of each
// row after it.
TEST(SeedRows, StandardRowsKeepTheirFixedIds)
{
    struct Case { const char* table; QStringList descriptions; };
    const Case cases[] = {
        {"Ethnicities", {"Unknown", "No Response", "Other", "Caucasian", "Hispanic", "African-American"}},
        {"Payment_Types", {"Cash", "Money Order", "Cashier Check", "Bank Check", "Fee Waived", "Other",
                           "Credit Card", "Debit Card"}},
        {"Case_Classifications", {"None"}},
        {"Restitution Types", {"Restitution, Miscellaneous"}},
    };
    for (const auto& c : cases) {
        const auto rows = rowsOf(c.table);
        // Stops the test when the counts differ, since the loop uses one index for both lists.
        ASSERT_EQ(rows.size(), c.descriptions.size()) << c.table;
        for (int i = 0; i < rows.size(); ++i) {
            // IDs start at 1 while the index starts at 0: "Cash" at index 0 has ID 1 and "Fee
            // Waived" at index 4 has ID 5.
            EXPECT_EQ(*rows[i].value(u"ID"), db::Value(i + 1)) << c.table;
            EXPECT_EQ(*rows[i].value(u"Description"), db::Value(c.descriptions[i])) << c.table;
            // The tables spell this column in two ways, with an underscore or with a space. Both
            // are tried, and the pointer stays null only if the row has neither.
            const db::Value* created = rows[i].value(u"Date_Created") ? rows[i].value(u"Date_Created")
                                                                      : rows[i].value(u"Date Created");
            ASSERT_NE(created, nullptr) << c.table;
            EXPECT_EQ(created->toDateTime(), kNow) << c.table;
        }
    }
    // Both the spelling of the column and the name stamped into it differ between these two
    // tables, so each is checked by itself.
    EXPECT_EQ(*rowsOf("Ethnicities").first().value(u"Created_By"), db::Value("System"));
    EXPECT_EQ(*rowsOf("Restitution Types").first().value(u"Created By"), db::Value("CORVANE"));

    const auto offices = rowsOf("Office_Locations");
    ASSERT_EQ(offices.size(), 1);
    EXPECT_EQ(*offices.first().value(u"ID"), db::Value(1));
    EXPECT_EQ(*offices.first().value(u"Country_ID"), db::Value(1));
}

// The letterhead typed at New Installation goes where the letters, reports
// and receipts read it, and the primary office is made from it.
TEST(SeedRows, TheLetterheadAndThePrimaryOffice)
{
    // The values are given by position and no two are alike, so a seed that takes the wrong field
    // shows up as a mismatch.
    const schema::Letterhead l{QStringLiteral("Greene County Community Service"), QStringLiteral("41 N. Detroit Street"),
                               QStringLiteral("Xenia, OH 45385"), QStringLiteral("Second Floor"),
                               QStringLiteral("(937) 555-0142")};
    db::Value licensee, phone, office, officeLine2, officePhone;
    for (const auto& r : schema::seedRows(Database::Main, kNow, l)) {
        if (r.table == u"Parameters") {
            EXPECT_EQ(*r.value(u"Licensee"), db::Value(l.name));
            EXPECT_EQ(*r.value(u"Address Line 1"), db::Value(l.address1));
            EXPECT_EQ(*r.value(u"Address Line 2"), db::Value(l.address2));
            EXPECT_EQ(*r.value(u"Address Line 3"), db::Value(l.address3));
            // Looked up before it is dereferenced, so that a row without a phone column fails the
            // test instead of reading through a null pointer.
            ASSERT_NE(r.value(u"Contact Phone"), nullptr);
            EXPECT_EQ(*r.value(u"Contact Phone"), db::Value(l.phone));
        } else if (r.table == u"Office_Locations") {
            // The office repeats the letterhead under its own column names, which have underscores
            // where the settings record has spaces.
            EXPECT_EQ(*r.value(u"Location_Name"), db::Value(l.name));
            EXPECT_EQ(*r.value(u"Address_Line_1"), db::Value(l.address1));
            EXPECT_EQ(*r.value(u"Address_Line_2"), db::Value(l.address2));
            ASSERT_NE(r.value(u"Phone_Number"), nullptr);
            EXPECT_EQ(*r.value(u"Phone_Number"), db::Value(l.phone));
        }
    }
}
