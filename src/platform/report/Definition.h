#pragma once
// A report definition as its file declares it: the tables (the first is the
// primary table, the others joined to earlier ones), the stored selection and
// sort, the groups, the formula fields, the sections with their elements and
// the page setup. Lengths are in points (1/72 inch).
#include "platform/report/Formula.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace report {

struct JoinTerm {
    NodePtr left;    // a field of an earlier table
    NodePtr right;   // a field of this table
};

struct TableRef {
    QString name;            // formula name: "Work_Schedules"
    QString dbTable;         // canonical database table: "Work Schedules"
    bool leftJoin = false;   // joined to earlier tables; rows without a match keep Null fields
    std::vector<JoinTerm> on;
    QStringList columns;     // the table's columns (canonical spelling)
    std::vector<db::ColumnType> columnTypes;
    std::vector<bool> columnNullable;
    QStringList indexed; // the columns that lead an index of the table
    int line = 0;
};

struct SortField {
    int tableIndex = -1;
    QString column;          // canonical spelling
    bool descending = false;
};

struct Group {
    SortField field;
    bool original = false;   // rows keep the order of the sort fields (the group field breaks ties)
    int line = 0;
};

struct FormulaField {
    QString name;            // "RptTitle1"
    QString text;            // as written
    NodePtr tree;            // null for an empty formula
    int line = 0;
};

enum class Align { Left, Center, Right };

struct TextStyle {
    QString family;
    double size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    Align align = Align::Left;
};

struct Element {
    enum class Kind { Text, Picture, Line, Box } kind = Kind::Text;
    double x = 0, y = 0, w = 0, h = 0;
    TextStyle style;
    bool grow = false;       // text wraps and the section grows to hold it
    QString format;          // see Formats.h
    double thickness = 0.75;
    QString source;          // the value formula as written
    NodePtr value;           // Text and Picture
    int line = 0;
};

struct Section {
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Details, GroupFooter, PageFooter, ReportFooter };
    Kind kind = Kind::Details;
    int group = 0;           // GroupHeader / GroupFooter: 1 for the outermost group
    double height = 0;
    bool suppress = false;   // the area's suppress switch
    bool suppressBlank = false;  // left out where none of its texts and pictures prints anything
    bool newPageBefore = false;
    bool newPageAfter = false;
    std::vector<Element> elements;
    int line = 0;
};

struct PageSetup {
    double width = 612, height = 792;       // Letter
    bool landscape = false;
    double marginLeft = 36, marginRight = 36, marginTop = 36, marginBottom = 36;
    QString sizeName = QStringLiteral("Letter");
};

struct Definition {
    QString fileName;        // the file's name, for messages
    QString title;
    PageSetup page;
    TextStyle font;          // the default text style
    std::vector<TableRef> tables;
    std::vector<FormulaField> formulas;
    QString selectionText;
    NodePtr selection;
    int selectionLine = 0;
    std::vector<SortField> sorts;
    std::vector<Group> groups;
    std::vector<Section> sections;

    int tableIndex(QStringView formulaName) const;   // "_" and blanks alike, any case; -1
    FormulaField* formula(QStringView name);          // any case; null
    const FormulaField* formula(QStringView name) const;
    double bodyWidth() const { return page.width - page.marginLeft - page.marginRight; }
};

// A deep copy: the copy's formulas are its own, bound as the original's.
std::unique_ptr<Definition> copyDefinition(const Definition& def);

} // namespace report
