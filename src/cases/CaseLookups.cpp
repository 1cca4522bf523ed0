/*
 * Fills the drop-down lists of the case window from the database. The constructor gives each data
 * source a query that finds no rows and binds it to its combo; the real rows come with the load
 * methods. LoadLists reads six lists together, while jurisdictions and officers are read
 * separately because their rows depend on the value the case already holds. The static functions
 * build the same statements the loads use, so a caller can send them to the server first and load
 * afterwards.
 */
#include "cases/CaseLookups.h"

#include "core/DataControls.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"

namespace cases {

namespace {

// A name left empty leaves out its part of the line ("Office" alone, "Last
// (Organization)"), never the whole line.
const QString kJurisdictions = QStringLiteral(
    "SELECT [ID], CASE WHEN [Contact's Name] > '' AND [Office Name] > '' "
    "THEN [Contact's Name] & ' (' & [Office Name] & ')' ELSE [Contact's Name] & [Office Name] END AS [Display Name] "
    "FROM [Jurisdictions]");
// Ends right after the table name because the constructor and probationOfficerListRead append
// their own WHERE and ORDER BY. Reed, Ann and North give "Reed, Ann (North)".
const QString kOfficers =
    QStringLiteral("SELECT Last_Name & CASE WHEN First_Name > '' THEN ', ' & First_Name ELSE '' END "
                   "& CASE WHEN Organization > '' THEN ' (' & Organization & ')' ELSE '' END AS Full_Name, ID "
                   "FROM Probation_Officers");

} // namespace

CaseLookups::CaseLookups(const Combos& combos)
{
    // Each query needs the columns named in the setRowSource calls below. A renamed column has to
    // change here, there and in the query that later loads the list.
    const std::pair<ui::DataSource*, QString> lists[] = {
        {&adoOfficers, kOfficers + QStringLiteral(" WHERE ID = -1 ORDER BY Last_Name, First_Name, Organization")},
        {&adoSentencingTypes, QStringLiteral("SELECT ID, Description FROM [Sentencing Types] WHERE ID = -1 ORDER BY Description")},
        {&adoOffices, QStringLiteral("SELECT ID, Location_Name FROM Office_Locations WHERE ID = -1 ORDER BY Location_Name")},
        {&adoCompletionCodes, QStringLiteral("SELECT ID, Description FROM [Completion Codes] WHERE ID = -1")},
        {&adoCaseTypes, QStringLiteral("SELECT Code, Description FROM [Case Types] WHERE ID = -1")},
        {&adoClass, QStringLiteral("SELECT [ID], Description FROM Case_Classifications WHERE [ID] = -1")},
        {&adoCourts, kJurisdictions + QStringLiteral(" WHERE ID = -1")},
        {&adoCharges, QStringLiteral("SELECT ID, Description FROM [Court Charges] WHERE ID = -1 ORDER BY [Description]")},
    };
    for (const auto& [control, emptySql] : lists)
        core::SetupListControl(*control, core::ControlDatabase::Main, emptySql, this);
    combos.charges->setRowSource(&adoCharges, QStringLiteral("Description"), QStringLiteral("ID"));
    combos.courts->setRowSource(&adoCourts, QStringLiteral("Display Name"), QStringLiteral("ID"));
    combos.completionCodes->setRowSource(&adoCompletionCodes, QStringLiteral("Description"), QStringLiteral("ID"));
    // Case types are keyed by Code where the other lists use ID, so both queries for this list
    // must select Code.
    combos.caseTypes->setRowSource(&adoCaseTypes, QStringLiteral("Description"), QStringLiteral("Code"));
    combos.classes->setRowSource(&adoClass, QStringLiteral("Description"), QStringLiteral("ID"));
    combos.offices->setRowSource(&adoOffices, QStringLiteral("Location_Name"), QStringLiteral("ID"));
    combos.sentencingTypes->setRowSource(&adoSentencingTypes, QStringLiteral("Description"), QStringLiteral("ID"));
    combos.officers->setRowSource(&adoOfficers, QStringLiteral("Full_Name"), QStringLiteral("ID"));
}

namespace {

// The lists' queries, in the order LoadLists reads them.
const QString kListSql[] = {
    QStringLiteral("SELECT [ID], Location_Name FROM Office_Locations ORDER BY Location_Name"),
    QStringLiteral("SELECT [ID], Description FROM [Sentencing Types] ORDER BY Description"),
    QStringLiteral("SELECT Code, Description FROM [Case Types] ORDER BY Description"),
    QStringLiteral("SELECT [ID], Description FROM Case_Classifications ORDER BY Description"),
    QStringLiteral("SELECT ID, Description FROM [Completion Codes] ORDER BY Description"),
    QStringLiteral("SELECT ID, Description FROM [Court Charges] ORDER BY Description"),
};

} // namespace

std::vector<db::ReadAheadStatement> CaseLookups::listReads()
{
    std::vector<db::ReadAheadStatement> reads;
    for (const QString& sql : kListSql)
        reads.push_back({sql, {}});
    return reads;
}

void CaseLookups::LoadLists(bool sentAhead)
{
    ui::WaitCursor hourglass;
    // Same order as kListSql: the loop pairs the two arrays by index, so entry 2 is adoCaseTypes
    // with the Case Types query. Moving an entry in one array only would put the wrong rows behind
    // a combo, and an extra source here would read past the queries.
    ui::DataSource* const lists[] = {&adoOffices, &adoSentencingTypes, &adoCaseTypes, &adoClass, &adoCompletionCodes, &adoCharges};
    // A caller that passes true has sent listReads() itself; otherwise the six statements go out
    // here together, before the loop asks for them one by one.
    if (!sentAhead)
        db::ReadAhead(core::ConnectionStringOf(core::ControlDatabase::Main), listReads());
    for (size_t i = 0; i < std::size(lists); ++i)
        core::RefreshDataControl(*lists[i], kListSql[i]);
}

db::ReadAheadStatement CaseLookups::jurisdictionListRead(int current)
{
    const QString order = QStringLiteral(" ORDER BY [Contact's Name] NULLS FIRST, [Office Name] NULLS FIRST");
    // Any value but 0 lifts the filter, whichever jurisdiction it is, so one that is no longer
    // active can still be shown for its case.
    if (current != 0)
        return {kJurisdictions + order, {}};
    return {kJurisdictions + QStringLiteral(" WHERE Active = ?") + order, {db::Value(true)}};
}

db::ReadAheadStatement CaseLookups::probationOfficerListRead(int current)
{
    const QString order = QStringLiteral(" ORDER BY Last_Name NULLS FIRST, First_Name NULLS FIRST, Organization NULLS FIRST");
    // The parameters follow the question marks in order: Inactive first, then the ID. With current
    // 7, officer 7 is listed even when inactive, next to the active ones.
    if (current != 0)
        return {kOfficers + QStringLiteral(" WHERE Inactive <> ? OR ID = ?") + order, {db::Value(true), db::Value(current)}};
    return {kOfficers + QStringLiteral(" WHERE Inactive <> ?") + order, {db::Value(true)}};
}

void CaseLookups::LoadJurisdictionList(int current)
{
    ui::WaitCursor hourglass;
    const db::ReadAheadStatement read = jurisdictionListRead(current);
    core::RefreshDataControl(adoCourts, read.sql, read.params);
}

void CaseLookups::LoadProbationOfficerList(int current)
{
    ui::WaitCursor hourglass;
    const db::ReadAheadStatement read = probationOfficerListRead(current);
    core::RefreshDataControl(adoOfficers, read.sql, read.params);
}

// A list that is not open counts as having no types, and its record count is then not asked for.
bool CaseLookups::hasSentencingTypes() const { return adoSentencingTypes.isOpen() && adoSentencingTypes.RecordCount() > 0; }

} // namespace cases
