/*
 * Describes the windows of two linked tables, jurisdictions and their types, as spec values that
 * the core window code runs, and adds plain functions to count and remove rows. Each list spec
 * carries its table's removal steps, and the Remove functions at the end run those same steps, so
 * both ways ask and refuse alike. The two in-use queries are shared in the same manner by the
 * removals and the Count functions. The specs are built afresh at each call and hold no shared
 * state.
 */
#include "reference/Jurisdictions.h"

#include "reference/ReferenceTables.h"

#include "core/Geography.h"
#include "core/RowWrites.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace reference {

namespace {

// A braced column entry cannot chain a call, so this helper makes the column and sets its three
// texts in one expression that fits into a column list.
ui::GridColumn yesNo(const char* field)
{
    return ui::GridColumn(QString::fromLatin1(field)).yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Not Set"));
}

// The LEFT JOIN keeps a jurisdiction whose Type is empty or matches no type; its Description is
// then null. An inner join would drop such rows from the list.
const QString kJurisdictionsWithType = QStringLiteral(
    "SELECT [Jurisdiction Types].Description, Jurisdictions.* FROM Jurisdictions "
    "LEFT JOIN [Jurisdiction Types] ON Jurisdictions.Type = [Jurisdiction Types].ID");

// Used by the removal and by CountJurisdictionCases, so a change of the condition reaches both.
const QString kCasesOfJurisdiction = QStringLiteral("SELECT ID FROM Cases WHERE [Referred By] = ?");
// There is no condition on Active, so inactive jurisdictions also keep their type from being
// removed.
const QString kJurisdictionsOfType = QStringLiteral("SELECT ID FROM Jurisdictions WHERE Type = ?");

} // namespace

core::RemoveSteps JurisdictionRemoval()
{
    return core::RowRemovalSteps(QStringLiteral("Jurisdictions"),
                                 QStringLiteral("Are you sure you want to remove Jurisdiction entry?"),
                                 QStringLiteral("That record is apparently locked elsewhere. Try again later."))
        .refusedWhileUsed(kCasesOfJurisdiction, QStringLiteral("That Jurisdiction is used by %1 case(s) and cannot be removed."));
}

core::TableListSpec JurisdictionList()
{
    core::TableListSpec s;
    s.caption = QStringLiteral("Jurisdictions");
    s.gridName = QStringLiteral("CourtGrid");
    s.controlName = QStringLiteral("adoJurisdictions");
    // An ID of -1 is meant to match no row: the query yields the columns of the list with no data.
    // It has the same join as the real queries, so the column names agree.
    s.emptySql = kJurisdictionsWithType + QStringLiteral(" WHERE Jurisdictions.ID = -1");
    // NULLS FIRST puts jurisdictions without a sort name at the top, whatever the database's own
    // default for nulls is.
    s.listSql = kJurisdictionsWithType + QStringLiteral(" ORDER BY [Sort Name] NULLS FIRST");
    // A null Active is not equal to TRUE, so such a row appears in the full list but not in this
    // one.
    s.activeSql = kJurisdictionsWithType + QStringLiteral(" WHERE Active = TRUE ORDER BY [Sort Name] NULLS FIRST");
    // The field names must match what kJurisdictionsWithType returns. Description comes from the
    // joined types table and is headed "Type", because the jurisdiction's own Type column holds
    // just the type's ID.
    s.columns = {{QStringLiteral("ID"), QString(), 50},
                         {QStringLiteral("Office Name"), QString(), 200},
                         {QStringLiteral("Contact's Title")},
                         {QStringLiteral("Contact's Name")},
                         {QStringLiteral("City")},
                         {QStringLiteral("State")},
                         {QStringLiteral("County")},
                         {QStringLiteral("Description"), QStringLiteral("Type")},
                         {QStringLiteral("Phone Number")},
                         {QStringLiteral("Fax Number")},
                         yesNo("Active"),
                         {QStringLiteral("Notes")},
                         {QStringLiteral("Date Created")},
                         {QStringLiteral("Created By")},
                         {QStringLiteral("Last Updated")},
                         {QStringLiteral("Updated By")}};
    s.removal = JurisdictionRemoval();
    s.size = QSize(760, 420);
    return s;
}

