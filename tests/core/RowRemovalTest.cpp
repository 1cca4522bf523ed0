// The removal flow of the list windows: its order of checks, the in-use
// check counted again in the delete's own transaction, and a row that
// another workstation has open.
#include "core/RowRemoval.h"
#include "core/RowWrites.h"

#include "CoreDbTest.h"
#include "support/ScriptedBoxes.h"

#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace {

using coretest::CoreDbTest;
using coretest::CoreProbe;

// Each test starts with three skills whose IDs follow the order of insertion: 1 Reserved, 2
// Painting, 3 Roofing. The tests rely on these numbers, and on 9 being no skill at all.
class RowRemovalTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        // Short time-outs make a statement that meets another connection's lock come back quickly
        // as an error, which is what starts the waiting the tests count.
        db::layerSettings().busyTimeoutMs = 50;
        db::layerSettings().commandTimeoutSeconds = 1;
        makeTables({"Skills", "Clients/Skills Cross Reference", "Agency/Skills Cross Reference", "CV_Lock_Queue"});
        for (const char* skill : {"Reserved", "Painting", "Roofing"})
            exec(QStringLiteral("INSERT INTO Skills (Description) VALUES (?)"), {QString::fromLatin1(skill)});
        // The observer runs between two attempts of a delete, the moment at which a test can let
        // another workstation act. The count goes up first, so onWait receives 1 at the first
        // wait.
        platform::clock().setSleepObserver([this](int) {
            ++waits;
            // Calling an empty std::function throws, and onWait is empty unless a test sets it.
            if (onWait)
                onWait(waits);
        });
    }
    // A skill is in use while a client has it; its agency entries go with it.
    static core::RemoveSteps skillSteps(bool askAfterReread = false)
    {
        core::RemoveSteps steps;
        // Takes in 0 and negative IDs along with 1.
        steps.reserved = [](std::int32_t id) { return id <= 1; };
        steps.reservedMessage = QStringLiteral("Skill 1 is reserved and cannot be deleted.");
        // No inUseParams are set here, so the placeholder takes the ID of the row being removed.
        steps.inUseSql = QStringLiteral("SELECT * FROM [Clients/Skills Cross Reference] WHERE [Skill ID] = ?");
        // Receives the number of rows the query found: two client entries give "used by 2
        // client(s)."
        steps.inUseMessage = [](long n) { return QStringLiteral("That skill is used by %1 client(s).").arg(n); };
        steps.question = QStringLiteral("Are you sure you want to remove this skill?");
        steps.rereadSql = QStringLiteral("SELECT * FROM Skills WHERE [ID] = ?");
        steps.lockedMessage = QStringLiteral("That skill is apparently in use elsewhere. Try again later.");
        steps.askAfterReread = askAfterReread;
        // A part pairs a delete with the message shown when that part is given up. The message is
        // empty here, and it is the skill's own lockedMessage that the user sees.
        steps.deleteDependents = {{[](db::Connection& c, std::int32_t id) {
                                       c.Execute(QStringLiteral("DELETE FROM [Agency/Skills Cross Reference] WHERE [Skill ID] = ?"),
                                                 {db::Value(id)});
                                   },
                                   {}}};
        return steps;
    }
    // The agency entries go one by one, each waited for while it is open
    // elsewhere, and say themselves when that is given up; the client
    // entries follow as a second part without a message of their own.
    static core::RemoveSteps skillStepsWithParts()
    {
        core::RemoveSteps steps = skillSteps();
        // The client entries now go with the skill. Were the in-use query kept, a single one of
        // them would refuse the removal before any part ran.
        steps.inUseSql.clear();
        steps.deleteDependents = {
            {[](db::Connection& c, std::int32_t id) {
                 // The last argument is the name under which the entries' record locks are kept.
                 // It differs from the table's name, and a test below takes its lock under "Agency
                 // Skills" for that reason.
                 core::DeleteRowsNotOpenElsewhere(c, QStringLiteral("Agency/Skills Cross Reference"), QStringLiteral("[Skill ID] = ?"),
                                                  {db::Value(id)}, QStringLiteral("Agency Skills"));
             },
             QStringLiteral("Unable to remove the agency entries. Remove cancelled.")},
            {[](db::Connection& c, std::int32_t id) {
                 // Runs after the agency part, so when that part is given up the client entries
                 // must still be found.
                 c.Execute(QStringLiteral("DELETE FROM [Clients/Skills Cross Reference] WHERE [Skill ID] = ?"), {db::Value(id)});
             },
             {}},
        };
        return steps;
    }
    // The client is always 7, and a second call adds a second row, which the in-use count sees as
    // one more.
    void clientHas(int skill) { exec(QStringLiteral("INSERT INTO [Clients/Skills Cross Reference] ([Client ID], [Skill ID]) VALUES (7, ?)"), {skill}); }
    void agencyHas(int skill) { exec(QStringLiteral("INSERT INTO [Agency/Skills Cross Reference] ([Agency ID], [Skill ID]) VALUES (3, ?)"), {skill}); }
    qint64 skills() { return count(QStringLiteral("Skills")); }
    // The brackets are needed in SQL because the table's name contains a slash and spaces.
    qint64 agencyEntries() { return count(QStringLiteral("[Agency/Skills Cross Reference]")); }

    int waits = 0;
    std::function<void(int)> onWait;
};
INSTANTIATE_ENGINE_TESTS(RowRemovalTest);

