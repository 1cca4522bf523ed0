/*
 * Builds the form for one skill, with its description above three tabs for agencies, clients and
 * notes. The agency and client tabs are made alike by entryTab, and each has a ChildGrid that
 * fills its grid, opens entry windows and removes entries. Both grids start on queries that select
 * nothing; recordOpened then loads them for the skill's ID. Add and Update go through
 * openEntryWindow, which puts the skill's ID into the request and hands over the shared
 * parentSteps_, while Remove goes straight to the ChildGrid. A button and the matching grid
 * command run the same function.
 */
#include "reference/frmSkillsMaint.h"

#include "agencies/AgencyRemoval.h"
#include "agencies/AgencyWindows.h"
#include "clients/ClientRemoval.h"
#include "clients/ClientWindows.h"
#include "core/ChildGrid.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/GridCommands.h"
#include "core/TabOrder.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GridValue.h"
#include "reference/ReferenceTables.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reference {

namespace {

// These values are passed to setCurrentIndex, so they must follow the order of the addTab calls:
// Agencies 0, Clients 1, Notes 2.
enum Tab { AgenciesTab, ClientsTab, NotesTab };

// The grid's columns with their widths in pixels (-1: the grid's default).
QList<ui::GridColumn> columnsOf(std::initializer_list<std::pair<const char*, int>> fields)
{
    // The order of the fields becomes the order of the grid's columns, which matters where a cell
    // is read by its column number, as in UpdateClientEntry.
    QList<ui::GridColumn> columns;
    for (const auto& [field, width] : fields)
        columns.append(ui::GridColumn(QString::fromLatin1(field), QString(), width));
    return columns;
}

} // namespace

// Hands back the grid and the three buttons through its reference parameters, so the caller's
// members are set when it returns. SSIndexTab1 must exist before the call, as it becomes the
// page's parent; adding the page as a tab is left to the caller. The page owns the grid and the
// buttons.
QWidget* frmSkillsMaint::entryTab(ui::DataGrid*& grid, const char* gridName, QPushButton* (&buttons)[3], const char* buttonName)
{
    auto* page = new QWidget(SSIndexTab1);
    grid = new ui::DataGrid(page);
    grid->setObjectName(QString::fromLatin1(gridName));
    auto* row = new QHBoxLayout;
    const char* captions[] = {"&Add", "&Update", "&Remove"};
    // Index 0 is Add, 1 Update and 2 Remove; the command arrays and the ChildGrids in the
    // constructor rely on this order. The index also ends the object name, so the agencies' Remove
    // button is cmdAgencies_2.
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), page);
        buttons[i]->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(buttonName)).arg(i));
        row->addWidget(buttons[i]);
    }
    row->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(grid, 1);
    layout->addLayout(row);
    return page;
}