core::TableDetailSpec JurisdictionDetail()
{
    core::TableDetailSpec s = NamedTableDetail(QStringLiteral("Jurisdictions"), QStringLiteral("Office Name"),
                                               QStringLiteral("Detail for Jurisdiction"));
    // Runs on the new row, not when the spec is built, so the default country is the one in force
    // at that moment.
    s.addDefaults = [](db::Recordset& row) {
        row[u"Active"] = db::Value(true);
        row[u"Country ID"] = db::Value(core::GetDefaultCountryID());
    };
    // The type box shows Description but stores the ID in the Type column. Its list query has no
    // placeholder, hence the empty parameter list, whereas CountryList binds one value.
    s.lookups = {
        {QStringLiteral("Type"),
         QStringLiteral("adoTypes"),
         false,
         QStringLiteral("SELECT ID, Description FROM [Jurisdiction Types] WHERE ID = -1"),
         QStringLiteral("SELECT ID, Description FROM [Jurisdiction Types] ORDER BY Description NULLS FIRST"),
         {},
         QStringLiteral("Description"),
         QStringLiteral("ID")},
        CountryList(QStringLiteral("Country ID")),
    };
    s.properCase = {QStringLiteral("Office Name"),    QStringLiteral("Contact's Name"), QStringLiteral("Contact's Title"),
                    QStringLiteral("Address Line 1"), QStringLiteral("Address Line 2"), QStringLiteral("City"),
                    QStringLiteral("State")};
    // Sort Name is derived from Office Name, and the list queries order by it, so this rule
    // decides where a jurisdiction stands in the lists.
    s.sortName = core::TableDetailSpec::Derived{QStringLiteral("Office Name"), QStringLiteral("Sort Name")};
    // Names the row's columns for the address handling. Rules not set here keep the defaults of
    // AddressRules, unlike those in UnderscoreTableDetail, which sets several more.
    core::AddressRules address;
    address.country = QStringLiteral("Country ID");
    address.postalCode = QStringLiteral("Postal Code");
    address.city = QStringLiteral("City");
    address.state = QStringLiteral("State");
    address.county = QStringLiteral("County");
    s.address = address;
    return s;
}

// The table name contains a space, so it is passed with its brackets.
core::RemoveSteps JurisdictionTypeRemoval()
{
    return core::RowRemovalSteps(QStringLiteral("[Jurisdiction Types]"),
                                 QStringLiteral("Are you sure you want to remove Jurisdiction Type entry?"),
                                 QStringLiteral("This type may be in use elsewhere. Try again later."))
        .refusedWhileUsed(kJurisdictionsOfType, QStringLiteral("This type is in use by %1 juridictions and cannot be removed."));
}

core::TableListSpec JurisdictionTypeList()
{
    // the widths: 915, 2745, 3345, 2040, 1740, 2145 and 1740 twips
    core::TableListSpec s = core::TableListSpec::ofTable(QStringLiteral("Jurisdiction Types List"), QStringLiteral("grdTypes"),
                                                         QStringLiteral("adoTypes"), QStringLiteral("[Jurisdiction Types]"),
                                                         QStringLiteral("Description"));
    // Pixel widths, got by dividing the twips above by 15: 915 gives 61, 2745 gives 183 and 3345
    // gives 223.
    s.columns = {{QStringLiteral("ID"), QString(), 61},
                         {QStringLiteral("Description"), QString(), 183},
                         {QStringLiteral("Notes"), QString(), 223},
                         {QStringLiteral("Date Created"), QString(), 136},
                         {QStringLiteral("Created By"), QString(), 116},
                         {QStringLiteral("Last Updated"), QString(), 143},
                         {QStringLiteral("Updated By"), QString(), 116}};
    s.removal = JurisdictionTypeRemoval();
    s.size = QSize(720, 360);
    return s;
}

core::TableDetailSpec JurisdictionTypeDetail()
{
    core::TableDetailSpec s = core::TableDetailSpec::ofTable(QStringLiteral("[Jurisdiction Types]"),
                                                             QStringLiteral("Description"), core::DetailWindowBase::kStamps);
    s.addCaption = QStringLiteral("New Detail for Type");
    // The caption is put together from the row's Description: a type described as "County Court"
    // gives "Type Detail for 'County Court'".
    s.caption =
        core::TableDetailSpec::captionOf(QStringLiteral("Type Detail for '"), QStringLiteral("Description"), QStringLiteral("'"));
    s.addDefaults = [](db::Recordset& row) { row[u"Description"] = QString(); };
    s.properCase = {QStringLiteral("Description")};
    return s;
}

// Both forms have exactly one placeholder, so a caller binds the type's ID in the same way
// whichever it asks for.
QString JurisdictionsOfTypeSql(bool activeOnly)
{
    return activeOnly
               ? QStringLiteral("SELECT * FROM Jurisdictions WHERE [Type] = ? AND Active = TRUE ORDER BY [Sort Name] NULLS FIRST")
               : QStringLiteral("SELECT * FROM Jurisdictions WHERE [Type] = ? ORDER BY [Sort Name] NULLS FIRST");
}

// Counts with the query that the removal checks, on the caller's connection, so the figure follows
// the same rule as the refusal.
long CountJurisdictionCases(db::Connection& connection, std::int32_t jurisdictionId)
{
    return core::CountInUse(connection, kCasesOfJurisdiction, {db::Value(jurisdictionId)});
}

long CountJurisdictionsOfType(db::Connection& connection, std::int32_t typeId)
{
    return core::CountInUse(connection, kJurisdictionsOfType, {db::Value(typeId)});
}

bool RemoveJurisdiction(std::int32_t id) { return core::RemoveRow(id, JurisdictionRemoval()); }

bool RemoveJurisdictionType(std::int32_t id) { return core::RemoveRow(id, JurisdictionTypeRemoval()); }

} // namespace reference
