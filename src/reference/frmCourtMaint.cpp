/*
 * Builds the detail window for one jurisdiction record and adds no behaviour beyond its
 * constructor; the base window works from the bindings made here. Controls are created first, then
 * bound to their columns, then placed in a four-column grid, with finishControls as the last step.
 * The audit stamps are handled separately, with their bindings and footer order spelled out.
 */
#include "reference/frmCourtMaint.h"

#include "core/TabOrder.h"
#include "platform/ui/DataCombo.h"
#include "reference/Jurisdictions.h"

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

frmCourtMaint::frmCourtMaint() : core::TableDetailWindow(QStringLiteral("frmCourtMaint"), JurisdictionDetail())
{
    setWindowTitle(QStringLiteral("Jurisdiction Detail"));
    lineBoxes({{Text3, "Text3", 10},
               {Text1, "Text1", 40},
               {Text2, "Text2", 40},
               {Text9, "Text9", 15},
               {Text8, "Text8", 40},
               {Text15, "Text15", 15},
               {Text16, "Text16", 15}});
    Text3->setEnabled(false);
    DataCombo1 = comboBox("DataCombo1");
    DataCombo2 = comboBox("DataCombo2");
    lineBoxes(
        {{Text14, "Text14", 30}, {Text13, "Text13", 30}, {Text10, "Text10", 50}, {Text12, "Text12", 20}, {Text11, "Text11", 30}});
    dcCounty = comboBox("dcCounty");
    // Editable, so a county that is not in the list can be typed. A Qt combo box has a line edit
    // only while it is editable, so the length limit has to be set after this call.
    dcCounty->setEditable(true);
    dcCounty->lineEdit()->setMaxLength(30);
    chkActive = new QCheckBox(QStringLiteral("Active?"), this);
    chkActive->setObjectName(QStringLiteral("chkActive"));
    QGroupBox* notes = nullptr;
    Text4 = notesBox("Text4", QStringLiteral("Notes"), notes);
    // the stamps bound below in their own order, not the table's
    const core::Footer footer = core::MakeFooter(this, Label1, QStringLiteral("Label1"));
    // core::MakeFooter returns the buttons in the footer, so the inherited pointers are set by
    // hand; the tab order below reads them.
    OkButton = footer.ok;
    CancelButton = footer.cancel;

    bind(Text3, QStringLiteral("ID"));
    bind(Text1, QStringLiteral("Office Name"));
    bind(Text2, QStringLiteral("Sort Name"));
    bind(Text9, QStringLiteral("Contact's Title"));
    bind(Text8, QStringLiteral("Contact's Name"));
    bind(Text15, QStringLiteral("Phone Number"));
    bind(Text16, QStringLiteral("Fax Number"));
    bind(DataCombo1, QStringLiteral("Type"));
    bind(DataCombo2, QStringLiteral("Country ID"));
    bind(Text14, QStringLiteral("Address Line 1"));
    bind(Text13, QStringLiteral("Address Line 2"));
    bind(Text10, QStringLiteral("Postal Code"));
    bind(Text12, QStringLiteral("City"));
    bind(Text11, QStringLiteral("State"));
    bindUnbound(dcCounty, QStringLiteral("County"));
    bind(chkActive, QStringLiteral("Active"));
    bind(Text4, QStringLiteral("Notes"));
    // Paired with Label1 by index, so Label1[2] shows Last Updated. Date Created comes first here,
    // whereas the charge window's labels start with Created By.
    const char* audit[] = {"Date Created", "Created By", "Last Updated", "Updated By"};
    for (int i = 0; i < 4; ++i)
        bind(Label1[i], QString::fromLatin1(audit[i]));

    // Columns 0 and 2 hold prompts, 1 and 3 the boxes. A final argument of 3 spreads a box over
    // columns 1 to 3, as for Office Name; without it the box stays in one column and leaves room
    // for a second pair in the row.
    auto* grid = new QGridLayout;
    addPrompted(grid, 0, 0, QStringLiteral("Database ID"), Text3);
    addPrompted(grid, 1, 0, QStringLiteral("Office Name"), Text1, 3);
    addPrompted(grid, 2, 0, QStringLiteral("Sort Name"), Text2, 3);
    addPrompted(grid, 3, 0, QStringLiteral("Contact's Title"), Text9);
    addPrompted(grid, 3, 2, QStringLiteral("Contact's Name"), Text8);
    addPrompted(grid, 4, 0, QStringLiteral("Contact's Phone"), Text15);
    addPrompted(grid, 4, 2, QStringLiteral("Contact's Fax"), Text16);
    addPrompted(grid, 5, 0, QStringLiteral("Type"), DataCombo1);
    addPrompted(grid, 5, 2, QStringLiteral("Country"), DataCombo2);
    addPrompted(grid, 6, 0, QStringLiteral("Address Line 1"), Text14, 3);
    addPrompted(grid, 7, 0, QStringLiteral("Address Line 2"), Text13, 3);
    addPrompted(grid, 8, 0, QStringLiteral("Postal Code"), Text10);
    // City and State share one prompt, whose buddy is City. The two boxes sit in a nested row
    // across columns 1 to 3 and divide it two to one, so 300 pixels become roughly 200 and 100.
    auto* cityPrompt = new QLabel(QStringLiteral("City/State"), this);
    cityPrompt->setBuddy(Text12);
    grid->addWidget(cityPrompt, 9, 0);
    auto* cityState = new QHBoxLayout;
    cityState->addWidget(Text12, 2);
    cityState->addWidget(Text11, 1);
    grid->addLayout(cityState, 9, 1, 1, 3);
    addPrompted(grid, 10, 0, QStringLiteral("County"), dcCounty);
    // The check box brings its own caption, so it goes straight into a box column without a
    // prompt.
    grid->addWidget(chkActive, 10, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(notes, 1);
    core::AddFooterAcross(layout, footer, {0, 1, 2, 3});

    // Follows the rows on screen from left to right, then the notes and the buttons. A control
    // added to the grid needs its place in this list too.
    core::SetTabOrder({Text3, Text1, Text2, Text9, Text8, Text15, Text16, DataCombo1, DataCombo2, Text14, Text13, Text10,
                       Text12, Text11, dcCounty, chkActive, Text4, OkButton, CancelButton});
    resize(620, 560);
    finishControls();
}

} // namespace reference
