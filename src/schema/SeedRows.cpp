/*
 * Supplies the rows a new main database starts with, as plain column and value pairs that do not
 * touch a connection. seedRows() puts them together: the settings record from the letterhead, the
 * standard lists with IDs counted from 1, then the first office and restitution type. The column
 * names are plain strings, so they have to match the table descriptions by spelling.
 */
#include "schema/SeedRows.h"

namespace schema {

namespace {

using Values = QList<QPair<QString, db::Value>>;

// A letterhead text as stored: empty, never Null.
db::Value text(const QString& s) { return db::Value(s.isNull() ? QStringLiteral("") : s); }

// An empty phone is stored as an empty db::Value, unlike the address lines, which text() keeps as
// empty strings. Columns left out here, such as Officer Name and Word_Template, get no value from
// this row.
SeedRow parametersRow(const Letterhead& l)
{
    return SeedRow{"Parameters", Values{
        {"ID", 1},
        {"Licensee", text(l.name)},
        {"Address Line 1", text(l.address1)},
        {"Address Line 2", text(l.address2)},
        {"Address Line 3", text(l.address3)},
        {"Contact Phone", l.phone.isEmpty() ? db::Value() : db::Value(l.phone)},
        {"Data Initialized", true},   // a new installation has nothing to clear
        {"Use Social Security Number", true},
        {"Auto Assign Receipts", false},
        {"Use File Number", true},
        {"Capture_Photos", false},
        {"Use_Waiting_List", false},
        {"Auto_Assign_File_Number", false},
        {"Last_File_Number_Assigned", 0},
        {"Track_Processing_Stats", false},
        {"Days_Of_Stat_History", 0},
        {"Receipt_Copies", 1},
        {"Work_Increment_Minutes", 0},
        {"Track_Ethnicity", false},
        {"Agency_Name", "Agency"},
        {"Agency_Name_Plural", "Agencies"},
        {"Agency_Name_Menu", "&Agency"},
        {"Agency_Name_Menu_Plural", "&Agencies"},
    }};
}

// Rows 1, 2, ... of a standard list, stamped as created by "System".
void appendList(QList<SeedRow>& rows, const QString& table, std::initializer_list<const char*> descriptions,
                const QDateTime& now)
{
    // The ID follows from the position in the list: of the payment types, Cash is 1 and Debit Card
    // is 8. Inserting a description in the middle would renumber all that follow, so new ones
    // belong at the end.
    int id = 0;
    for (const char* d : descriptions)
        rows.append(SeedRow{table, Values{
            {"ID", ++id},
            {"Description", d},
            {"Created_By", "System"},
            {"Date_Created", now},
        }});
}

} // namespace

// The pointer leads into this row's own list, so it must not outlive the row or a change to its
// values.
const db::Value* SeedRow::value(QStringView column) const
{
    for (const auto& v : values)
        if (column.compare(v.first, Qt::CaseInsensitive) == 0)
            return &v.second;
    return nullptr;
}

// The settings record keeps the whole phone, but the office row takes only its first 15
// characters: "555-0100 ext. 1234" becomes "555-0100 ext. 1" there.
QList<SeedRow> seedRows(Database db, const QDateTime& now, const Letterhead& letterhead)
{
    QList<SeedRow> rows;
    if (db != Database::Main)
        return rows;
    rows.append(parametersRow(letterhead));
    appendList(rows, "Ethnicities",
               {"Unknown", "No Response", "Other", "Caucasian", "Hispanic", "African-American"}, now);
    appendList(rows, "Payment_Types",
               {"Cash", "Money Order", "Cashier Check", "Bank Check", "Fee Waived", "Other", "Credit Card",
                "Debit Card"}, now);
    appendList(rows, "Case_Classifications", {"None"}, now);
    // The primary office, from the letterhead as the upgrade that made the
    // table copies it; it can never be removed.
    rows.append(SeedRow{"Office_Locations", Values{
        {"ID", 1},
        {"Location_Name", text(letterhead.name)},
        {"Address_Line_1", text(letterhead.address1)},
        {"Address_Line_2", text(letterhead.address2)},
        {"Country_ID", 1},
        {"Phone_Number", letterhead.phone.isEmpty() ? db::Value() : db::Value(letterhead.phone.left(15))},
    }});
    // Written out because this table's stamp columns are spelled with blanks, while appendList()
    // writes Created_By and Date_Created.
    rows.append(SeedRow{"Restitution Types", Values{
        {"ID", 1},
        {"Description", "Restitution, Miscellaneous"},
        {"Date Created", now},
        {"Created By", "CORVANE"},
    }});
    return rows;
}

} // namespace schema