frmSkillsMaint::frmSkillsMaint() : core::TableDetailWindow(QStringLiteral("frmSkillsMaint"), SkillDetail())
{
    setWindowTitle(QStringLiteral("Skills Detail"));
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Text1 = lineBox("Text1");
    const core::Footer footer = makeFooter(Label4, QStringLiteral("Label4"), QStringLiteral("Last Updated"));

    SSIndexTab1 = new QTabWidget(this);
    SSIndexTab1->setObjectName(QStringLiteral("SSIndexTab1"));
    // The bold font is a copy set on the tab bar alone. Set on SSIndexTab1 itself, it would pass
    // down to the grids, buttons and notes on the pages.
    QFont bold = SSIndexTab1->font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    SSIndexTab1->tabBar()->setFont(bold);
    SSIndexTab1->addTab(entryTab(AgencyGrid, "AgencyGrid", cmdAgencies, "cmdAgencies"), QStringLiteral("Agencies"));
    SSIndexTab1->addTab(entryTab(grdClients, "grdClients", cmdClients, "cmdClients"), QStringLiteral("Clients"));
    auto* notesPage = new QWidget(SSIndexTab1);
    Text2 = new QPlainTextEdit(notesPage);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(notesPage))->addWidget(Text2);
    SSIndexTab1->addTab(notesPage, QStringLiteral("Notes"));

    bind(Text3, QStringLiteral("ID"));
    bind(Text1, QStringLiteral("Description"));
    bind(Text2, QStringLiteral("Notes"));

    AgencyGrid->setDataSource(&adoAgencies);
    AgencyGrid->setColumns(columnsOf({{"ID", 40},
                                      {"Name", 200},
                                      {"Notes", 160},
                                      {"Created By", -1},
                                      {"Date Created", 140},
                                      {"Last Updated", 140},
                                      {"Updated By", -1}}));
    grdClients->setDataSource(&adoClients);
    // Client ID must stay the second column: UpdateClientEntry reads it as column 1, counting from
    // 0.
    grdClients->setColumns(columnsOf({{"ID", 40},
                                      {"Client ID", 60},
                                      {"Last Name", 120},
                                      {"First Name", 120},
                                      {"Notes", 160},
                                      {"Date Created", 140},
                                      {"Created By", -1},
                                      {"Last Updated", 140},
                                      {"Updated By", -1}}));
    // The condition on ID -1 yields the columns without rows until recordOpened asks for a real
    // skill. Only Name comes from Agencies, so the ID column is that of the cross reference entry,
    // not of the agency. The LEFT JOIN keeps an entry whose agency does not exist.
    core::SetupListControl(adoAgencies, core::ControlDatabase::Main,
                           QStringLiteral("SELECT [Agency/Skills Cross Reference].*,[Agencies].[Name] FROM "
                                          "[Agency/Skills Cross Reference] LEFT JOIN [Agencies] ON "
                                          "[Agency/Skills Cross Reference].[Agency ID] = [Agencies].[ID] WHERE "
                                          "[Agency/Skills Cross Reference].[ID] = -1"),
                           this);
    // Built like the agency query: ID is the entry's own, while Client ID points to the client.
    // Middle_Name is selected but has no grid column.
    core::SetupListControl(adoClients, core::ControlDatabase::Main,
                           QStringLiteral("SELECT [Clients/Skills Cross Reference].*,Clients.[Last Name],Clients.[First Name],"
                                          "Clients.Middle_Name FROM [Clients/Skills Cross Reference] LEFT JOIN [Clients] ON "
                                          "[Clients/Skills Cross Reference].[Client ID] = [Clients].[ID] WHERE "
                                          "[Clients/Skills Cross Reference].[ID] = -1"),
                           this);
    // The grids and buttons must exist by now, since entryTab sets them. Update and Remove, the
    // two commands that act on an existing entry, are handed over; Add is not among them.
    agencies_ = new core::ChildGrid(AgencyGrid, adoAgencies, SkillAgenciesSql(), {cmdAgencies[1], cmdAgencies[2]}, this);
    clients_ = new core::ChildGrid(grdClients, adoClients, SkillClientsSql(), {cmdClients[1], cmdClients[2]}, this);
    parentSteps_ = core::ChildGrid::SaveParentFirst(*this);

    // Kept in the order Add, Update, Remove to match the button indexes. The buttons and the grid
    // commands below both take their functions from these arrays, so a change here reaches both.
    const std::function<void()> agencyCommands[] = {[this] { AddAgencyEntry(); }, [this] { UpdateAgencyEntry(); },
                                                    [this] { RemoveAgencyEntry(); }};
    const std::function<void()> clientCommands[] = {[this] { AddClientEntry(); }, [this] { UpdateClientEntry(); },
                                                    [this] { RemoveClientEntry(); }};
    for (int i = 0; i < 3; ++i) {
        connect(cmdAgencies[i], &QPushButton::clicked, this, agencyCommands[i]);
        connect(cmdClients[i], &QPushButton::clicked, this, clientCommands[i]);
        // Whatever gives a button the focus, the tab it stands on comes to the front; the grids
        // and the notes get the same treatment below.
        core::OnFocusIn(cmdAgencies[i], [this] { SSIndexTab1->setCurrentIndex(AgenciesTab); });
        core::OnFocusIn(cmdClients[i], [this] { SSIndexTab1->setCurrentIndex(ClientsTab); });
    }
    core::SetGridCommands(AgencyGrid, {agencyCommands[0], agencyCommands[1], agencyCommands[2]});
    core::SetGridCommands(grdClients, {clientCommands[0], clientCommands[1], clientCommands[2]});
    core::OnFocusIn(AgencyGrid, [this] { SSIndexTab1->setCurrentIndex(AgenciesTab); });
    core::OnFocusIn(grdClients, [this] { SSIndexTab1->setCurrentIndex(ClientsTab); });
    core::OnFocusIn(Text2, [this] { SSIndexTab1->setCurrentIndex(NotesTab); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(promptedGrid({{QStringLiteral("Database ID"), Text3}, {QStringLiteral("Description"), Text1}}));
    layout->addWidget(SSIndexTab1, 1);
    core::AddFooterAcross(layout, footer);

    // The order runs through the tabs one after the other: the agencies' grid and buttons, the
    // clients' grid and buttons, then the notes.
    core::SetTabOrder({Text3, Text1, AgencyGrid, cmdAgencies[0], cmdAgencies[1], cmdAgencies[2], grdClients, cmdClients[0],
                       cmdClients[1], cmdClients[2], Text2, OkButton, CancelButton});
    resize(640, 480);
    finishControls();
    ignoreDataErrors({&adoAgencies, &adoClients});
    // Done last, so that a tab change made by one of the focus handlers above cannot decide which
    // tab the window starts on.
    SSIndexTab1->setCurrentIndex(AgenciesTab);
}

void frmSkillsMaint::recordOpened()
{
    // Both lists depend on DataID, so they are loaded here, when a skill is open, and not in the
    // constructor.
    agencies_->refresh(DataID());
    clients_->refresh(DataID());
}

// The shared path of the four Add and Update commands. The request is taken by value, so the
// skill's ID is added to a copy and the caller's request stays as it was.
void frmSkillsMaint::openEntryWindow(core::ChildGrid* entries, const core::DetailWindowRef& window, bool addMode,
                                     core::OpenRequest request)
{
    // An empty window reference ends the command quietly: nothing is opened and the grid is not
    // reloaded.
    if (!window)
        return;
    entries->open(window, addMode, request.with(core::Parent::SkillID, DataID()), &parentSteps_);
    // After an Add the list is loaded again for the skill, with its ID read anew; an Update does
    // not reload here.
    if (addMode)
        entries->refresh(DataID());
}

void frmSkillsMaint::AddAgencyEntry() { openEntryWindow(agencies_, agencies::AgencySkillWindow(), true, {}); }

void frmSkillsMaint::UpdateAgencyEntry() { openEntryWindow(agencies_, agencies::AgencySkillWindow(), false, {}); }

void frmSkillsMaint::AddClientEntry() { openEntryWindow(clients_, clients::ClientSkillWindow(), true, {}); }

void frmSkillsMaint::UpdateClientEntry()
{
    // The entry window gets two IDs. With Client ID 345 in the current row, ClientID 345 is set
    // here and openEntryWindow adds the SkillID. The result of with can be dropped because the
    // call changes the request itself.
    core::OpenRequest request;
    request.with(core::Parent::ClientID, ui::CurrentValue(*grdClients, 1).toInt());
    openEntryWindow(clients_, clients::ClientSkillWindow(), false, request);
}

// Unlike open, remove is not given parentSteps_, so saving the skill has no part in it. What a
// removal does is defined by the steps fetched from the agencies side.
void frmSkillsMaint::RemoveAgencyEntry() { agencies_->remove(agencies::AgencySkillRemovalSteps()); }

void frmSkillsMaint::RemoveClientEntry() { clients_->remove(clients::ClientSkillRemovalSteps()); }

} // namespace reference
