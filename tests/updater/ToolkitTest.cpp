// The file-database toolkit: exact schema tests, the run's open of a
// missing or damaged file, compaction and the rebuild of old files.
#include "UpdaterTest.h"
#include "support/FileHash.h"

#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRegistry.h"
#include "startup/DataLocation.h"
#include "startup/GetDataPath.h"
#include "updater/Compaction.h"
#include "updater/FileDatabase.h"
#include "updater/FormatConversion.h"
#include "updater/SchemaToolkit.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPushButton>
#include <QTimer>

#include <cerrno>

using namespace updatertest;
using updater::RunContext;

namespace {

using testenv::fileHash;

class SchemaToolkitTest : public UpdaterTest { };
INSTANTIATE_ENGINE_TESTS(SchemaToolkitTest);

TEST_P(SchemaToolkitTest, ExactNamesAreFoundOnlyInTheirOwnLetterCase)
{
    buildAt({2, 5});
    db::Connection c;
    c.Open(connectionString());
    // The DAO tests compare names letter by letter, although the engine itself finds a table in
    // any letter case.
    EXPECT_TRUE(updater::DAOTableExists(c, QStringLiteral("Agencies")));
    EXPECT_FALSE(updater::DAOTableExists(c, QStringLiteral("agencies")));
    EXPECT_TRUE(updater::DAOFieldExists(c, QStringLiteral("Agencies"), QStringLiteral("Inactive")));
    EXPECT_FALSE(updater::DAOFieldExists(c, QStringLiteral("Agencies"), QStringLiteral("INACTIVE")));
    EXPECT_FALSE(updater::DAOFieldExists(c, QStringLiteral("agencies"), QStringLiteral("Inactive")));
    EXPECT_TRUE(updater::DAOIndexExists(c, QStringLiteral("Blacklist"), QStringLiteral("Blacklist_By_Agency_ID")));
    EXPECT_FALSE(updater::DAOIndexExists(c, QStringLiteral("Blacklist"), QStringLiteral("blacklist_by_agency_id")));
    // A table that does not exist gives a plain no instead of an error.
    EXPECT_FALSE(updater::DAOIndexExists(c, QStringLiteral("No Such Table"), QStringLiteral("PrimaryKey")));
    // the steps take another letter case as present: the engine cannot hold both
    EXPECT_TRUE(updater::TablePresent(c, QStringLiteral("agencies")));
    EXPECT_TRUE(updater::FieldPresent(c, QStringLiteral("AGENCIES"), QStringLiteral("inactive")));
    EXPECT_TRUE(updater::IndexPresent(c, QStringLiteral("blacklist"), QStringLiteral("BLACKLIST_BY_AGENCY_ID")));
    // Step 2.3 removes Status, so at 2.5 the looser test must still say no to a name that is
    // really absent.
    EXPECT_FALSE(updater::FieldPresent(c, QStringLiteral("Agencies"), QStringLiteral("Status")));
}

TEST_P(SchemaToolkitTest, TheAddersMakeColumnsThatTakeNullAndEmptyTexts)
{
    buildAt({2, 5});
    // The adders that take a TableDef only fill this description; nothing reaches the database
    // before CreateTable.
    db::TableDef t;
    t.name = QStringLiteral("Made");
    updater::AddDAOCounterField(t, QStringLiteral("ID"));
    updater::AddDAOTextField(t, QStringLiteral("Code"), 10);
    updater::AddDAOField(t, QStringLiteral("Notes"), updater::dbMemo);
    updater::AddDAOField(t, QStringLiteral("Done"), updater::dbBoolean);
    updater::AddDAOField(t, QStringLiteral("Amount"), updater::dbCurrency);
    updater::AddTextColumn(t, QStringLiteral("Name"), 20);
    updater::AddColumn(t, QStringLiteral("Count"), 3);
    db::Connection c;
    c.Open(connectionString());
    c.CreateTable(t);
    // This overload takes the connection and adds its column to the table that already exists.
    updater::AddDAOField(c, QStringLiteral("Made"), QStringLiteral("When"), updater::dbDate);
    // The two rows differ in Code, an empty text in the first and Null in the second, to show that
    // the column accepts both and keeps them apart.
    c.Execute(QStringLiteral("INSERT INTO Made (Code, Notes) VALUES ('', '')"));
    c.Execute(QStringLiteral("INSERT INTO Made (Code) VALUES (NULL)"));
    // Count and When stand in brackets because they are words of SQL as well.
    const db::ResultTable r =
        c.Query(QStringLiteral("SELECT ID, Code, Notes, Done, Amount, Name, [Count], [When] FROM Made ORDER BY ID"));
    // The rows are read by position below, so a wrong number must end the test here.
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toInt(), 1); // numbered by the table
    EXPECT_EQ(r.rows[1][0].toInt(), 2);
    // The empty text comes back as an empty text and not as Null.
    EXPECT_EQ(r.rows[0][1], db::Value(QString()));
    EXPECT_TRUE(r.rows[1][1].isNull());
    EXPECT_EQ(r.rows[1][3].toInt(), 0); // Yes/No: never Null
    EXPECT_TRUE(r.rows[1][4].isNull());
    EXPECT_TRUE(r.rows[1][7].isNull());
    // Code holds ten characters and this text has eleven. It is refused, not cut.
    EXPECT_THROW(c.Execute(QStringLiteral("INSERT INTO Made (Code) VALUES ('12345678901')")), db::DbError);
}

