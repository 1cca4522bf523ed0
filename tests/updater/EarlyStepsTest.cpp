// Steps 2.1 and 2.2 on databases built as at 2.0 and 2.1: the shape they
// leave, the receipt dates, and the free-text probation officers turned
// into rows the cases point at.
#include "UpdaterTest.h"

#include "updater/Dispatch.h"
#include "updater/OfficerConversion.h"
#include "updater/steps/Steps.h"

#include <libpq-fe.h>

#include <map>

using namespace updatertest;
using updater::RunContext;

namespace {

// The tests build a database at 2.0 or 2.1, fill it, bring it to 2.2 with runTo22() and read the
// result back with SQL. The functions that answer for an officer are set on the run, so each test
// decides what a person would have typed.
class EarlyStepsTest : public UpdaterTest {
protected:
    void SetUp() override
    {
        UpdaterTest::SetUp();
        countPauses();
    }
    // For tests that go through several databases in one body. The inner block closes its
    // connection before buildAt creates the tables again.
    void rebuildAt(schema::Version v)
    {
        {
            db::Connection drop;
            drop.Open(connectionString());
            for (const QString& t : drop.catalog().tableNames())
                drop.DropTable(t);
        }
        // A copy left by the last run would make copyExists() true for a run that made none.
        QFile::remove(copyFile());
        buildAt(v);
    }
    // Asks for the column, not for texts in it: a column full of Null still counts.
    bool hasOfficerText()
    {
        db::Connection c;
        c.Open(connectionString());
        return c.FieldExists(QStringLiteral("Cases"), QStringLiteral("Probation Officer"));
    }
    // Cases (ID, officer text, completion code).
    void cases(std::initializer_list<std::tuple<int, const char*, int>> rows)
    {
        // A nullptr is stored as Null and "" as an empty text. The two must stay apart, because an
        // empty text keeps the old column and Null does not.
        for (const auto& [id, text, code] : rows)
            exec(QStringLiteral("INSERT INTO Cases (ID, [Probation Officer], [Completion Code]) VALUES (?, ?, ?)"),
                 {db::Value(id), text ? db::Value(QString::fromUtf8(text)) : db::Value(), db::Value(code)});
    }
    // The run of the standard early steps up to 2.2. The dispatcher serves
    // them on the file data source only; on the server the same steps run
    // one after the other and the version is stamped when both completed.
    updater::RunOutcome runTo22(const std::function<void(RunContext&)>& setUp = {})
    {
        RunContext run;
        prepare(run, {2, 2, 0});
        // After prepare, so that what the test sets on the run, such as askOfficer, is not
        // replaced, and before the first step needs it.
        if (setUp)
            setUp(run);
        if (isSqlite()) {
            updater::UpgradePlan plan;
            plan.steps = updater::ShellSteps();
            return updater::RunUpgradeSteps(run, plan);
        }
        // Step 2.1 is called only for a database at 2.0, as the dispatcher would do.
        const bool from20 = storedVersion() == QLatin1String("2.0.0");
        try {
            bool complete = !from20 || updater::UpgradeTo2_1(run);
            // The step stands before the && so that it runs even when 2.1 was incomplete, as the
            // dispatcher goes on after such a step. Turned round, a false from 2.1 would skip it.
            complete = updater::UpgradeTo2_2(run) && complete;
            // Released before the stamp, which the fixture writes itself, outside this run.
            run.releaseDatabase();
            if (!complete)
                return updater::RunOutcome::NotStamped;
        } catch (const updater::RunStopped&) {
            return updater::RunOutcome::Stopped;
        }
        stamp(db::Value(2), db::Value(2), db::Value(0));
        return updater::RunOutcome::AtTarget;
    }
    // Straight to the server: the layer's own texts have no function bodies.
    void serverExec(std::initializer_list<const char*> statements)
    {
        // The connection information names no database of its own, so the test's own one is taken
        // from its connection string and added.
        const QByteArray info =
            (testenv::pgConnInfo() + QStringLiteral(" dbname=") + db::ConnectionInfo::parse(connectionString()).database)
                .toUtf8();
        PGconn* pg = PQconnectdb(info.constData());
        for (const char* sql : statements) {
            PGresult* r = PQexec(pg, sql);
            // Only a statement without a result set gives this status, so a SELECT does not belong
            // here. A failed connection shows up here too: PQexec then returns null, which
            // PQresultStatus reports as a fatal error.
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(pg);
            PQclear(r);
        }
        PQfinish(pg);
    }
};
INSTANTIATE_ENGINE_TESTS(EarlyStepsTest);

TEST_P(EarlyStepsTest, DatabasesAtTwoPointZeroAndTwoPointOneReachTheShapeOfTwoPointTwoAndASecondRunChangesNothing)
{
    for (const schema::Version from : {schema::Version{2, 0}, schema::Version{2, 1}}) {
        SCOPED_TRACE(from.toString().toStdString());
        rebuildAt(from);
        // One existing row, to show that a new column is Null in rows that were there before it.
        exec(QStringLiteral("INSERT INTO Agencies (ID, Name) VALUES (1, 'Parks')"));
        // Building and filling come before this, so the lists compared below hold the texts of the
        // run alone.
        statuses.clear();
        messages.clear();
        EXPECT_EQ(runTo22(), updater::RunOutcome::AtTarget);
        EXPECT_EQ(storedVersion(), "2.2.0");
        expectShapeAt({2, 2});
        EXPECT_EQ(values(QStringLiteral("SELECT E_Mail FROM Agencies")), QStringList({"Null"}));
        EXPECT_EQ(copyExists(), isSqlite()); // the server is never copied
        const QStringList checks21 = {
            "Checking for Case Notice Dates.By_Notice_Date index",
            "Checking for Cases.By_Actual_Completion_Date index",
            "Checking for Cases.By_Registration_Date index",
            "Checking for Cases.By_Creation_Date index",
            "Checking for Cases.By_Next_Visit_Date index",
            "Checking for Work Schedules.By_Work_Ended_Date index",
            "Checking for Agencies.E_Mail Field",
        };
        const QStringList checks22 = {
            "Checking for [Receipts].[Receipt_Date] field...",
            "Checking for [Clients].[Alert_Message] field...",
            "Checking for [Cases].[Alert_Message] field...",
            "Initializing [Receipts].[Receipt_Date] field...",
            "Checking for [Probation_Officers] table...",
            "Checking for [Cases].[Probation_Officer_ID] field...",
            "Stripping extra spaces in [Cases].[Probation_Officer_ID] field...",
            "Initializing [Cases].[Probation_Officer_ID] field...",
            "Removing for [Cases].[Probation Officer] field...",
            "Updating Relationships in Corvane...",
        };
        // From 2.0 both steps report, seven checks and then ten; from 2.1 only the ten of step
        // 2.2.
        EXPECT_EQ(statuses, from.minor == 0 ? checks21 + checks22 : checks22);
        if (from == schema::Version{2, 0}) {
            // Each change announces itself and then clears its message with an empty one, which is
            // why the second entry is "".
            const QStringList first = {"Adding [By_Notice_Date] Index to [Case Notice Dates]. Please wait...", ""};
            EXPECT_EQ(messages.mid(0, 2), first);
            EXPECT_TRUE(messages.contains("Adding [E_Mail] to [Agencies]. Please wait..."));
        }
        EXPECT_TRUE(messages.contains("Adding [By_Probation_Officer_ID] Index to [Cases]. Please wait..."));
        EXPECT_TRUE(messages.contains("Creating [Probation_Officers] Table... Please wait..."));

        // both steps again over the finished database: checks only
        messages.clear();
        // The steps are called directly, since the dispatcher would run neither on a database
        // already at 2.2.
        RunContext again;
        prepare(again, {2, 2, 0});
        EXPECT_TRUE(updater::UpgradeTo2_1(again));
        EXPECT_TRUE(updater::UpgradeTo2_2(again));
        EXPECT_EQ(messages, QStringList());
        // The copy belongs to the first change a step makes; with nothing to change, none is made.
        EXPECT_FALSE(again.BackupDone);
        again.releaseDatabase();
        expectShapeAt({2, 2});
    }
}

TEST_P(EarlyStepsTest, ReceiptDatesComeFromTheFeePaymentOrElseTheRestitutionPayment)
{
    buildAt({2, 1});
    exec(QStringLiteral("INSERT INTO [Payments Received] (ID, [Payment Date]) VALUES (12, ?)"),
         {db::Value(QDateTime(QDate(2001, 3, 3), QTime()))});
    exec(QStringLiteral("INSERT INTO [Restitution Received] (ID, [Date Received]) VALUES (5, ?), (6, ?)"),
         {db::Value(QDateTime(QDate(2001, 5, 5), QTime())), db::Value(QDateTime(QDate(2001, 6, 6), QTime()))});
    // receipt -> fee payment, restitution payment
    exec(QStringLiteral("INSERT INTO Receipts (ID, [Receipt Number], [Fee Payment ID], [Restitution Payment ID]) VALUES "
                        "(1, 1, 12, 0), (2, 2, 0, 5), (3, 3, NULL, 5), (4, 4, 99, 6), (5, 5, 0, 0), (6, 6, 0, 77), "
                        "(7, 7, 12, 6)"));
    EXPECT_EQ(runTo22(), updater::RunOutcome::AtTarget);
    // The fee payment decides whenever its ID is given, even when that payment does not exist:
    // receipt 4 names fee payment 99 and stays Null although restitution payment 6 has a date. An
    // ID of 0 or Null passes to the restitution payment, as in receipts 2 and 3. Receipt 7 has
    // both and takes the fee's date.
    const QStringList dates = {"2001-03-03", "2001-05-05", "2001-05-05", "Null", "Null", "Null", "2001-03-03"};
    // The stored value carries a time as well; its first ten characters are the date.
    const auto read = [&] {
        QStringList out;
        for (const QString& v : values(QStringLiteral("SELECT Receipt_Date FROM Receipts ORDER BY ID")))
            out << (v == QLatin1String("Null") ? v : v.left(10));
        return out;
    };
    EXPECT_EQ(read(), dates);
    // a date once given stays; a second run fills only what is still empty
    exec(QStringLiteral("UPDATE Receipts SET Receipt_Date = ? WHERE ID = 1"), {db::Value(QDateTime(QDate(1999, 1, 1), QTime()))});
    // Gives receipt 4 the fee payment it was missing, so it is the one date the second run can
    // add.
    exec(QStringLiteral("INSERT INTO [Payments Received] (ID, [Payment Date]) VALUES (99, ?)"),
         {db::Value(QDateTime(QDate(2002, 9, 9), QTime()))});
    RunContext again;
    prepare(again, {2, 2, 0});
    EXPECT_TRUE(updater::UpgradeTo2_2(again));
    again.releaseDatabase();
    QStringList later = dates;
    later[0] = "1999-01-01";
    // Index 3 is receipt 4. Receipts 5 and 6 still have no payment to take a date from and stay
    // Null.
    later[3] = "2002-09-09";
    EXPECT_EQ(read(), later);
}

TEST_P(EarlyStepsTest, TheOldColumnGoesOnlyWhenNoCaseHoldsATextAndAnEmptyOneKeepsIt)
{
    struct Case {
        const char* name;
        std::initializer_list<std::tuple<int, const char*, int>> rows;
        bool asks; // someone answers the question
        updater::RunOutcome outcome;
        bool columnKept;
    };
    // The column and the version are decided separately. An empty text keeps the column but not
    // the old version, while a text still waiting for an answer keeps both. Blanks are stripped
    // first and then count as an empty text.
    const Case table[] = {
        {"converted, Null left", {{1, "Smith", 0}, {2, nullptr, 0}}, false, updater::RunOutcome::AtTarget, false},
        {"an empty text", {{1, "Smith", 0}, {2, "", 0}}, false, updater::RunOutcome::AtTarget, true},
        {"blanks only become empty", {{1, "   ", 0}}, false, updater::RunOutcome::AtTarget, true},
        {"a text nobody could be asked about",
         {{1, "Smith, John Q", 0}, {2, "Jones", 3}},
         false,
         updater::RunOutcome::NotStamped,
         true},
        {"the same text answered", {{1, "Smith, John Q", 0}, {2, "Jones", 3}}, true, updater::RunOutcome::AtTarget, false},
    };
    for (const Case& t : table) {
        SCOPED_TRACE(t.name);
        rebuildAt({2, 1});
        cases(t.rows);
        EXPECT_EQ(runTo22([&](RunContext& run) {
                      // Without the function there is nobody to ask, and a text that needs an
                      // answer is left on its cases.
                      if (t.asks)
                          run.askOfficer = [](const QString&, updater::OfficerAnswer& a) {
                              a.firstName = QStringLiteral("John");
                              a.lastName = QStringLiteral("Smith");
                              return true;
                          };
                  }),
                  t.outcome);
        EXPECT_EQ(hasOfficerText(), t.columnKept);
        // A run that is not stamped leaves the 2.1.0 that rebuildAt gave it, so the next run would
        // try the step again.
        EXPECT_EQ(storedVersion(), t.outcome == updater::RunOutcome::AtTarget ? "2.2.0" : "2.1.0");
    }
    // the text left is still there, whole, and the others were converted
    EXPECT_EQ(values(QStringLiteral("SELECT Last_Name FROM Probation_Officers ORDER BY ID")), QStringList({"Jones", "Smith"}));
}

TEST_P(EarlyStepsTest, OfficerTextsBecomeOfficersByTheirFormOrTheAnswer)
{
    buildAt({2, 1});
    // text, its cases' completion codes (0 is open)
    cases({
        {1, "Smith", 0},
        {2, "  John    Smith ", 0}, // tidied to "John Smith"
        {3, "SMITH, JOHN", 3}, // the same person in another form
        {4, "Smith,John", 0}, // no blank: the whole text is the last name
        {5, "Smith, John Q", 0}, // asked
        {6, "Smith, John Q", 2},
        {7, "Smith 555-1234", 0}, // asked: a digit
        {8, "Bunker", 0}, // asked: UNK; Ignore
        {9, "Dept. of Corrections", 0}, // asked: organisation only
        {10, "Jones", 3}, // every case closed
        {11, "Jones", 4},
        {12, "Ann          Lee", 0}, // ten blanks: three passes leave two
    });
    std::map<QString, updater::OfficerAnswer> answers;
    // The fields are first name, last name, organisation, phone, cell, fax and the alert for the
    // cases.
    answers["Smith, John Q"] = {"John", "Smith", "", "", "", "", "Middle initial Q"};
    answers["Smith 555-1234"] = {"", "Smith", "", "555-1234", "", "", ""};
    // All fields empty means ignore: the case loses its text and gets officer 0, and no officer is
    // made.
    answers["Bunker"] = {};
    answers["Dept. of Corrections"] = {"", "", "Dept of Corrections", "555-0100", "555-0101", "555-0102", ""};
    QStringList asked;
    EXPECT_EQ(runTo22([&](RunContext& run) {
                  run.askOfficer = [&](const QString& text, updater::OfficerAnswer& a) {
                      asked << text;
                      // at() throws for a text that is not in the table, so a question the test
                      // did not foresee cannot pass unnoticed.
                      a = answers.at(text);
                      return true;
                  };
              }),
              updater::RunOutcome::AtTarget);
    // Each text is asked about once, however many cases hold it: cases 5 and 6 share one question.
    // The order is ascending by text, and the blank in "Smith 555-1234" sorts before the comma in
    // "Smith, John Q".
    EXPECT_EQ(asked, QStringList({"Bunker", "Dept. of Corrections", "Smith 555-1234", "Smith, John Q"}));
    // officers in the order the texts were met (ascending text)
    EXPECT_EQ(values(QStringLiteral("SELECT ID || ':' || First_Name || '/' || Last_Name || '/' || Organization || '/' || "
                                    "Inactive FROM Probation_Officers ORDER BY ID")),
              QStringList({"1:Ann/Lee//0", "2://Dept of Corrections/0", "3:John/Smith//0", "4:/Jones//1", "5:/Smith//0",
                           "6:/Smith,John//0"}));
    // Joining with || gives Null as soon as one part is Null, so this also shows that all five
    // columns are filled.
    EXPECT_EQ(values(QStringLiteral("SELECT Phone_Number || ' ' || Cell_Number || ' ' || Fax_Number || ' ' || Country_ID "
                                    "|| ' ' || Created_By FROM Probation_Officers WHERE ID = 2")),
              QStringList({"555-0100 555-0101 555-0102 1 System"}));
    // Texts that lead to the same name share an officer, letter case aside: "John Smith", "SMITH,
    // JOHN" and the answer John Smith all give officer 3, and the answer Smith for case 7 finds
    // officer 5, made for case 1. The blanks of case 12 go from ten to five, three and two, and
    // the name still splits into Ann and Lee. Jones alone is inactive, because all cases of that
    // officer are closed.
    EXPECT_EQ(values(QStringLiteral("SELECT Probation_Officer_ID FROM Cases ORDER BY ID")),
              QStringList({"5", "3", "3", "6", "3", "3", "5", "0", "2", "4", "4", "1"}));
    // every case loses its text; the alert goes to every case of its text
    EXPECT_FALSE(hasOfficerText());
    // Case 6 is closed and still gets the alert, since it shares its text with case 5.
    EXPECT_EQ(values(QStringLiteral("SELECT Alert_Message FROM Cases ORDER BY ID")),
              QStringList({"Null", "Null", "Null", "Null", "Middle initial Q", "Middle initial Q", "Null", "Null", "Null", "Null",
                           "Null", "Null"}));
}

TEST_P(EarlyStepsTest, AnOfficerValueLongerThanItsColumnIsAskedAboutAndNeverCut)
{
    // A single word would become a last name without a question, as "Jones" does. At 40 letters it
    // does not fit the 30 of Last_Name, so it is asked about.
    const QString longName = QStringLiteral("Featherstonehaughcholmondeleyworthington"); // 40 letters
    buildAt({2, 1});
    cases({{1, "Featherstonehaughcholmondeleyworthington", 0}, {2, "Jones", 0}});
    // an answer still too long keeps the text whole on its cases
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "' was not converted: the answer is longer than these columns hold: Last_Name (30)");
        QStringList asked;
        EXPECT_EQ(runTo22([&](RunContext& run) {
                      run.askOfficer = [&](const QString& text, updater::OfficerAnswer& a) {
                          asked << text;
                          // Gives the same 40 letters back, so the answer fails the length check
                          // as well.
                          a.lastName = text;
                          return true;
                      };
                  }),
                  updater::RunOutcome::NotStamped);
        // Asked once: an answer that does not fit is not asked for again within the run.
        EXPECT_EQ(asked, QStringList({longName}));
    }
    // The refused text is whole and case 2 has lost its own, so one failed text does not hold up
    // the others.
    EXPECT_EQ(values(QStringLiteral("SELECT [Probation Officer] FROM Cases ORDER BY ID")), QStringList({longName, "Null"}));
    EXPECT_EQ(values(QStringLiteral("SELECT Last_Name FROM Probation_Officers")), QStringList({"Jones"}));
    EXPECT_EQ(storedVersion(), "2.1.0");
    // the next run asks again; a shorter answer converts it
    EXPECT_EQ(runTo22([&](RunContext& run) {
                  run.askOfficer = [&](const QString&, updater::OfficerAnswer& a) {
                      a.lastName = QStringLiteral("Featherstonehaugh");
                      // The alert takes the full name, all 40 letters, while the 17 of the shorter
                      // last name fit their column.
                      a.caseAlert = longName;
                      return true;
                  };
              }),
              updater::RunOutcome::AtTarget);
    EXPECT_EQ(values(QStringLiteral("SELECT Alert_Message FROM Cases WHERE ID = 1")), QStringList({longName}));
    // Jones keeps the ID from the first run; the second only adds the officer that was missing.
    EXPECT_EQ(values(QStringLiteral("SELECT Last_Name FROM Probation_Officers ORDER BY ID")),
              QStringList({"Jones", "Featherstonehaugh"}));
}

