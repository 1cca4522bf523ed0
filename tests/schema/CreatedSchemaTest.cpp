// Databases made from the description hold exactly what it says, on both engines.
#include "schema/Schema.h"
#include "support/DbTest.h"

#include "platform/db/Backend.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using schema::Database;
using schema::Version;

// The same description serves to create the tables and to check them, so a mismatch shows that
// creating or reading back lost something, not that the description is wrong.
class CreatedSchemaTest : public testenv::EngineTest {
protected:
    // Creates every table of db at version v and compares the result with the description.
    void createAndCompare(Database db, Version v, const QString& connectionString)
    {
        db::Connection c;
        c.Open(connectionString);
        // All tables are made before the first is compared, so a later CreateTable that disturbed
        // an earlier table would show too.
        const QList<db::TableDef> tables = schema::databaseAt(db, v);
        for (const auto& t : tables)
            c.CreateTable(t);
        for (const auto& t : tables) {
            const std::string where = QString(t.name + u'@' + v.toString()).toStdString();
            // An ASSERT in a helper leaves only the helper: the remaining tables of this database
            // are skipped, but the calling test goes on to its next database.
            ASSERT_TRUE(c.TableExists(t.name)) << where;
            const db::CatalogTable* made = c.catalog().table(t.name);
            ASSERT_NE(made, nullptr) << where;
            EXPECT_EQ(made->name, t.name) << where;
            // Has to stop here on a difference, because the loop below uses one index for both
            // lists and would run past the end of the shorter one.
            ASSERT_EQ(made->columns.size(), t.columns.size()) << where;
            for (qsizetype i = 0; i < t.columns.size(); ++i) {
                const db::ColumnDef& want = t.columns[i];
                const db::CatalogColumn& got = made->columns[i];
                const std::string col = where + " " + want.name.toStdString();
                EXPECT_EQ(got.name, want.name) << col;   // canonical spelling and order
                EXPECT_EQ(got.type, want.type) << col;
                EXPECT_EQ(got.width, want.width) << col;
                // SQLite reports its rowid key as nullable; it never holds Null.
                if (want.type != db::ColumnType::AutoNumber) {
                    EXPECT_EQ(got.nullable, want.nullable) << col;
                }
            }
            // Both lists are sorted before they are compared, so the order of indexes doesn't
            // matter, while a missing or an additional index fails. For columns the order does
            // count.
            QStringList wantIndexes;
            for (const auto& ix : t.indexes)
                wantIndexes.append(ix.name);
            QStringList gotIndexes = c.IndexNames(t.name);
            wantIndexes.sort();
            gotIndexes.sort();
            EXPECT_EQ(gotIndexes, wantIndexes) << where;
        }
    }
};
INSTANTIATE_ENGINE_TESTS(CreatedSchemaTest);

TEST_P(CreatedSchemaTest, CurrentDatabasesMatchTheDescription)
{
    // The main database on the engine under test; the others are always files.
    createAndCompare(Database::Main, schema::Current, connectionString());
    for (Database db : {Database::Users, Database::Query, Database::System})
        createAndCompare(db, schema::Current, newFileDatabase(schema::fileName(db)));
    // The structure check's lists are what a new database holds.
    db::Connection c;
    // Opens the main database again, which still holds the tables the first createAndCompare made.
    c.Open(connectionString());
    for (const char* table : {"Agencies", "Cases", "Clients", "Payments Received", "Restitution Received"}) {
        QStringList names = c.IndexNames(QString::fromUtf8(table));
        // Only the names read back are sorted here, so expectedIndexes must return its list in
        // sorted order.
        names.sort();
        EXPECT_EQ(names, schema::expectedIndexes(Database::Main, QString::fromUtf8(table))) << table;
    }
}

