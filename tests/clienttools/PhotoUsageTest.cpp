// The photo usage run over fixtures made by code, on both engines: the
// counts, the messages and their order, what is removed, and a client held
// by a window on another workstation keeping its photo.
#include "clienttools/PhotoUsage.h"
#include "support/ProbeProcess.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>

namespace {

using clienttools::PhotoUsageCounts;
using clienttools::PhotoUsageOptions;
using db::Value;

// Lies in the middle of the fixtures' dates: one case is completed the day before, one on the day
// itself. run() puts it into the options of every test here.
const QDate kCutoff(2024, 3, 15);

// Gives each test an empty set of tables and a photo folder. Clients, cases and photo files are
// tied together by the client's ID, which is also the name of the photo file.
class PhotoUsageTest : public testenv::SessionDbTest {
protected:
    // The base goes first, since the connection string and the folder used here are taken from it.
    // The path keeps its closing slash because file names are appended to it as they are.
    void SetUp() override
    {
        SessionDbTest::SetUp();
        makeTables(schema::Database::Main, connectionString(), {"Clients", "Cases", "CV_Lock_Queue"});
        photos_ = folder().path() + QStringLiteral("/Photos/");
        QDir().mkpath(photos_);
    }

    // Returns the ID the database gave the client, read on the connection that made the insert.
    // Tests build the photo's name from it and must not assume a value.
    int addClient(const QString& last, bool archived = false, bool deceased = false)
    {
        db::Connection c;
        c.Open(connectionString());
        c.Execute(QStringLiteral("INSERT INTO Clients ([Last Name], [First Name], Archived, Deceased) VALUES (?, ?, ?, ?)"),
                  {Value(last), Value(QStringLiteral("Jo")), Value(archived), Value(deceased)});
        return int(c.LastInsertId());
    }
    // Both the code and the date can be Null. Leaving out the last argument makes a case without a
    // completion date.
    void addCase(int client, const Value& code, const Value& completed = Value())
    {
        exec(QStringLiteral("INSERT INTO Cases ([People ID], [Completion Code], [Date Completed]) VALUES (?, ?, ?)"),
             {Value(client), code, completed});
    }
    // Two bytes are enough, since the tests look at the names and the presence of the files and
    // not at a picture.
    void photo(const QString& name)
    {
        QFile f(photos_ + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("BM");
    }
    bool has(const QString& name) const { return QFile::exists(photos_ + name); }

    // The options come by value and their cutoff is overwritten, so a cutoff set by a test has no
    // effect. An error of the run comes back in the result.
    clienttools::PhotoUsageRun run(PhotoUsageOptions o, const clienttools::PhotoUsageEvents& events = {})
    {
        o.cutoff = kCutoff;
        db::Connection c;
        c.Open(connectionString());
        return clienttools::RunPhotoUsage(c, photos_, o, events);
    }

    // The table of fixtures; answers the IDs of clients 1..7 of the comments.
    std::vector<int> fixtures()
    {
        // Eight places for seven clients: place 0 stays unused, so that id[4] is client 4 of the
        // comments.
        std::vector<int> id(8);
        // Code 0 makes the case an active one. Being archived does not override that: the client
        // is skipped with a message and keeps its photo.
        id[1] = addClient(QStringLiteral("Active"), true); // archived, photo, a case with code 0
        addCase(id[1], Value(0));
        photo(QString::number(id[1]) + QStringLiteral(".bmp"));
        id[2] = addClient(QStringLiteral("Both"), true, true); // archived and deceased, closed the day before
        addCase(id[2], Value(4), Value(kCutoff.addDays(-1)));
        addCase(id[2], Value(4), Value()); // a case without Date Completed changes nothing
        photo(QString::number(id[2]) + QStringLiteral(".bmp"));
        id[3] = addClient(QStringLiteral("OnCutoff")); // closed on the cutoff
        // The time of day does not matter: completed at 10:00 on the cutoff is not before it, so
        // the photo stays.
        addCase(id[3], Value(2), Value(QDateTime(kCutoff, QTime(10, 0))));
        photo(QString::number(id[3]) + QStringLiteral(".bmp"));
        id[4] = addClient(QStringLiteral("NoDate")); // closed, no Date Completed
        // A closed case without a date does not hold the photo back; this client's photo is among
        // those removed.
        addCase(id[4], Value(3));
        photo(QString::number(id[4]) + QStringLiteral(".bmp"));
        // Without a case the client counts as inactive, but its photo is neither removable nor an
        // orphan.
        id[5] = addClient(QStringLiteral("NoCase")); // photo, no case
        photo(QString::number(id[5]) + QStringLiteral(".bmp"));
        id[6] = addClient(QStringLiteral("Upper")); // ".BMP", closed long ago
        addCase(id[6], Value(1), Value(QDate(2001, 1, 1)));
        photo(QString::number(id[6]) + QStringLiteral(".BMP"));
        // A Null code counts as active, which makes this the second active client beside client 1.
        id[7] = addClient(QStringLiteral("NullCode")); // a case with a Null code, no photo
        addCase(id[7], Value());
        photo(QStringLiteral("9999.bmp")); // no such client
        photo(QStringLiteral("abc.bmp")); // not a number
        photo(QStringLiteral("99999999999.bmp")); // too large for an ID
        photo(QStringLiteral("notes.txt")); // no photo
        return id;
    }

    // Switches on the three client groups and the orphan pass together. With remove false the same
    // run counts what it would take and deletes nothing.
    static PhotoUsageOptions everything(bool remove)
    {
        PhotoUsageOptions o;
        o.archived = o.deceased = o.inactive = o.orphans = true;
        o.remove = remove;
        return o;
    }

    QString photos_;
};

TEST_P(PhotoUsageTest, AnalyzeCountsEveryGroupAndTouchesNothing)
{
    const std::vector<int> id = fixtures();
    ScriptedBoxes boxes;
    // The boxes come in the order of the passes: the archived clients first, the orphans last. The
    // too large number 99999999999 is an orphan without a message of its own.
    boxes.answer(ui::vbOK, "has at least 1 active case. Skipped.");
    boxes.answer(ui::vbOK, "is not numeric");
    const auto r = run(everything(false));
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const auto texts = boxes.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Archived Client #" + std::to_string(id[1]) + "(Active,Jo) has at least 1 active case. Skipped.");
    EXPECT_EQ(texts[1], "The string 'abc' is not numeric. This should never happen.");
    const QStringList lines = clienttools::PhotoUsageResultsText(r.counts, everything(false)).split(QStringLiteral("\r\n"));
    // Inactive are clients 2 to 6, and of these 2, 4 and 6 have a photo that may go. Client 2 is
    // in three groups and counts in each, since nothing is deleted between the passes. The nine
    // photos are those of clients 1 to 6 and the three orphans.
    EXPECT_EQ(lines, (QStringList{"Analysis Results:", "", "Archived Clients: 2 (1 w/photos)", "Deceased Clients: 1 (1 w/photos)",
                                  "Inactive Clients: 5 (3 w/photos)", "Active Clients: 2 (1 w/photos - never removed)",
                                  "Clients without cases: 1", "Total Photos: 9(3 orphaned)", "", "Total Clients: 7"}));
    // Nine photos and notes.txt make ten files; QDir::count() also counts "." and "..".
    EXPECT_EQ(QDir(photos_).count(), 10u + 2u) << "nothing deleted";
}

TEST_P(PhotoUsageTest, RemoveDeletesOncePerClientAndTheOrphans)
{
    const std::vector<int> id = fixtures();
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Skipped.");
    boxes.answer(ui::vbOK, "is not numeric");
    const auto r = run(everything(true));
    const auto& n = r.counts;
    EXPECT_EQ(n.archivedRemovable, 1);
    EXPECT_EQ(n.deceased, 1);
    // Client 2 is archived, deceased and inactive. Its photo goes in the first of these passes, so
    // the later ones count the client but find no photo.
    EXPECT_EQ(n.deceasedRemovable, 0) << "the archived pass took the photo";
    EXPECT_EQ(n.inactive, 5);
    // Clients 4 and 6. The analysis gives 3 here because client 2 still has its photo then.
    EXPECT_EQ(n.inactiveRemovable, 2);
    // The orphan pass counts the folder after the client passes: nine photos less those of clients
    // 2, 4 and 6. The three orphans are still in the count.
    EXPECT_EQ(n.totalPhotos, 6);
    EXPECT_EQ(n.orphaned, 3);
    // Three photos of clients and three orphans.
    EXPECT_EQ(n.removed, 6);
    for (int i : {2, 4})
        EXPECT_FALSE(has(QString::number(id[i]) + QStringLiteral(".bmp"))) << i;
    EXPECT_FALSE(has(QString::number(id[6]) + QStringLiteral(".BMP")));
    // Kept for different reasons: client 1 has an active case, client 3 was closed on the cutoff
    // itself, client 5 has no case.
    for (int i : {1, 3, 5})
        EXPECT_TRUE(has(QString::number(id[i]) + QStringLiteral(".bmp"))) << i;
    EXPECT_FALSE(has(QStringLiteral("9999.bmp")));
    EXPECT_FALSE(has(QStringLiteral("abc.bmp")));
    EXPECT_TRUE(has(QStringLiteral("notes.txt")));
    EXPECT_TRUE(clienttools::PhotoUsageResultsText(n, everything(true)).endsWith(QStringLiteral("\r\n6 photos removed.")));
}

// A client whose window is open on another workstation (claimed, or under
// its record lock) keeps the photo; the run says how many it kept.
TEST_P(PhotoUsageTest, ClientsHeldByAWindowElsewhereKeepTheirPhotos)
{
    const std::vector<int> id = fixtures();
    // The claim has to come from another process with its own user and workstation, to stand for a
    // window open elsewhere. The second process holds a record lock instead, the other way a
    // client can be held.
    testenv::ProbeProcess other(QString::fromUtf8(CORVANE_COREPROBE),
                                {connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"), QStringLiteral("HOST-B")});
    ASSERT_EQ(other.send(QStringLiteral("claim Clients %1 Notes").arg(id[4])), QStringLiteral("ok 0"));
    testenv::ProbeProcess locker(QString::fromUtf8(CORVANE_COREPROBE),
                                 {connectionString(), QStringLiteral("CAL"), QStringLiteral("WS3"), QStringLiteral("HOST-C")});
    ASSERT_EQ(locker.send(QStringLiteral("lock Clients %1").arg(id[6])), QStringLiteral("ok 1"));
    PhotoUsageOptions o;
    // With the archived group and the orphans off, neither the skip message nor the one about
    // "abc" comes up, so no boxes are scripted.
    o.inactive = o.remove = true;
    const auto r = run(o);
    // Counts the photos that qualify, held or not: clients 2, 4 and 6. Clients 4 and 6 are then
    // kept and one photo is removed, 3 = 2 + 1.
    EXPECT_EQ(r.counts.inactiveRemovable, 3);
    EXPECT_EQ(r.counts.keptOpenElsewhere, 2);
    EXPECT_EQ(r.counts.removed, 1);
    EXPECT_TRUE(has(QString::number(id[4]) + QStringLiteral(".bmp")));
    EXPECT_TRUE(has(QString::number(id[6]) + QStringLiteral(".BMP")));
    EXPECT_FALSE(has(QString::number(id[2]) + QStringLiteral(".bmp")));
    const QStringList lines = clienttools::PhotoUsageResultsText(r.counts, o).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"Photos kept, client open elsewhere: 2", "1 photo removed."}));

