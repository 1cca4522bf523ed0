/*
 * Shows one logon session with its user, workstation, times and last update, without writing any
 * of it back. The constructor builds the controls and binds the ID and flag columns, while its
 * list queries ask for ID -1 only. LoadRecord then fills both name lists, opens the session row
 * and puts the times and update details in by hand. The lists come first so that the IDs in the
 * row can be shown as names.
 */
#include "administration/frmAccessMaint.h"

#include "administration/SessionsGrid.h"
#include "core/DataControls.h"
#include "core/LayoutHelpers.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/ValueText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace administration {

namespace {

// Both lists come without an ORDER BY or WHERE, because the constructor adds a filter and
// LoadRecord adds a sort order to the same text.
const QString kUsers = QStringLiteral("SELECT [ID], [User Name] FROM [Application User List]");
const QString kWorkstations = QStringLiteral("SELECT [ID], [Workstation Name] FROM [Application Workstation List]");

// A null time gives an empty box, as with the Time Out of a session that has not ended.
QString timeText(const db::Value& v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QString::fromLatin1(kSessionTimeFormat));
}

} // namespace

frmAccessMaint::frmAccessMaint()
    : core::DetailWindowBase(QStringLiteral("frmAccessMaint"), QStringLiteral("Access Log"), {}, QStringLiteral("dtaAccess"))
{
    DBCombo1 = core::MakeDataCombo(this, QStringLiteral("DBCombo1"));
    DBCombo2 = core::MakeDataCombo(this, QStringLiteral("DBCombo2"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Check1 = new QCheckBox(QStringLiteral("Logon Terminated"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    CancelButton = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelButton"));
    // Stays disabled until LoadRecord has filled the window.
    CancelButton->setEnabled(false);
    // Esc does not press it
    connect(CancelButton, &QPushButton::clicked, this, [this] {
        // Disabled before the handler runs, so a second click cannot start the cancel again.
        CancelButton->setEnabled(false);
        CancelButton_Click();
    });

    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each pass fills one grid row, and row++ moves on after the second widget: the four boxes
    // take rows 0 to 3, the check box row 4, the update line row 5 and Cancel row 6.
    for (auto [caption, box] : {std::pair<const char*, QWidget*>{"User ID", DBCombo1},
                                {"Workstation ID", DBCombo2},
                                {"Time In", Text2},
                                {"Time Out", Text3}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(box, row++, 1, 1, 2);
    }
    grid->addWidget(Check1, row++, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Last Updated:"), this), row, 0);
    grid->addWidget(Label1, row, 1);
    grid->addWidget(Label2, row++, 2);
    grid->addWidget(CancelButton, row, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);

    setUpRecord(QStringLiteral("SELECT * FROM [Access Log] WHERE [ID] = -1"), core::ControlDatabase::Users);
    ignoreDataErrors({});
    core::SetupListControl(dtaUsers_, core::ControlDatabase::Users, kUsers + QStringLiteral(" WHERE [ID] = -1"), this);
    core::SetupListControl(dtaWorkstations_, core::ControlDatabase::Users, kWorkstations + QStringLiteral(" WHERE [ID] = -1"),
                           this);
    // The combo shows the name but holds the ID, which is what the [Access Log] row stores.
    DBCombo1->setRowSource(&dtaUsers_, QStringLiteral("User Name"), QStringLiteral("ID"));
    DBCombo2->setRowSource(&dtaWorkstations_, QStringLiteral("Workstation Name"), QStringLiteral("ID"));
    // Text2 and Text3 are not bound, since LoadRecord formats their times through timeText.
    fields_.bind(DBCombo1, QStringLiteral("User ID"));
    fields_.bind(DBCombo2, QStringLiteral("Computer ID"));
    fields_.bind(Check1, QStringLiteral("Terminated"));
    core::SetTabOrder({DBCombo1, DBCombo2, Text2, Text3, Check1, CancelButton});
    resize(420, sizeHint().height());
    setMinimumSize(size());
    core::FitFormToWorkArea(this);
}

void frmAccessMaint::LoadRecord()
{
    core::RefreshDataControl(dtaUsers_, kUsers + QStringLiteral(" ORDER BY [User Name]"));
    core::RefreshDataControl(dtaWorkstations_, kWorkstations + QStringLiteral(" ORDER BY [Workstation Name]"));
    // Reloaded before the row is opened, so that both combos already have their names when the
    // bound IDs arrive.
    DBCombo1->reload();
    DBCombo2->reload();
    // Without an open row there is nothing to read below, and Cancel keeps its disabled state.
    if (!openEntry({}))
        return;
    setWindowTitle(QStringLiteral("Access Detail"));
    const db::Recordset& rs = *edit_.recordset();
    Text2->setText(timeText(rs.value(u"Time In")));
    Text3->setText(timeText(rs.value(u"Time Out")));
    Label1->setText(ui::valueText(rs.value(u"Last Updated"), db::ColumnType::DateTime));
    Label2->setText(rs.value(u"Updated By").toString());
    // The check box takes the focus because MakeReadOnly leaves it enabled while it disables the
    // four boxes above it.
    Check1->setFocus();
    CancelButton->setEnabled(true);
}

bool frmAccessMaint::OpenRecord()
{
    // shown only: no claim, no transaction
    return useAccess(edit_.openReadOnly(DataID(), QStringLiteral("SELECT * FROM [Access Log] WHERE [ID] = ?")));
}

void frmAccessMaint::MakeReadOnly()
{
    // the tick stays free to change; it is never written
    for (QWidget* w : {static_cast<QWidget*>(DBCombo1), static_cast<QWidget*>(DBCombo2), static_cast<QWidget*>(Text2),
                       static_cast<QWidget*>(Text3)})
        w->setEnabled(false);
}

} // namespace administration