TEST_P(EarlyStepsTest, ACaseThatCannotBeEditedKeepsItsTextAndTheVersion)
{
    buildAt({2, 1});
    // Cases 2 and 3 share a text on purpose: only case 2 is refused, and case 3 shows what becomes
    // of the rest of its group.
    cases({{1, "Smith", 0}, {2, "Jones", 0}, {3, "Jones", 3}});
    // the engine refuses the write of case 2
    if (isSqlite())
        exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Cases WHEN OLD.ID = 2 BEGIN SELECT RAISE(ABORT, 'refused'); "
                            "END"));
    else
        serverExec({"CREATE FUNCTION refuse() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql",
                    "CREATE TRIGGER refuse BEFORE UPDATE ON \"Cases\" FOR EACH ROW WHEN (OLD.\"ID\" = 2) EXECUTE FUNCTION "
                    "refuse()"});
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "during record edit.");
        // The refused edit is reported and the run goes on, so it ends without a stamp and not as
        // stopped.
        EXPECT_EQ(runTo22(), updater::RunOutcome::NotStamped);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown().front().style, ui::vbCritical);
    }
    EXPECT_EQ(storedVersion(), "2.1.0");
    EXPECT_TRUE(hasOfficerText());
    // the text of the refused case stays on all its cases, with no officer made for it
    EXPECT_EQ(values(QStringLiteral("SELECT [Probation Officer] FROM Cases ORDER BY ID")),
              QStringList({"Null", "Jones", "Jones"}));
    // A text is converted for all its cases or for none. Were Jones kept here, an officer would
    // exist that no case points at.
    EXPECT_EQ(values(QStringLiteral("SELECT Last_Name FROM Probation_Officers")), QStringList({"Smith"}));
    // free again: the next run completes
    if (isSqlite())
        exec(QStringLiteral("DROP TRIGGER refuse"));
    else
        serverExec({"DROP TRIGGER refuse ON \"Cases\""});
    EXPECT_EQ(runTo22(), updater::RunOutcome::AtTarget);
    EXPECT_FALSE(hasOfficerText());
    // The left join keeps a case without an officer in the list as Null, where an inner join would
    // drop it and hide the failure.
    EXPECT_EQ(values(QStringLiteral("SELECT Probation_Officers.Last_Name FROM Cases LEFT JOIN Probation_Officers ON "
                                    "Probation_Officers.ID = Cases.Probation_Officer_ID ORDER BY Cases.ID")),
              QStringList({"Smith", "Jones", "Jones"}));
}

} // namespace
