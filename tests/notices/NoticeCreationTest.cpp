// Creating notices by a type's stored rule on both roads: the rows written,
// the question about notices on file, and rules refused before anything is
// written.
#include "NoticeFixture.h"

#include "notices/NoticeCreation.h"
#include "notices/PendingNotices.h"
#include "platform/ui/MsgBox.h"

using namespace noticetest;
using notices::CreateNotices;
using notices::CreationRequest;
using Outcome = notices::CreationResult::Outcome;

namespace {

// Drives notice creation and clearing from stored type, client and case rows through to the rows
// written and the boxes shown. Each test stores a type with its road, operator and optional rule,
// adds cases, scripts the expected boxes and then runs the creation with a request built here. The
// type's flag picks the road: false goes by the notice dates entered for a case, true by the
// case's completion date. The scripted answers follow the order of the questions, so they also fix
// the sequence of count, notices on file and warnings.
class NoticeCreationTest : public NoticeFixture {
protected:
    CreationRequest request(int type, const QDate& day = kDay)
    {
        CreationRequest r;
        r.noticeTypeId = type;
        r.noticeDate = day;
        // The sent date is a day after the notice date, so the two are never equal in a request.
        r.dateSent = day.addDays(1);
        return r;
    }
};

TEST_P(NoticeCreationTest, NoticeDateRoadWritesOneRowPerNoticeDate)
{
    addType(1, QStringLiteral("Reminder"), false, QStringLiteral("="));
    addClient(1, "Ann", nullptr, "Lee");
    // With no name at all the sort name is a lone comma, which puts this client's row first in the
    // query below.
    addClient(2, nullptr, nullptr, nullptr);
    addCase(10, 1, QStringLiteral("D-10"));
    addCase(11, 2, QString());
    addNoticeDate(10, 1, kDay);
    // Rows are counted per notice date and not per case: case 10 gives two, case 11 one, and the
    // one for the next day is left out, which makes 3.
    addNoticeDate(10, 1, kDay); // counted twice
    addNoticeDate(11, 1, kDay);
    addNoticeDate(10, 1, kDay.addDays(1)); // another date
    // The schedule entries add up to the completed hours: 3 x 2.5 + 0 = 7.5, which leaves 32.5 of
    // 40.
    addSchedule(10, 2.5);
    addSchedule(10, 2.5);
    addSchedule(10, 2.5);
    addSchedule(10, 0);
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are 3 cases for that date.")
        .answer(ui::vbOK, "Warning: There is a client with no name in the notice list.");
    // The box with the count comes first and the warning about the nameless client second; that
    // warning does not stop the run, and the row is still written.
    const auto r = CreateNotices(request(1), {}, boxFeedback());
    EXPECT_EQ(r.outcome, Outcome::Done);
    EXPECT_EQ(r.written, 3);
    const auto rows = query(QStringLiteral(
        "SELECT Name, [Sort Name], [Docket Number], Hours_Completed, Hours_Remaining, Probation_Officer, [Court Officer], "
        "[Referred By], [Address Line 1], [Address Line 2], [Address Line 3], Location_Name, [Created By] "
        "FROM [Mail Merge Notices] ORDER BY [Sort Name], ID"));
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0][0].toString(), QString());
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral(","));
    EXPECT_EQ(rows.rows[0][2].toString(), QString()); // empty text, not Null, on this road
    EXPECT_FALSE(rows.rows[0][2].isNull());
    // Two rows carry the sort name LEE, ANN; the ID in the ordering settles which of them comes
    // first.
    const auto& ann = rows.rows[1];
    EXPECT_EQ(ann[0].toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(ann[1].toString(), QStringLiteral("LEE, ANN"));
    EXPECT_DOUBLE_EQ(ann[3].toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(ann[4].toDouble(), 32.5);
    EXPECT_EQ(ann[5].toString(), QStringLiteral("Ms. Jo Park"));
    EXPECT_EQ(ann[6].toString(), QStringLiteral("Judge Pat Kim"));
    EXPECT_EQ(ann[7].toString(), QStringLiteral("North Court"));
    EXPECT_EQ(ann[8].toString(), QStringLiteral("12 Oak St"));
    // The notice keeps the postal code as stored, without a hyphen. City, state and code move up
    // to the second line because the client has no second street line, and the third stays Null.
    EXPECT_EQ(ann[9].toString(), QStringLiteral("Lakeview NE 685011234"));
    EXPECT_TRUE(ann[10].isNull());
    EXPECT_EQ(ann[11].toString(), QStringLiteral("O'Neil Office"));
    EXPECT_EQ(ann[12].toString(), QStringLiteral("ANN"));
}

TEST_P(NoticeCreationTest, CompletionRoadSelectsByOperatorAndSkipsWithMessages)
{
    // With <= a case completed three days before the date is taken as well as one completed on it.
    addType(2, QStringLiteral("Completed"), true, QStringLiteral("<="));
    addClient(1, nullptr, nullptr, "Lee");
    addCase(20, 1, QStringLiteral("C-20"), kDay.addDays(-3));
    addCase(21, 1, QStringLiteral("C-21"), kDay);
    addCase(22, 1, QStringLiteral("C-22"), kDay.addDays(1)); // after the date
    // Client 99 is not on file, and with no docket number either the message has to name the case
    // as Empty Docket Number.
    addCase(23, 99, QString(), kDay); // no client
    addCase(24, 1, QStringLiteral("C-24"), kDay, 40, 1, 0); // no referral
    addCase(25, 1, QStringLiteral("C-25"), kDay, 40, 7); // no office location
    addCase(26, 1, QStringLiteral("C-26"), kDay, 40, 1, 1, 0); // no officer: N/A
    // Six of the seven cases meet the date, all but case 22. Cases 23, 24 and 25 are then skipped
    // with one message each, in the order of their IDs, and 20, 21 and 26 are written.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are 6 cases for that date.")
        .answer(ui::vbOK, "Empty Docket Number is missing Client #99")
        .answer(ui::vbOK, "Case ID 24 has no Referred By.")
        .answer(ui::vbOK, "Docket Number C-25 is missing Office Location #7");
    const auto r = CreateNotices(request(2), {}, boxFeedback());
    EXPECT_EQ(r.outcome, Outcome::Done);
    // Written and skipped together make up the 6 that the first box announced.
    EXPECT_EQ(r.written, 3);
    EXPECT_EQ(r.skipped, 3);
    const auto rows = query(QStringLiteral("SELECT Name, [Sort Name], [Referred By], Probation_Officer, Hours_Completed, "
                                           "Hours_Remaining FROM [Mail Merge Notices] ORDER BY [Docket Number]"));
    ASSERT_EQ(rows.rows.size(), 3u);
    // The missing first name leaves the blank that stands before the last name, and the sort name
    // ends at its comma.
    EXPECT_EQ(rows.rows[0][0].toString(), QStringLiteral(" Lee"));
    EXPECT_EQ(rows.rows[0][1].toString(), QStringLiteral("LEE,"));
    EXPECT_EQ(rows.rows[0][2].toString(), QStringLiteral("Pat Kim")); // the contact's name on this road
    // In docket order the third row is C-26, the case without an officer. It is written with N/A,
    // while a missing client, referral or office location makes a case be skipped.
    EXPECT_EQ(rows.rows[2][3].toString(), QStringLiteral("N/A"));
    // No schedule entries exist here, so nothing counts as completed and all 40 assigned hours
    // remain.
    EXPECT_DOUBLE_EQ(rows.rows[0][4].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(rows.rows[0][5].toDouble(), 40.0);
}

TEST_P(NoticeCreationTest, NoticesOnFileYesNoCancel)
{
    addType(3, QStringLiteral("Completed"), true, QStringLiteral("="));
    addClient(1, "Ann", nullptr, "Lee");
    addCase(30, 1, QStringLiteral("C-30"), kDay);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 cases");
        // No notice is on file yet, so the count is the only box and no question about clearing
        // follows.
        ASSERT_EQ(CreateNotices(request(3), {}, boxFeedback()).written, 1);
    }
    // an older notice of the type: a completion-date type clears those before the date
    exec(QStringLiteral("INSERT INTO [Mail Merge Notices] ([Notice Type ID], [Notice Date], Name) VALUES (3, ?, 'old')"),
         {db::Value(kDay.addDays(-7))});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 cases").answer(ui::vbCancel, "Notices already on file for that date. Clear them?");
        // Cancel comes after the count but before any writing, so the two notices stay: the one
        // from the first run and the older one.
        EXPECT_EQ(CreateNotices(request(3), {}, boxFeedback()).outcome, Outcome::Cancelled);
        EXPECT_EQ(notices(), 2);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 cases").answer(ui::vbNo, "Clear them?");
        // No keeps what is on file and writes beside it, so a second notice for the same case and
        // date appears: 2 + 1 = 3.
        EXPECT_EQ(CreateNotices(request(3), {}, boxFeedback()).written, 1);
        EXPECT_EQ(notices(), 3);
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "There are 1 cases").answer(ui::vbYes, "Clear them?");
        // Yes removes the one older notice and writes one: 3 - 1 + 1 = 3. The total is the same as
        // before, which is why the old row is also looked up by name.
        EXPECT_EQ(CreateNotices(request(3), {}, boxFeedback()).written, 1);
        // the older one went; those on the date stay beside the new one
        EXPECT_EQ(notices(QStringLiteral("WHERE Name = 'old'")), 0);
        EXPECT_EQ(notices(), 3);
    }
}

