/*
 * Drives the window that compares the indexes of the main database with the expected ones, and
 * reads the outcome from the captions of its check boxes. Most tests first alter a fresh
 * installation over a connection of their own, tick the tables concerned and click Proceed.
 * Message boxes are scripted before the click, because the check runs and raises them within it. A
 * new connection then reads the catalog to see what the check repaired.
 */
#include "StartupTest.h"

#include "startup/frmCheckDataStructure.h"
#include "schema/Schema.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"

#include <QCheckBox>
#include <QPushButton>

using namespace startuptest;

namespace {

class StructureCheckTest : public StartupTest {
protected:
    void SetUp() override
    {
        // The base class sets the data folder and the geography that install() works with, so it
        // has to run first.
        StartupTest::SetUp();
        install();
    }
    // The order matters to the first test, which compares the captions as one list. Some captions
    // differ from the member names: chkFeePayments reads "Payments Received".
    std::vector<QCheckBox*> boxes(startup::frmCheckDataStructure& w)
    {
        return {w.chkAgencies, w.chkCases, w.chkClients, w.chkFeePayments, w.chkNoticeDates, w.chkRestitutionOrders,
                w.chkRestitutionPayments, w.chkWorkSchedules};
    }
};

TEST_P(StructureCheckTest, ANewInstallationIsOk)
{
    startup::frmCheckDataStructure& w = ui::form<startup::frmCheckDataStructure>();
    // No box is ticked by the test, yet all eight captions end in OK: the window opens with every
    // table chosen.
    w.cmdProceed->click();
    QStringList captions;
    for (QCheckBox* b : boxes(w))
        captions << b->text();
    EXPECT_EQ(captions, QStringList({"Agencies - OK", "Cases - OK", "Clients - OK", "Payments Received - OK",
                                     "Case Notice Dates - OK", "Restitution Orders - OK", "Restitution Received - OK",
                                     "Work Schedules - OK"}));
    EXPECT_TRUE(w.cmdProceed->isEnabled() && w.cmdClose->isEnabled());
}

TEST_P(StructureCheckTest, AMissingOrUnexpectedIndexIsAProblem)
{
    {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        // Each table gets one kind of fault: Cases lacks an expected index and Clients has one too
        // many. The block closes the connection before the check begins.
        c.DropIndex("Cases", "By Case Type");
        db::IndexDef extra;
        extra.name = "By Notes";
        extra.columns = {"Notes"};
        c.CreateIndex("Clients", extra);
    }
    startup::frmCheckDataStructure& w = ui::form<startup::frmCheckDataStructure>();
    for (QCheckBox* b : boxes(w))
        b->setChecked(b == w.chkCases || b == w.chkClients);
    ScriptedBoxes script;
    script.answer(ui::vbOK, "Index of 'By Case Type' for table 'Cases' not found.");
    // One missing index brings two boxes, first its name and then the table's count of indexes.
    // Only the start of the second text is given here.
    script.answer(ui::vbOK, "Table Cases has ");
    script.answer(ui::vbYes, "Found unexpected Index of 'By Notes' for table 'Clients'.\r\n\r\nRemove it now?");
    w.cmdProceed->click();
    EXPECT_EQ(w.chkCases->text(), "Cases - Problems");
    // The caption tells what this pass found, so it says Problems although the answer Yes has
    // already removed the index. Only the next pass can say OK.
    EXPECT_EQ(w.chkClients->text(), "Clients - Problems");
    // A table that is not ticked is skipped and keeps its plain caption.
    EXPECT_EQ(w.chkAgencies->text(), "Agencies");
    db::Connection c;
    c.Open(core::session().MainConnectionString);
    EXPECT_FALSE(c.IndexExists("Clients", "By Notes"));

    // after the removal the clients are fine again
    for (QCheckBox* b : boxes(w))
        b->setChecked(b == w.chkClients);
    w.cmdProceed->click();
    EXPECT_EQ(w.chkClients->text(), "Clients - OK");
}

// An index of the port's own that an older database lacks is made by the
// check, which finds nothing wrong; one of the system's is still told.
TEST_P(StructureCheckTest, AMissingIndexOfThePortsOwnIsMadeNotTold)
{
    {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        c.DropIndex("Agencies", "By_Name");
    }
    startup::frmCheckDataStructure& w = ui::form<startup::frmCheckDataStructure>();
    for (QCheckBox* b : boxes(w))
        b->setChecked(b == w.chkAgencies);
    w.cmdProceed->click();
    EXPECT_EQ(w.chkAgencies->text(), "Agencies - OK");
    db::Connection c;
    c.Open(core::session().MainConnectionString);
    EXPECT_TRUE(c.IndexExists("Agencies", "By_Name"));
}

// Takes the primary key off [Clients] the way each engine allows: PostgreSQL
// drops the constraint, SQLite makes the table again with a plain ID column.
void dropClientsKey(db::Connection& c, bool sqlite)
{
    // The statements below are in each engine's own SQL, so they go straight to the backend.
    db::detail::Backend& b = c.backend();
    if (!sqlite) {
        // A key's constraint is named after the table and the index, joined by a dot: PrimaryKey
        // of Clients is "Clients.PrimaryKey".
        b.run(QStringLiteral("ALTER TABLE \"Clients\" DROP CONSTRAINT \"Clients.PrimaryKey\""), {}, 0);
        return;
    }
    // SQLite keeps the CREATE TABLE text in sqlite_master. It is read before the rename, which
    // would change the name in it; with the key words cut out, the same text makes the table again
    // without a key.
    QString sql = b.run(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Clients'"), {}, 0).rows.at(0).at(0).toString();
    sql.replace(QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT"), QStringLiteral("INTEGER"));
    b.run(QStringLiteral("ALTER TABLE \"Clients\" RENAME TO \"Clients_old\""), {}, 0);
    // Dropping the table takes its rows and indexes with it. The indexes have to go before the
    // loop below can use their names again.
    b.run(QStringLiteral("DROP TABLE \"Clients_old\""), {}, 0);
    b.run(sql, {}, 0);
    // All indexes but the key are put back, so that the missing key is the only difference for the
    // check to find.
    for (const db::IndexDef& i : schema::tableAt(*schema::findTable(schema::Database::Main, u"Clients"), schema::Current).indexes)
        if (!i.primary)
            c.CreateIndex(QStringLiteral("Clients"), i);
}

TEST_P(StructureCheckTest, PrimaryKeysAreReadFromTheCatalog)
{
    {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        EXPECT_TRUE(c.IndexIsPrimaryKey("Clients", "PrimaryKey"));
        EXPECT_FALSE(c.IndexIsPrimaryKey("Clients", "Alphabetical"));
        dropClientsKey(c, isSqlite());
        EXPECT_FALSE(c.IndexExists("Clients", "PrimaryKey"));
    }
    startup::frmCheckDataStructure& w = ui::form<startup::frmCheckDataStructure>();
    for (QCheckBox* b : boxes(w))
        b->setChecked(b == w.chkClients);
    {
        // The inner block ends this script before another one is set up further down for Agencies.
        ScriptedBoxes script;
        script.answer(ui::vbOK, "Recreating PrimaryKey for the [Clients] table.");
        script.answer(ui::vbOK, "Index of 'PrimaryKey' for table 'Clients' not found.");
        w.cmdProceed->click();
        EXPECT_EQ(script.shown().size(), 2u);
    }
    // As with the removed index, a key that was made again during the pass still counts as a
    // problem of that pass.
    EXPECT_EQ(w.chkClients->text(), "Clients - Problems");
    db::Connection c;
    c.Open(core::session().MainConnectionString);
    EXPECT_TRUE(c.IndexExists("Clients", "PrimaryKey"));
    // SQLite cannot give a table that exists a primary key: the key's index is unique only
    EXPECT_EQ(c.IndexIsPrimaryKey("Clients", "PrimaryKey"), !isSqlite());

    if (isSqlite())
        return;
    // the key under another expected name (PostgreSQL lets a key have any name)
    c.backend().run(QStringLiteral("ALTER TABLE \"Agencies\" DROP CONSTRAINT \"Agencies.PrimaryKey\""), {}, 0);
    // The ordinary index goes first, because the new key takes over its name.
    c.DropIndex("Agencies", "Alphabetical");
    c.backend().run(QStringLiteral("ALTER TABLE \"Agencies\" ADD CONSTRAINT \"Agencies.Alphabetical\" PRIMARY KEY (\"ID\")"), {}, 0);
    for (QCheckBox* b : boxes(w))
        b->setChecked(b == w.chkAgencies);
    ScriptedBoxes script;
    script.answer(ui::vbOK, "Unexpected Primary Key for table 'Agencies' of 'Alphabetical'");
    script.answer(ui::vbOK, "Index of 'PrimaryKey' for table 'Agencies' not found.");
    // Of the 4 expected indexes, PrimaryKey and the old Alphabetical are gone, and the key now
    // named Alphabetical counts as one: 4 - 2 + 1 = 3.
    script.answer(ui::vbOK, "Table Agencies has 3 indeces on file for Agencies instead of 4");
    w.cmdProceed->click();
    EXPECT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown().at(0).style, ui::vbCritical);
    EXPECT_EQ(w.chkAgencies->text(), "Agencies - Problems");
}

INSTANTIATE_ENGINE_TESTS(StructureCheckTest);

} // namespace
