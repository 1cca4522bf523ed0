// What Use builds from a saved query's lines: the selection formula and the
// sort list, the values in formula form by their column's type, the runtime
// questions, the primary table of a report's table list and the field
// checks against the main database's tables.
#include "selectsort/SelectionFormula.h"
#include "selectsort/MainFields.h"
#include "selectsort/QueryStore.h"
#include "support/ScriptedBoxes.h"

#include <QLocale>
#include <gmock/gmock.h>

using namespace selectsort;

namespace {

// Builds a stored line; the connector and the parentheses come last with empty defaults, so a
// plain condition needs four arguments. The runtime flag and the prompt are not set here, and a
// test that needs them sets them on the result.
SelectionLine line(const char* table, const char* field, const char* op, const char* value, const char* connector = "",
                   const char* open = "", const char* close = "")
{
    SelectionLine l;
    l.table = QString::fromUtf8(table);
    l.field = QString::fromUtf8(field);
    l.op = QString::fromUtf8(op);
    l.value = QString::fromUtf8(value);
    l.connector = QString::fromUtf8(connector);
    l.open = QString::fromUtf8(open);
    l.close = QString::fromUtf8(close);
    return l;
}

// The values are matched to the members of SortLine by position, so a change in their order there
// must be followed here.
SortLine sortLine(const char* table, const char* field, const char* direction)
{
    return {0, QString::fromUtf8(table), QString::fromUtf8(field), QString::fromUtf8(direction)};
}

TEST(SelectionFormula, SelectionLinesBecomeTheFormulaInTheirOrder)
{
    // Each condition is followed by a blank, its connector and another blank. That gives " AND "
    // between two lines and two blanks after a last line with no connector. The primary table
    // matters only in the row with an empty table name.
    const struct {
        const char* what;
        std::vector<SelectionLine> lines;
        const char* primary;
        const char* formula;
    } cases[] = {
        {"a range in parentheses, two blanks at the end",
         {line("Cases", "Date Referred", ">=", "Date(2004,1,1)", "AND", "("),
          line("Cases", "Date Referred", "<=", "Date(2004,12,31)", "", "", ")")},
         "Cases",
         "({Cases.Date Referred} >= Date(2004,1,1) AND {Cases.Date Referred} <= Date(2004,12,31))  "},
        {"a table's blanks written _",
         {line("Work Schedules", "Date Ending", "<", "Date(2024,3,1)")},
         "Cases",
         "{Work_Schedules.Date Ending} < Date(2024,3,1)  "},
        {"an empty table name is the primary table",
         {line("", "Completed", "=", "False", "OR"), line("Clients", "Last Name", "=", "'O''Brien'")},
         "Work Schedules",
         "{Work_Schedules.Completed} = False OR {Clients.Last Name} = 'O''Brien'  "},
        {"nested parentheses kept as stored",
         {line("Cases", "Case Type", "=", "'A'", "AND", "(("), line("Cases", "Hours Assigned", ">", "10", "", "", "))")},
         "Cases",
         "(({Cases.Case Type} = 'A' AND {Cases.Hours Assigned} > 10))  "},
        {"no lines: no selection", {}, "Cases", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // None of these lines is a runtime line, so an empty function is passed for the asking.
        EXPECT_EQ(BuildSelectionFormula(c.lines, QString::fromUtf8(c.primary), {}), QString::fromUtf8(c.formula));
    }
}

TEST(SelectionFormula, SortLinesBecomeTheSortList)
{
    // A named table keeps its blanks, but the empty name takes the primary table in its formula
    // form, with the underscore. Only a capital D means descending; the small d gives ASC.
    const struct {
        const char* what;
        std::vector<SortLine> lines;
        const char* list;
    } cases[] = {
        {"blanks kept, D descending",
         {sortLine("Clients", "Last Name", "A"), sortLine("Work Schedules", "Date Ending", "D")},
         "{Clients.Last Name} ASC, {Work Schedules.Date Ending} DESC"},
        {"anything but D ascending",
         {sortLine("Cases", "ID", ""), sortLine("Cases", "Docket Number", "d")},
         "{Cases.ID} ASC, {Cases.Docket Number} ASC"},
        {"an empty table name is the primary table's formula name",
         {sortLine("", "Date Ending", "D")},
         "{Work_Schedules.Date Ending} DESC"},
        {"no lines: no sort", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BuildSortList(c.lines, QStringLiteral("Work Schedules")), QString::fromUtf8(c.list));
    }
}

TEST(SelectionFormula, ValuesAreFormattedByTheirColumnsType)
{
    // The default locale decides how a typed date is read: here 3/7/2005 is March 7. It holds for
    // the whole process, so each test that reads dates sets it for itself.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // For types 202 and 203 the value is put in quotes and the quotes inside are doubled, while
    // 'Smith', already quoted, stays as it is. A lone quote does not count as quoted and becomes
    // four. For type 7 a text that is no date, such as soon, is kept as typed.
    const struct {
        const char* typed;
        int type;
        const char* stored;
    } cases[] = {
        {"O'Brien", 202, "'O''Brien'"},
        {"'Smith'", 202, "'Smith'"},
        {"", 202, "''"},
        {"'", 202, "''''"},
        {"it's", 203, "'it''s'"},
        {"3/7/2005", 7, "Date(2005,3,7)"},
        {"March 7, 2005", 7, "Date(2005,3,7)"},
        {"2005-03-07", 7, "Date(2005,3,7)"},
        {"soon", 7, "soon"},
        {"12", 3, "12"},
        {"O'Brien", 0, "O'Brien"},
        {"True", 11, "True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FormatFormulaValue(QString::fromUtf8(c.typed), c.type), QString::fromUtf8(c.stored));
    }
}

TEST(SelectionFormula, RuntimeLinesAskTheirQuestionEachTime)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The stored 'Jones' must not reach the formula: with no prompt it is only the suggested
    // answer in the box.
    SelectionLine name = line("Clients", "Last Name", "=", "'Jones'", "AND");
    name.runtime = true;
    SelectionLine ending = line("Work Schedules", "Date Ending", ">=", "");
    ending.runtime = true;
    ending.prompt = QStringLiteral("Ending On Or After?");
    SelectionLine untyped = line("", "Hours", ">", "5");
    untyped.runtime = true;
    // The same constant lines serve all the rounds, so an answer cannot stay behind in them and
    // each round has to ask again.
    const std::vector<SelectionLine> lines{name, ending};
    // An empty answer is still formatted by type: the name becomes '' and the date nothing. The
    // third formula therefore ends in three blanks, one after the operator and two after the line.
    const struct {
        const char* nameAnswer;
        const char* dateAnswer;
        const char* formula;
    } cases[] = {
        {"O'Brien", "7 March 2005", "{Clients.Last Name} = 'O''Brien' AND {Work_Schedules.Date Ending} >= Date(2005,3,7)  "},
        {"'Smith'", "3/7/2005", "{Clients.Last Name} = 'Smith' AND {Work_Schedules.Date Ending} >= Date(2005,3,7)  "},
        {"", "", "{Clients.Last Name} = '' AND {Work_Schedules.Date Ending} >=   "}, // both cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nameAnswer);
        // A new script for each round, set before the formula is built. The answers stand in the
        // order of the lines, because the questions are asked in that order.
        ScriptedBoxes boxes;
        boxes.input(QString::fromUtf8(c.nameAnswer), "Enter Value:")
            .input(QString::fromUtf8(c.dateAnswer), "Ending On Or After?");
        const QString formula = BuildSelectionFormula(lines, QStringLiteral("Work Schedules"), [](const SelectionLine& l) {
            return PromptRuntimeValue(l, "Active Workers by Listing");
        });
        EXPECT_EQ(formula, QString::fromUtf8(c.formula));
        // Fatal, since both entries are read by index below.
        ASSERT_EQ(boxes.shown().size(), 2u);
        // no prompt: "Enter Value:" under the report's title, the stored value suggested
        EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Active Workers by Listing Parameters"));
        EXPECT_EQ(boxes.shown()[0].defaultText, QStringLiteral("'Jones'"));
        // its own prompt: under the program's title, nothing suggested
        EXPECT_EQ(boxes.shown()[1].title, ui::programTitle());
        EXPECT_EQ(boxes.shown()[1].defaultText, QString());
    }
    // a line without a table name keeps the answer as typed
    ScriptedBoxes boxes;
    boxes.input(QStringLiteral("O'Brien"));
    EXPECT_EQ(PromptRuntimeValue(untyped, QStringLiteral("Report")), QStringLiteral("O'Brien"));
}

TEST(SelectionFormula, ThePrimaryTableIsTheFirstOfTheList)
{
    // The first name is taken without its brackets or the blank before it. A name with no brackets
    // is taken whole, blanks included, and an empty list gives an empty name.
    const struct {
        const char* tables;
        const char* primary;
    } cases[] = {
        {"[Work Schedules],[Agencies],[Cases]", "Work Schedules"},
        {"[Cases]", "Cases"},
        {"Mail Merge Notices", "Mail Merge Notices"},
        {" [Case Notice Dates], [Cases], [Clients]", "Case Notice Dates"},
        {"[Work Schedules]", "Work Schedules"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tables);
        EXPECT_EQ(PrimaryTableOf(QString::fromUtf8(c.tables)), QString::fromUtf8(c.primary));
    }
}

TEST(SelectionFormula, FieldsAreCheckedAgainstTheMainTablesExactly)
{
    EXPECT_TRUE(MainTableExists(QStringLiteral("Work Schedules")));
    EXPECT_FALSE(MainTableExists(QStringLiteral("work schedules")));
    EXPECT_FALSE(MainTableExists(QStringLiteral("Work_Schedules")));
    const QStringList fields = MainTableFields(QStringLiteral("Work Schedules"));
    // The list must not be empty when its last entry is read. Only the first four columns and the
    // last are fixed here, so columns between them may change.
    ASSERT_GE(fields.size(), 5);
    EXPECT_EQ(fields.mid(0, 4), (QStringList{"ID", "Case ID", "Client ID", "Agency ID"}));
    EXPECT_EQ(fields.back(), QStringLiteral("Time_Completed"));

    // A field that is not found has type 0, and a value of type 0 is left as typed by
    // FormatFormulaValue. Names must match in case, so last name is not found.
    const struct {
        const char* table;
        const char* field;
        bool exists;
        int type;
    } cases[] = {
        {"Clients", "Last Name", true, 202},        {"Cases", "Notes", true, 203},
        {"Work Schedules", "Date Ending", true, 7}, {"Cases", "Hours Assigned", true, 3},
        {"Work Schedules", "Completed", true, 11},  {"Clients", "last name", false, 0},
        {"Clients", "Surname", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        EXPECT_EQ(MainFieldExists(QString::fromUtf8(c.table), QString::fromUtf8(c.field)), c.exists);
        EXPECT_EQ(MainFieldType(QString::fromUtf8(c.table), QString::fromUtf8(c.field)), c.type);
    }
    // A missing table brings up a message, unlike the missing fields above, so its answer has to
    // be ready before the call.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Table 'Clientz' not found in database.");
    EXPECT_FALSE(MainFieldExists(QStringLiteral("Clientz"), QStringLiteral("ID")));
    // The type starts at 5 and the error at 0, so the checks show that the call sets both. An
    // empty table name gives type 0 and error 1.
    std::int16_t type = 5, error = 0;
    MainFieldType(QString(), QStringLiteral("ID"), type, error);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(error, 1);
}

} // namespace
