/*
 * Fills a generated office with the rows the agency cases use up and returns which agency plays
 * which part. PrepareAgencyOffice takes the combine pairs and the window's agency from those
 * already present, then inserts the removable ones. Skills and hour summaries follow by INSERT ...
 * SELECT over Agencies, so the new agencies get them too, and the Blacklist entries come last.
 */
#include "AgencyOffice.h"

#include "platform/db/Connection.h"

#include <stdexcept>

namespace benchagencies {

namespace {

using db::Value;

// The two ID ranges meet without overlap: with 10000 clients, IDs 1 to 200 go in as entered by
// hand and 201 to 10000 as not. IDs that Clients lacks give no entry, so a small office gets
// fewer.
void addEntries(db::Connection& c, int agency, int clients)
{
    const QString insert =
        QStringLiteral("INSERT INTO Blacklist (Agency_ID, Client_ID, Manually_Entered, Date_Created, Created_By) "
                       "SELECT ?, ID, ?, [Date Created], 'BENCH' FROM Clients WHERE ID > ? AND ID <= ?");
    c.Execute(insert, {Value(agency), Value(true), Value(0), Value(kManualEntries)});
    c.Execute(insert, {Value(agency), Value(false), Value(kManualEntries), Value(clients)});
}

std::vector<int> removableAgencies(db::Connection& c, int count)
{
    std::vector<int> ids;
    for (int i = 1; i <= count; ++i) {
        const QString name = QStringLiteral("Bench Removal #%1").arg(i);
        c.Execute(QStringLiteral("INSERT INTO Agencies (Name, [Sort Name], City, State, [Country ID], County) "
                                 "VALUES (?, ?, 'Springfield', 'OH', 1, 'Clark')"),
                  {Value(name), Value(name.toUpper())});
        ids.push_back(int(c.LastInsertId()));
    }
    return ids;
}

} // namespace

AgencyOffice PrepareAgencyOffice(db::Connection& c, int combines, int removals)
{
    const db::ResultTable agencies = c.Query(QStringLiteral("SELECT ID FROM Agencies ORDER BY ID"));
    // Two agencies a combine and one for the window: 22 combines need 45, so the last row is in no
    // pair.
    const int needed = 2 * combines + 1;
    if (int(agencies.rows.size()) < needed)
        throw std::runtime_error(QStringLiteral("the office has %1 agencies; %2 are needed (a larger --scale or fewer --runs)")
                                     .arg(agencies.rows.size())
                                     .arg(needed)
                                     .toStdString());
    AgencyOffice office;
    office.windowAgency = agencies.rows.back()[0].toInt();
    for (int i = 0; i < combines; ++i)
        office.pairs.emplace_back(agencies.rows[size_t(2 * i)][0].toInt(), agencies.rows[size_t(2 * i + 1)][0].toInt());
    // Inserted after the agencies were read, so no new agency can land in a pair or become the
    // window's.
    office.removable = removableAgencies(c, removals);

    // Guarantees the three rows that the loop below indexes.
    if (c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Skills")).toLong() < kSkillsPerAgency)
        for (const char* skill : {"Painting", "Carpentry", "Clerical", "Landscaping", "Cooking"})
            c.Execute(QStringLiteral("INSERT INTO Skills (Description) VALUES (?)"), {Value(skill)});
    const db::ResultTable skills = c.Query(QStringLiteral("SELECT ID FROM Skills ORDER BY ID"));
    for (int i = 0; i < kSkillsPerAgency; ++i)
        c.Execute(QStringLiteral("INSERT INTO [Agency/Skills Cross Reference] ([Agency ID], [Skill ID], [Created By]) "
                                 "SELECT ID, ?, 'BENCH' FROM Agencies"),
                  {skills.rows[size_t(i)][0]});

    // One row for each agency, case type and year; 40 h 30 min is also stored as 40.5 and 35 h 45
    // min as 35.75.
    for (int year = 2019; year <= 2024; ++year)
        c.Execute(QStringLiteral("INSERT INTO [Agency Hours Summary] ([Agency ID], [Type], [Year], [Hours Assigned], "
                                 "Minutes_Assigned, [Hours Completed], Minutes_Completed, Time_Assigned, Time_Completed) "
                                 "SELECT a.ID, t.Code, ?, 40, 30, 35, 45, 40.5, 35.75 FROM Agencies AS a, [Case Types] AS t"),
                  {Value(year)});

    for (const auto& [source, destination] : office.pairs) {
        addEntries(c, source, kSourceEntries);
        addEntries(c, destination, kDestinationEntries);
    }
    for (const int id : office.removable)
        addEntries(c, id, kSourceEntries);
    addEntries(c, office.windowAgency, kSourceEntries);
    return office;
}

} // namespace benchagencies
