/*
 * Builds the detail window for one office location record and adds no behaviour beyond its
 * constructor. Controls are created, bound to their columns and laid out in that order, and the
 * base window works from those bindings. finishControls closes the setup.
 */
#include "reference/frmOfficeLocationMaint.h"

#include "core/TabOrder.h"
#include "platform/ui/DataCombo.h"
#include "reference/ReferenceTables.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reference {

frmOfficeLocationMaint::frmOfficeLocationMaint()
    : core::TableDetailWindow(QStringLiteral("frmOfficeLocationMaint"), OfficeLocationDetail())
{
    setWindowTitle(QStringLiteral("Office Location Detail"));
    // The number is the most characters a box accepts. Text3 has none because it is disabled and
    // just shows the record's ID.
    lineBoxes({{Text3, "Text3"}, {Text1, "Text1", 40}});
    Text3->setEnabled(false);
    DataCombo1 = comboBox("DataCombo1");
    // the postal code's length is the column's width
    lineBoxes({{Text4, "Text4", 30},
               {Text5, "Text5", 30},
               {Text10, "Text10", 9},
               {Text12, "Text12", 20},
               {Text11, "Text11", 2},
               {Text6, "Text6", 15}});
    QGroupBox* notes = nullptr;
    Text2 = notesBox("Text2", QStringLiteral("Notes "), notes);
    const core::Footer footer = makeFooter(Label4);

    bind({{Text3, "ID"},
          {Text1, "Location_Name"},
          {DataCombo1, "Country_ID"},
          {Text4, "Address_Line_1"},
          {Text5, "Address_Line_2"},
          {Text10, "Postal_Code"},
          {Text12, "City"},
          {Text11, "State"},
          {Text6, "Phone_Number"},
          {Text2, "Notes"}});

    // These five prompts take rows 0 to 4, which is why the rows added by hand below are numbered
    // 5 and 6. Another prompt in this list means moving both numbers down by one.
    QGridLayout* grid = promptedGrid({{QStringLiteral("Database ID"), Text3},
                                      {QStringLiteral("Office Name"), Text1},
                                      {QStringLiteral("Country"), DataCombo1},
                                      {QStringLiteral("Address Line 1"), Text4},
                                      {QStringLiteral("Address Line 2"), Text5}});
    auto* zipPrompt = new QLabel(QStringLiteral("Zip/City/State"), this);
    zipPrompt->setBuddy(Text10);
    grid->addWidget(zipPrompt, 5, 0);
    // Three boxes share one grid cell in the proportion 2:4:1, so 700 pixels give roughly 200 to
    // the postal code, 400 to the city and 100 to the state.
    auto* zipCityState = new QHBoxLayout;
    zipCityState->addWidget(Text10, 2);
    zipCityState->addWidget(Text12, 4);
    zipCityState->addWidget(Text11, 1);
    grid->addLayout(zipCityState, 5, 1);
    addPrompted(grid, 6, 0, QStringLiteral("Phone Number"), Text6);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(notes, 1);
    core::AddFooterAcross(layout, footer);

    core::SetTabOrder({Text3, Text1, DataCombo1, Text4, Text5, Text10, Text12, Text11, Text6, Text2, OkButton, CancelButton});
    resize(520, 440);
    finishControls();
}

} // namespace reference