TEST_P(RowRemovalTest, ChecksComeInTheirOrderAndEachStopsTheRemoval)
{
    // Two entries, so that the message has to show a real count and not just that something was
    // found.
    clientHas(2);
    clientHas(2);
    struct Case {
        const char* what;
        std::int32_t id;
        bool askAfterReread;
        std::vector<std::pair<int, const char*>> boxes;
        bool removed;
    };
    // ID 1 is reserved, 2 is in use, 3 is free and 9 does not exist. The one case that removes a
    // row stands last, so that all the others can expect three skills.
    const Case cases[] = {
        {"a reserved row, before anything is read", 1, false, {{ui::vbOK, "Skill 1 is reserved and cannot be deleted."}}, false},
        {"a row in use, counted, before the question", 2, false, {{ui::vbOK, "That skill is used by 2 client(s)."}}, false},
        {"No", 3, false, {{ui::vbNo, "Are you sure"}}, false},
        {"a row gone: asked first", 9, false, {{ui::vbYes, "Are you sure"}, {ui::vbOK, "That ID is no longer on file."}}, false},
        {"a row gone: re-read first", 9, true, {{ui::vbOK, "That ID is no longer on file."}}, false},
        {"asked after the re-read", 3, true, {{ui::vbYes, "Are you sure"}}, true},
    };
    // The boxes are scripted anew for each case, in the order in which they must appear; a check
    // that ran too early or too late would bring up a different text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.removed)
            agencyHas(3);
        ScriptedBoxes boxes;
        for (const auto& [answer, text] : c.boxes)
            boxes.answer(answer, text);
        EXPECT_EQ(core::RemoveRow(c.id, skillSteps(c.askAfterReread)), c.removed);
        EXPECT_EQ(skills(), c.removed ? 2 : 3);
    }
    EXPECT_EQ(agencyEntries(), 0) << "what goes with the row went with it";
}

TEST_P(RowRemovalTest, AReservedRowIsRefusedWithoutOpeningTheDatabase)
{
    // This path cannot be opened, so getting the reserved message shows that the check needs no
    // connection.
    core::session().MainConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/CV.MDB");
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Skill 1 is reserved and cannot be deleted.");
    EXPECT_FALSE(core::RemoveRow(1, skillSteps()));
}

TEST_P(RowRemovalTest, AQuestionAskedFirstIsAnsweredBeforeTheDatabaseIsOpened)
{
    core::RemoveSteps steps = skillSteps();
    // Moves the question ahead of the connection. In the first half a No must end the removal
    // although the database cannot be reached.
    steps.askFirst = true;
    const QString database = core::session().MainConnectionString;
    core::session().MainConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/nonexistent/CV.MDB");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbNo, "Are you sure");
        EXPECT_FALSE(core::RemoveRow(3, steps));
    }
    // The Yes below leads on to the real checks and the delete, which need the working database
    // again.
    core::session().MainConnectionString = database;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure");
    EXPECT_TRUE(core::RemoveRow(3, steps));
    EXPECT_EQ(boxes.shown().size(), 1u) << "asked once";
}