    // once let go, the next run removes them
    ASSERT_EQ(other.send(QStringLiteral("cancel")).left(2), QStringLiteral("ok"));
    ASSERT_EQ(locker.send(QStringLiteral("unlock Clients %1").arg(id[6])), QStringLiteral("ok 1"));
    // Clients 4 and 6, whose photos were held in the first run.
    EXPECT_EQ(run(o).counts.removed, 2);
}

// A photo that cannot be deleted (gone before its turn) is told twice and
// not counted; the run goes on. The results refresh every 100 clients.
TEST_P(PhotoUsageTest, AFileThatCannotBeDeletedIsToldAndNotCounted)
{
    std::vector<int> ids;
    {
        db::Connection c;
        c.Open(connectionString());
        // One transaction around the 300 inserts saves a commit for each. It is committed before
        // the connection goes, so the run's own connection sees the rows.
        c.BeginTransaction();
        for (int i = 0; i < 150; ++i) {
            c.Execute(QStringLiteral("INSERT INTO Clients ([Last Name], Archived, Deceased) VALUES ('N', 0, 0)"));
            ids.push_back(int(c.LastInsertId()));
            c.Execute(QStringLiteral("INSERT INTO Cases ([People ID], [Completion Code], [Date Completed]) VALUES (?, 1, ?)"),
                      {Value(ids.back()), Value(QDate(2020, 1, 1))});
        }
        c.CommitTransaction();
    }
    // One photo belongs to the first hundred clients and one to the last client, so the second is
    // still waiting when progress is first reported.
    for (int i : {ids[0], ids[149]})
        photo(QString::number(i) + QStringLiteral(".bmp"));
    int shown = 0;
    clienttools::PhotoUsageEvents events;
    events.progress = [&](const PhotoUsageCounts& n) {
        // The first call comes after 100 clients. Deleting the last client's photo here leaves the
        // run with a file name it has listed but can no longer delete.
        if (++shown == 1) {
            EXPECT_EQ(n.totalClients, 100);
            QFile::remove(photos_ + QString::number(ids[149]) + QStringLiteral(".bmp")); // gone meanwhile
        }
        return true;
    };
    ScriptedBoxes boxes;
    // Two boxes for the one failure: the general message, then the one that names the file with
    // its full path.
    boxes.answer(ui::vbOK, "Could not delete file.");
    boxes.answer(ui::vbOK, "Unable to remove '");
    PhotoUsageOptions o;
    o.inactive = o.remove = true;
    // the listing was taken before the run: the file is gone by its turn
    const auto r = run(o, events);
    EXPECT_EQ(r.counts.totalClients, 150);
    // The photo of the first client. The one that failed is not in the count.
    EXPECT_EQ(r.counts.removed, 1);
    EXPECT_EQ(boxes.texts().back(), QString("Unable to remove '" + photos_ + QString::number(ids[149]) + ".bmp'.").toStdString());
    EXPECT_GE(shown, 2);
}

// A client's photo is the file named by its number as written ("<ID>.bmp",
// any letter case; the first in name order when there are two): one with a
// leading zero is not its photo, nor an orphan of a client that is on file.
TEST_P(PhotoUsageTest, AClientsPhotoIsTheFileOfItsNumberAsWritten)
{
    const int padded = addClient(QStringLiteral("Padded"));
    addCase(padded, Value(1), Value(QDate(2001, 1, 1)));
    // For client 5, say, this is "05.bmp". It reads as the number 5, so it is no orphan, but it is
    // not the name "5.bmp" either, so the client pass leaves it alone.
    photo(u'0' + QString::number(padded) + QStringLiteral(".bmp"));
    const int twice = addClient(QStringLiteral("Twice"));
    addCase(twice, Value(1), Value(QDate(2001, 1, 1)));
    photo(QString::number(twice) + QStringLiteral(".bmp"));
    // Needs a file system that tells letter case apart; elsewhere both calls would write the same
    // file.
    photo(QString::number(twice) + QStringLiteral(".BMP"));
    PhotoUsageOptions o = everything(true);
    const auto r = run(o);
    EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    EXPECT_EQ(r.counts.inactive, 2);
    EXPECT_EQ(r.counts.inactiveRemovable, 1);
    EXPECT_EQ(r.counts.removed, 1);
    // Left are the padded file and the lower-case one of the second client. One photo is taken per
    // client, not both spellings.
    EXPECT_EQ(r.counts.totalPhotos, 2) << "as the folder is after the removal";
    EXPECT_EQ(r.counts.orphaned, 0);
    EXPECT_TRUE(has(u'0' + QString::number(padded) + QStringLiteral(".bmp")));
    // Capital letters sort before small ones, so ".BMP" comes before ".bmp" and is the one
    // removed.
    EXPECT_FALSE(has(QString::number(twice) + QStringLiteral(".BMP"))) << "the first in name order";
    EXPECT_TRUE(has(QString::number(twice) + QStringLiteral(".bmp")));
}

TEST_P(PhotoUsageTest, ClosingTheWindowStopsAfterTheCurrentClient)
{
    db::Connection c;
    c.Open(connectionString());
    c.ExecuteBatch(QStringLiteral("INSERT INTO Clients ([Last Name], Archived, Deceased) VALUES (?, 0, 0)"),
                   std::vector<db::Params>(250, db::Params{Value("N")}));
    PhotoUsageOptions o;
    o.inactive = o.orphans = true;
    clienttools::PhotoUsageEvents events;
    // Returning false asks for the stop. It is first asked after 100 clients, so the count ends at
    // 100 of the 250.
    events.progress = [](const PhotoUsageCounts&) { return false; };
    const auto r = run(o, events);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.counts.totalClients, 100);
    EXPECT_EQ(r.counts.totalPhotos, 0) << "the orphan pass does not start";
}

