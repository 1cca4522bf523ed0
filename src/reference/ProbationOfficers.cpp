/*
 * Supplies the list, detail and removal specs of probation officers, the query for an officer's
 * cases, and a check for open ones. The detail spec starts from UnderscoreTableDetail and changes
 * what differs for officers. A case counts as open when its [Completion Code] is 0, a rule written
 * into both OfficerCasesSql and OfficerHasOpenCase, which must stay in step.
 */
#include "reference/ReferenceTables.h"

#include "core/Connections.h"
#include "core/Geography.h"
#include "core/RereadError.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace reference {

// The check has no condition on the completion code, so completed cases keep an officer from being
// removed as well.
core::RemoveSteps OfficerRemoval()
{
    return core::RowRemovalSteps(QStringLiteral("[Probation_Officers]"),
                                 QStringLiteral("Are you sure you want to remove the Probation Officer?"),
                                 QStringLiteral("That probation officer may be in use elsewhere. Try again later."))
        .refusedWhileUsed(QStringLiteral("SELECT ID FROM Cases WHERE Probation_Officer_ID = ?"),
                          QStringLiteral("This probation officer has cases and cannot be removed."));
}

core::TableListSpec OfficerList()
{
    // ID comes last in the order so that officers with the same name keep a fixed sequence. The
    // active query below repeats this order.
    core::TableListSpec s = core::TableListSpec::ofTable(QStringLiteral("Probation Officers"), QStringLiteral("grdOfficers"),
                                                         QStringLiteral("adoOfficers"), QStringLiteral("Probation_Officers"),
                                                         QStringLiteral("Last_Name, First_Name, ID"));
    s.activeSql = QStringLiteral(
        "SELECT * FROM Probation_Officers WHERE Inactive <> TRUE ORDER BY Last_Name NULLS FIRST, First_Name NULLS FIRST, ID");
    s.filterOptions = true;
    s.closeButton = false;
    s.columns = {{QStringLiteral("ID"), QString(), 50},
                 ui::GridColumn(QStringLiteral("Inactive"))
                     .yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("(Not Set)"))};
    // These columns need just a field name; headings and widths are left to GridColumn's defaults.
    for (const char* field :
         {"First_Name", "Last_Name", "Phone_Number", "Organization", "City", "State", "Cell_Number", "Fax_Number", "Postal_Code",
          "E_Mail", "Notes", "Date_Created", "Created_By", "Last_Updated", "Updated_By"})
        s.columns.append(ui::GridColumn(QString::fromLatin1(field)));
    s.removal = OfficerRemoval();
    s.size = QSize(760, 420);
    return s;
}

core::TableDetailSpec OfficerDetail()
{
    core::TableDetailSpec s =
        UnderscoreTableDetail(QStringLiteral("Probation_Officers"), QStringLiteral("Title"), QStringLiteral("Probation Officer"));
    // Replaces the defaults set by UnderscoreTableDetail instead of adding to them, so the country
    // has to be repeated here. The time and user are read when the row is added, not when the spec
    // is built.
    s.addDefaults = [](db::Recordset& row) {
        row[u"Country_ID"] = db::Value(core::GetDefaultCountryID());
        row[u"Date_Created"] = db::Value(platform::clock().now());
        row[u"Created_By"] = core::session().CurrentUserName;
    };
    for (const char* column :
         {"Title", "First_Name", "Last_Name", "Post_Title", "Organization", "Address_Line_1", "Address_Line_2", "City", "State"})
        s.properCase << QString::fromLatin1(column);
    // Reaching through address is valid because UnderscoreTableDetail has already set it.
    s.address->defaultCountryOnFocus = false;
    return s;
}

// The LEFT JOIN keeps cases without a matching client, and their null names sort first. The
// open-only condition brings its own AND and no placeholder, so the officer's ID is the one value
// to bind in both forms.
QString OfficerCasesSql(bool openOnly)
{
    return QStringLiteral("SELECT Cases.ID AS Case_ID, Clients.ID AS Client_ID, [Docket Number], [Last Name], [First Name], "
                          "[Assigned Completion] FROM Cases LEFT JOIN Clients ON Cases.[People ID] = Clients.ID WHERE ")
           + (openOnly ? QStringLiteral("[Completion Code] = 0 AND ") : QString())
           + QStringLiteral("Probation_Officer_ID = ? ORDER BY [Last Name] NULLS FIRST, [First Name] NULLS FIRST");
}

bool OfficerHasOpenCase(std::int32_t officerId)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return true; // not known: the box stays as it is safest
    // Starts as true so that a failed query gives the same answer as a failed connection: the
    // assignment below happens only if QueryValue returns.
    bool open = true;
    try {
        open = !c.QueryValue(QStringLiteral("SELECT ID FROM Cases WHERE [Completion Code] = 0 AND Probation_Officer_ID = ?"),
                             {db::Value(officerId)})
                    .isNull();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                   ui::vbExclamation);
    }
    // Reached after a failed query too, since the handler shows its message and does not return.
    core::CloseConnection(c);
    return open;
}

} // namespace reference
