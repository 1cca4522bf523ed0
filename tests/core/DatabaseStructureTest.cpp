/*
 * Checks the core functions that look up and change tables, fields and indexes, and those that
 * compact a database file. The structure tests work on two tables made from the schema, through
 * one open connection. The compaction tests make a file with much deleted content and compare its
 * size, its hash and its row count before and after. A second process plays the other workstation,
 * and a fault hook plays the full disk. A refused or failed compaction has to leave the file byte
 * for byte as it was.
 */
#include "core/DatabaseStructure.h"

#include "CoreDbTest.h"
#include "support/FileHash.h"
#include "support/ScriptedBoxes.h"

#include "core/WindowClosing.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <cerrno>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using coretest::CoreDbTest;
using coretest::CoreProbe;

class DatabaseStructureTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        makeTables({"Skills", "Payments Received"});
        conn.Open(connectionString());
    }
    db::Connection conn;
};
INSTANTIATE_ENGINE_TESTS(DatabaseStructureTest);

TEST_P(DatabaseStructureTest, NamesAreComparedExactly)
{
    EXPECT_TRUE(core::TableExists(conn, QStringLiteral("Payments Received")));
    // Only the letter case differs from the real name, and that is enough for a no.
    EXPECT_FALSE(core::TableExists(conn, QStringLiteral("payments received")));
    EXPECT_TRUE(core::FieldExists(conn, QStringLiteral("Payments Received"), QStringLiteral("Payment Amount")));
    EXPECT_FALSE(core::FieldExists(conn, QStringLiteral("Payments Received"), QStringLiteral("payment amount")));
    EXPECT_TRUE(core::IndexExists(conn, QStringLiteral("Payments Received"), QStringLiteral("By Case ID")));
    EXPECT_FALSE(core::IndexExists(conn, QStringLiteral("Payments Received"), QStringLiteral("By Nothing")));
    // For an unknown table this one answers false without a box, while FieldExists below shows a
    // message first. A caller who wants no message has to ask TableExists before FieldExists.
    EXPECT_FALSE(core::IndexExists(conn, QStringLiteral("Nowhere"), QStringLiteral("By Case ID"))) << "silently";

    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Table 'Nowhere' not found in database.");
    EXPECT_FALSE(core::FieldExists(conn, QStringLiteral("Nowhere"), QStringLiteral("ID")));
    EXPECT_EQ(boxes.shown().at(0).style, ui::vbInformation);
}

TEST_P(DatabaseStructureTest, GetFieldTypeAnswersTheAdoTypeOrZero)
{
    // The type starts at -1, so both the types and the 0 for an unknown field must have been
    // written by the call.
    std::int16_t type = -1;
    std::int16_t error = 0;
    core::GetFieldType(connectionString(), QStringLiteral("Payments Received"), QStringLiteral("Payment Amount"), type, error);
    EXPECT_EQ(type, 6);
    core::GetFieldType(connectionString(), QStringLiteral("Skills"), QStringLiteral("Description"), type, error);
    EXPECT_EQ(type, 202);
    core::GetFieldType(connectionString(), QStringLiteral("Skills"), QStringLiteral("Nothing"), type, error);
    EXPECT_EQ(type, 0);
    // An unknown field gives type 0 but does not touch the error, while an empty name sets it to
    // 1. The caller has to clear the error beforehand to tell the two apart.
    EXPECT_EQ(error, 0) << "left as it was";
    // an empty name: no connection is opened (a missing database would be asked for)
    core::GetFieldType(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nowhere/CV.MDB"), QStringLiteral("Skills"),
                       QString(), type, error);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(error, 1);
}

