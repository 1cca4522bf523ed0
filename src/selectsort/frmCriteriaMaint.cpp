/*
 * Builds the query window in code and keeps three boxes bound to the query row through fields_,
 * while two ChildGrid objects show its lines by query ID. LoadRecord starts an entry and
 * OpenRecord claims and reads a stored query. Line commands then pass through openLine or
 * removeLine, which work for both grids. The context has to be set before these run, because the
 * primary table and the line editors' windows are taken from context_. Both grids are read again
 * whenever the window is activated.
 */
#include "selectsort/frmCriteriaMaint.h"

#include "core/ChildGrid.h"
#include "core/GridCommands.h"
#include "core/RereadError.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "selectsort/QueryStore.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selectsort {

namespace {

const QString kRecordSql = QStringLiteral("SELECT * FROM [Select and Sort Queries] WHERE [ID] = ?");
// The ID settles the order of lines sharing a number: two lines numbered 20 with IDs 9 and 7 come
// out as 7, then 9.
const QString kSelectSql = QStringLiteral("SELECT * FROM [Selection Criteria] WHERE [Query ID] = ? ORDER BY [Line Number], [ID]");
const QString kSortSql = QStringLiteral("SELECT * FROM [Sort Criteria] WHERE [Query ID] = ? ORDER BY [Line Number], [ID]");

// A null caption is passed on as an empty string and an omitted width as -1; GridColumn decides
// what to do with them.
ui::GridColumn column(const char* field, const char* caption = nullptr, int width = -1)
{
    return ui::GridColumn(QString::fromLatin1(field), caption ? QString::fromLatin1(caption) : QString(), width);
}

// Both grids append these after their own columns, so a change here shows in each.
QList<ui::GridColumn> stampColumns()
{
    return {column("Created By", nullptr, 80), column("Date Created", nullptr, 120), column("Updated By", nullptr, 80),
            column("Last Updated", nullptr, 120)};
}

ui::DataGrid* linesGrid(QWidget* parent, const char* name)
{
    auto* grid = new ui::DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    return grid;
}

QGroupBox* framed(QWidget* parent, const QString& caption, QWidget* grid)
{
    // The grid arrives as a child of the window; adding it to this frame's layout makes the frame
    // its parent and owner. Pointers such as SelectGrid stay valid.
    auto* frame = new QGroupBox(caption, parent);
    (new QVBoxLayout(frame))->addWidget(grid);
    return frame;
}

} // namespace