class FileToolkitTest : public UpdaterTest {
protected:
    // The base is set up first because isSqlite() is asked afterwards. A skip in SetUp keeps the
    // test's body from running, so the tests below need no check of their own.
    void SetUp() override
    {
        UpdaterTest::SetUp();
        if (!isSqlite())
            GTEST_SKIP() << "files only";
    }
    QString mainFile() { return folder().file(QStringLiteral("CV.MDB")); }
    // A file of its own in the test's folder with the rows given.
    QString fileWith(const QString& name, const std::function<void(db::Connection&)>& fill)
    {
        // The connection closes when the function returns, so the caller can hash the file or hand
        // it to a conversion that needs it free.
        const QString path = folder().file(name);
        db::CreateDatabaseFile(path);
        db::Connection c;
        c.Open(startup::AccessConnectionString(path));
        fill(c);
        return path;
    }
};
INSTANTIATE_ENGINE_TESTS(FileToolkitTest);

TEST_P(FileToolkitTest, AMissingMainFileIsLocatedAndOpenedFromThere)
{
    buildAt({2, 5});
    QDir().mkpath(folder().file(QStringLiteral("moved")));
    const QString moved = folder().file(QStringLiteral("moved"));
    // Both files leave the folder that the session still names, so the run finds nothing where it
    // looks.
    for (const char* f : {"CV.MDB", "CV_USERS.MDB"})
        QFile::rename(folder().file(QString::fromLatin1(f)), moved + u'/' + QString::fromLatin1(f));
    db::CreateDatabaseFile(moved + QStringLiteral("/CV_SANDS.MDB"));
    // The path of the users file is corrected by hand; that of the main file is left wrong, for
    // the run to put right.
    core::session().UsersConnectionString = startup::AccessConnectionString(moved + QStringLiteral("/CV_USERS.MDB"));
    startup::InstallStartupHooks();
    QString titled;
    // run.db() does not return while the dialog is open, so the person's part is queued beforehand
    // and runs from the dialog's own event loop. It looks again every five milliseconds until the
    // dialog is visible.
    QTimer::singleShot(0, [&] {
        std::function<void()> look;
        look = [&] {
            auto* d = ui::findForm<startup::GetDataPath>();
            if (!d || !d->isVisible()) {
                QTimer::singleShot(5, look);
                return;
            }
            // The title is taken now because the click on OK closes the dialog; it is compared
            // once db() has returned.
            titled = d->windowTitle();
            d->setFolder(moved);
            d->cmdOK->click();
        };
        look();
    });
    RunContext run;
    prepare(run);
    ASSERT_NO_THROW(run.db());
    EXPECT_EQ(titled, "Get CV.MDB Database Location");
    // The run opens the file from its new place and also corrects the session, where DataFolder
    // keeps its closing slash.
    EXPECT_EQ(core::session().MainDatabaseFile, moved + QStringLiteral("/CV.MDB"));
    EXPECT_EQ(core::session().DataFolder, moved + u'/');
    EXPECT_TRUE(run.db().TableExists(QStringLiteral("Agencies")));
}

