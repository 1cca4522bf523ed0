/*
 * Lists the saved queries for the primary table of one report window and hands the chosen one to
 * that window. setReportWindow has to come before the list is shown, since it gives the context
 * that the filter and the detail windows use. Use builds both texts through ApplyQuery, writes
 * them into the report's request and closes the list. The request is fetched anew through the link
 * each time, because the report window can close while the list is open.
 */
#include "selectsort/frmCriteriaList.h"

#include "core/WindowParts.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"
#include "selectsort/QueryStore.h"
#include "selectsort/SelectionFormula.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace selectsort {

namespace {

// Shared by the starting query and listQuery, which each add their own condition; the grid's
// columns bear these names.
const QString kColumns = QStringLiteral("SELECT [ID], [Primary Table], [Description], [Permanent], [Created By], [Date Created], "
                                        "[Updated By], [Last Updated] FROM [Select and Sort Queries]");

void sayReportWindowGone()
{
    ui::MsgBox(QStringLiteral("The report window this list belongs to has been closed. Open the report again to use a query."),
               ui::vbInformation);
}

} // namespace

// The starting query asks for ID -1 because the primary table is not known yet. listQuery gives
// the real filter once setReportWindow has run.
frmCriteriaList::frmCriteriaList()
    : core::ListWindowBase(QStringLiteral("frmCriteriaList"), QStringLiteral("QueryData"),
                           kColumns + QStringLiteral(" WHERE [ID] = -1"), core::ControlDatabase::Query)
{
    setWindowTitle(QStringLiteral("Select and Sort Definitions"));
    grid()->setObjectName(QStringLiteral("QueryGrid"));
    grid()->setColumns({ui::GridColumn(QStringLiteral("ID"), QString(), 50),
                        ui::GridColumn(QStringLiteral("Primary Table"), QString(), 120),
                        ui::GridColumn(QStringLiteral("Description"), QString(), 220),
                        ui::GridColumn(QStringLiteral("Permanent"), QString(), 70)
                            .yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("(Not Set)")),
                        ui::GridColumn(QStringLiteral("Created By"), QString(), 90),
                        ui::GridColumn(QStringLiteral("Date Created"), QString(), 130),
                        ui::GridColumn(QStringLiteral("Updated By"), QString(), 90),
                        ui::GridColumn(QStringLiteral("Last Updated"), QString(), 130)});

    UseButton = core::MakeButton(this, QStringLiteral("&Use"), QStringLiteral("UseButton"));
    CloseButton = core::MakeButton(this, QStringLiteral("Close"), QStringLiteral("CloseButton"));
    // In a dialog, Enter can press an auto-default button while another control has the focus, so
    // both are switched off and Enter in the grid neither uses a query nor closes the list.
    UseButton->setAutoDefault(false);
    CloseButton->setAutoDefault(false);
    setCancelButton(CloseButton);
    connect(UseButton, &QPushButton::clicked, this, &frmCriteriaList::UseButton_Click);
    connect(CloseButton, &QPushButton::clicked, this, &frmCriteriaList::CloseButton_Click);

    auto* buttons = core::ButtonsAtRight({UseButton, CloseButton});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid(), 1);
    layout->addLayout(buttons);
    resize(760, 340);
    // The size is read after the resize, which makes 760 by 340 the smallest size as well.
    setMinimumSize(size());
}

void frmCriteriaList::setReportWindow(const reports::ReportWindowLink& reportWindow)
{
    report_ = reportWindow;
    const reports::ReportRequest* r = report_.request();
    // The table list is taken once and kept, so the filter does not depend on the report window
    // staying open. Without a request the primary table is empty.
    context_ = QueryContext::of(r ? r->Tables : QString());
}

// The one question mark is filled by the one value of listParameters, so the two must change
// together.
QString frmCriteriaList::listQuery() const { return kColumns + QStringLiteral(" WHERE [Primary Table] = ? ORDER BY [ID]"); }

db::Params frmCriteriaList::listParameters() const { return {db::Value(context_.primaryTable)}; }

void frmCriteriaList::AddEntry()
{
    core::ShowDetail(QueryDetailWindow(context_), grid(), core::OpenRequest::newRecord(), savedRow, true);
}

void frmCriteriaList::OpenEntry()
{
    // Opening needs a current row for currentId, whereas AddEntry works on an empty list too.
    if (!hasRows()) {
        core::ShowNoRecordsMessage();
        return;
    }
    core::ShowDetail(QueryDetailWindow(context_), grid(), core::OpenRequest::record(currentId()), savedRow, true);
}

void frmCriteriaList::RemoveEntry() { removeRow(QueryRemovalSteps()); }

void frmCriteriaList::UseButton_Click()
{
    if (!hasRows()) {
        ui::MsgBox(QStringLiteral("You must first create or click on a query row."), ui::vbInformation);
        grid()->setFocus();
        return;
    }
    const std::int32_t id = currentId();
    const reports::ReportRequest* before = report_.request();
    // Tested before ApplyQuery, so that nobody is asked for runtime values that no window can
    // take.
    if (!before) {
        sayReportWindowGone();
        return;
    }
    const std::optional<AppliedQuery> applied = ApplyQuery(id, context_.primaryTable, before->ReportTitle);
    // ApplyQuery has already told the user what failed; the list stays open for another try.
    if (!applied)
        return;
    // Runtime prompts may have let time pass, so the request is fetched again and the earlier
    // pointer is not written through.
    reports::ReportRequest* r = report_.request();
    if (!r) {
        sayReportWindowGone();
        return;
    }
    // The three values are set together, only after both texts are built, so a failed read leaves
    // the request as it was.
    r->QueryID = id;
    r->SelectInfo = applied->selectInfo;
    r->SortInfo = applied->sortInfo;
    unload();
}

void frmCriteriaList::CloseButton_Click()
{
    // Only the ID is reset; the two texts in the request are not touched. A report window that is
    // gone needs no message here, as nothing is being handed to it.
    if (reports::ReportRequest* r = report_.request())
        r->QueryID = 0;
    unload();
}

} // namespace selectsort
