// The code and reference rows the big tables point to: a handful each.
#include "generator/Office.h"
#include "generator/RowParts.h"

namespace benchgen {

using namespace detail;
using db::Value;

namespace {

// Wraps a ready-made list of rows as TableRows. A row must hold its values in the order of the
// columns, ID first, since nothing here checks one against the other.
TableRows fixed(const QString& table, const QStringList& columns, std::vector<db::Params> rows)
{
    // The count is read here, before the next line moves the rows away.
    TableRows t{table, columns, qint64(rows.size()), {}};
    // The function owns the rows and returns a copy of one; the index is not checked and must lie
    // from 0 to count - 1.
    t.row = [rows = std::move(rows)](qint64 i) { return rows[size_t(i)]; };
    return t;
}

// One fixed time, 2015-01-01 09:00, rather than the clock, so that the reference rows come out the
// same in each run.
Value created() { return Value(at(windowStart(), 9)); }

TableRows clientTypes()
{
    // Same order as the codes in clientTypeCode: index 1 is "J" there and "Juvenile" here, stored
    // as ID 2.
    const char* names[ClientTypeCount] = {"Adult", "Juvenile"};
    std::vector<db::Params> rows;
    for (int i = 0; i < ClientTypeCount; ++i)
        rows.push_back({i + 1, clientTypeCode(i), names[i], created(), "ADMIN"});
    return fixed("Client Types", {"ID", "Code", "Description", "Date Created", "Created By"}, std::move(rows));
}

TableRows caseTypes()
{
    // Runs parallel to caseTypeCode, so index 2 pairs "F" with "Fine Work-Off".
    const char* names[CaseTypeCount] = {"Community Service", "Driving Under the Influence", "Fine Work-Off", "Juvenile Diversion"};
    std::vector<db::Params> rows;
    // Only index 1, code "D", has Verify Docket Number set.
    for (int i = 0; i < CaseTypeCount; ++i)
        rows.push_back({i + 1, caseTypeCode(i), names[i], i == 1, created(), "ADMIN"});
    return fixed("Case Types", {"ID", "Code", "Description", "Verify Docket Number", "Date Created", "Created By"}, std::move(rows));
}

TableRows courtCharges()
{
    struct Charge { const char* description; const char* section; bool alcohol, sex, drug, violent, theft; };
    // CourtChargeCount sizes this array and also bounds the charge IDs drawn in criminalHistory.
    // Raising it without adding a charge would leave null texts in the last entry.
    static constexpr Charge charges[CourtChargeCount] = {
        {"Operating a Vehicle Impaired", "4511.19", true, false, false, false, false},
        {"Petty Theft", "2913.02", false, false, false, false, true},
        {"Disorderly Conduct", "2917.11", false, false, false, false, false},
        {"Possession of Marijuana", "2925.11", false, false, true, false, false},
        {"Criminal Trespass", "2911.21", false, false, false, false, false},
        {"Assault", "2903.13", false, false, false, true, false},
        {"Underage Consumption", "4301.63", true, false, false, false, false},
        {"Driving Under Suspension", "4510.11", false, false, false, false, false},
        {"Criminal Damaging", "2909.06", false, false, false, false, false},
        {"Receiving Stolen Property", "2913.51", false, false, false, false, true},
        {"Public Indecency", "2907.09", false, true, false, false, false},
        {"Aggravated Robbery", "2911.01", false, false, false, true, true},
    };
    std::vector<db::Params> rows;
    for (int i = 0; i < CourtChargeCount; ++i) {
        const Charge& c = charges[i];
        // The fixed false is Forces Rejection From Service. The five flags follow in column order,
        // so ID 6, Assault, has just the violent one set.
        rows.push_back({i + 1, c.description, "OH", c.section, false, c.alcohol, c.sex, c.drug, c.violent, c.theft, created(), "ADMIN"});
    }
    return fixed("Court Charges",
                 {"ID", "Description", "State", "Section", "Forces Rejection From Service", "Alcohol_Related", "Sex_Crime",
                  "Drug_Related", "Violent_Crime", "Theft_Related", "Date Created", "Created By"},
                 std::move(rows));
}

TableRows jurisdictionTypes()
{
    // The IDs are written out because jurisdictions() points to them by number.
    return fixed("Jurisdiction Types", {"ID", "Description", "Date Created", "Created By"},
                 {{1, "Municipal Court", created(), "ADMIN"}, {2, "County Court", created(), "ADMIN"}, {3, "Juvenile Court", created(), "ADMIN"}});
}

TableRows jurisdictions()
{
    static constexpr const char* offices[JurisdictionCount][3] = {
        {"Springfield Municipal Court", "Springfield", "Clark"},  {"Clark County Common Pleas", "Springfield", "Clark"},
        {"Fairview Mayor's Court", "Fairview", "Greene"},        {"Greene County Juvenile Court", "Xenia", "Greene"},
        {"Riverside Municipal Court", "Riverside", "Montgomery"}, {"Warren County Court", "Lebanon", "Warren"},
    };
    std::vector<db::Params> rows;
    for (int i = 0; i < JurisdictionCount; ++i) {
        const QString name = QString::fromUtf8(offices[i][0]);
        // Index 3, the juvenile court, gets type 3; otherwise even indexes get 1 (municipal) and
        // odd ones 2 (county). The types follow from position, so reordering the offices would
        // break the match with their names.
        rows.push_back({i + 1, name, name.toUpper(), i == 3 ? 3 : (i % 2 == 0 ? 1 : 2), true,
                        QStringLiteral("%1 Court St").arg(100 + i * 10), offices[i][1], "OH", QStringLiteral("4550%1").arg(i),
                        QStringLiteral("(937) 555-01%1").arg(i, 2, 10, QLatin1Char('0')), offices[i][2]});
    }
    return fixed("Jurisdictions",
                 {"ID", "Office Name", "Sort Name", "Type", "Active", "Address Line 1", "City", "State", "Postal Code",
                  "Phone Number", "County"},
                 std::move(rows));
}

TableRows completionCodes()
{
    // Keep the IDs running from 1 to CompletionCodeCount; a row added here needs that constant
    // raised too.
    return fixed("Completion Codes", {"ID", "Description", "Failure"},
                 {{1, "Completed", false}, {2, "Failed to Report", true}, {3, "Transferred", false},
                  {4, "Returned to Court", true}, {5, "Closed, Other", false}});
}

TableRows sentencingTypes()
{
    // Tied in the same way to SentencingTypeCount, with IDs from 1 to 3.
    return fixed("Sentencing Types", {"ID", "Description", "Date Created", "Created By"},
                 {{1, "Court Ordered", created(), "ADMIN"}, {2, "Diversion", created(), "ADMIN"},
                  {3, "Probation Condition", created(), "ADMIN"}});
}

TableRows probationOfficers()
{
    static constexpr const char* names[ProbationOfficerCount][2] = {
        {"Dana", "Whitfield"}, {"Marcus", "O'Hara"}, {"Lee", "Chen"},     {"Rosa", "Delgado"},
        {"Jo", "Smith"},       {"Frank", "Kowalski"}, {"Amy", "Brennan"}, {"Tom", "Okafor"},
    };
    std::vector<db::Params> rows;
    // Odd indexes get "Mr." and even ones "Ms.", so the order of the names matters. The last
    // officer, index 7, is the one marked inactive.
    for (int i = 0; i < ProbationOfficerCount; ++i)
        rows.push_back({i + 1, i % 2 ? "Mr." : "Ms.", names[i][0], names[i][1], "Adult Probation Department",
                        QStringLiteral("(937) 555-02%1").arg(i, 2, 10, QLatin1Char('0')), i == 7, created(), "ADMIN"});
    return fixed("Probation_Officers",
                 {"ID", "Title", "First_Name", "Last_Name", "Organization", "Phone_Number", "Inactive", "Date_Created", "Created_By"},
                 std::move(rows));
}

} // namespace

QList<TableRows> Office::referenceTables() const
{
    // Jurisdiction types come ahead of the jurisdictions that refer to them, and GenerateOffice
    // writes the tables in this order.
    return {clientTypes(), caseTypes(), courtCharges(), jurisdictionTypes(), jurisdictions(),
            completionCodes(), sentencingTypes(), probationOfficers()};
}

} // namespace benchgen