TEST_P(FileToolkitTest, ADamagedFileIsRepairedBeforeTheRunUsesIt)
{
    buildAt({2, 5});
    for (int i = 0; i < 300; ++i)
        exec(QStringLiteral("INSERT INTO Clients ([Last Name], Notes) VALUES (?, ?)"),
             {db::Value(QStringLiteral("Client %1").arg(i)), db::Value(QString(400, u'n'))});
    // Of 300 clients 100 stay. The pages of the others become free, which gives the header a count
    // that can be made wrong.
    exec(QStringLiteral("DELETE FROM Clients WHERE ID > 100"));
    {
        // the count of free pages in the header no longer fits the file
        QFile f(mainFile());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Only these four bytes are changed. The pages with the rows stay as they were, so the
        // repair can bring back all 100 clients.
        f.seek(36);
        f.write(QByteArray::fromHex("00000003"));
    }
    // If the check did not notice the damage, the run would open the file as it is and the test
    // would prove nothing about repair.
    ASSERT_NE(db::CheckDatabaseFile(mainFile()), QString());
    ScriptedBoxes boxes;
    // The repair works by compaction, so the message of the compaction comes first and that of the
    // repair second.
    boxes.answer(ui::vbOK, "Compacting complete.");
    boxes.answer(ui::vbOK, "Repair complete.");
    RunContext run;
    prepare(run);
    ASSERT_NO_THROW(run.db());
    EXPECT_EQ(run.db().QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients")).toInt(), 100);
    // The run gives up its hold so that the file can be checked from outside.
    run.releaseDatabase();
    EXPECT_EQ(db::CheckDatabaseFile(mainFile()), QString());
    // Compaction works on a file beside the original; hidden files are listed too, so that none
    // left behind is missed.
    EXPECT_TRUE(QDir(folder().path()).entryList({QStringLiteral("*.compact-*")}, QDir::Files | QDir::Hidden).isEmpty());
}

TEST_P(FileToolkitTest, AFileBeyondRepairEndsTheRunWithTheOriginalKept)
{
    {
        // Here the whole file is overwritten, header included, so unlike the test before there is
        // nothing to rebuild from.
        QFile f(mainFile());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray(8192, 'z'));
    }
    // The hash is taken after the damage: what must survive is the file as the run found it, even
    // if it is unreadable.
    const QByteArray before = fileHash(mainFile());
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Application terminated.");
    RunContext run;
    prepare(run);
    EXPECT_THROW(run.db(), updater::RunStopped);
    // A single box is scripted, so the same text begins with the error's number and tells of the
    // end of the run.
    EXPECT_TRUE(boxes.shown().front().prompt.startsWith(QStringLiteral("Error #")));
    EXPECT_EQ(fileHash(mainFile()), before);
}

