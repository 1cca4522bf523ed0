/*
 * Edits one workstation's row with its notes and shows the logon sessions made on it. The
 * constructor builds the controls, lays them out, sets up the entry and then binds the notes box.
 * LoadRecord opens the entry and shows the stamps; the sessions are read apart from it, in
 * Activated, whereas UserMaint reads them while loading.
 */
#include "administration/WorkstationMaint.h"

#include "administration/DetailParts.h"
#include "administration/SessionsGrid.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace administration {

namespace {

// The mirror of the user window's query: the computer is given and the user's name is joined in.
// Sessions whose user has no row any more drop out of the inner join. The trailing space is needed
// for the WHERE clause appended later.
const QString kWorkstationSessions =
    QStringLiteral("SELECT [Access Log].[ID], [User Name], [Time In], [Time Out], [Terminated] FROM [Access Log] "
                   "INNER JOIN [Application User List] ON [Access Log].[User ID] = [Application User List].[ID] ");

QList<ui::GridColumn> workstationSessionColumns()
{
    const QString format = QString::fromLatin1(kSessionTimeFormat);
    return {ui::GridColumn(QStringLiteral("ID"), QString(), 50), ui::GridColumn(QStringLiteral("User Name"), QString(), 140),
            ui::GridColumn(QStringLiteral("Time In"), QString(), 120).asDateTime(format),
            ui::GridColumn(QStringLiteral("Time Out"), QString(), 120).asDateTime(format),
            ui::GridColumn(QStringLiteral("Terminated"), QString(), 80)
                .yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("(Not Set)"))};
}

} // namespace

WorkstationMaint::WorkstationMaint()
    : AccessEntryWindow(QStringLiteral("WorkstationMaint"), QStringLiteral("Application Workstation List"),
                        QStringLiteral("Workstation Name"), QStringLiteral("WorkstationData"))
{
    setWindowTitle(QStringLiteral("Workstation Entry"));
    makeBoxes();
    // The notes box lives inside this frame, so the frame is what goes into the window's grid.
    auto* notes = new QGroupBox(QStringLiteral("Notes "), this);
    Text3 = new QPlainTextEdit(notes);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(notes))->addWidget(Text3);
    const core::Footer footer = makeFlagsAndFooter(QStringLiteral("Active"));
    // [ID] is written with its table because both joined tables have a field of that name.
    sessions_ = new SessionsGrid(this, QStringLiteral("dtaActivity"), QStringLiteral("grdActivity"),
                                 kWorkstationSessions + QStringLiteral("WHERE [Access Log].[ID] = -1"),
                                 kWorkstationSessions + QStringLiteral("WHERE [Computer ID] = ? ORDER BY [Time In] DESC"),
                                 workstationSessionColumns(), core::Parent::WorkstationID);
    grdActivity = sessions_->grid();

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Database ID"), this), 0, 0);
    grid->addWidget(Text1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Name"), this), 1, 0);
    grid->addWidget(Text2, 1, 1);
    grid->addWidget(Check1, 2, 1);
    grid->addWidget(Check2, 3, 1);
    // Covers rows 4 and 5 and columns 0 and 1, ending just above the sessions in row 6.
    grid->addWidget(notes, 4, 0, 2, 2);
    AddDetailFooter(grid, footer, 3);
    grid->addWidget(sessions_->frame(), 6, 0, 1, 4);
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    setUpEntry();
    // Text3 is made by this constructor, so it is bound here, to the Notes field.
    fields_.bind(Text3, QStringLiteral("Notes"));
    core::SetTabOrder({Text2, Check1, Check2, Text3, grdActivity, OkButton, CancelButton});
    sizeWindow(620, 520);
}

void WorkstationMaint::LoadRecord()
{
    // No starting values are passed, unlike in UserMaint, and a failed opening adds no message
    // here.
    if (!openEntry({}))
        return;
    showStamps(Label4);
}

// DataID() is read at each activation, so the grid follows the record the window holds at that
// moment.
void WorkstationMaint::Activated() { sessions_->refresh(DataID()); }

} // namespace administration
