/*
 * Lets the user edit one case type and shows the cases that carry its code in a grid below.
 * Opening a record sets up the file-number controls and loads the grid; the check box above the
 * grid loads it again with the other filter. Each activation repeats the last query, so work done
 * in a case window shows on return. Every load or requery is followed by showCount, because the
 * label doesn't follow the grid by itself. Cases open through a hook that another module supplies.
 */
#include "codetables/frmCaseTypeMaint.h"

#include "clients/ClientHooks.h"
#include "codetables/CodeLetterBox.h"
#include "codetables/CodeTables.h"
#include "codetables/FileNumberControls.h"
#include "codetables/TypeCodes.h"
#include "codetables/TypeRowsGrid.h"
#include "core/TabOrder.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace codetables {

namespace {

// The first two positions are fixed: OpenCaseEntry reads the case from column 0 and its client
// from column 1 by number. New fields belong after them.
QList<ui::GridColumn> caseColumns()
{
    QList<ui::GridColumn> columns{{QStringLiteral("ID"), QString(), 2},
                                  {QStringLiteral("People ID"), QStringLiteral("Client ID")}};
    for (const char* field :
         {"Last Name", "First Name", "Docket Number", "File Number", "Hours Assigned", "Referred By", "Date Referred",
          "Date Completed", "Assigned Completion", "Continuance Date", "Registration Date", "Completion Code", "Availability"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    // The amounts form a loop of their own because they are the columns shown as money. Moving a
    // name between the loops changes its format as well as its place.
    for (const char* field : {"Total Fee", "Total Restitution", "Fee Balance Due", "Restitution Balance Due"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)).asMoney());
    for (const char* field :
         {"Interviewer", "Jail Time", "Probation Officer", "Notes", "Date Created", "Created By", "Last Updated", "Updated By",
          "Next Scheduled Visit", "Sentencing Type ID", "Alert_Message", "Probation_Officer_ID"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    return columns;
}

} // namespace

frmCaseTypeMaint::frmCaseTypeMaint() : core::TableDetailWindow(QStringLiteral("frmCaseTypeMaint"), CaseTypes().detail)
{
    setWindowTitle(QStringLiteral("Case Type Detail"));
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Text4 = lineBox("Text4", 1);
    Text1 = lineBox("Text1", 30);
    Check1 = new QCheckBox(QStringLiteral("Verify Docket Number?"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    // The lambda reads the code box whenever it is called, so the controls work with the letter as
    // it stands then and not with the one present at construction.
    fileNumbers = new FileNumberControls(this, [this] { return Text4->text(); });
    auto* fields = new QGridLayout;
    addPrompted(fields, 0, 0, QStringLiteral("Database ID"), Text3);
    addPrompted(fields, 1, 0, QStringLiteral("Code"), Text4);
    addPrompted(fields, 2, 0, QStringLiteral("Description"), Text1, 2);
    fields->addWidget(Check1, 3, 1, 1, 2);
    fields->addWidget(fileNumbers->frmFileNumberInfo, 0, 3, 4, 1);
    fields->setColumnStretch(2, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);
    QGroupBox* frameText2 = nullptr;
    Text2 = notesBox("Text2", QStringLiteral("Notes "), frameText2);
    whole->addWidget(frameText2, 0);

    auto* frame = new QGroupBox(QStringLiteral("Cases "), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    chkActiveOnly = new QCheckBox(QStringLiteral("Active Only"), frame);
    chkActiveOnly->setObjectName(QStringLiteral("chkActiveOnly"));
    chkActiveOnly->setChecked(true);
    lblCaseCount = new QLabel(frame);
    lblCaseCount->setObjectName(QStringLiteral("lblCaseCount"));
    grdCases = new ui::DataGrid(frame);
    grdCases->setObjectName(QStringLiteral("grdCases"));
    // The grid starts on a query meant to return no rows, as no record is open yet. The two
    // refusal texts are in the order of the Refusals struct: add, then remove.
    cases_ = new TypeRowsGrid(
        grdCases, QStringLiteral("adoCases"), CaseGridEmptySql(),
        {QStringLiteral("You cannot add cases from this list."), QStringLiteral("You cannot remove cases from here.")},
        [this] { OpenCaseEntry(); }, this);
    grdCases->setColumns(caseColumns());
    // The client's ID is hidden from the user but has to stay in the grid, since OpenCaseEntry
    // passes it on with the case.
    grdCases->setColumnHidden(1, true);
    auto* frameLayout = new QVBoxLayout(frame);
    auto* frameTop = new QHBoxLayout;
    frameTop->addWidget(chkActiveOnly);
    frameTop->addWidget(lblCaseCount, 1);
    frameLayout->addLayout(frameTop);
    frameLayout->addWidget(grdCases, 1);
    whole->addWidget(frame, 1);
    addFooter(whole, Label4);

    bind(Text3, QStringLiteral("ID"));
    bind(Text4, QStringLiteral("Code"));
    bind(Text1, QStringLiteral("Description"));
    bind(Check1, QStringLiteral("Verify Docket Number"));
    bind(Text2, QStringLiteral("Notes"));
    bind(fileNumbers->chkAutoAssign, QStringLiteral("Auto_Assign_File_Number"));
    bind(fileNumbers->Text5, QStringLiteral("Last_File_Number_Assigned"));

    WatchCodeLetter(this, Text4, QStringLiteral("Case Types"));
    // clicked comes from the user's action and not from setChecked, so setting the box in code
    // does not reload the grid. Such code has to call LoadCaseGrid itself.
    connect(chkActiveOnly, &QCheckBox::clicked, this, &frmCaseTypeMaint::LoadCaseGrid);
    core::SetTabOrder({Text3, Text4, Text1, Check1, fileNumbers->chkAutoAssign, fileNumbers->Text5, Text2, chkActiveOnly,
                       grdCases, OkButton, CancelButton});
    fileNumbers->showForInstallation();
    resize(860, 600);
    finishControls();
}

void frmCaseTypeMaint::recordOpened()
{
    fileNumbers->SetFileNumberControls();
    LoadCaseGrid();
}

// Picks one of three queries. Without a current row the grid is emptied; a Null code takes the
// statement without a parameter; any other code is passed as the parameter. The "Active Only" box
// applies to the last two.
void frmCaseTypeMaint::LoadCaseGrid()
{
    db::Recordset* row = edit_.recordset();
    if (!row || row->Eof()) {
        cases_->load(CaseGridEmptySql(), {});
    } else {
        // Read from the row and not from Text4, because a line edit can't tell Null from an empty
        // string, and the choice below depends on that difference.
        const db::Value code = row->Fields(u"Code").value();
        const bool activeOnly = chkActiveOnly->isChecked();
        if (code.isNull())
            cases_->load(CaseGridSql(false, activeOnly), {});
        else
            cases_->load(CaseGridSql(true, activeOnly), {code});
    }
    showCount();
}

// Does nothing once Cancel was pressed, which spares a query for a window that is being given up.
// Otherwise requery repeats the statement LoadCaseGrid last chose, so the filter stays as it was.
void frmCaseTypeMaint::Activated()
{
    if (cancelPressed())
        return;
    cases_->requery();
    showCount();
}

void frmCaseTypeMaint::showCount() { lblCaseCount->setText(QStringLiteral("(There are %1 displayed)").arg(cases_->rows())); }

void frmCaseTypeMaint::OpenCaseEntry()
{
    // The hook may be empty, and then Space and a double-click have no effect.
    const core::DetailWindowRef& caseWindow = clients::clientWindowHooks().caseWindow;
    if (!caseWindow)
        return;
    int row = 0;
    // Both numbers come from the chosen row: for case 57 of client 12 the request is record 57
    // with ClientID 12. With no chosen row both are 0, and the last argument tells ShowDetail
    // whether the grid has rows at all.
    core::ShowDetail(caseWindow, grdCases,
                     core::OpenRequest::record(cases_->currentNumber(0)).with(core::Parent::ClientID, cases_->currentNumber(1)),
                     row, cases_->rows() > 0);
}

} // namespace codetables
