/*
 * Lists the agencies waiting in Disqualifications_Queue and lets the user take one off the list.
 * The window starts on a query narrowed to queue ID -1, and its first activation asks for the real
 * list through RefreshQueueList. Adding and opening only show a message, so removal is the one
 * change made from here. ShowAgencyQueue brings up the form that the registry holds.
 */
#include "disqualifications/frmAgencyQueue.h"

#include "core/LayoutHelpers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QVBoxLayout>

namespace disqualifications {

namespace {

// Ends inside its WHERE clause, so callers can append either an AND condition or an ORDER BY. The
// left join keeps queue entries whose agency no longer exists; their agency columns come back
// Null.
const QString kSelect = QStringLiteral(
    "SELECT Disqualifications_Queue.ID, Agencies.ID AS Agency_ID, Agencies.Name, Agencies.[Address Line 1], "
    "Agencies.City, Agencies.State, Agencies.[Postal Code] FROM Disqualifications_Queue LEFT JOIN Agencies ON "
    "Disqualifications_Queue.Table_ID = Agencies.ID WHERE Disqualifications_Queue.Table_Name = 'Agencies'");

QList<ui::GridColumn> queueColumns()
{
    return {ui::GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 50),
            ui::GridColumn(QStringLiteral("Agency_ID"), QStringLiteral("Agency ID"), 70),
            ui::GridColumn(QStringLiteral("Name"), QStringLiteral("Name"), 220),
            ui::GridColumn(QStringLiteral("Address Line 1"), QStringLiteral("Address Line 1"), 180),
            ui::GridColumn(QStringLiteral("City"), QStringLiteral("City"), 120),
            ui::GridColumn(QStringLiteral("State"), QStringLiteral("State"), 50),
            ui::GridColumn(QStringLiteral("Postal Code"), QStringLiteral("Postal Code"), 90)};
}

} // namespace

frmAgencyQueue::frmAgencyQueue()
    : core::ListWindowBase(QStringLiteral("frmAgencyQueue"), QStringLiteral("adoAgencyQueue"),
                           kSelect + QStringLiteral(" AND Disqualifications_Queue.ID = -1"))
{
    setWindowTitle(QStringLiteral("Agency DIsqualification Rebuild Queue"));
    grdAgencies = grid();
    grdAgencies->setObjectName(QStringLiteral("grdAgencies"));
    grdAgencies->setColumns(queueColumns());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdAgencies);
    resize(820, 360);
    // The opening size, 820 by 360, is also the smallest the user can drag the window to.
    setMinimumSize(size());
}

QString frmAgencyQueue::listQuery() const
{
    // an entry whose agency is gone comes first, as it sorts on Null
    return kSelect + QStringLiteral(" ORDER BY CASE WHEN Agencies.Name IS NULL THEN 0 ELSE 1 END, Agencies.Name");
}

void frmAgencyQueue::onActivate()
{
    if (activated_)
        return;
    // Set before the focus and the refresh, so an activation arriving during either returns at
    // once.
    activated_ = true;
    grdAgencies->setFocus();
    RefreshQueueList();
}

void frmAgencyQueue::AddEntry()
{
    ui::MsgBox(QStringLiteral("To add agencies to the queue, use the Agencies option under File."),
               ui::vbOKOnly | ui::vbInformation);
}

void frmAgencyQueue::OpenEntry()
{
    ui::MsgBox(QStringLiteral("You cannot update Agency Queue entries in this list."), ui::vbOKOnly | ui::vbInformation);
}

void frmAgencyQueue::RemoveQueueEntry()
{
    // The table named is the queue, not Agencies: the grid shows columns of both, but only the
    // queue entry is to go.
    removeRow(core::RowRemovalSteps(QStringLiteral("Disqualifications_Queue"),
                                    QStringLiteral("Removing this entry will cancel rebuilding the agency's disqualification "
                                                   "list. \r\nAre you sure you want to remove agency entry?"),
                                    QStringLiteral("Could not remove agency queue entry. Remove cancelled.")));
}

void ShowAgencyQueue()
{
    ui::WaitCursor hourglass;
    ui::bringToFront(ui::form<frmAgencyQueue>());
}

} // namespace disqualifications
