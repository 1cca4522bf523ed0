// Record selections run on a small fixture on both engines: what the database
// runs and what is evaluated on the rows must select the same rows.
#include "ReportFixture.h"

#include "platform/report/ReportError.h"
#include "support/QtPrinters.h"

#include <gmock/gmock.h>

using ::testing::ElementsAreArray;

namespace {

class SelectionTest : public ReportTest {
protected:
    // The base class comes first, because adding the cases already needs the test's database.
    void SetUp() override
    {
        ReportTest::SetUp();
        addCaseRows();
    }
};

// The ids are listed in ascending order, as the matcher compares positions and the fixture's
// report sorts by ID.
struct FormulaCase {
    const char* formula;
    std::vector<qint64> ids;
};

TEST_P(SelectionTest, FormulasSelectTheRowsTheySay)
{
    // A date without a time stands for its whole day: case 2, at 16:30 on January 31, equals
    // Date(2024,1,31) and is not greater than it, which leaves only case 3 for ">". Case 4 has no
    // date, so "<>" drops it while NOT (... = ...) keeps it. In the joined texts its missing
    // number and missing fee code show the Null rule: '<' & Null & '|' & Null & '>' gives '<|>'.
    const FormulaCase cases[] = {
        // ranges are inclusive: the last day's afternoon is kept
        {"{Cases.Date Referred} >= Date(2024,1,5) AND {Cases.Date Referred} <= Date(2024,1,31)", {1, 2}},
        {"{Cases.Date Referred} = Date(2024,1,31)", {2}},
        {"{Cases.Date Referred} < Date(2024,1,5)", {5}},
        {"{Cases.Date Referred} > Date(2024,1,31)", {3}},
        {"{Cases.Date Referred} <> Date(2024,1,31)", {1, 3, 5}},
        // a comparison with Null is false, also under NOT
        {"NOT ({Cases.Date Referred} = Date(2024,1,31))", {1, 3, 4, 5}},
        {"IsNull({Cases.Docket Number})", {4}},
        {"IsDate(cstr({Cases.Date Referred})) = FALSE", {4}},
        {"NOT IsNull({Cases.Date Referred}) AND {Cases.Hours Assigned} < 10", {3, 5}},
        // texts compare without regard to case
        {"{Cases.Docket Number} = 'a-1'", {1}},
        {"{Cases.Docket Number} = 'O''Brien'", {3}},
        {"{Cases.Records Check Code} = 'N' and {Cases.Date Referred} > date(1800,1,1)", {1, 5}},
        // yes/no fields, a missing left-joined row being Null
        {"{Work_Schedules.Completed} = True", {1, 4}},
        {"{Work_Schedules.Completed} = False", {2}},
        {"NOT {Work_Schedules.Completed}", {2, 3, 5}},
        {"NOT {Cases.Release_To_Counsel} AND NOT ({Work_Schedules.Completed})", {2, 3, 5}},
        {"NOT {Cases.Release_To_Counsel} AND {Work_Schedules.Completed}", {1, 4}},
        {"{Cases.Hours Assigned} >= 10 OR {Cases.Total Fee} = 12.5", {1, 2, 4}},
        // a saved query's formula ends in blanks
        {"({Cases.Date Referred} >= Date(2024,1,1) AND {Cases.Date Referred} <= Date(2024,12,31))  ", {1, 2, 3}},
        {"DateTime (2024,1,31,16,30,0) = {Cases.Date Referred}", {2}},
        {"{Work Schedules.Case ID} = {Cases.ID} AND {Cases.ID} <> 1", {2, 4}},
        // what the database cannot run is evaluated on the rows
        {"CStr({Cases.Hours Assigned}) = '20'", {2}},
        {"IIF(IsNull({Cases.Docket Number}), 'none', {Cases.Docket Number}) = 'NONE'", {4}},
        {"{Cases.Completion Code} = 0 AND Trim({Cases.Docket Number}) = 'smith'", {5}},
        // texts joined by "&" in order, Null as nothing, dates and numbers as they print
        {"CStr({Cases.Hours Assigned}) & '/' & {Cases.Docket Number} & '/' & {Cases.Records Check Code} = '10/a-1/n'", {1}},
        {"'<' & {Cases.Docket Number} & '|' & CStr({Cases.Hours Assigned}) & '>' = '<|>'", {4}},
        {"{Cases.Date Referred} & ' ' & CStr({Cases.Hours Assigned}) = '1/31/2024 4:30 PM 20'", {2}},
        {"'x' & ({Cases.Docket Number} & CStr({Cases.Completion Code})) & ('' & 'y') = 'xSmith0y'", {5}},
        {"", {1, 2, 3, 4, 5}},
    };
    for (const FormulaCase& c : cases) {
        // Names the formula in a failure message, as all cases share one assertion.
        SCOPED_TRACE(c.formula);
        EXPECT_THAT(selectedCases(QString::fromUtf8(c.formula)), ElementsAreArray(c.ids));
    }
}

TEST_P(SelectionTest, UnreadableFormulasAreReportedAndNothingRuns)
{
    // Each formula is paired with a part of the message it must produce.
    const struct {
        const char* formula;
        const char* says;
    } cases[] = {
        {"{Cases.Date Referred} >= Date(2004,1,1) AND ", "ends where a field, value or '(' is needed"},
        {"{Cases.Docket Number} = 'abc", "text is not closed"},
        {"{Cases.Nope} = 1", "'Nope' is not a field of the table 'Cases'"},
        {"{Nope.ID} = 1", "table 'Nope' is not one of this report's tables"},
        {"Date(2024,2,30) <= {Cases.Date Referred}", "does not name a real date"},
        {"{Cases.Docket Number} = 5", "A text is required here"},
        {"({Cases.ID} = 1", "')' is missing"},
        {"{Cases.ID} = 1 {Cases.ID}", "is not expected here"},
        {"Frobnicate({Cases.ID}) = 1", "not a known function"},
        {"{Cases.ID}", "must be true or false"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        // Declared outside the try block so that its plan can still be looked at after the
        // exception.
        auto r = report(casesDefinition());
        try {
            // Either call may throw: the test does not fix whether an error shows when the formula
            // is set or when the report runs.
            r->SetSelectionFormula(QString::fromUtf8(c.formula));
            r->Run();
            // Reached only when neither call threw; it records a failure and lets the other
            // formulas be tried.
            ADD_FAILURE() << "the formula ran";
        } catch (const report::ReportError& e) {
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr(c.says));
            // Besides the reason, the message has to give the position in the formula.
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("at character"));
        }
        // An empty statement shows that the run never got as far as a query.
        EXPECT_TRUE(r->lastPlan().sql.isEmpty());
    }
}

