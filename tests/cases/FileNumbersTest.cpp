/*
 * Checks that file numbers come in sequence from one of two counters, the installation-wide one in
 * Parameters or the one on the case's type, and that a number goes back only to the counter it
 * came from. The tests set switches and last numbers through the fixture, call the assign or
 * release functions and read the counters back from the database. The last tests add other
 * workstations as CaseProbe, which hold a counter's row or take numbers at the same moment. A
 * result of 0 stands for no number throughout.
 */
#include "cases/FileNumbers.h"

#include "CasesTest.h"

#include <QSet>

namespace {

using cases::AssignFileNumber;
using cases::ReleaseFileNumber;
using cases::ReleasedTo;
using casetest::CaseProbe;
using casetest::CasesTest;

class FileNumbersTest : public CasesTest {
protected:
    // Automatic assignment alone is not enough: with this switch off no number is given, so it is
    // turned on for the whole fixture and only NothingWithoutFileNumbersOrSettings turns it off
    // again.
    void SetUp() override
    {
        CasesTest::SetUp();
        setParameter("Use File Number", true);
    }
    // Looks at the settings row with ID 1, so a test can compare the stored counter with the
    // number it was handed.
    db::Value parametersCounter() { return counter(QStringLiteral("Parameters"), "ID", db::Value(1)); }
    db::Value typeCounter(const char* code) { return counter(QStringLiteral("Case Types"), "Code", db::Value(code)); }
};
INSTANTIATE_ENGINE_TESTS(FileNumbersTest);

TEST_P(FileNumbersTest, TheInstallationWideCounterComesFirst)
{
    setParameter("Auto_Assign_File_Number", true);
    // The counter holds the last number given, not the next one: 1199 gives 1200, then 1201.
    setParameter("Last_File_Number_Assigned", 1199);
    addCaseType("A", false, true, db::Value(40));
    EXPECT_EQ(AssignFileNumber(QStringLiteral("A")), 1200);
    EXPECT_EQ(AssignFileNumber(QString()), 1201) << "a case without a type numbers too";
    EXPECT_EQ(parametersCounter().toInt(), 1201);
    // The type's counter is switched on too, yet stays at 40, because the installation-wide
    // counter takes precedence.
    EXPECT_EQ(typeCounter("A").toInt(), 40);
}

TEST_P(FileNumbersTest, TheCaseTypeCounter)
{
    addCaseType("A", false, true, db::Value());
    addCaseType("J", false, false, db::Value(9));
    EXPECT_EQ(AssignFileNumber(QStringLiteral("A")), 1) << "a Null counter counts as 0";
    // The lower-case code finds the same case type, so its counter goes from 1 to 2.
    EXPECT_EQ(AssignFileNumber(QStringLiteral("a")), 2);
    EXPECT_EQ(AssignFileNumber(QStringLiteral("J")), 0) << "not switched on";
    EXPECT_EQ(AssignFileNumber(QStringLiteral("X")), 0) << "no such case type";
    // The quotes belong to the code being looked up; no case type has that code, so the answer is
    // 0 as for "X".
    EXPECT_EQ(AssignFileNumber(QStringLiteral("A' OR '1'='1")), 0);
    EXPECT_EQ(AssignFileNumber(QString()), 0);
    EXPECT_EQ(typeCounter("A").toInt(), 2);
    // A call that gives no number leaves the counter as it was.
    EXPECT_EQ(typeCounter("J").toInt(), 9);
}

TEST_P(FileNumbersTest, NothingWithoutFileNumbersOrSettings)
{
    setParameter("Auto_Assign_File_Number", true);
    setParameter("Use File Number", false);
    EXPECT_EQ(AssignFileNumber(QStringLiteral("A")), 0);
    // This test never sets the last number, so the counter may still be Null; Null and 0 both show
    // that the refused call did not count up.
    EXPECT_TRUE(parametersCounter().isNull() || parametersCounter().toInt() == 0);
    setParameter("Use File Number", true);
    exec(QStringLiteral("DELETE FROM [Parameters]"));
    EXPECT_EQ(AssignFileNumber(QStringLiteral("A")), 0) << "no settings row";
}

// A number goes back only if its counter is switched on and still has it as the last number. The
// counter then drops by one, from 10 to 9. With the counter at 11, giving back 10 changes nothing,
// since stepping down to 10 would hand out 11 a second time.
TEST_P(FileNumbersTest, ANumberGoesBackOnlyToTheCounterThatGaveIt)
{
    // each row: which counters are on with which last numbers, the number
    // given back and the counter it came from, and what each counter holds
    // afterwards
    const struct {
        bool paramsOn;
        int paramsLast;
        bool typeOn;
        int typeLast;
        cases::TakenFileNumber taken;
        ReleasedTo to;
        int paramsAfter;
        int typeAfter;
        const char* why;
    } rows[] = {
        {true, 10, false, 0, {10, ReleasedTo::Parameters, {}}, ReleasedTo::Parameters, 9, 0, "still the last number"},
        {true, 11, false, 0, {10, ReleasedTo::Parameters, {}}, ReleasedTo::Nothing, 11, 0, "a later number was handed out since"},
        {false, 0, true, 5, {5, ReleasedTo::CaseType, "A"}, ReleasedTo::CaseType, 0, 4, "the case type's counter"},
        {true,
         5,
         true,
         5,
         {5, ReleasedTo::Parameters, {}},
         ReleasedTo::Parameters,
         4,
         5,
         "both on: only the counter that gave it"},
        {true, 5, true, 5, {5, ReleasedTo::CaseType, "A"}, ReleasedTo::CaseType, 5, 4, "both on, from the case type's"},
        {true, 5, true, 5, {5, ReleasedTo::CaseType, "B"}, ReleasedTo::Nothing, 5, 5, "another case type's"},
        {false, 5, false, 5, {5, ReleasedTo::Parameters, {}}, ReleasedTo::Nothing, 5, 5, "counters switched off"},
        {true, 5, true, 5, {5, ReleasedTo::Nothing, {}}, ReleasedTo::Nothing, 5, 5, "typed by hand: from no counter"},
        {true, 10, false, 0, {0, ReleasedTo::Parameters, {}}, ReleasedTo::Nothing, 10, 0, "no number"},
    };
    for (const auto& r : rows) {
        // Each row adds case type A afresh; without the delete, several rows named A would pile up
        // and typeCounter could read an earlier one's counter.
        exec(QStringLiteral("DELETE FROM [Case Types]"));
        setParameter("Auto_Assign_File_Number", r.paramsOn);
        setParameter("Last_File_Number_Assigned", r.paramsLast);
        addCaseType("A", false, r.typeOn, db::Value(r.typeLast));
        EXPECT_EQ(ReleaseFileNumber(r.taken), r.to) << r.why;
        EXPECT_EQ(parametersCounter().toInt(), r.paramsAfter) << r.why;
        EXPECT_EQ(typeCounter("A").toInt(), r.typeAfter) << r.why;
    }
}

TEST_P(FileNumbersTest, AGivenBackNumberIsHandedOutAgain)
{
    setParameter("Auto_Assign_File_Number", true);
    // TakeFileNumber returns the number together with its counter, which ReleaseFileNumber needs;
    // AssignFileNumber returns the number alone.
    const cases::TakenFileNumber taken = cases::TakeFileNumber(QString());
    EXPECT_EQ(taken.counter, ReleasedTo::Parameters);
    EXPECT_EQ(ReleaseFileNumber(taken), ReleasedTo::Parameters);
    EXPECT_EQ(AssignFileNumber(QString()), taken.number);
}

// Answers the busy messages of ten failed claims and the final one.
void expectTenBusyTries(ScriptedBoxes& boxes, bool sqlite, const char* window)
{
    // SQLite shows a second box after every failed claim, so 21 answers are queued there and 11
    // otherwise, in the order the messages appear.
    for (int i = 0; i < 10; ++i) {
        boxes.answer(ui::vbOK, "apparently being updated elsewhere");
        if (sqlite)
            boxes.answer(ui::vbOK, "Current Computers In Use:");
    }
    boxes.answer(ui::vbOK, window);
}

TEST_P(FileNumbersTest, ACounterHeldByAnOpenWindowGivesNoNumber)
{
    setParameter("Auto_Assign_File_Number", true);
    setParameter("Last_File_Number_Assigned", 20);
    CaseProbe other(connectionString());
    ASSERT_EQ(other.send(QStringLiteral("hold parameters")), QStringLiteral("ok held"));
    {
        // The block ends the scripted answers before the retry below, which should meet no box.
        ScriptedBoxes boxes;
        expectTenBusyTries(boxes, isSqlite(), "Make sure somebody doesn't have the Options detail window open.");
        EXPECT_EQ(AssignFileNumber(QString()), 0);
    }
    // The ten failed tries used up no number, so the first one after the release is 21.
    EXPECT_EQ(parametersCounter().toInt(), 20);
    ASSERT_EQ(other.send(QStringLiteral("release")), QStringLiteral("ok released"));
    EXPECT_EQ(AssignFileNumber(QString()), 21) << "the next try takes the number";

    // With the installation-wide counter off, the same is tried on the case type's row, whose
    // final message names another window.
    setParameter("Auto_Assign_File_Number", false);
    const int type = addCaseType("A", false, true, db::Value(3));
    ASSERT_EQ(other.send(QStringLiteral("hold casetype %1").arg(type)), QStringLiteral("ok held"));
    {
        ScriptedBoxes boxes;
        expectTenBusyTries(boxes, isSqlite(), "Make sure somebody doesn't have the Case Types detail window open.");
        EXPECT_EQ(AssignFileNumber(QStringLiteral("A")), 0);
    }
    EXPECT_EQ(typeCounter("A").toInt(), 3);
}

TEST_P(FileNumbersTest, TwoWorkstationsNumberingAtOnceNeverShareANumber)
{
    setParameter("Auto_Assign_File_Number", true);
    CaseProbe first(connectionString());
    CaseProbe second(connectionString(), QStringLiteral("CAL"), QStringLiteral("WS3"));
    // Both commands are posted before either answer is read, so the two processes number at the
    // same time rather than in turn.
    first.post(QStringLiteral("assign - 15"));
    second.post(QStringLiteral("assign - 15"));
    QSet<int> numbers;
    int handedOut = 0;
    for (CaseProbe* p : {&first, &second}) {
        const QString answer = p->answer();
        ASSERT_TRUE(answer.startsWith(QStringLiteral("ok "))) << answer.toStdString();
        // An answer looks like "ok 1,2,0 | box text": mid(3) drops "ok " and the section stops at
        // the next space, which leaves "1,2,0".
        for (const QString& n : answer.mid(3).section(u' ', 0, 0).split(u',')) {
            if (n.toInt() == 0)
                continue; // gave up after ten busy tries
            ++handedOut;
            numbers.insert(n.toInt());
        }
    }
    // A set keeps a repeated number once, so it would be smaller than the count if two calls had
    // shared one.
    EXPECT_EQ(numbers.size(), handedOut) << "no number twice";
    EXPECT_EQ(parametersCounter().toInt(), handedOut) << "every increment handed out";
    EXPECT_GE(handedOut, 15);
}

} // namespace
