/*
 * Builds a framed list of cases for a window: an Active Only box, a count and a grid, with queries
 * and texts taken from the Spec. refresh sets the query from the box and loads the cases of one
 * record; of the grid's three commands, two answer with a message and the middle one opens the
 * selected case.
 */
#include "reference/CasesFrame.h"

#include "clients/ClientHooks.h"
#include "core/DataControls.h"
#include "core/GridCommands.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace reference {

// spec is moved into spec_, so the body reads only spec_. source is kept by reference and must
// outlive this object.
CasesFrame::CasesFrame(QWidget* window, ui::DataSource& source, Spec spec)
    : QObject(window), source_(source), spec_(std::move(spec))
{
    frame = new QGroupBox(QStringLiteral("Cases "), window);
    activeOnly = new QCheckBox(QStringLiteral("Active Only"), frame);
    activeOnly->setObjectName(spec_.activeBoxName);
    activeOnly->setChecked(true);
    count = new QLabel(frame);
    count->setObjectName(QStringLiteral("lblCaseCount"));
    grid = new ui::DataGrid(frame);
    grid->setObjectName(QStringLiteral("grdCases"));
    grid->setDataSource(&source_);
    grid->setColumns(spec_.columns);
    auto* top = new QHBoxLayout;
    top->addWidget(activeOnly);
    top->addWidget(count, 1);
    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(top);
    layout->addWidget(grid, 1);

    core::SetupListControl(source_, core::ControlDatabase::Main, spec_.emptySql, window);
    // The true matches the box, which starts ticked.
    cases_ = new core::ChildGrid(grid, source_, spec_.sql(true), {}, this);
    core::SetGridCommands(grid, {[this] { ui::MsgBox(spec_.notFromHere[0], ui::vbInformation); }, [this] { openCase(); },
                                 [this] { ui::MsgBox(spec_.notFromHere[1], ui::vbInformation); }});
}

void CasesFrame::refresh(std::int32_t recordId)
{
    ui::WaitCursor hourglass;
    cases_->setQuery(spec_.sql(activeOnly->isChecked()));
    cases_->refresh(recordId);
    count->setText(spec_.countText.arg(source_.isOpen() ? source_.RecordCount() : 0));
}

// Keeps the query of the last refresh; a box changed since then is not read here.
void CasesFrame::requery() { cases_->refresh(); }

bool CasesFrame::hasRows() const { return cases_->hasRows(); }

void CasesFrame::openCase()
{
    if (!cases_->hasRows()) {
        core::ShowNoRecordsMessage();
        return;
    }
    const core::DetailWindowRef& caseWindow = clients::clientWindowHooks().caseWindow;
    if (!caseWindow)
        return; // no case window in this program
    // The client ID is read from grid column 1, so the columns in the Spec must keep it there.
    const int client = ui::CurrentValue(*grid, 1).toInt();
    cases_->open(caseWindow, false, core::OpenRequest().with(core::Parent::ClientID, client), spec_.parentSteps);
}

} // namespace reference
