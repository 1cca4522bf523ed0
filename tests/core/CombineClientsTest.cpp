// Combining two clients on both engines: every client-keyed row moves, rows
// the destination has already stay single, the photo follows; a row open in
// another process is waited for, and a combine killed part way changes
// nothing.
#include "core/CombineClients.h"

#include "CoreDbTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <random>

#include <sys/stat.h>

using namespace coretest;

namespace {

// The tests move kSource into kDest, so the recorded text reads "Transferred 12 to 7" and the
// photos are 12.bmp and 7.bmp. kOther takes no part, and its rows show whether a move reaches too
// far.
constexpr int kDest = 7;
constexpr int kSource = 12;
constexpr int kOther = 99;

// Every client-keyed table with the column that names the client.
const std::vector<std::pair<const char*, const char*>> kClientTables = {
    {"Client Criminal History", "Client ID"},
    {"Blacklist", "Client_ID"},
    {"Cases", "People ID"},
    {"Clients/Skills Cross Reference", "Client ID"},
    {"Payments Received", "Client ID"},
    {"Restitution Orders", "Client ID"},
    {"Restitution Received", "Client ID"},
    {"Work Schedules", "Client ID"},
    {"Work Schedule Line Items", "Client ID"},
    {"Mail Merge Notices", "Client ID"},
};

// The tables whose rows the destination may have already.
bool isShared(const char* table)
{
    // The names are wrapped in QByteArray to compare their text; == on two char pointers would
    // compare addresses.
    return QByteArray(table) == "Blacklist" || QByteArray(table) == "Clients/Skills Cross Reference";
}

} // namespace

