// The quick-add window's construction: its layout and the handlers of its
// own boxes.
#include "scheduling/frmSchedQuickAddMaint.h"

#include "core/FocusEvents.h"
#include "core/LayoutHelpers.h"
#include "core/TabOrder.h"
#include "platform/ui/DataCombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace scheduling {

// The boxes and buttons used here are inherited, so the constructor only places them, hooks the
// occurrence box and sets the order of the keys. The focus handler is what offers the follow-on
// defaults when the user enters an empty number.
frmSchedQuickAddMaint::frmSchedQuickAddMaint()
    : ScheduleWindowBase(QStringLiteral("frmSchedQuickAddMaint"), QStringLiteral("Completed Work Schedule Quick Add"))
{
    layOut();
    core::OnFocusIn(Text7, [this] { Text7_GotFocus(); });
    core::SetTabOrder({DataCombo2, Text7, DataCombo1, Text8, Text11, Text12, Text9, Combo1, cboAttendance, cboAttitude,
                       cboPunctuality, cboQuality, Text1, Text2, OkButton, CancelButton});
    resize(760, 560);
    core::FitFormToWorkArea(this);
}

// Builds the fields, the client column and the lower part separately, and hands them to the
// inherited arrange, which joins them with the button column.
void frmSchedQuickAddMaint::layOut()
{
    auto* supervisor = new QHBoxLayout;
    supervisor->addWidget(Text8);
    QGridLayout* fields = fieldsGrid({{"Supervisor", supervisor},
                                      {"Starting", pair(Text11, "Ending", Text12)},
                                      {"Total Hours", pair(Text9, "Minutes", Combo1)}});

    QVBoxLayout* client = clientColumn();
    QLabel* completed = prompt("This schedule will be marked as completed.");
    // A label's font is changed through a copy, which has no effect until it is set back.
    QFont italic = completed->font();
    italic.setItalic(true);
    completed->setFont(italic);
    client->addWidget(completed);

    // the ratings and the two notes boxes
    auto* lower = new QWidget(this);
    auto* ratings = new QGridLayout;
    int row = 0;
    for (auto [text, box] : {std::pair{"Attendance", cboAttendance},
                             {"Attitude", cboAttitude},
                             {"Punctuality", cboPunctuality},
                             {"Work Quality", cboQuality}}) {
        ratings->addWidget(prompt(text), row, 0);
        // The increment sits in the second call so that prompt and box share a row; after four
        // ratings row is 4.
        ratings->addWidget(box, row++, 1);
    }
    // The empty row below the ratings takes the spare height and keeps them together at the top.
    ratings->setRowStretch(row, 1);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addLayout(ratings);
    lowerLayout->addWidget(framed("Supervisor Comments ", Text1), 1);
    lowerLayout->addWidget(framed("Notes ", Text2, "Press F12 for date/time/user stamp."), 1);

    arrange(fields, client, lower, buttonColumn({}));
}

} // namespace scheduling