TEST_P(DatabaseStructureTest, AnAddedYesNoColumnIsNotNullAndFalseInExistingRows)
{
    // The row has to be there before the columns are added, since the test is about what existing
    // rows get.
    exec(QStringLiteral("INSERT INTO Skills (Description) VALUES ('Painting')"));
    core::AddColumn(conn, QStringLiteral("Skills"), QStringLiteral("Archived"), 11);
    core::AddColumn(conn, QStringLiteral("Skills"), QStringLiteral("Code"), 202, 5);
    EXPECT_EQ(value(QStringLiteral("SELECT Archived FROM Skills WHERE ID = 1")).toBool(), false);
    EXPECT_FALSE(value(QStringLiteral("SELECT Archived FROM Skills WHERE ID = 1")).isNull());
    EXPECT_TRUE(value(QStringLiteral("SELECT Code FROM Skills WHERE ID = 1")).isNull()) << "other columns are nullable";
    EXPECT_THROW(exec(QStringLiteral("UPDATE Skills SET Archived = NULL")), db::DbError);
    // The column was added with a width of 5, and the 7 letters are refused rather than cut off.
    EXPECT_THROW(exec(QStringLiteral("UPDATE Skills SET Code = 'TOOLONG'")), db::DbError);
    std::int16_t type = 0;
    std::int16_t error = 0;
    core::GetFieldType(connectionString(), QStringLiteral("Skills"), QStringLiteral("Archived"), type, error);
    EXPECT_EQ(type, 11);
    // The column already exists. AddColumn shows no box of its own here but lets the database
    // error through.
    EXPECT_THROW(core::AddColumn(conn, QStringLiteral("Skills"), QStringLiteral("Archived"), 11), db::DbError)
        << "errors go to the caller";
}

// Compaction works on database files.
class CompactionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file(QStringLiteral("CV.MDB"));
        db::CreateDatabaseFile(path);
        cs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
        db::Connection c;
        c.Open(cs);
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Main, u"Skills"), schema::Current));
        for (int i = 0; i < 200; ++i)
            c.Execute(QStringLiteral("INSERT INTO Skills (Description) VALUES (?)"), {db::Value(QString(500, u'x'))});
        // Keeps 5 of the 200 long rows. The space of the other 195 stays in the file, which gives
        // the compaction something to shrink.
        c.Execute(QStringLiteral("DELETE FROM Skills WHERE ID > 5"));
    }
    // Hashes the file's content, so a test can tell that nothing in it was rewritten, even where
    // size and row count would agree.
    QByteArray digest() const { return testenv::fileHash(path); }
    // Counts through a connection that lives only for this call: one left open would make the file
    // count as in use and the next compaction would be refused.
    int skills() const
    {
        db::Connection c;
        c.Open(cs);
        return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Skills")).toInt();
    }
    testenv::TestFolder folder;
    QString path;
    QString cs;
};

TEST_F(CompactionTest, CompactsInPlaceAndSaysSoOnlyWhenAsked)
{
    const qint64 before = QFileInfo(path).size();
    // Sets a known pointer, so the check below shows that the compaction puts it back when it is
    // done.
    ui::setMousePointer(ui::vbArrow);
    core::CompactJetDatabase(path, QStringLiteral("CV"), false);
    EXPECT_LT(QFileInfo(path).size(), before);
    EXPECT_EQ(skills(), 5);
    EXPECT_EQ(ui::mousePointer(), ui::vbArrow);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Compacting complete.");
    core::CompactJetDatabase(path, QStringLiteral("CV"), true);
    // The compaction's working files carry ".compact-" in their names and lie beside the database.
    // Hidden files are listed too, so that none is missed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".compact-")).size(), 0);
}

TEST_F(CompactionTest, AFileInUseIsLeftAsItWas)
{
    // Stays open to the end of the test and is what keeps the file in use.
    db::Connection other;
    other.Open(cs);
    const QByteArray before = digest();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Cannot compact at this time. Currently in use.");
    core::CompactJetDatabase(path, QStringLiteral("CV"), true);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown().at(0).style, ui::vbInformation);
    EXPECT_EQ(digest(), before);
}