// Sets up every table that a combine touches, three clients and a photo folder inside the test's
// own folder. The helpers take the table and the client column as arguments because the column's
// name differs between tables. Counts and notes are read back from the database, photos from disk.
class CombineClientsTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(makeTables({"Clients", "Client Criminal History", "Blacklist", "Cases",
                                            "Clients/Skills Cross Reference", "Payments Received", "Restitution Orders",
                                            "Restitution Received", "Work Schedules", "Work Schedule Line Items",
                                            "Mail Merge Notices"}));
        // The photos are looked up below the session's data folder. The closing slash belongs to
        // the value, and the Photos folder has to exist before a test writes into it.
        core::session().DataFolder = folder().path() + u'/';
        QDir(folder().path()).mkdir(QStringLiteral("Photos"));
        for (int id : {kDest, kSource, kOther})
            exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name], [First Name]) VALUES (?, ?, ?)"),
                 {id, QStringLiteral("Name%1").arg(id), QStringLiteral("First")});
    }

    // Fills just the client column, which is enough to follow a row from one client to the other.
    void addRow(const char* table, const char* column, int client)
    {
        exec(QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(QString::fromUtf8(table), QString::fromUtf8(column)), {client});
    }
    // `n` rows in one batch.
    void addRows(const char* table, const char* column, int client, int n)
    {
        // A connection of its own takes the n identical parameter sets in one call, which suits
        // the kill test with its 400 rows per trial.
        db::Connection c;
        c.Open(connectionString());
        c.ExecuteBatch(
            QStringLiteral("INSERT INTO [%1] ([%2]) VALUES (?)").arg(QString::fromUtf8(table), QString::fromUtf8(column)),
            std::vector<db::Params>(size_t(n), db::Params{client}));
    }
    int count(const char* table, const char* column, int client)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [%2] = ?").arg(QString::fromUtf8(table), QString::fromUtf8(column)),
                     {client})
            .toInt();
    }
    QString photo(int client) { return folder().path() + QStringLiteral("/Photos/%1.bmp").arg(client); }
    void writePhoto(int client, const QByteArray& bytes)
    {
        QFile f(photo(client));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readPhoto(int client)
    {
        QFile f(photo(client));
        // A missing photo reads as empty, the same as an empty file, so tests that expect no photo
        // ask QFile::exists instead.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString notesOf(int client) { return value(QStringLiteral("SELECT Notes FROM Clients WHERE ID = ?"), {client}).toString(); }
    bool clientExists(int client) { return value(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE ID = ?"), {client}).toInt() == 1; }
};
INSTANTIATE_ENGINE_TESTS(CombineClientsTest);

TEST_P(CombineClientsTest, MovesEveryClientKeyedRowKeepsOneOfASharedRowAndMovesThePhoto)
{
    for (const auto& [table, column] : kClientTables) {
        if (isShared(table))
            continue;
        // Two source rows per table show that the move does not stop at the first; the other
        // client's single row must stay where it is.
        addRow(table, column, kSource);
        addRow(table, column, kSource);
        addRow(table, column, kOther);
    }
    // shared: the destination is already barred from agency 101 and has skill 6
    const auto barred = [&](int client, int agency, bool manual, const char* notes) {
        exec(QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Notes) VALUES (?, ?, ?, ?)"),
             {client, agency, manual, QString::fromUtf8(notes)});
    };
    barred(kSource, 100, false, "source 100");
    barred(kSource, 101, false, "source 101");
    barred(kDest, 101, true, "destination 101");
    barred(kOther, 101, false, "other 101");
    // The source has skills 5 and 6 and the destination has 6. Afterwards the destination must
    // hold each of them once: 5 moved over, and 6 not doubled.
    for (const auto& [client, skill] : std::vector<std::pair<int, int>>{{kSource, 5}, {kSource, 6}, {kDest, 6}, {kOther, 5}})
        exec(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (?, ?)"), {client, skill});
    // The ID is noted before the combine. A count of one for agency 101 would also hold if the
    // source's row had replaced the destination's.
    const qint64 destinationBar = value(QStringLiteral("SELECT ID FROM Blacklist WHERE Client_ID = ?"), {kDest}).toLong();
    ASSERT_NO_FATAL_FAILURE(writePhoto(kSource, "source photo"));
    // A umask of 022 would cut a mode of 0660 down to 0640, so the check at the end fails unless
    // the mode is set apart from the umask. The old value is put back right after the combine
    // because it applies to the whole process.
    const mode_t umask = ::umask(022);

    EXPECT_EQ(core::CombineClientRecords(kDest, kSource), core::CombineOutcome::Complete);

    ::umask(umask);
    for (const auto& [table, column] : kClientTables) {
        EXPECT_EQ(count(table, column, kSource), 0) << table;
        // This also holds for the two shared tables, where the other client was given one row
        // each, for agency 101 and skill 5.
        EXPECT_EQ(count(table, column, kOther), 1) << table << " (another client's rows stay)";
    }
    for (const auto& [table, column] : kClientTables) {
        if (!isShared(table)) {
            EXPECT_EQ(count(table, column, kDest), 2) << table;
        }
    }
    // one row per agency and skill, the destination's own kept as it was
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Blacklist WHERE Client_ID = ? AND Agency_ID = 101"), {kDest}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Blacklist WHERE Client_ID = ? AND Agency_ID = 100"), {kDest}).toInt(), 1);
    const db::Value kept = value(QStringLiteral("SELECT ID FROM Blacklist WHERE Client_ID = ? AND Agency_ID = 101"), {kDest});
    // The same ID, notes and manual flag show that the destination's own row survived and took
    // nothing over from the source's.
    EXPECT_EQ(kept.toLong(), destinationBar);
    EXPECT_EQ(value(QStringLiteral("SELECT Notes FROM Blacklist WHERE ID = ?"), {kept}).toString(), QStringLiteral("destination 101"));
    EXPECT_TRUE(value(QStringLiteral("SELECT Manually_Entered FROM Blacklist WHERE ID = ?"), {kept}).toBool());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM [Clients/Skills Cross Reference] WHERE [Client ID] = ? AND [Skill ID] = 6"), {kDest}).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM [Clients/Skills Cross Reference] WHERE [Client ID] = ? AND [Skill ID] = 5"), {kDest}).toInt(), 1);

    EXPECT_FALSE(clientExists(kSource));
    EXPECT_TRUE(clientExists(kOther));
    const QString notes = notesOf(kDest);
    EXPECT_TRUE(notes.startsWith(QStringLiteral("Transferred 12 to 7 on "))) << notes.toStdString();
    EXPECT_TRUE(notes.endsWith(QStringLiteral(" by ANN"))) << notes.toStdString();
    // The destination had no notes before, so the recorded line must not begin with a line break.
    EXPECT_FALSE(notes.contains(u'\n'));

    EXPECT_EQ(readPhoto(kDest), QByteArray("source photo"));
    EXPECT_FALSE(QFile::exists(photo(kSource)));
    // the installation's modes, whatever the umask
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(photo(kDest)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}

