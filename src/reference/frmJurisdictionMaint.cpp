/*
 * Shows one jurisdiction type with a grid of the jurisdictions that belong to it. The base window
 * looks after the type's own fields, while a ChildGrid runs the grid's query and carries out add,
 * open and remove. RefreshJurisdictions is the common route for reading the grid: opening a record
 * and clicking the filter both go through it, and it ends by updating the count. Before that, the
 * grid stands on a query meant to return no rows.
 */
#include "reference/frmJurisdictionMaint.h"

#include "core/ChildGrid.h"
#include "core/DataControls.h"
#include "core/GridCommands.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"
#include "reference/Jurisdictions.h"
#include "reference/frmCourtMaint.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

namespace {

QList<ui::GridColumn> jurisdictionColumns()
{
    QList<ui::GridColumn> columns{{QStringLiteral("ID"), QString(), 2},
                                  {QStringLiteral("Office Name")},
                                  {QStringLiteral("Contact's Title"), QStringLiteral("Title")}};
    for (const char* field : {"Contact's Name", "County", "City", "State", "Address Line 1", "Address Line 2", "Postal Code",
                              "Phone Number", "Fax Number"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    // The third text keeps a flag that was never set apart from one that says No.
    columns.append(ui::GridColumn(QStringLiteral("Active")).yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Not Set")));
    for (const char* field : {"Date Created", "Created By", "Last Updated", "Updated By"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    return columns;
}

} // namespace

frmJurisdictionMaint::frmJurisdictionMaint()
    : core::TableDetailWindow(QStringLiteral("frmJurisdictionMaint"), JurisdictionTypeDetail())
{
    setWindowTitle(QStringLiteral("Jurisdiction Type Detail"));
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Text1 = lineBox("Text1", 30);
    QGroupBox* notes = nullptr;
    Text2 = notesBox("Text2", QStringLiteral("Notes "), notes);

    auto* frame = new QGroupBox(QStringLiteral("Jurisdictions "), this);
    chkActiveOnly = new QCheckBox(QStringLiteral("Active Only"), frame);
    chkActiveOnly->setObjectName(QStringLiteral("chkActiveOnly"));
    // Has to agree with the JurisdictionsOfTypeSql(true) given to the ChildGrid below, so that the
    // box and the initial query start with the same filter.
    chkActiveOnly->setChecked(true);
    lblJurisdictionCount = new QLabel(frame);
    lblJurisdictionCount->setObjectName(QStringLiteral("lblJurisdictionCount"));
    grdJurisdictions = new ui::DataGrid(frame);
    grdJurisdictions->setObjectName(QStringLiteral("grdJurisdictions"));
    grdJurisdictions->setDataSource(&adoJurisdictions);
    grdJurisdictions->setColumns(jurisdictionColumns());
    auto* frameLayout = new QVBoxLayout(frame);
    auto* frameTop = new QHBoxLayout;
    frameTop->addWidget(chkActiveOnly);
    frameTop->addWidget(lblJurisdictionCount, 1);
    frameLayout->addLayout(frameTop);
    frameLayout->addWidget(grdJurisdictions, 1);

    const core::Footer footer = makeFooter(Label4, QStringLiteral("Label4"), QStringLiteral("Last Updated"));

    bind(Text3, QStringLiteral("ID"));
    bind(Text1, QStringLiteral("Description"));
    bind(Text2, QStringLiteral("Notes"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(promptedGrid({{QStringLiteral("Database ID"), Text3}, {QStringLiteral("Description"), Text1}}));
    layout->addWidget(notes);
    layout->addWidget(frame, 1);
    core::AddFooterAcross(layout, footer);

    // The type's ID is not known until recordOpened, so the source starts with the table's columns
    // and an ID that no row is expected to have.
    core::SetupListControl(adoJurisdictions, core::ControlDatabase::Main,
                           QStringLiteral("SELECT * FROM Jurisdictions WHERE ID = -1"), this);
    jurisdictions_ = new core::ChildGrid(grdJurisdictions, adoJurisdictions, JurisdictionsOfTypeSql(true), {}, this);
    // The callbacks are told apart by position alone: add, open, remove.
    core::SetGridCommands(grdJurisdictions, {[this] { AddJurisdiction(); }, [this] { OpenJurisdiction(); },
                                             [this] { RemoveJurisdiction(); }});
    connect(chkActiveOnly, &QCheckBox::clicked, this, &frmJurisdictionMaint::RefreshJurisdictions);

    core::SetTabOrder({Text3, Text1, Text2, chkActiveOnly, grdJurisdictions, OkButton, CancelButton});
    resize(760, 560);
    finishControls();
}

void frmJurisdictionMaint::recordOpened() { RefreshJurisdictions(); }

// setQuery comes first because it chooses the SQL for the present state of the filter; refresh
// then reads it for the type in DataID(). The count is taken last, from the new rows. The
// hourglass object lives until the method returns and so covers all three steps.
void frmJurisdictionMaint::RefreshJurisdictions()
{
    ui::WaitCursor hourglass;
    jurisdictions_->setQuery(JurisdictionsOfTypeSql(chkActiveOnly->isChecked()));
    jurisdictions_->refresh(DataID());
    showCount();
}

// RecordCount() is asked only of an open source. A closed one counts as 0 and the label reads
// "(There are 0 jurisdictions displayed)".
void frmJurisdictionMaint::showCount()
{
    const long shown = adoJurisdictions.isOpen() ? adoJurisdictions.RecordCount() : 0;
    lblJurisdictionCount->setText(QStringLiteral("(There are %1 jurisdictions displayed)").arg(shown));
}

// Differs from OpenJurisdiction only in the flag: true for a new jurisdiction, false for an
// existing one. Both use the same detail window.
void frmJurisdictionMaint::AddJurisdiction() { jurisdictions_->open(core::windowRef<frmCourtMaint>(), true, {}); }

void frmJurisdictionMaint::OpenJurisdiction() { jurisdictions_->open(core::windowRef<frmCourtMaint>(), false, {}); }

// The grid is not read again from here, so the new count relies on remove() having updated the
// source. When it returns false, the label stays as it was.
void frmJurisdictionMaint::RemoveJurisdiction()
{
    if (jurisdictions_->remove(JurisdictionRemoval()))
        showCount();
}

} // namespace reference
