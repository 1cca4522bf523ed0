/*
 * Builds a framed grid of logon sessions for one user or workstation and opens the chosen session.
 * The constructor connects source, grid and row reader, starting from `emptySql`; refresh with an
 * ID then reads that record's sessions. The ID is kept, because showSession passes it on as the
 * request's parent.
 */
#include "administration/SessionsGrid.h"

#include "administration/frmAccessMaint.h"
#include "core/ChildGrid.h"
#include "core/DataControls.h"
#include "core/GridCommands.h"
#include "core/Openers.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FormRegistry.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace administration {

// The grid is created inside frame_, so frame_ has to be declared before grid_ in the class:
// members are initialised in declaration order.
SessionsGrid::SessionsGrid(QWidget* window, const QString& controlName, const QString& gridName, const QString& emptySql,
                           QString sql, const QList<ui::GridColumn>& columns, core::Parent owner)
    : QObject(window), frame_(new QGroupBox(QStringLiteral("Access Log"), window)),
      source_(new ui::DataSource(controlName, window)), grid_(new ui::DataGrid(frame_)), owner_(owner)
{
    grid_->setObjectName(gridName);
    (new QVBoxLayout(frame_))->addWidget(grid_);
    grid_->setDataSource(source_);
    grid_->setColumns(columns);
    core::SetupListControl(*source_, core::ControlDatabase::Users, emptySql, this);
    rows_ = new core::ChildGrid(grid_, *source_, std::move(sql), {}, this);
    core::SetGridCommands(grid_, {{}, [this] { showSession(); }, {}});
}

void SessionsGrid::refresh(std::int32_t id)
{
    // refresh() without an ID leaves this as it is.
    ownerId_ = id;
    rows_->refresh(id);
}

void SessionsGrid::refresh() { rows_->refresh(); }

void SessionsGrid::showSession()
{
    core::OpenRequest request = core::OpenRequest::record(rows_->hasRows() ? rows_->currentId() : 0);
    // Both parents are set, but only the owner's kind carries the ID: for user 7 the request has
    // UserID 7 and WorkstationID 0.
    request.with(core::Parent::UserID, owner_ == core::Parent::UserID ? ownerId_ : 0)
        .with(core::Parent::WorkstationID, owner_ == core::Parent::WorkstationID ? ownerId_ : 0);
    ShowAccessDetail(request, rows_->hasRows());
}

void ShowAccessDetail(const core::OpenRequest& request, bool hasRows)
{
    // a view: a second request brings the open one forward as it stands
    core::DetailWindowRef window = core::windowRef<frmAccessMaint>();
    window.bringForwardWhenLoaded = true;
    int row = -1;
    core::ShowDetail(window, nullptr, request, row, hasRows);
}

} // namespace administration