TEST_P(NoticeCreationTest, ClearingNoticeDateTypeRemovesThatDayInOneGo)
{
    addType(4, QStringLiteral("Reminder"), false, QStringLiteral("="));
    // Two notices lie on the date and one on the day before. A notice-date type clears the date
    // itself, so the earlier one must survive, the reverse of a completion-date type.
    for (const QDate& d : {kDay, kDay, kDay.addDays(-1)})
        exec(QStringLiteral("INSERT INTO [Mail Merge Notices] ([Notice Type ID], [Notice Date]) VALUES (4, ?)"), {db::Value(d)});
    const auto cleared = notices::ClearPendingNotices(4, kDay);
    EXPECT_TRUE(cleared.cleared);
    EXPECT_EQ(cleared.removed, 2);
    EXPECT_EQ(notices(), 1);
    // A type that does not exist counts as cleared, not as a failure, and no row is touched.
    EXPECT_TRUE(notices::ClearPendingNotices(99, kDay).cleared); // no such type: nothing
    EXPECT_EQ(notices(), 1);
}

TEST_P(NoticeCreationTest, ClearingStopsWhenANoticeIsHeldElsewhere)
{
    addType(5, QStringLiteral("Reminder"), false, QStringLiteral("="));
    for (int i = 0; i < 3; ++i)
        exec(QStringLiteral("INSERT INTO [Mail Merge Notices] ([Notice Type ID], [Notice Date]) VALUES (5, ?)"),
             {db::Value(kDay)});
    // One held notice out of three is enough: the clearing is all or nothing, so the two free ones
    // stay too.
    const qint64 id = value(QStringLiteral("SELECT MIN(ID) FROM [Mail Merge Notices]")).toLong();
    // a detail window elsewhere claims one of them
    db::Connection other;
    other.Open(connectionString());
    ASSERT_TRUE(other.TryClaim(QStringLiteral("Mail Merge Notices"), id));
    auto cleared = notices::ClearPendingNotices(5, kDay);
    EXPECT_FALSE(cleared.cleared);
    EXPECT_EQ(notices(), 3);
    // The claim has to go first, so that the next refusal can only come from the row in the lock
    // table.
    other.ReleaseClaim(QStringLiteral("Mail Merge Notices"), id);
    // a record lock of another workstation counts too
    exec(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                        "VALUES ('Mail Merge Notices', ?, 'BOB', 'WS2', ?)"),
         {db::Value(id), db::Value(QDateTime::currentDateTime())});
    cleared = notices::ClearPendingNotices(5, kDay);
    EXPECT_FALSE(cleared.cleared);
    EXPECT_EQ(notices(), 3);
    // creation's Yes then ends the run with nothing written
    addClient(1, "Ann", nullptr, "Lee");
    addCase(50, 1, QStringLiteral("N-50"));
    // The notice date is needed only for the creation run; without a case to issue for, the run
    // would end before it asks about the notices on file.
    addNoticeDate(50, 5, kDay);
    ScriptedBoxes boxes;
    // Three boxes are expected in turn: the count, the question, and the report that the clearing
    // failed. The lock row is still there at this point, so Yes cannot succeed.
    boxes.answer(ui::vbOK, "There are 1 cases").answer(ui::vbYes, "Clear them?").answer(ui::vbOK, "No notices were removed.");
    EXPECT_EQ(CreateNotices(request(5), {}, boxFeedback()).outcome, Outcome::ClearFailed);
    EXPECT_EQ(notices(), 3);
    // With the lock row gone and the claim released before, nothing holds the notices and all
    // three go.
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    EXPECT_TRUE(notices::ClearPendingNotices(5, kDay).cleared);
    EXPECT_EQ(notices(), 0);
}

