/*
 * Holds the detail-spec builders that several reference tables share, and the specs of the office
 * locations themselves. A table's detail function calls UnderscoreTableDetail or NamedTableDetail
 * for the common part and then sets or replaces single fields, so a change in a builder reaches
 * the other tables that use it, such as probation officers, jurisdictions and skills. CountryList
 * supplies the country box for both styles of column name.
 */
#include "reference/ReferenceTables.h"

#include "core/Geography.h"
#include "core/RereadError.h"
#include "platform/db/Recordset.h"

namespace reference {

// Only the column to store in differs between callers. The true in the parameter list is bound to
// the "?" of the list query, which limits the box to sovereign countries; the name is shown and
// the ID stored.
core::LookupList CountryList(const QString& column)
{
    return {column,
            QStringLiteral("adoCountries"),
            true,
            QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries WHERE [ID] = -1"),
            QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries WHERE [Independent Sovereignty] = ? "
                           "ORDER BY Name"),
            {db::Value(true)},
            QStringLiteral("Name"),
            QStringLiteral("ID")};
}

// The table must have the columns Country_ID, Postal_Code, City, State and Phone_Number, since the
// rules below name them. The noun goes into both captions: "Office Location" gives "New Office
// Location Detail" and "Office Location Detail".
core::TableDetailSpec UnderscoreTableDetail(const QString& table, const QString& claimField, const QString& noun)
{
    core::TableDetailSpec s = core::TableDetailSpec::ofTable(table, claimField, core::DetailWindowBase::kUnderscoredStamps);
    s.addCaption = QStringLiteral("New ") + noun + QStringLiteral(" Detail");
    s.caption = core::TableDetailSpec::fixedCaption(noun + QStringLiteral(" Detail"));
    // A caller that assigns its own addDefaults replaces this one altogether and must set the
    // country again, as OfficerDetail does.
    s.addDefaults = [](db::Recordset& row) { row[u"Country_ID"] = db::Value(core::GetDefaultCountryID()); };
    s.missing = &core::ShowRowNotOnFile;
    s.lookups = {CountryList(QStringLiteral("Country_ID"))};
    core::AddressRules address;
    address.country = QStringLiteral("Country_ID");
    address.postalCode = QStringLiteral("Postal_Code");
    address.city = QStringLiteral("City");
    address.state = QStringLiteral("State");
    address.lookUpWhileCityEmpty = true;
    address.focusAfterLookUp = QStringLiteral("Phone_Number");
    address.hideCountryWithoutSystemFolder = false;
    s.address = address;
    return s;
}

// Sets no lookups, address rules or proper-case fields; the caller adds those its table needs.
// addCaption is the whole caption, not a noun to build one from.
core::TableDetailSpec NamedTableDetail(const QString& table, const QString& nameField, const QString& addCaption)
{
    core::TableDetailSpec s = core::TableDetailSpec::ofTable(table, nameField, core::DetailWindowBase::kStamps);
    s.addCaption = addCaption;
    s.caption = core::TableDetailSpec::captionOf(QStringLiteral("Detail for "), nameField);
    return s;
}

// The message for a location in use has no %1, so it gives no number of cases, unlike the one for
// jurisdictions.
core::RemoveSteps OfficeLocationRemoval()
{
    core::RemoveSteps steps =
        core::RowRemovalSteps(QStringLiteral("Office_Locations"), QStringLiteral("Are you sure you want to remove this entry?"),
                              QStringLiteral("This office location is apparently is use elsewhere. Try again later."))
            .refusedWhileUsed(QStringLiteral("SELECT ID FROM Cases WHERE Office_Location_ID = ?"),
                              QStringLiteral("This office location is being used by at least one case.\nYou cannot remove it."));
    // The row with ID 1 is held back by its ID alone, whether or not a case uses it.
    steps.reserved = [](std::int32_t id) { return id == 1; };
    steps.reservedMessage = QStringLiteral("This is the default office location and cannot be removed.");
    steps.askAfterReread = true;
    return steps;
}

core::TableListSpec OfficeLocationList()
{
    core::TableListSpec s = core::TableListSpec::ofTable(QStringLiteral("Office Locations List"), QStringLiteral("OfficesGrid"),
                                                         QStringLiteral("adoOffices"), QStringLiteral("Office_Locations"),
                                                         QStringLiteral("Location_Name"));
    // Widths are kept in twips and divided by 15 below to get pixels: 2745 gives 183 and 825 gives
    // 55. The division is between integers, so a width that is not a multiple of 15 would be
    // rounded down. The order of the entries is the order of the grid's columns.
    const struct {
        const char* field;
        int twips;
    } columns[] = {{"ID", 915},           {"Location_Name", 2745}, {"Address_Line_1", 2130}, {"Address_Line_2", 1740},
                   {"City", 1740},        {"State", 825},          {"Postal_Code", 1065},    {"Phone_Number", 1515},
                   {"Notes", 1740},       {"Created_By", 1740},    {"Date_Created", 1740},   {"Updated_By", 1740},
                   {"Last_Updated", 1740}};
    for (const auto& c : columns)
        s.columns.append(ui::GridColumn(QString::fromLatin1(c.field), QString(), c.twips / 15));
    s.removal = OfficeLocationRemoval();
    s.size = QSize(760, 400);
    return s;
}

core::TableDetailSpec OfficeLocationDetail()
{
    core::TableDetailSpec s = UnderscoreTableDetail(QStringLiteral("Office_Locations"), QStringLiteral("Location_Name"),
                                                    QStringLiteral("Office Location"));
    // City and State are left out here, while jurisdictions and probation officers include them.
    s.properCase = {QStringLiteral("Location_Name"), QStringLiteral("Address_Line_1"), QStringLiteral("Address_Line_2")};
    return s;
}

} // namespace reference
