// The descriptors of the two tables whose entries carry a letter code: case
// types and client types.
#include "codetables/CodeTableParts.h"
#include "codetables/CodeTables.h"
#include "codetables/TypeCodes.h"

#include "core/RereadError.h"
#include "platform/db/Recordset.h"

namespace codetables {

using namespace parts;

namespace {

// Builds the list half and the detail half of a descriptor from one table name, so the two can't
// point at different tables. The callers then add what differs: guards, question, captions, claim
// field and defaults. The name is put in square brackets wherever it becomes SQL, because "Case
// Types" has a space in it, while lockTable takes it bare.
CodeTable typeTable(const char* caption, const char* grid, const char* control, const char* table,
                    QList<ui::GridColumn> gridColumns)
{
    CodeTable c;
    core::TableListSpec& l = c.list;
    const QString name = QString::fromLatin1(table);
    l = core::TableListSpec::ofTable(QString::fromLatin1(caption), QString::fromLatin1(grid), QString::fromLatin1(control),
                                     u'[' + name + u']', QStringLiteral("[Description]"));
    l.columns = std::move(gridColumns);
    // Only the table name is pasted into the text, and it comes from the literals below; the ID
    // stays a parameter. The detail window reuses this statement as its recordSql, so a change
    // here alters both the reread before a removal and the opening of an entry.
    l.removal.rereadSql = QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(name);
    l.removal.lockedMessage = QStringLiteral("That type may be in use elsewhere. Try again later.");
    l.removal.askAfterReread = true;

    core::TableDetailSpec& d = c.detail;
    d.lockTable = name;
    // An ID of -1 is meant to match no row, which gives a recordset with the table's fields and no
    // data.
    d.emptySql = QStringLiteral("SELECT * FROM [%1] WHERE ID = -1").arg(name);
    d.recordSql = l.removal.rereadSql;
    d.stamps = core::DetailWindowBase::kStamps;
    d.properCase = {QStringLiteral("Code"), QStringLiteral("Description")};
    return c;
}

// The docket column goes in before the shared tail, so later positions depend on the flag: Notes
// is column 4 with it and column 3 without it.
QList<ui::GridColumn> typeColumns(bool verifyDocket)
{
    QList<ui::GridColumn> out{ui::GridColumn(QStringLiteral("ID"), QString(), 2), ui::GridColumn(QStringLiteral("Code")),
                              ui::GridColumn(QStringLiteral("Description"), QString(), widthOf(QStringLiteral("Description")))};
    if (verifyDocket)
        out.append(yesNo("Verify Docket Number", QStringLiteral("Verify Docket #")));
    out.append(columns({"Notes", "Date Created", "Created By", "Last Updated", "Updated By"}));
    return out;
}

} // namespace

CodeTable CaseTypes()
{
    CodeTable c = typeTable("Case Types", "grdCaseTypes", "adoCaseTypes", "Case Types", typeColumns(true));
    core::RemoveSteps& r = c.list.removal;
    // the cases that carry the entry's code (none: the cases without a
    // type), looked for once the entry is read again
    const QString inUse = QStringLiteral("That Case Type is being used by at least one case.\nYou cannot remove it.");
    // Two statements are needed because an SQL comparison with = never matches Null, so cases
    // without a type have to be looked for separately. Both give the user the same text.
    r.rowGuards = {{CaseTypeInUseSql(true), inUse}, {CaseTypeInUseSql(false), inUse}};
    r.question = QStringLiteral("Are you sure you want to remove this case type definition?");

    core::TableDetailSpec& d = c.detail;
    d.claimField = QStringLiteral("Code");
    d.addCaption = QStringLiteral("New Detail");
    d.caption = core::TableDetailSpec::fixedCaption(QStringLiteral("Case Type Detail"));
    // The new row gets an empty string here, not Null. The default goes to the text field that is
    // not the claim field: Description here, Code in ClientTypes.
    d.addDefaults = [](db::Recordset& row) { row[u"Description"] = QString(); };
    d.missing = &core::ShowRowNotOnFile;
    return c;
}

// Differs from CaseTypes in more than its texts: it sets no row guards, claims by Description, and
// reports a missing row through ShowRereadError.
CodeTable ClientTypes()
{
    CodeTable c = typeTable("Client Types", "grdClientTypes", "adoClientTypes", "Client Types", typeColumns(false));
    core::RemoveSteps& r = c.list.removal;
    // the code the grid shows: frmClientTypeList adds it to the steps
    r.inUseMessage = cannotRemove(QStringLiteral("That Client Type is being used by at least one client."));
    r.question = QStringLiteral("Are you sure you want to remove this client type definition?");

    core::TableDetailSpec& d = c.detail;
    d.claimField = QStringLiteral("Description");
    d.addCaption = QStringLiteral("New Client Type Detail");
    d.caption = core::TableDetailSpec::fixedCaption(QStringLiteral("Client Type Detail"));
    d.addDefaults = [](db::Recordset& row) { row[u"Code"] = QString(); };
    d.missing = &core::ShowRereadError;
    return c;
}

} // namespace codetables