TEST_P(SelectionTest, FormulasNestedBeyondReasonAreRefusedNotACrash)
{
    // One text for each way to nest: signs, parentheses, "not", a chain of operators and function
    // calls. The sum has no brackets at all, yet its 50,001 ones must be refused as well. Running
    // out of stack here would end the whole test program, not just fail this test.
    const QString deep[] = {
        QString(100000, u'-') + QStringLiteral("{Cases.ID} = 1"),
        QString(100000, u'(') + QStringLiteral("{Cases.ID} = 1") + QString(100000, u')'),
        QStringLiteral("not ").repeated(50000) + QStringLiteral("{Cases.ID} = 1"),
        QStringLiteral("{Cases.ID} = ") + QStringLiteral("1 + ").repeated(50000) + u'1',
        QStringLiteral("{Cases.ID} = ") + QStringLiteral("Trim(").repeated(50000) + u'1' + QString(50000, u')'),
    };
    for (const QString& formula : deep) {
        // The formulas run to 100,000 characters and more, so the trace shows only the start.
        SCOPED_TRACE(formula.left(20).toStdString());
        auto r = report(casesDefinition());
        try {
            r->SetSelectionFormula(formula);
            r->Run();
            ADD_FAILURE() << "the formula ran";
        } catch (const report::ReportError& e) {
            EXPECT_THAT(e.message().toStdString(), ::testing::HasSubstr("nested too deeply"));
        }
    }
    // a formula of ordinary depth still runs
    auto r = report(casesDefinition());
    // Mixes the same kinds of nesting at small depth. Only the absence of an exception is checked,
    // not the rows.
    r->SetSelectionFormula(QStringLiteral("((-(-{Cases.ID})) = 1) or not not ({Cases.ID} = 2 + 0 + 0)"));
    EXPECT_NO_THROW(r->Run());
}

