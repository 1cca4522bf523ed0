/*
 * Lists the workstations and hands adding and opening to WorkstationMaint. The constructor takes
 * the grid made by the base window, names it and sets its columns, while the rows come from
 * listQuery.
 */
#include "administration/WorkstationList.h"

#include "administration/WorkstationMaint.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"

#include <QVBoxLayout>

namespace administration {

namespace {

// The first text of a column names a field and has to match it exactly. For the workstation name
// the second text differs from the field only by a trailing space, so the two are not
// interchangeable.
QList<ui::GridColumn> workstationColumns()
{
    const QString notSet = QStringLiteral("(Not Set)");
    QList<ui::GridColumn> columns{{QStringLiteral("ID"), QString(), 50},
                                  {QStringLiteral("Workstation Name"), QStringLiteral("Workstation Name "), 150}};
    for (const char* flag : {"Allow Access", "Active"})
        columns.append(ui::GridColumn(QString::fromLatin1(flag)).yesNo(QStringLiteral("Yes"), QStringLiteral("No"), notSet));
    for (const char* field : {"Notes", "Date Created", "Created By", "Last Updated", "Updated By"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    return columns;
}

} // namespace

// The query for ID -1 starts the list without rows, as in UserList.
WorkstationList::WorkstationList()
    : core::ListWindowBase(QStringLiteral("WorkstationList"), QStringLiteral("WorkstationData"),
                           QStringLiteral("SELECT * FROM [Application Workstation List] WHERE [ID] = -1"),
                           core::ControlDatabase::Users)
{
    setWindowTitle(QStringLiteral("Application Workstations"));
    WorkstationGrid = grid();
    WorkstationGrid->setObjectName(QStringLiteral("WorkstationGrid"));
    WorkstationGrid->setColumns(workstationColumns());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WorkstationGrid);
    resize(860, 320);
    // The starting size, 860 by 320, becomes the smallest one, so this has to follow the resize.
    setMinimumSize(size());
}

QString WorkstationList::listQuery() const
{
    // The star delivers each field that workstationColumns names; a narrower list of fields would
    // have to keep them all.
    return QStringLiteral("SELECT * FROM [Application Workstation List] ORDER BY [Workstation Name]");
}

// The argument tells adding (true) from opening the current row (false).
void WorkstationList::AddEntry() { showDetail<WorkstationMaint>(true); }

void WorkstationList::OpenEntry() { showDetail<WorkstationMaint>(false); }

void WorkstationList::RemoveEntry()
{
    removeRow(core::RowRemovalSteps(QStringLiteral("[Application Workstation List]"),
                                    QStringLiteral("Are you sure you want to delete this record?")));
}

} // namespace administration