TEST_F(CompactionTest, ACompactionKilledHalfWayLeavesTheOriginalWhole)
{
    const QByteArray before = digest();
    {
        CoreProbe probe(cs, QStringLiteral("BOB"), QStringLiteral("WS2"));
        probe.post(QStringLiteral("compact ") + path + QStringLiteral(" pause"));
        // Waiting for this answer makes sure that the compaction is under way when the process is
        // killed; without it the kill could come before any work was done.
        ASSERT_EQ(probe.answer(), "paused");
        // The killed process gets no chance to tidy up, so the original must be whole at every
        // moment and not only after an orderly end.
        probe.kill();
    }
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(skills(), 5);
    // the next compaction clears what the killed one left
    core::CompactJetDatabase(path, QStringLiteral("CV"), false);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".compact-")).size(), 0);
}

TEST_F(CompactionTest, ASecondWorkstationsCompactionLeavesTheFirstOneAlone)
{
    CoreProbe first(cs, QStringLiteral("BOB"), QStringLiteral("WS2"));
    first.post(QStringLiteral("compact ") + path + QStringLiteral(" pause copied"));
    ASSERT_EQ(first.answer(), "paused");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot compact at this time. Currently in use.");
        // This attempt must be refused without clearing the first one's working file as a
        // leftover; otherwise the first could not end with a plain "ok" below.
        core::CompactJetDatabase(path, QStringLiteral("CV"), true);
        EXPECT_EQ(boxes.shown().size(), 1u);
    }
    first.post(QStringLiteral("go"));
    EXPECT_EQ(first.answer(), "ok"); // no message: the first compaction ends well
    EXPECT_EQ(skills(), 5);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".compact-")).size(), 0);
}

TEST_F(CompactionTest, AFullDiskAtTheFlushOrTheRenameAsksForSpace)
{
    // Stands for the running program: ending the program unloads it, so its being loaded
    // afterwards shows that work can go on.
    new ui::Form(QStringLiteral("frmSomeWindow"));
    for (const char* call : {"flush", "rename"}) {
        SCOPED_TRACE(call);
        const QByteArray before = digest();
        // The hook gets the name of a step and answers the error that the step should fail with,
        // or 0 to let it run. Each round thus fails at one step only, first at the flush, then at
        // the rename.
        db::setCompactionFaultHook([call](const char* c) { return QByteArray(c) == call ? ENOSPC : 0; });
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Free up space and try again.");
        core::CompactJetDatabase(path, QStringLiteral("CV"), true);
        // Taken out before the checks, because a failing ASSERT leaves the test at once and the
        // hook would stay set for later tests.
        db::setCompactionFaultHook({});
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_TRUE(boxes.shown().at(0).prompt.startsWith(QLatin1String("Error #")));
        EXPECT_EQ(boxes.shown().at(0).style, ui::vbInformation);
        // Even when the rename fails, with the compacted copy already written, the original has
        // not been touched.
        EXPECT_EQ(digest(), before);
        EXPECT_TRUE(ui::isLoaded(QStringLiteral("frmSomeWindow"))); // the program goes on
        EXPECT_FALSE(core::ProgramEnding());
    }
}

TEST_F(CompactionTest, AnUnexpectedFailureEndsTheProgram)
{
    new ui::Form(QStringLiteral("frmSomeWindow"));
    ASSERT_TRUE(ui::isLoaded(QStringLiteral("frmSomeWindow")));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Application terminated.");
    // The file does not exist. The last argument asks for no closing message, yet the failure is
    // still shown; it silences success only.
    core::CompactJetDatabase(folder.file(QStringLiteral("NOPE.MDB")), QStringLiteral("CV"), false);
    EXPECT_TRUE(boxes.shown().at(0).prompt.startsWith(QLatin1String("Error #-534578963.\n")));
    EXPECT_EQ(boxes.shown().at(0).style, ui::vbCritical);
    EXPECT_FALSE(ui::isLoaded(QStringLiteral("frmSomeWindow")));
    // Unlike a file in use or a full disk, this failure unloads the open windows and marks the
    // program as ending.
    EXPECT_TRUE(core::ProgramEnding());
}

} // namespace