// The widgets are made first because the data sources, bindings, grid commands and layouts below
// all take pointers to them.
frmCriteriaMaint::frmCriteriaMaint()
    : core::DetailWindowBase(QStringLiteral("frmCriteriaMaint"), QStringLiteral("Select and Sort Queries"), kStamps,
                             QStringLiteral("QueryData"))
{
    setWindowTitle(QStringLiteral("Select and Sort Criteria"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Check1 = new QCheckBox(QStringLiteral("Keep this Query Permanently"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    // The ID is for reading only: the box is disabled and is left out of the tab order below.
    Text2->setEnabled(false);
    Text2->setMaximumWidth(90);
    SelectGrid = linesGrid(this, "SelectGrid");
    SortGrid = linesGrid(this, "SortGrid");
    makeOkCancel(this);

    SelectGrid->setDataSource(&SelectData);
    QList<ui::GridColumn> selectColumns = {
        column("ID", "ID", 45),
        column("Line Number", "Line", 40),
        column("Open Parentheses", " ", 25),
        column("Table Name", nullptr, 120),
        column("Field Name", nullptr, 120),
        column("Comparison Operator", "Operator", 60),
        column("Value", nullptr, 120),
        column("Get Value at Runtime", nullptr, 80)
            .yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("(Not Set)")),
        column("Runtime Value Prompt", nullptr, 140),
        column("Close Parentheses", " ", 25),
        column("Connector", nullptr, 60),
    };
    SelectGrid->setColumns(selectColumns + stampColumns());
    SortGrid->setDataSource(&SortData);
    QList<ui::GridColumn> sortColumns = {column("ID", "ID", 45), column("Line Number", "Line", 40),
                                         column("Table Name", nullptr, 120), column("Field Name", nullptr, 120),
                                         column("Ascending or Descending", "A/D?", 45)};
    SortGrid->setColumns(sortColumns + stampColumns());

    setOkCancel(OkButton, CancelButton);
    setDefaultButton(OkButton);
    disableOkWhenReadOnly();
    // This is set-up with an ID of -1, not the query being edited; OpenRecord reads the wanted row
    // through kRecordSql. The two line lists are set up the same way and get their query's ID in
    // refreshLines.
    setUpRecord(QStringLiteral("SELECT * FROM [Select and Sort Queries] WHERE [ID] = -1"), core::ControlDatabase::Query);
    core::SetupListControl(SelectData, core::ControlDatabase::Query,
                           QStringLiteral("SELECT * FROM [Selection Criteria] WHERE [ID] = -1"), this);
    core::SetupListControl(SortData, core::ControlDatabase::Query,
                           QStringLiteral("SELECT * FROM [Sort Criteria] WHERE [ID] = -1"), this);
    ignoreDataErrors({});
    fields_.bind(Text1, QStringLiteral("Description"));
    fields_.bind(Check1, QStringLiteral("Permanent"));
    fields_.bind(Text2, QStringLiteral("ID"));
    // textEdited is emitted for the user's typing and not for setText, so filling the box from the
    // record does not start the correction.
    connect(Text1, &QLineEdit::textEdited, this, [this] { core::ProperCaseText(Text1); });

    // a new query goes with the lines added to it meanwhile
    edit_.setCreatedRowDependents([](db::Connection& c, std::int32_t id) { DeleteQueryLines(c, id); });

    // The single parameter of each SQL text is the query ID, which refreshLines supplies.
    selects_ = new core::ChildGrid(SelectGrid, SelectData, kSelectSql, {}, this);
    sorts_ = new core::ChildGrid(SortGrid, SortData, kSortSql, {}, this);
    // The callbacks stand in the order add, open, remove. They have the same type, so a swapped
    // pair would still compile.
    core::SetGridCommands(SelectGrid, {[this] { AddSelect(); }, [this] { UpdateSelect(); }, [this] { RemoveItSelect(); }});
    core::SetGridCommands(SortGrid, {[this] { AddSort(); }, [this] { UpdateSort(); }, [this] { RemoveItSort(); }});

    auto* fields = new QGridLayout;
    auto prompt = [this](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, this);
        // The buddy is what makes the mnemonic work: Alt+D on "&Description" moves the focus to
        // Text1.
        label->setBuddy(buddy);
        return label;
    };
    fields->addWidget(prompt(QStringLiteral("&Description"), Text1), 0, 0);
    fields->addWidget(Text1, 0, 1);
    fields->addWidget(prompt(QStringLiteral("Database ID"), Text2), 0, 2);
    fields->addWidget(Text2, 0, 3);
    fields->addWidget(Check1, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addSpacing(12);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // The stretch factors 3 and 2 share out the height left below the top row: of 500 pixels the
    // selection frame gets about 300 and the sort frame about 200.
    layout->addWidget(framed(this, QStringLiteral("Selection Criteria"), SelectGrid), 3);
    layout->addWidget(framed(this, QStringLiteral("Sort Criteria"), SortGrid), 2);
    core::SetTabOrder({Text1, Check1, SelectGrid, SortGrid, OkButton, CancelButton});
    resize(900, 560);
    setMinimumSize(640, 420);
}

void frmCriteriaMaint::LoadRecord()
{
    // The name is copied so that the callback holds its own value and does not reach back into the
    // window.
    const QString primary = context_.primaryTable;
    openEntry([primary](db::Recordset& rs) { rs[u"Primary Table"] = primary; });
}

// Returning false leaves the grids unread; they are filled once useAccess has accepted the outcome
// of the claim.
bool frmCriteriaMaint::OpenRecord()
{
    const auto access = edit_.openClaimOnly(DataID(), kRecordSql, QStringLiteral("Description"));
    // A missing row gets its own message first, but the outcome still goes to useAccess, which
    // decides whether the window goes on.
    if (access == core::DetailWindowSession::Access::Missing)
        core::ShowRereadError(DataID());
    if (!useAccess(access))
        return false;
    refreshLines();
    return true;
}

void frmCriteriaMaint::Activated() { refreshLines(); }

void frmCriteriaMaint::refreshLines()
{
    selects_->refresh(DataID());
    sorts_->refresh(DataID());
}

void frmCriteriaMaint::openLine(core::ChildGrid* lines, const core::DetailWindowRef& window, bool addMode)
{
    // The query's ID travels with the request as the parent, which ties an added line to this
    // query.
    core::OpenRequest request;
    request.with(core::Parent::QueryID, DataID());
    lines->open(window, addMode, request);
}

// The window description is built from context_ at each call, so a later setContext applies to the
// next line opened.
void frmCriteriaMaint::AddSelect() { openLine(selects_, SelectionLineWindow(context_), true); }
void frmCriteriaMaint::UpdateSelect() { openLine(selects_, SelectionLineWindow(context_), false); }
void frmCriteriaMaint::AddSort() { openLine(sorts_, SortLineWindow(context_), true); }
void frmCriteriaMaint::UpdateSort() { openLine(sorts_, SortLineWindow(context_), false); }

// Works for both grids; the flag picks the removal steps and has to match the grid passed in. When
// remove returns false, the window's mode is left as it was.
void frmCriteriaMaint::removeLine(core::ChildGrid* lines, bool selection)
{
    if (!lines->remove(LineRemovalSteps(selection ? LineKind::Selection : LineKind::Sort)))
        return;
    // a line removed: the new query is one to keep (Cancel leaves it, OK
    // stamps it as updated)
    if (AddMode()) {
        // The request is changed in a copy, so it takes effect only when it is set back. The mode
        // and the created row are handled separately: clearing addMode alone would not tell edit_
        // to keep the row.
        core::OpenRequest r = openRequest();
        r.addMode = false;
        setOpenRequest(r);
        edit_.keepCreatedRow();
    }
}

void frmCriteriaMaint::RemoveItSelect() { removeLine(selects_, true); }
void frmCriteriaMaint::RemoveItSort() { removeLine(sorts_, false); }

} // namespace selectsort