TEST_P(FileToolkitTest, CompactionReportsItsOutcomeAndLeavesAFileInUseAlone)
{
    buildAt({2, 5});
    RunContext run;
    prepare(run);
    run.db();
    {
        // One ordinary connection is enough to count as in use. The compaction then leaves the
        // file alone and says so, without an exception.
        db::Connection elsewhere;
        elsewhere.Open(startup::AccessConnectionString(folder().file(QStringLiteral("CV_USERS.MDB"))));
        const QByteArray before = fileHash(folder().file(QStringLiteral("CV_USERS.MDB")));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot compact at this time. Currently in use.");
        updater::CompactDAODatabase(run, folder().file(QStringLiteral("CV_USERS.MDB")), QStringLiteral("CV"));
        EXPECT_EQ(fileHash(folder().file(QStringLiteral("CV_USERS.MDB"))), before);
    }
    {
        // the main file: the run lets go of it for the compaction
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Compacting complete.");
        updater::CompactDAODatabase(run, mainFile(), QStringLiteral("CV"));
        // The hold is not taken again after the compaction; the next call of db() does that.
        EXPECT_FALSE(run.holdsDatabase());
    }
    {
        // The hook is asked at each system call by name. Zero lets the call go on, and an error
        // code makes it fail, here the flush as if the disk were full.
        db::setCompactionFaultHook([](const char* call) { return QByteArrayView(call) == "flush" ? ENOSPC : 0; });
        const QByteArray before = fileHash(mainFile());
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Free up space and try again.");
        updater::CompactDAODatabase(run, mainFile(), QStringLiteral("CV"));
        // The hook belongs to the whole program and not to this run, so it must be cleared or
        // later compactions would fail too.
        db::setCompactionFaultHook({});
        // The failure strikes before the new file takes the place of the old one, so the original
        // is unchanged byte for byte.
        EXPECT_EQ(fileHash(mainFile()), before);
        EXPECT_TRUE(boxes.shown().front().prompt.startsWith(QStringLiteral("Error #")));
    }
    // After three compactions the same run can still open its database: db() takes it again when
    // asked.
    EXPECT_TRUE(run.db().TableExists(QStringLiteral("Agencies")));
}

class ConversionTest : public FileToolkitTest {
protected:
    // The texts on lblStatus that copied rows.
    QStringList copyTexts() const
    {
        QStringList out;
        // The bracket in the prefix matters: it leaves out texts such as "Copying Table Definition
        // [Empty]", which copy no rows.
        for (const QString& s : statuses)
            if (s.startsWith(QLatin1String("Copying [")))
                out << s;
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(ConversionTest);

TEST_P(ConversionTest, TablesIndexesAndRowsAreRebuiltWithTheirIDs)
{
    const QString file = fileWith(QStringLiteral("CV_Sands.mdb"), [](db::Connection& c) {
        db::TableDef t;
        t.name = QStringLiteral("Three");
        updater::AddDAOCounterField(t, QStringLiteral("ID"));
        updater::AddDAOTextField(t, QStringLiteral("Name"), 20);
        updater::AddDAOField(t, QStringLiteral("Amount"), updater::dbCurrency);
        updater::AddDAOField(t, QStringLiteral("Done"), updater::dbBoolean);
        // Name runs downwards and ID upwards, so a rebuild that lost the directions would be
        // noticed.
        updater::AddIndex(t, QStringLiteral("By Name"), {QStringLiteral("Name"), QStringLiteral("ID")}, false, {true, false});
        c.CreateTable(t);
        // The gaps between the IDs show whether they are kept; numbered afresh they would be 1, 2
        // and 3.
        for (int id : {5, 9, 12})
            c.Execute(QStringLiteral("INSERT INTO Three (ID, Name, Amount, Done) VALUES (?, ?, 1.25, 1)"),
                      {db::Value(id), db::Value(QStringLiteral("N%1").arg(id))});
        db::TableDef empty;
        empty.name = QStringLiteral("Empty");
        updater::AddDAOCounterField(empty, QStringLiteral("ID"));
        updater::AddIndex(empty, QStringLiteral("Odd"), {QStringLiteral("ID")});
        c.CreateTable(empty);
        // MSysObjects is left out of the rebuild, while msysKept, whose beginning differs only in
        // its capitals, is copied like any other table.
        for (const char* name : {"MSysObjects", "msysKept"}) {
            db::TableDef s;
            s.name = QString::fromLatin1(name);
            updater::AddDAOCounterField(s, QStringLiteral("ID"));
            c.CreateTable(s);
            c.Execute(QStringLiteral("INSERT INTO [%1] (ID) VALUES (7)").arg(s.name));
        }
    });
    // Taken before the conversion, to be compared with the file that is renamed.
    const QByteArray before = fileHash(file);
    {
        ScriptedBoxes boxes;
        RunContext run;
        prepare(run);
        // The name is given without its extension. The rebuilt file takes over the old name, and
        // the original stays beside it with Old_ in front.
        updater::ConvertDatabaseFormat(run, QStringLiteral("CV_Sands"), dataFolder());
    }
    // The share is rounded after each row: 1 of 3 gives 33, 2 of 3 gives 67. Empty has no rows and
    // therefore no text here.
    EXPECT_EQ(copyTexts(),
              QStringList({"Copying [Three] 33%", "Copying [Three] 67%", "Copying [Three] 100%", "Copying [msysKept] 100%"}));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Copying Table Definition [Empty]")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Creating Index Definition [Three].[By Name]")));
    EXPECT_FALSE(statuses.join(u'|').contains(QLatin1String("MSysObjects")));
    // the original is kept as it was
    EXPECT_EQ(fileHash(folder().file(QStringLiteral("Old_CV_Sands.mdb"))), before);

    db::Connection c;
    c.Open(startup::AccessConnectionString(file));
    EXPECT_FALSE(c.TableExists(QStringLiteral("MSysObjects")));
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT ID FROM msysKept")).toInt(), 7);
    const db::ResultTable rows = c.Query(QStringLiteral("SELECT ID, Name, Amount, Done FROM Three ORDER BY ID"));
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[2][0].toInt(), 12);
    EXPECT_EQ(rows.rows[2][1].toString(), "N12");
    EXPECT_EQ(rows.rows[2][2].toCurrency().toString(), "1.25");
    EXPECT_EQ(rows.rows[2][3].toInt(), 1);
    const QList<db::IndexDef> indexes = c.IndexDefinitions(QStringLiteral("Three"));
    // The second index is the PrimaryKey that comes with the counter field.
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_EQ(indexes[0].name, "By Name");
    EXPECT_EQ(indexes[0].columns, QStringList({"Name", "ID"}));
    EXPECT_EQ(indexes[0].descending, QList<bool>({true, false}));
    EXPECT_EQ(indexes[1].name, "PrimaryKey");
    // Odd and PrimaryKey cover the same column, and still both are rebuilt.
    EXPECT_EQ(c.IndexNames(QStringLiteral("Empty")).size(), 2);
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Empty")).toInt(), 0);
    // new rows go on after the kept IDs
    c.Execute(QStringLiteral("INSERT INTO Three (Name) VALUES ('next')"));
    // The highest ID kept is 12, so the new row gets 13; a counter that started afresh would give
    // a lower number.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT MAX(ID) FROM Three")).toInt(), 13);
}

