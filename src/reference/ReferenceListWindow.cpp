/*
 * Builds a list window from its spec and routes its actions. The filter box decides which of the
 * spec's queries listQuery returns, and a click on it refreshes the list. Adding and opening both
 * go through showDetail, while removing runs the spec's steps.
 */
#include "reference/ReferenceListWindow.h"

#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

// The base class is initialised before the members, so it reads spec before spec is moved into
// spec_.
ReferenceListWindow::ReferenceListWindow(const QString& name, ListSpec spec, core::DetailWindowRef detail)
    : core::ListWindowBase(name, spec.controlName, spec.emptySql), spec_(std::move(spec)), detail_(std::move(detail))
{
    setWindowTitle(spec_.caption);
    grid()->setObjectName(spec_.gridName);
    grid()->setColumns(spec_.columns);

    CloseButton = new QPushButton(QStringLiteral("Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    setDefaultButton(CloseButton);
    setCancelButton(CloseButton);
    connect(CloseButton, &QPushButton::clicked, this, [this] { unload(); });

    auto* layout = new QVBoxLayout(this);
    // Without an active query no box is made; filter_ stays null and listQuery returns listSql.
    if (!spec_.activeSql.isEmpty()) {
        filter_ = new QCheckBox(QStringLiteral("Active Only"), this);
        filter_->setObjectName(spec_.activeBoxName);
        filter_->setChecked(true);
        connect(filter_, &QCheckBox::clicked, this, &ReferenceListWindow::chkActive_Click);
        layout->addWidget(filter_);
    }
    layout->addWidget(grid(), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    resize(spec_.size);
    setMinimumSize(spec_.size);
}

QString ReferenceListWindow::listQuery() const
{
    return filter_ && filter_->isChecked() ? spec_.activeSql : spec_.listSql;
}

void ReferenceListWindow::chkActive_Click() { RefreshList(); }

void ReferenceListWindow::showDetail(bool addMode)
{
    // Adding works on an empty list; opening needs a row.
    if (!addMode && !hasRows()) {
        core::ShowNoRecordsMessage();
        return;
    }
    core::OpenRequest request = addMode ? core::OpenRequest::newRecord() : core::OpenRequest::record(currentId());
    core::ShowDetail(detail_, grid(), request, savedRow, addMode || hasRows());
}

void ReferenceListWindow::AddEntry() { showDetail(true); }

void ReferenceListWindow::OpenEntry() { showDetail(false); }

void ReferenceListWindow::RemoveEntry() { removeRow(spec_.removal); }

} // namespace reference