TEST_P(NoticeCreationTest, OperatorTable)
{
    addClient(1, "Ann", nullptr, "Lee");
    addCase(60, 1, QStringLiteral("D-60"), kDay);
    // The operator must match one of five as a whole: <> is valid SQL but still refused, and so is
    // text that merely begins with an equals sign.
    const std::pair<const char*, bool> ops[] = {{"=", true},   {"<=", true}, {">=", true},        {"<", true},    {">", true},
                                                {"<>", false}, {"", false},  {"= 1 OR 1", false}, {"LIKE", false}};
    int id = 100;
    for (const auto& [op, ok] : ops) {
        SCOPED_TRACE(op);
        addType(++id, QStringLiteral("Op"), true, QString::fromUtf8(op));
        ScriptedBoxes boxes;
        // The case is completed on the date itself, so < and > are accepted but find nothing. The
        // short text fits both boxes, the one with a count and the one saying there are no notices
        // to issue.
        if (ok)
            boxes.answer(ui::vbOK, "for that date");
        else
            boxes.answer(ui::vbOK, "cannot be used: Invalid operator. Try =, <=, >=, <, or >");
        const auto r = CreateNotices(request(id), {}, boxFeedback());
        // Only refusal is compared, because an accepted operator may end either with notices
        // written or with no cases found.
        EXPECT_EQ(r.outcome == Outcome::RuleRefused, !ok);
        exec(QStringLiteral("DELETE FROM [Mail Merge Notices]"));
    }
}