TEST_P(ConversionTest, AnEarlierOldFileIsReplacedOnlyWhenThePersonAgrees)
{
    const QString file = folder().file(QStringLiteral("CV_USERS.MDB")); // ANN and BOB
    const QString old = folder().file(QStringLiteral("Old_CV_Users.mdb"));
    {
        QFile f(old);
        f.open(QIODevice::WriteOnly);
        f.write("an earlier copy");
    }
    // One hash serves both halves: after No the file must still match it, and after Yes the
    // renamed original must.
    const QByteArray kept = fileHash(file);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure you want to replace");
        // Refusing the replacement counts as a failed delete. The conversion ends with this notice
        // and returns, without stopping the run.
        boxes.answer(ui::vbOK, ("Delete of " + old + " failed.").toUtf8().constData());
        RunContext run;
        prepare(run);
        updater::ConvertDatabaseFormat(run, QStringLiteral("CV_Users"), dataFolder());
    }
    EXPECT_EQ(fileHash(file), kept);
    // The text written above has 15 characters, so the earlier file is still the same.
    EXPECT_EQ(QFileInfo(old).size(), 15);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to replace");
        RunContext run;
        prepare(run);
        updater::ConvertDatabaseFormat(run, QStringLiteral("CV_Users"), dataFolder());
    }
    // The earlier copy has given way to the original, which is renamed and not rewritten.
    EXPECT_EQ(fileHash(old), kept);
    db::Connection c;
    c.Open(startup::AccessConnectionString(file));
    // Both users, ANN and BOB, are in the rebuilt file.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Application User List]")).toInt(), 2);
}

