/*
 * Lists the rows of CV_Lock_Queue and lets a stale one be removed. Reading and removal run through
 * the list base class, which gets its query from listQuery and its removal settings from
 * RemoveLockEntry. Adding and opening are overridden to show a message, since the application
 * itself keeps these rows.
 */
#include "administration/frmLockQueueList.h"

#include "core/WindowParts.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace administration {

frmLockQueueList::frmLockQueueList()
    : core::ListWindowBase(QStringLiteral("frmLockQueueList"), QStringLiteral("adoTypes"),
                           QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE ID = -1"))
{
    setWindowTitle(QStringLiteral("Updates In Progress List"));
    Label1 = new QLabel(QStringLiteral("The application thinks the following records are being updated. Only remove an entry if "
                                       "you are sure they are no longer being updated."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    TypesGrid = grid();
    TypesGrid->setObjectName(QStringLiteral("TypesGrid"));
    // These are column names of CV_Lock_Queue; the query selects every column, so the grid picks
    // what it shows by name.
    TypesGrid->setColumns({{QStringLiteral("ID"), QString(), 50},
                           {QStringLiteral("Table_Name"), QString(), 160},
                           {QStringLiteral("Table_ID"), QString(), 70},
                           {QStringLiteral("User_Name"), QString(), 110},
                           {QStringLiteral("Workstation_Name"), QString(), 130},
                           {QStringLiteral("Date_Locked"), QString(), 160}});
    cmdRefresh = core::MakeButton(this, QStringLiteral("Refresh"), QStringLiteral("cmdRefresh"));
    CloseButton = core::MakeButton(this, QStringLiteral("Close"), QStringLiteral("CloseButton"));
    // Locks come and go while the window is open, so the list can be read again without closing
    // it.
    connect(cmdRefresh, &QPushButton::clicked, this, [this] { RefreshList(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { unload(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(TypesGrid, 1);
    auto* buttons = core::ButtonsAtRight({cmdRefresh});
    // A twip is 1/1440 inch, so at 96 pixels per inch 15 twips make one pixel and 300 make 20. The
    // gap sets Close apart from Refresh.
    buttons->addSpacing(20); // 300 twips
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    resize(720, 320);
    setMinimumSize(size());
}

// No filter: the locks of every user and workstation are listed.
QString frmLockQueueList::listQuery() const { return QStringLiteral("SELECT * FROM CV_Lock_Queue ORDER BY Date_Locked"); }

void frmLockQueueList::AddEntry()
{
    ui::MsgBox(QStringLiteral("Entries are added automatically by the application. You cannot manually add an entry."),
               ui::vbInformation);
}

// Overridden so that opening a row explains the rule instead of showing an entry window.
void frmLockQueueList::OpenEntry()
{
    ui::MsgBox(QStringLiteral("Entries are maintained automatically by the application. You cannot manually update an entry."),
               ui::vbInformation);
}

void frmLockQueueList::RemoveLockEntry()
{
    // Names the table, the question to ask and the message for an entry that cannot be had;
    // removeRow carries the removal out.
    core::RemoveSteps steps =
        core::RowRemovalSteps(QStringLiteral("CV_Lock_Queue"), QStringLiteral("Are you sure you want to remove this entry?"),
                              QStringLiteral("That entry is apparently is use elsewhere or has been released. Try again later."));
    // Puts the question after the row has been read again, so that it is asked about the entry as
    // it stands now and not as the list last showed it.
    steps.askAfterReread = true;
    removeRow(steps);
}

} // namespace administration