TEST_P(NoticeCreationTest, RulesRefusedLeaveTheDatabaseUnchanged)
{
    addClient(1, "Ann", nullptr, "Lee");
    addCase(70, 1, QStringLiteral("D-70"), kDay);
    // These are refused on both engines: three carry a second statement behind a semicolon, and
    // the last names a table that does not exist.
    QStringList refused{QStringLiteral(";DELETE FROM Cases"), QStringLiteral("1=1; DROP TABLE Cases"),
                        QStringLiteral("1=1; DELETE FROM Cases"), QStringLiteral("ID IN (SELECT ID FROM Nowhere)")};
    // The rest depends on the engine: SQLite's own catalog and extension loading on one side, a
    // sequence step and a sleep on the other.
    if (isSqlite())
        refused << QStringLiteral("(SELECT COUNT(*) FROM pragma_table_info('Cases')) > 0")
                << QStringLiteral("ID IN (SELECT 1 FROM sqlite_master)") << QStringLiteral("load_extension('x') IS NULL");
    else
        refused << QStringLiteral("nextval('\"Cases_ID_seq\"') > 0") << QStringLiteral("pg_sleep(3) IS NOT NULL");
    int id = 200;
    for (const QString& rule : refused) {
        SCOPED_TRACE(rule.toStdString());
        addType(++id, QStringLiteral("Bad"), true, QStringLiteral("="), rule);
        CreationRequest r = request(id);
        // One second is well under the three that pg_sleep would take, so the run need not wait
        // the sleep out.
        r.ruleTimeoutSeconds = 1;
        ScriptedBoxes boxes;
        // Only the opening of the message is given here; the reason after the colon is left open.
        boxes.answer(ui::vbOK, "The selection rule of notice type Bad cannot be used: ");
        EXPECT_EQ(CreateNotices(r, {}, boxFeedback()).outcome, Outcome::RuleRefused);
        // The case count is read after each rule, so a DELETE or DROP that had run would show at
        // once, under the rule that SCOPED_TRACE names.
        EXPECT_EQ(count(QStringLiteral("Cases")), 1);
        EXPECT_EQ(notices(), 0);
    }
}