TEST_P(ConversionTest, AFileInUseAsksAndCancelStopsTheRun)
{
    const QString file = folder().file(QStringLiteral("CV_USERS.MDB"));
    const QByteArray kept = fileHash(file);
    db::Connection elsewhere;
    elsewhere.Open(startup::AccessConnectionString(file));
    ScriptedBoxes boxes;
    // OK tries the copy again and finds the file still in use; Cancel at the second box ends it.
    boxes.answer(ui::vbOK, "File cannot be copied because it is in use.\nMake sure everyone has exited CVUpdate");
    boxes.answer(ui::vbCancel, "File cannot be copied because it is in use.");
    RunContext run;
    prepare(run);
    // Unlike a No to replacing the old file, Cancel stops the whole run.
    EXPECT_THROW(updater::ConvertDatabaseFormat(run, QStringLiteral("CV_Users"), dataFolder()), updater::RunStopped);
    EXPECT_EQ(fileHash(file), kept);
    // Nothing was renamed or begun before the file proved to be free.
    EXPECT_FALSE(QFileInfo::exists(folder().file(QStringLiteral("Old_CV_Users.mdb"))));
}

} // namespace

namespace {

class RecordOperationsTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        // One agency is put in, so the query for its ID has a single answer.
        buildAt({2, 5});
        exec(QStringLiteral("INSERT INTO Agencies (Name) VALUES ('Parks')"));
        countPauses();
    }
};
INSTANTIATE_ENGINE_TESTS(RecordOperationsTest);

TEST_P(RecordOperationsTest, ARowHeldElsewhereIsReportedOrWaitedForAndTheReminderCanGiveUp)
{
    db::Connection mine, other;
    mine.Open(connectionString());
    other.Open(connectionString());
    const int id = mine.QueryValue(QStringLiteral("SELECT ID FROM Agencies")).toInt();
    // The claim belongs to the second connection and lasts until it is released, so each edit
    // through the first one meets it.
    ASSERT_TRUE(other.TryClaim(QStringLiteral("Agencies"), id));
    db::Recordset rs;
    // With pessimistic locking the row is claimed when the edit begins and not when it is written,
    // so the conflict shows in the edit.
    rs.Open(QStringLiteral("SELECT * FROM Agencies"), mine, db::CursorType::Keyset, db::LockType::Pessimistic);
    std::int32_t number = 0;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Record is currently locked elsewhere.");
        // This one tries once: it shows the box, hands the error back in number and does not wait.
        updater::DAOEdit(rs, number);
        EXPECT_EQ(number, db::err::ClaimedElsewhere);
    }
    {
        // waited for a second at a time; the reminder after eleven waits, Cancel gives up
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Check this person's workstation to make sure they exit their update.Then click OK to continue.");
        boxes.answer(ui::vbCancel, "Check this person's workstation");
        updater::DAOEditWait(rs, number);
        EXPECT_EQ(number, db::err::ClaimedElsewhere);
        // Two rounds of eleven waits. The count was never cleared, so it also shows that DAOEdit
        // above made no pause.
        EXPECT_EQ(pauses[1000], 22);
    }
    // free again: the edit and the write go through
    other.ReleaseClaim(QStringLiteral("Agencies"), id);
    // The same recordset can be used again after an edit was given up. The earlier error in number
    // is replaced by 0, which means the row is held.
    updater::DAOEditWait(rs, number);
    EXPECT_EQ(number, 0);
    rs[u"Name"] = db::Value(QStringLiteral("City Parks"));
    // The new value reaches the table only with this call; setting the field changes just the
    // recordset's row.
    EXPECT_TRUE(updater::DAOUpdateWait(rs));
    EXPECT_EQ(value(QStringLiteral("SELECT Name FROM Agencies")).toString(), "City Parks");
    // a new row
    ASSERT_TRUE(updater::DAOAddNew(rs));
    rs[u"Name"] = db::Value(QStringLiteral("Library"));
    EXPECT_TRUE(updater::DAOUpdateWait(rs));
    EXPECT_EQ(count(QStringLiteral("Agencies")), 2);
}

} // namespace
