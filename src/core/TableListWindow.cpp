/*
 * Builds a table's list window from its spec and passes the user's actions on to the base and the
 * detail window. The constructor lays out the grid with an optional filter and Close button;
 * listQuery then picks the SQL from the filter's state each time it is asked. Adding and opening
 * share showDetail, while removal runs the steps that removalSteps returns.
 */
#include "core/TableListWindow.h"

#include "core/WindowParts.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace core {

// The base takes its strings from `spec` before the move into spec_, as bases are initialised
// before members; the body must therefore use spec_.
TableListWindow::TableListWindow(const QString& name, TableListSpec spec, core::DetailWindowRef detail)
    : core::ListWindowBase(name, spec.controlName, spec.emptySql), spec_(std::move(spec)), detail_(std::move(detail))
{
    setWindowTitle(spec_.caption);
    grid()->setObjectName(spec_.gridName);
    grid()->setColumns(spec_.columns);

    if (spec_.closeButton) {
        CloseButton = new QPushButton(QStringLiteral("Close"), this);
        CloseButton->setObjectName(QStringLiteral("CloseButton"));
        // no default button: Enter in the grid starts nothing
        if (spec_.escapeCloses)
            setCancelButton(CloseButton);
        connect(CloseButton, &QPushButton::clicked, this, [this] { unload(); });
    }

    auto* layout = new QVBoxLayout(this);
    if (!spec_.activeSql.isEmpty() && spec_.filterOptions) {
        optAll = new QRadioButton(QStringLiteral("Show All"), this);
        optAll->setObjectName(QStringLiteral("optAll"));
        optActive = new QRadioButton(QStringLiteral("Active Only"), this);
        optActive->setObjectName(QStringLiteral("optActive"));
        // The handlers hang on clicked, which setChecked does not emit, so choosing the initial
        // filter reads no list during construction.
        optActive->setChecked(true);
        for (QRadioButton* option : {optActive, optAll})
            connect(option, &QRadioButton::clicked, this, &TableListWindow::chkActive_Click);
        auto* options = new QHBoxLayout;
        options->addWidget(optActive);
        options->addWidget(optAll);
        options->addStretch(1);
        layout->addLayout(options);
        // Tab runs from optAll to optActive to the grid, although optActive stands first in the
        // row.
        setTabOrder(optAll, optActive);
        setTabOrder(optActive, grid());
    } else if (!spec_.activeSql.isEmpty()) {
        filter_ = new QCheckBox(QStringLiteral("Active Only"), this);
        filter_->setObjectName(spec_.activeBoxName);
        filter_->setChecked(true);
        connect(filter_, &QCheckBox::clicked, this, &TableListWindow::chkActive_Click);
        layout->addWidget(filter_);
    }
    layout->addWidget(grid(), 1);
    if (CloseButton) {
        auto* buttons = core::ButtonsAtRight({CloseButton});
        layout->addLayout(buttons);
    }
    resize(spec_.size);
    setMinimumSize(spec_.size);
}

QString TableListWindow::listQuery() const
{
    // At most one kind of filter exists. Without either, both pointers are null and the full list
    // is used.
    const bool activeOnly = (filter_ && filter_->isChecked()) || (optActive && optActive->isChecked());
    return activeOnly ? spec_.activeSql : spec_.listSql;
}

void TableListWindow::chkActive_Click() { RefreshList(); }

void TableListWindow::showDetail(bool addMode)
{
    // Opening needs a current row for currentId(); adding does not, so it also works on an empty
    // list.
    if (!addMode && !hasRows()) {
        core::ShowNoRecordsMessage();
        return;
    }
    core::OpenRequest request = addMode ? core::OpenRequest::newRecord() : core::OpenRequest::record(currentId());
    core::ShowDetail(detail_, grid(), request, savedRow, addMode || hasRows());
    if (spec_.refreshAfterOpening)
        RefreshList();
}

void TableListWindow::AddEntry() { showDetail(true); }

void TableListWindow::OpenEntry() { showDetail(false); }

// Going through the virtual removalSteps() lets a derived window adjust the steps for the chosen
// row.
void TableListWindow::RemoveEntry() { removeRow(removalSteps()); }

} // namespace core