// A rule may read the database's tables and call ordinary functions only.
// On the server a rule that would end the other workstations' sessions, read
// a server file, take a lock that outlives it or read another schema is
// refused before it runs: another workstation's open update still commits.
TEST_P(NoticeCreationTest, ARuleActingBeyondTheTablesIsRefusedAndOpenWorkElsewhereCommits)
{
    addClient(1, "Ann", nullptr, "Lee");
    addCase(70, 1, QStringLiteral("D-70"), kDay);
    // The first two rules also call pg_terminate_backend, yet the reason expected names
    // pg_backend_pid, the other function in them.
    const struct {
        const char* rule;
        const char* reason; // on the server
    } refused[] = {
        {"(SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE pid <> pg_backend_pid() "
         "AND datname = current_database()) >= 0",
         "the function pg_backend_pid is not allowed."},
        {"pg_terminate_backend(pg_backend_pid() + 1) IS NOT NULL", "the function pg_backend_pid is not allowed."},
        {"length(pg_read_file('/etc/hostname')) > 0", "the function pg_read_file is not allowed."},
        {"lo_import('/etc/hostname') > 0", "the function lo_import is not allowed."},
        {"pg_advisory_lock(70) IS NOT NULL", "the function pg_advisory_lock is not allowed."},
        {"EXISTS (SELECT 1 FROM pg_catalog.pg_authid)", "it reads pg_authid, which is not a table of the database."},
        {"EXISTS (SELECT 1 FROM information_schema.tables)", "it reads tables, which is not a table of the database."},
        {"random() >= 0", "the function random is not allowed."},
        {"set_config('statement_timeout', '0', 1 = 0) <> ''", "the function set_config is not allowed."},
    };
    int id = 400;
    // The types are stored before the other connection starts its update. SQLite admits one writer
    // at a time, so inserting them later would run into that open transaction.
    for (const auto& r : refused)
        addType(++id, QStringLiteral("Bad"), true, QStringLiteral("="), QString::fromLatin1(r.rule));
    db::Connection other;
    other.Open(connectionString());
    other.BeginTransaction();
    other.Execute(QStringLiteral("UPDATE Cases SET [Docket Number] = ? WHERE ID = 70"), {db::Value(QStringLiteral("D-71"))});
    // Back to the starting number, so that the second loop meets the types in the order in which
    // they were stored.
    id = 400;
    for (const auto& r : refused) {
        SCOPED_TRACE(r.rule);
        // The number moves on before the skip below, otherwise each later rule would be run under
        // the type of the one before it.
        ++id;
        if (isSqlite() && QByteArray(r.rule) == "random() >= 0")
            continue; // an ordinary function there
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The selection rule of notice type Bad cannot be used: ");
        EXPECT_EQ(CreateNotices(request(id), {}, boxFeedback()).outcome, Outcome::RuleRefused);
        // The reasons in the table are worded for the server, so the whole message is compared
        // only there.
        if (!isSqlite()) {
            EXPECT_EQ(boxes.texts().at(0), std::string("The selection rule of notice type Bad cannot be used: ") + r.reason);
        }
        EXPECT_EQ(notices(), 0);
    }
    // The commit succeeds only if the session is still alive and its transaction intact; reading
    // D-71 through this connection then shows that the update arrived.
    EXPECT_NO_THROW(other.CommitTransaction());
    EXPECT_EQ(value(QStringLiteral("SELECT [Docket Number] FROM Cases WHERE ID = 70")).toString(), QStringLiteral("D-71"));
}

TEST_P(NoticeCreationTest, RulesAccepted)
{
    addClient(1, "Ann", nullptr, "Lee");
    addCase(80, 1, QStringLiteral("D-80"), kDay);
    addCase(81, 1, QStringLiteral("X-81"), kDay);
    // Both cases are completed on the date, so the operator takes both and the number beside a
    // rule shows the rule's own effect: LIKE 'D%' leaves only D-80, while LEN = 4 keeps D-80 and
    // X-81. Bracketed names, # dates and LEN are Access notation, which has to work on both
    // engines.
    const std::pair<const char*, int> rules[] = {
        {"[Case Type] IN ('A', 'B')", 2},
        {"[Docket Number] LIKE 'D%'", 1},
        {"[Date Completed] >= #12/01/2026#", 2},
        {"LEN([Docket Number]) = 4", 2},
        {"Cases.ID IN (SELECT ID FROM [Cases] WHERE [Docket Number] = 'X-81')", 1},
    };
    int id = 300;
    for (const auto& [rule, n] : rules) {
        SCOPED_TRACE(rule);
        addType(++id, QStringLiteral("Good"), true, QStringLiteral("="), QString::fromUtf8(rule));
        ScriptedBoxes boxes;
        // The number announced and the number written must agree, since no case here lacks
        // anything that would get it skipped.
        boxes.answer(ui::vbOK, QStringLiteral("There are %1 cases for that date.").arg(n).toUtf8().constData());
        EXPECT_EQ(CreateNotices(request(id), {}, boxFeedback()).written, n);
        exec(QStringLiteral("DELETE FROM [Mail Merge Notices]"));
    }
}

TEST_P(NoticeCreationTest, NoCasesAndNoType)
{
    addType(9, QStringLiteral("Reminder"), false, QStringLiteral("="));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "There are no Notices to issue for that date.").answer(ui::vbOK, "Please select a Notice Type first.");
    // Type 9 exists but has no notice dates, which ends the run with a box of its own; type 0
    // stands for no type chosen and is turned away with a different one.
    EXPECT_EQ(CreateNotices(request(9), {}, boxFeedback()).outcome, Outcome::NoCases);
    EXPECT_EQ(CreateNotices(request(0), {}, boxFeedback()).outcome, Outcome::NoType);
}

INSTANTIATE_ENGINE_TESTS(NoticeCreationTest);

} // namespace