TEST_P(CombineClientsTest, NotesAppendedOnANewLineAndTheDestinationsPhotoWins)
{
    exec(QStringLiteral("UPDATE Clients SET Notes = ? WHERE ID = ?"), {QStringLiteral("Earlier notes."), kDest});
    ASSERT_NO_FATAL_FAILURE(writePhoto(kSource, "source photo"));
    ASSERT_NO_FATAL_FAILURE(writePhoto(kDest, "destination photo"));

    EXPECT_EQ(core::CombineClientRecords(kDest, kSource), core::CombineOutcome::Complete);

    // Earlier notes stay in front, and the recorded line follows after a CR LF pair.
    EXPECT_TRUE(notesOf(kDest).startsWith(QStringLiteral("Earlier notes.\r\nTransferred 12 to 7 on "))) << notesOf(kDest).toStdString();
    EXPECT_FALSE(clientExists(kSource));
    // With a photo on both sides the destination's is kept, and the source's file is deleted all
    // the same, since its client is gone.
    EXPECT_EQ(readPhoto(kDest), QByteArray("destination photo"));
    EXPECT_FALSE(QFile::exists(photo(kSource)));

    // the same combination again after it finished: nothing to move, nothing recorded
    const QString notes = notesOf(kDest);
    // The source no longer exists, yet the call answers Complete and not Refused. Unchanged notes
    // show that no second transfer line was added.
    EXPECT_EQ(core::CombineClientRecords(kDest, kSource), core::CombineOutcome::Complete);
    EXPECT_EQ(notesOf(kDest), notes);
}

// A row of either client open in a window elsewhere is waited for and
// reminded of; given up, nothing at all has moved; let go, all of it moves.
TEST_P(CombineClientsTest, ARowOpenElsewhereIsWaitedForAndGivenUpNothingMoves)
{
    for (int i = 0; i < 10; ++i)
        addRow("Client Criminal History", "Client ID", kSource);
    addRow("Cases", "People ID", kSource);
    ASSERT_NO_FATAL_FAILURE(writePhoto(kSource, "source photo"));
    // The ten rows were inserted one after another into an empty table, so the third has the first
    // ID plus 2. Holding that one puts rows that are free to move on both sides of it.
    const qint64 third = value(QStringLiteral("SELECT ID FROM [Client Criminal History] ORDER BY ID")).toLong() + 2;
    const qint64 sourceCase = value(QStringLiteral("SELECT ID FROM Cases")).toLong();
    makeTables({"CV_Lock_Queue"});
    // Three ways in which another workstation can be in the way: a claimed row of a client-keyed
    // table, the claimed destination client and a locked case. %1 takes the record's ID, and a
    // plus sign stands for a space inside a name because spaces separate the words of a command.
    const struct {
        const char* take; // the probe's command, and the one that lets it go
        const char* letGo;
        qint64 id;
    } holds[] = {
        {"claim Client+Criminal+History %1 Client+ID", "cancel", third}, // an edit of the source's row in progress
        {"claim Clients %1 First+Name", "cancel", kDest}, // the destination's client window
        {"lock Cases %1", "unlock Cases %1", sourceCase}, // a case window of the source
    };
    CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    for (const auto& h : holds) {
        SCOPED_TRACE(h.take);
        // The hold must be confirmed before the combine starts, or the combine could get there
        // first and finish.
        ASSERT_TRUE(other.send(QString::fromLatin1(h.take).arg(h.id)).startsWith(QStringLiteral("ok ")));
        {
            ScriptedBoxes boxes;
            // Cancel on the reminder gives up the wait; the second box then reports that the
            // transfer did not take place.
            boxes.answer(ui::vbCancel, "workstations to make sure they exit their update.")
                .answer(ui::vbOK, "Not all the client information transferred.\r\nMake sure everyone is out of the client "
                                  "record and try again.");
            EXPECT_EQ(core::CombineClientRecords(kDest, kSource), core::CombineOutcome::Incomplete);
        }
        // Nine of the ten rows were free and must still be with the source: one held row keeps
        // everything back, including the client, its notes and the photo.
        EXPECT_EQ(count("Client Criminal History", "Client ID", kSource), 10);
        EXPECT_EQ(count("Client Criminal History", "Client ID", kDest), 0);
        EXPECT_EQ(count("Cases", "People ID", kSource), 1);
        EXPECT_TRUE(clientExists(kSource));
        EXPECT_EQ(notesOf(kDest), QString());
        EXPECT_EQ(readPhoto(kSource), QByteArray("source photo"));
        EXPECT_FALSE(QFile::exists(photo(kDest)));
        // Each hold is let go before the next is taken, so every round tests a single obstacle and
        // the last combine meets none.
        ASSERT_TRUE(other.send(QString::fromLatin1(h.letGo).arg(h.id)).startsWith(QStringLiteral("ok ")));
    }

    EXPECT_EQ(core::CombineClientRecords(kDest, kSource), core::CombineOutcome::Complete);
    EXPECT_EQ(count("Client Criminal History", "Client ID", kDest), 10);
    EXPECT_EQ(count("Cases", "People ID", kDest), 1);
    EXPECT_FALSE(clientExists(kSource));
    EXPECT_TRUE(notesOf(kDest).startsWith(QStringLiteral("Transferred 12 to 7 on ")));
    EXPECT_EQ(readPhoto(kDest), QByteArray("source photo"));
    EXPECT_FALSE(QFile::exists(photo(kSource)));
}