TEST_P(RowRemovalTest, AnInUseQueryTakesItsOwnValuesWhileRowGuardsTakeTheId)
{
    // the in-use query asks about skill 2, whichever skill is removed
    core::RemoveSteps steps = skillSteps(true);
    // The agency entries act as a guard in this test, so they are not also listed as something to
    // delete along with the skill.
    steps.deleteDependents = {};
    // Removing skill 3 is refused because a client has skill 2: the query's own value is used in
    // place of the ID.
    steps.inUseParams = db::Params{db::Value(2)};
    // The guard's placeholder is filled with the row's ID, here 3, whatever inUseParams holds.
    steps.rowGuards = {{QStringLiteral("SELECT * FROM [Agency/Skills Cross Reference] WHERE [Skill ID] = ?"),
                        QStringLiteral("An agency asks for that skill.")}};
    clientHas(2);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That skill is used by 1 client(s).");
        EXPECT_FALSE(core::RemoveRow(3, steps));
    }
    // No client has skill 9, so the in-use check passes and the guard alone decides.
    steps.inUseParams = db::Params{db::Value(9)};
    agencyHas(3);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "An agency asks for that skill.");
        EXPECT_FALSE(core::RemoveRow(3, steps));
    }
    // With the entry gone the guard finds no row, and the removal gets as far as its question.
    exec(QStringLiteral("DELETE FROM [Agency/Skills Cross Reference]"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure");
    EXPECT_TRUE(core::RemoveRow(3, steps));
    EXPECT_EQ(skills(), 2);
}

TEST_P(RowRemovalTest, ARowThatComesIntoUseWhileItsDeleteWaitsStays)
{
    // another workstation has the skill open; the delete waits for it
    CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    // The claim has to be in place before RemoveRow starts; otherwise the first attempt would
    // succeed and there would be no wait to act in.
    ASSERT_EQ(other.send(QStringLiteral("claim Skills 3 Description")), "ok 0");
    agencyHas(3);
    // In the first wait the skill comes into use and is then let go. The second attempt therefore
    // finds the row free but counts one client, and it is the count that stops it.
    onWait = [&](int n) {
        if (n != 1)
            return;
        // no transaction is open while it waits: others can write
        clientHas(3);
        other.send(QStringLiteral("cancel"));
    };
    ScriptedBoxes boxes;
    // The Yes is given while no client has the skill yet. The in-use message can follow it only
    // because the delete counts again.
    boxes.answer(ui::vbYes, "Are you sure");
    boxes.answer(ui::vbOK, "That skill is used by 1 client(s).");
    EXPECT_FALSE(core::RemoveRow(3, skillSteps()));
    // One wait and no more: a row in use is a final answer, not something to wait out.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(skills(), 3);
    EXPECT_EQ(agencyEntries(), 1) << "put back with the row";
}

TEST_P(RowRemovalTest, ARowOpenOrLockedElsewhereWaitsRemindsAndStaysWhenGivenUp)
{
    CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    agencyHas(3);
    // A row can be held in two ways, by a claim on the row itself or by a record lock in the
    // queue, and the delete must respect both.
    for (const char* holds : {"claim Skills 3 Description", "lock Skills 3"}) {
        SCOPED_TRACE(holds);
        ASSERT_TRUE(other.send(QString::fromLatin1(holds)).startsWith(QLatin1String("ok ")));
        waits = 0;
        // Writes to another skill during each wait. This would meet a lock if the waiting delete
        // kept its transaction open.
        onWait = [&](int) { exec(QStringLiteral("UPDATE Skills SET Notes = 'written meanwhile' WHERE ID = 2")); };
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure");
        // Cancel at the reminder ends the waiting; lockedMessage then tells the user that the row
        // stays.
        boxes.answer(ui::vbCancel, "Check other");
        boxes.answer(ui::vbOK, "That skill is apparently in use elsewhere. Try again later.");
        EXPECT_FALSE(core::RemoveRow(3, skillSteps()));
        EXPECT_EQ(waits, 11) << "the eleventh attempt reminds";
        EXPECT_EQ(skills(), 3);
        // The agency entry belongs to the same removal, so it must survive the eleven failed
        // attempts together with the skill.
        EXPECT_EQ(agencyEntries(), 1);
        // Both releases are sent in both rounds, though one of them has nothing to release; their
        // replies are therefore not checked.
        other.send(QStringLiteral("cancel"));
        other.send(QStringLiteral("unlock Skills 3"));
    }
    // once nobody holds it, it goes
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure");
    EXPECT_TRUE(core::RemoveRow(3, skillSteps()));
    EXPECT_EQ(skills(), 2);
    EXPECT_EQ(agencyEntries(), 0);
}

TEST_P(RowRemovalTest, APartHeldElsewhereIsWaitedForAndSaysItselfWhenGivenUp)
{
    CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    agencyHas(2);
    agencyHas(3);
    agencyHas(3);
    clientHas(3);
    // The highest ID is the second of skill 3's two entries. Holding the later one lets the
    // earlier be deleted first, so the test can see it come back.
    const int entry = int(value(QStringLiteral("SELECT max(ID) FROM [Agency/Skills Cross Reference]")).toLong());
    const char* part = "Unable to remove the agency entries. Remove cancelled.";
    const char* row = "That skill is apparently in use elsewhere. Try again later.";
    // Spaces separate the words of a probe command, so plus signs stand for the spaces inside a
    // name.
    const QString claimEntry = QStringLiteral("claim Agency/Skills+Cross+Reference %1 Notes").arg(entry);
    const QString lockEntry = QStringLiteral("lock Agency+Skills %1").arg(entry);
    struct Case {
        const char* what;
        QStringList hold;        // the probe's commands at the start
        QStringList atFirstWait; // and once the delete waits
        const char* message;
    };
    // In the third case the first attempt fails on the entry. During the first wait that hold is
    // exchanged for a lock on the skill, so attempts 2 to 11 fail on the row and the row's message
    // appears.
    const Case cases[] = {
        {"an agency entry claimed elsewhere", {claimEntry}, {}, part},
        {"an agency entry whose record lock is held elsewhere", {lockEntry}, {}, part},
        {"the row itself, held once the part was free", {claimEntry}, {QStringLiteral("cancel"), QStringLiteral("lock Skills 3")}, row},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& command : c.hold)
            ASSERT_TRUE(other.send(command).startsWith(QLatin1String("ok ")));
        waits = 0;
        // Refers to the loop's c, so it is set again for each case.
        onWait = [&](int n) {
            if (n == 1)
                for (const QString& command : c.atFirstWait)
                    other.send(command);
        };
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure");
        boxes.answer(ui::vbCancel, "Check other");
        boxes.answer(ui::vbOK, c.message);
        EXPECT_FALSE(core::RemoveRow(3, skillStepsWithParts()));
        // Also holds for the third case: the attempts are counted through, not begun again when
        // the obstacle changes from the part to the row.
        EXPECT_EQ(waits, 11);
        EXPECT_EQ(skills(), 3);
        EXPECT_EQ(agencyEntries(), 3) << "the entries deleted before the held one are back";
        // The client part is listed second and must not have taken effect when the first part or
        // the row was given up.
        EXPECT_EQ(count(QStringLiteral("[Clients/Skills Cross Reference]")), 1);
        // Sends the releases for every kind of hold used above, so that the next case starts with
        // nothing held. "un" in front of the lock command makes the matching unlock.
        for (const QString& release : QStringList{QStringLiteral("cancel"), QStringLiteral("un") + lockEntry, QStringLiteral("unlock Skills 3")})
            other.send(release);
    }
    // The last function refers to the loop variable, which no longer exists here.
    onWait = nullptr;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure");
    EXPECT_TRUE(core::RemoveRow(3, skillStepsWithParts()));
    EXPECT_EQ(skills(), 2);
    EXPECT_EQ(agencyEntries(), 1) << "only the other skill's entry stays";
    EXPECT_EQ(count(QStringLiteral("[Clients/Skills Cross Reference]")), 0);
}

} // namespace