TEST_P(SelectionTest, HostileLiteralsAndNamesSelectNothingExtra)
{
    // Texts that would change a statement if they were pasted into it: quotes, comment marks and
    // the placeholder signs themselves. No case has such a docket number, so each must select
    // nothing.
    const char* literals[] = {"x' OR '1'='1", "x'' OR 1=1 --", "'; DELETE FROM Cases; --", "\\' OR 1=1 /*", "?", "$1"};
    for (const char* lit : literals) {
        // The quoting keeps a quote inside the text from ending the formula's literal early.
        const QString formula = QStringLiteral("{Cases.Docket Number} = ") + report::quoteFormulaString(QString::fromUtf8(lit));
        SCOPED_TRACE(formula.toStdString());
        QString sql;
        EXPECT_TRUE(selectedCases(formula, &sql).empty());
        EXPECT_FALSE(sql.contains(QLatin1String("OR 1")) || sql.contains(QLatin1String("DELETE")) || sql.contains(u'$'))
            << sql.toStdString();
        // No quote at all may appear, so no text literal of any kind was written into the
        // statement.
        EXPECT_FALSE(sql.contains(u'\'')) << sql.toStdString();
        // The single placeholder is the docket number's. With the literal "?" a count of 2 would
        // mean that the text itself had reached the statement.
        EXPECT_EQ(sql.count(u'?'), 1) << sql.toStdString();
    }
    // names are looked up, never written as given
    for (const char* f : {"{Cases.ID]; DROP TABLE Cases; --} = 1", "{Cases].[ID} = 1", "{Cases.ID) OR (1} = 1"}) {
        SCOPED_TRACE(f);
        EXPECT_THROW(selectedCases(QString::fromUtf8(f)), report::ReportError);
    }
    // All five cases are still there, so none of the texts above was carried out as a statement.
    EXPECT_EQ(selectedCases(QString()).size(), 5u);
}

TEST_P(SelectionTest, EveryLiteralIsBoundAndTheDatabaseRunsWhatItCan)
{
    QString sql;
    selectedCases(QStringLiteral("{Cases.Date Referred} <= Date(2024,1,31) AND {Cases.Records Check Code} = 'N' "
                                 "AND CStr({Cases.Hours Assigned}) = '10'"),
                  &sql);
    // Shows that the database does part of the filtering, rather than every row being fetched and
    // tested afterwards.
    EXPECT_TRUE(sql.contains(QLatin1String("WHERE"))) << sql.toStdString();
    // One placeholder is for the date and one for 'N'; the '10' compared with CStr has none.
    EXPECT_EQ(sql.count(u'?'), 2) << sql.toStdString();   // the CStr part runs on the rows
    EXPECT_FALSE(sql.contains(QLatin1String("2024")));
    EXPECT_FALSE(sql.contains(QLatin1String("'N'")));
}

TEST_P(SelectionTest, AnEmptySelectionReplacesTheStoredOne)
{
    QString def = casesDefinition();
    // Adds a stored selection after the sort line. If that line's text in casesDefinition()
    // changed, nothing would be replaced and the next check would count 5 bands instead of 1.
    def.replace(QStringLiteral("sort {Cases.ID}\n"), QStringLiteral("sort {Cases.ID}\nselect {Cases.ID} = 2\n"));
    EXPECT_EQ(detailBands(*report(def)->Run()), 1);
    auto r = report(def);
    // An empty formula is a selection of its own, meaning all rows; it does not fall back to the
    // stored {Cases.ID} = 2.
    r->SetSelectionFormula(QString());
    EXPECT_EQ(detailBands(*r->Run()), 5);
}

// Tests written with TEST_P run only for the parameters their suite is instantiated with, so a new
// suite needs this line too.
INSTANTIATE_ENGINE_TESTS(SelectionTest);

} // namespace