// Another workstation combining two clients is killed at random points: each
// trial leaves the two clients as they were before or as they are after,
// never some rows under each.
TEST_P(CombineClientsTest, AKilledCombineLeavesTheClientsBeforeOrAfterNeverBetween)
{
    // The points at which the other process can be told to pause: the ten client-keyed tables,
    // then the Clients table and the notes.
    const char* const steps[] = {"Client Criminal History",
                                 "Blacklist",
                                 "Cases",
                                 "Clients/Skills Cross Reference",
                                 "Payments Received",
                                 "Restitution Orders",
                                 "Restitution Received",
                                 "Work Schedules",
                                 "Work Schedule Line Items",
                                 "Mail Merge Notices",
                                 "Clients",
                                 "Notes"};
    constexpr int kRows = 40; // a client's rows in each table
    // The fixed seed gives the same steps and delays on every run. Where a timed kill lands still
    // depends on the speed of the machine.
    std::mt19937 random(20261213);
    int before = 0, after = 0;
    testenv::ProbesAhead<CoreProbe> probes(
        [this](int) { return std::make_unique<CoreProbe>(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2")); });
    for (int trial = 0; trial < 16; ++trial) {
        SCOPED_TRACE(trial);
        // Each trial has its own pair of clients, such as 1003 and 2003 for trial 3, so whatever
        // an earlier trial left behind does not enter the counts.
        const int source = 1000 + trial;
        const int destination = 2000 + trial;
        for (int id : {source, destination})
            exec(QStringLiteral("INSERT INTO Clients (ID, [Last Name], [First Name]) VALUES (?, ?, ?)"),
                 {id, QStringLiteral("Name%1").arg(id), QStringLiteral("First")});
        // These rows name no agency or skill, and the destination starts with none, so all 40 in
        // the shared tables are expected to arrive as well.
        for (const auto& [table, column] : kClientTables)
            addRows(table, column, source, kRows);
        {
            // The process belongs to this block and is gone before the counts below are read.
            const std::unique_ptr<CoreProbe> other = probes.take();
            if (trial % 2 == 0) {
                // inside the transaction, after a step chosen at random
                const char* step = steps[random() % std::size(steps)];
                // The step's name is sent as one word, so "Work Schedules" goes out as
                // "Work+Schedules". With this third argument the combine stops after that step.
                other->post(QStringLiteral("combine %1 %2 %3")
                                .arg(destination)
                                .arg(source)
                                .arg(QString::fromLatin1(step).replace(u' ', u'+')));
                // The answer has to come before the kill; it is the proof that the process stands
                // inside the transaction, with part of the work done.
                ASSERT_EQ(other->answer(), QStringLiteral("paused")) << step;
            } else {
                // at a moment chosen at random
                other->post(QStringLiteral("combine %1 %2").arg(destination).arg(source));
                // A delay of 0 to 399 ms can hit the combine before it starts, in the middle or
                // after its end, so both results are allowed for these trials.
                QThread::msleep(random() % 400);
            }
            other->kill();
        }
        int atSource = 0, atDestination = 0;
        for (const auto& [table, column] : kClientTables) {
            atSource += count(table, column, source);
            atDestination += count(table, column, destination);
        }
        const int all = kRows * int(std::size(kClientTables));
        // The source's client record decides which of the two states to expect. All counts and the
        // notes must then agree with it: 400 rows (40 in each of 10 tables) on one side and 0 on
        // the other.
        if (clientExists(source)) {
            ++before;
            EXPECT_EQ(atSource, all);
            EXPECT_EQ(atDestination, 0);
            EXPECT_EQ(notesOf(destination), QString());
        } else {
            ++after;
            EXPECT_EQ(atSource, 0);
            EXPECT_EQ(atDestination, all);
            EXPECT_TRUE(notesOf(destination).startsWith(QStringLiteral("Transferred %1 to %2 on ").arg(source).arg(destination)));
        }
    }
    // The even trials, 8 of the 16, are killed while paused, so at least these must count as
    // before. Timed kills may add to either side.
    EXPECT_GE(before, 8) << "every killed pause leaves the clients as they were";
}
TEST_P(CombineClientsTest, EqualIdsOrAMissingDestinationAreRefusedAndChangeNothing)
{
    addRow("Blacklist", "Client_ID", kSource);
    addRow("Clients/Skills Cross Reference", "Client ID", kSource);
    addRow("Cases", "People ID", kSource);
    ASSERT_NO_FATAL_FAILURE(writePhoto(kSource, "source photo"));

    // Combining a client with itself is turned down without a message; its rows and photo are
    // checked below, as a move followed by a delete would lose them.
    EXPECT_EQ(core::CombineClientRecords(kSource, kSource), core::CombineOutcome::Refused);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot find destination client record. This should never happen.");
        // There is no client 55. The refusal has to come before any row moves, or rows would point
        // to a client that does not exist.
        EXPECT_EQ(core::CombineClientRecords(55, kSource), core::CombineOutcome::Refused);
    }

    EXPECT_EQ(count("Blacklist", "Client_ID", kSource), 1);
    EXPECT_EQ(count("Clients/Skills Cross Reference", "Client ID", kSource), 1);
    EXPECT_EQ(count("Cases", "People ID", kSource), 1);
    EXPECT_TRUE(clientExists(kSource));
    EXPECT_EQ(notesOf(kSource), QString());
    EXPECT_EQ(readPhoto(kSource), QByteArray("source photo"));
    // The photo must not have been copied to the missing client's number either.
    EXPECT_FALSE(QFile::exists(photo(55)));
}

TEST_P(CombineClientsTest, AFailedPhotoCopyLeavesTheSourcesPhotoAndSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(writePhoto(kSource, "source photo"));
    // the destination's photo name is taken by a folder: the copy cannot land
    ASSERT_TRUE(QDir().mkdir(photo(kDest)));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "You will have to perform this manually to keep from losing this client's photograph.");

    // The outcome speaks for the records, which have moved. The photo's failure is told through
    // the message and does not turn the result into Incomplete.
    EXPECT_EQ(core::CombineClientRecords(kDest, kSource), core::CombineOutcome::Complete);

    EXPECT_TRUE(QString::fromStdString(boxes.texts().at(0)).startsWith(QStringLiteral("Copy of ") + photo(kSource) + QStringLiteral(" to ")));
    // The source's photo is deleted only after a copy that worked; here it is the one copy left.
    EXPECT_EQ(readPhoto(kSource), QByteArray("source photo"));
    // Only files are listed, so the folder named 7.bmp does not appear, while a half-written copy
    // left under another name would.
    EXPECT_EQ(QDir(folder().path() + QStringLiteral("/Photos")).entryList(QDir::Files), QStringList{QStringLiteral("12.bmp")});
}