// The port's own indexes: listed by the description, made where a database
// lacks them (as the upgrade run does after its last step), once; on SQLite
// the lookups they are for read through them.
TEST_P(CreatedSchemaTest, ThePortsOwnIndexesAreMadeWhereMissingAndServeTheirLookups)
{
    // Each index is written as "table: index", so one sorted list shows both which indexes exist
    // and which table each belongs to.
    QStringList own;
    for (const auto& [table, index] : schema::ownIndexes(Database::Main))
        own << table + QStringLiteral(": ") + index.name;
    own.sort();
    EXPECT_EQ(own, (QStringList{"Agencies: By_Name", "Agency Hours Summary: By_Agency_Year_Type", "Cases: By_Date_Referred",
                                "Client Criminal History: By_Client_ID",
                                "Daily Receipts: By_Date", "Disqualifications_Queue: Disqualifications_Queue_By_Table_ID",
                                "Mail Merge Notices: By_Sort_Name", "Mail Merge Notices: By_Type_Date",
                                "Payments Received: By_When_Posted", "Restitution Received: By_When_Posted",
                                "Work Schedules: By_Completed_Agency_Date_Ending",
                                "Work Schedules: By_Date_Ending_Completed_Agency", "Work Schedules: By_When_Posted"}));

    db::Connection c;
    c.Open(connectionString());
    // Tables as of version 2.22 come without these indexes: the first run below has to report
    // every one of them as made.
    for (const auto& t : schema::databaseAt(Database::Main, Version{2, 22}))
        c.CreateTable(t);
    QStringList made = schema::CreateMissingOwnIndexes(c, Database::Main);
    made.sort();
    EXPECT_EQ(made, own);
    EXPECT_TRUE(schema::CreateMissingOwnIndexes(c, Database::Main).isEmpty()) << "a second run makes nothing";
    for (const auto& [table, index] : schema::ownIndexes(Database::Main))
        EXPECT_TRUE(c.IndexExists(table, index.name)) << index.name.toStdString();

    // EXPLAIN QUERY PLAN and the wording of its answer belong to SQLite, so the plans are checked
    // on that engine only.
    if (!isSqlite())
        return;
    const char* lookups[] = {
        "SELECT ID FROM \"Daily Receipts\" WHERE \"Date\" = ? AND \"Payment Type\" = ? AND \"User\" = ?",
        "SELECT ID FROM \"Agency Hours Summary\" WHERE \"Agency ID\" = ? AND \"Type\" = ? AND \"Year\" = ?",
        "SELECT ID FROM \"Disqualifications_Queue\" WHERE \"Table_Name\" = 'Agencies' AND \"Table_ID\" = ?",
        "SELECT * FROM \"Agencies\" WHERE \"Name\" >= ? AND \"Name\" < ? AND \"Name\" LIKE ? ESCAPE '\\'",
        "SELECT COUNT(*), MIN(ID), MAX(ID) FROM \"Payments Received\" WHERE \"When Posted\" IS NULL",
        "SELECT COUNT(*), MIN(ID), MAX(ID) FROM \"Restitution Received\" WHERE \"When Posted\" IS NULL",
        "SELECT COUNT(*), MIN(ID), MAX(ID) FROM \"Work Schedules\" WHERE \"Completed\" = 1 AND \"When Posted\" IS NULL",
        "SELECT ID FROM \"Cases\" WHERE \"Date Referred\" >= ? AND \"Date Referred\" <= ?",
        "SELECT ID FROM \"Work Schedules\" WHERE \"Completed\" = 0 AND \"Agency ID\" = ? AND \"Date Ending\" <= ?",
        "SELECT ID FROM \"Client Criminal History\" WHERE \"Client ID\" >= ? AND \"Client ID\" <= ?",
    };
    for (const char* sql : lookups) {
        const QString text = QString::fromUtf8(sql);
        // Each question mark is taken for a parameter, so a lookup text must not contain one
        // inside a literal. The first lookup has three and gets three values; those that only test
        // for NULL get none. The value "x" suits date and number columns as well, because the
        // statement is only planned and never reads a row.
        const int marks = int(text.count(u'?'));
        db::Params params(size_t(marks), db::Value(QStringLiteral("x")));
        QStringList plan;
        // The last column of each plan row holds the readable description of the step.
        for (const auto& row : c.backend().run(QStringLiteral("EXPLAIN QUERY PLAN ") + text, params, marks).rows)
            plan << row.back().toString();
        // Accepts "USING INDEX" and "USING COVERING INDEX". A plain scan fails, as does a lookup
        // by the integer primary key or through an automatic index that SQLite builds for one
        // query. The name of the index is not compared.
        EXPECT_TRUE(plan.join(u' ').contains(QRegularExpression(QStringLiteral("USING (COVERING )?INDEX")))) << sql << ": " << plan.join(u' ').toStdString();
    }
}

TEST_P(CreatedSchemaTest, OlderVersionsCanBeBuilt)
{
    // Each version gets a database of its own, since both describe the main database and their
    // tables would collide in one.
    createAndCompare(Database::Main, schema::Base, newDatabase(QStringLiteral("base.mdb")));
    createAndCompare(Database::Main, Version{2, 14}, newDatabase(QStringLiteral("v2_14.mdb")));
}