// A read that fails other than busy ends the run with the error, not the
// program.
TEST_P(PhotoUsageTest, AFailedReadEndsTheRunWithItsError)
{
    fixtures();
    // The tables and rows were made properly, so the run starts as usual and fails when it reads
    // the cases.
    exec(QStringLiteral("DROP TABLE Cases"));
    PhotoUsageOptions o;
    o.inactive = true;
    const auto r = run(o);
    // The text is "Error ", the number, an empty line and then the message. Only the start is
    // compared, as the message depends on the engine.
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Error ") + QString::number(db::err::Command) + QStringLiteral("\n\n")))
        << r.error.toStdString();
    EXPECT_EQ(r.counts.totalClients, 0);
}

INSTANTIATE_ENGINE_TESTS(PhotoUsageTest);

TEST(PhotoUsageTexts, ResultsCutoffAndFileNames)
{
    PhotoUsageOptions none;
    // With no group chosen the group lines are left out, but the blank lines around their place
    // stay.
    EXPECT_EQ(clienttools::PhotoUsageResultsText({}, none), QStringLiteral("Analysis Results:\r\n\r\n\r\nTotal Clients: 0"));
    // From here on the options ask for removal, which adds the closing line about removed photos.
    // No group is chosen still.
    none.remove = true;
    PhotoUsageCounts n;
    const struct {
        long removed;
        const char* last;
    } removed[] = {{0, "No photos removed."}, {1, "1 photo removed."}, {2, "2 photos removed."}, {15, "15 photos removed."}};
    for (const auto& c : removed) {
        n.removed = c.removed;
        EXPECT_TRUE(clienttools::PhotoUsageResultsText(n, none).endsWith(QStringLiteral("Total Clients: 0\r\n")
                                                                         + QString::fromLatin1(c.last)))
            << c.removed;
    }

    EXPECT_EQ(clienttools::DefaultCutoffDate(QDate(2026, 3, 15)), QDate(2024, 3, 15));
    // Two years back from 29 February 2028 there is no such day, so the date falls back to 28
    // February 2026.
    EXPECT_EQ(clienttools::DefaultCutoffDate(QDate(2028, 2, 29)), QDate(2026, 2, 28));

    // No value means that the name is not a plain number; 0 means digits that do not fit an int.
    // So 2147483647 is returned as it is, while 99999999999 gives 0, which is no client's ID.
    // Folder and suffix are cut off first, with either kind of slash and any letter case.
    const struct {
        const char* name;
        std::optional<int> id;
    } names[] = {{"12.bmp", 12},
                 {"12.BMP", 12},
                 {"/data/Photos/7.Bmp", 7},
                 {"C:\\Photos\\8.bmp", 8},
                 {"abc.bmp", {}},
                 {"1 2.bmp", {}},
                 {"-3.bmp", {}},
                 {".bmp", {}},
                 {"99999999999.bmp", 0},
                 {"2147483647.bmp", 2147483647}};
    for (const auto& c : names)
        EXPECT_EQ(clienttools::ClientIDFromPhotoFile(QString::fromLatin1(c.name)), c.id) << c.name;
    // The message quotes the bare name, without folder and suffix, also when the suffix is in
    // capitals.
    EXPECT_EQ(clienttools::NotNumericMessage(QStringLiteral("/x/ab.BMP")),
              QStringLiteral("The string 'ab' is not numeric. This should never happen."));
}

} // namespace
