/*
 * Supplies the settings of the notice list, its detail window and the removal as objects for the
 * shared code in core; no query runs here. Both list queries are built on the join in kNotices,
 * and the list specification carries the steps that NoticeRemoval returns.
 */
#include "notices/NoticeList.h"

#include "platform/db/Recordset.h"

namespace notices {

namespace {

// The inner join leaves out a notice whose type has no row in [Notice Types]. The type's name
// needs its alias because the notice columns already include a Name, the client's.
const QString kNotices = QStringLiteral(
    "SELECT [Mail Merge Notices].*, [Notice Types].[Name] AS Notice_Type_Name FROM [Mail Merge Notices] INNER JOIN "
    "[Notice Types] ON [Mail Merge Notices].[Notice Type ID] = [Notice Types].ID");

} // namespace

core::RemoveSteps NoticeRemoval()
{
    core::RemoveSteps steps = core::RowRemovalSteps(
        QStringLiteral("[Mail Merge Notices]"), QStringLiteral("Are you sure you want to remove this notice?"),
        QStringLiteral("That notice appears to be in use elsewhere. Try again later."));
    steps.askAfterReread = true;
    return steps;
}

core::TableListSpec NoticeListSpec()
{
    core::TableListSpec s;
    s.caption = QStringLiteral("Mail Merge Notices List");
    s.gridName = QStringLiteral("grdNotices");
    s.controlName = QStringLiteral("adoNotices");
    // Selects the same columns as listSql, so the grid's columns fit before and after loading; the
    // ID test is there to select no rows.
    s.emptySql = kNotices + QStringLiteral(" WHERE [Mail Merge Notices].ID = -1 ORDER BY [Sort Name]");
    // NULLS FIRST puts notices without a sort name at the top, whatever the database's own default
    // is.
    s.listSql = kNotices + QStringLiteral(" ORDER BY [Sort Name] NULLS FIRST");
    // The first string must name a column of the kNotices result: Notice_Type_Name is the alias
    // there, the others are columns of [Mail Merge Notices].
    s.columns = {{QStringLiteral("ID"), QString(), 3},
                 {QStringLiteral("Notice_Type_Name"), QStringLiteral("Notice Type"), 101},
                 {QStringLiteral("Notice Date"), QString(), 80},
                 {QStringLiteral("Docket Number"), QString(), 116},
                 {QStringLiteral("Name"), QStringLiteral("Client"), 169},
                 {QStringLiteral("Address Line 1"), QString(), 153},
                 {QStringLiteral("Address Line 2"), QString(), 146},
                 {QStringLiteral("Address Line 3"), QString(), 146},
                 {QStringLiteral("Referred By"), QString(), 134},
                 {QStringLiteral("Date Referred"), QString(), 102},
                 {QStringLiteral("Hours Assigned"), QStringLiteral("Hours"), 49},
                 {QStringLiteral("Date Completed"), QString(), 116},
                 {QStringLiteral("Date Sent"), QString(), 116},
                 {QStringLiteral("Date Created"), QString(), 162},
                 {QStringLiteral("Created By"), QString(), 151},
                 {QStringLiteral("Last Updated"), QString(), 163},
                 {QStringLiteral("Updated By"), QString(), 155}};
    s.removal = NoticeRemoval();
    s.size = QSize(900, 480);
    return s;
}

core::TableDetailSpec NoticeDetailSpec()
{
    core::TableDetailSpec s = core::TableDetailSpec::ofTable(QStringLiteral("[Mail Merge Notices]"), QStringLiteral("Name"),
                                                             core::DetailWindowBase::kStamps);
    s.addCaption = QStringLiteral("New Detail for Notice");
    // This caption is built from the record's ID, while addCaption is fixed text.
    s.caption = core::TableDetailSpec::captionOf(QStringLiteral("Notice Detail for "), QStringLiteral("ID"));
    return s;
}

} // namespace notices