namespace {

TEST_P(RowRemovalTest, RowGuardsComeAfterTheRereadAndHoldAgainInTheDelete)
{
    core::RemoveSteps steps = skillSteps(true);
    // The first guard can match just skill 2, the second just a skill offered by agency 9. Neither
    // matches skill 3 at the start, so its removal reaches the question.
    steps.rowGuards = {{QStringLiteral("SELECT ID FROM Skills WHERE ID = ? AND Description = 'Painting'"),
                        QStringLiteral("Painting cannot be removed."), ui::vbCritical},
                       {QStringLiteral("SELECT * FROM [Agency/Skills Cross Reference] WHERE [Skill ID] = ? AND [Agency ID] = 9"),
                        QStringLiteral("Agency 9 still offers it."), ui::vbInformation}};
    {
        // a row gone is no longer on file before any guard; a guard refuses before the question
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "That ID is no longer on file.");
        boxes.answer(ui::vbOK, "Painting cannot be removed.");
        // The two calls use up one box each: ID 9 fails the re-read, and ID 2 passes it but meets
        // the first guard.
        EXPECT_FALSE(core::RemoveRow(9, steps));
        EXPECT_FALSE(core::RemoveRow(2, steps));
        // The mask keeps the icon bits, so button flags in the style do not matter to the
        // comparison.
        EXPECT_EQ(boxes.shown().at(1).style & 0x70, ui::vbCritical);
    }
    // the second guard turns true while the delete waits for another workstation: the row stays
    CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
    ASSERT_EQ(other.send(QStringLiteral("claim Skills 3 Description")), "ok 0");
    // In one and the same wait the skill is let go and agency 9 takes it up. The next attempt
    // finds the row free, and it must be the second guard that stops it.
    onWait = [&](int n) {
        if (n != 1)
            return;
        other.send(QStringLiteral("cancel"));
        // Written out because agencyHas() enters agency 3, which the second guard does not look
        // for.
        exec(QStringLiteral("INSERT INTO [Agency/Skills Cross Reference] ([Agency ID], [Skill ID]) VALUES (9, 3)"));
    };
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure");
    boxes.answer(ui::vbOK, "Agency 9 still offers it.");
    EXPECT_FALSE(core::RemoveRow(3, steps));
    EXPECT_EQ(skills(), 3);
    // The dependents' delete goes by skill alone and would have taken agency 9's entry too. That
    // it remains shows that the guard refused before the delete took effect.
    EXPECT_EQ(agencyEntries(), 1) << "nothing that goes with it was deleted";
}

} // namespace
