/*
 * Runs the four grid pages of the client window: disqualifications, cases, criminal history and
 * skills. A core::ChildGrid per page joins a query, a data source and the page's grid, and the
 * commands of buttons, keys and double clicks go through it to open, add or remove a row. Pages
 * may be made late, so work that touches their controls is handed to whenGridMade, which runs it
 * at once or when the page is made. Changing the tab reads the rows of the page now in front, for
 * the client ID the window gives. The case window, its removal steps and its report come from
 * hooks that may be empty, and are tested before use.
 */
#include "clients/ClientMaintTabs.h"

#include "clients/ClientHooks.h"
#include "clients/ClientRemoval.h"
#include "clients/frmBlacklistMaint.h"
#include "clients/frmClientCriminalMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "core/Connections.h"
#include "core/LazyPage.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/ui/KeysetQuery.h"
#include "disqualifications/ClientRebuild.h"
#include "disqualifications/RemoveEntry.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace clients {

namespace {

// Ends at its WHERE clause on purpose: disqualificationsQuery adds a further condition and the
// order.
const QString kBlacklist = QStringLiteral(
    "SELECT Blacklist.*, Agencies.Name FROM Blacklist INNER JOIN Agencies ON Blacklist.Agency_ID = Agencies.[ID] WHERE Client_ID = ?");
// The left join keeps cases that have no completion code yet; their description is null.
const QString kCases = QStringLiteral("SELECT Cases.*,[Completion Codes].Description FROM Cases LEFT JOIN [Completion Codes] ON "
                                      "Cases.[Completion Code] = [Completion Codes].ID WHERE [People ID] = ?");
// The left join keeps entries without a matching charge. The newest come first, and those without
// a date come last.
const QString kHistory =
    QStringLiteral("SELECT [Client Criminal History].*, [Court Charges].Description FROM [Client Criminal History] "
                   "LEFT JOIN [Court Charges] ON [Client Criminal History].[Court Charge ID] = [Court Charges].[ID] "
                   "WHERE [Client Criminal History].[Client ID] = ? ORDER BY [Date] DESC NULLS LAST");
// The inner join leaves out rows whose skill is not in Skills.
const QString kSkills =
    QStringLiteral("SELECT [Clients/Skills Cross Reference].*, Skills.Description FROM [Clients/Skills Cross Reference] "
                   "INNER JOIN [Skills] ON [Clients/Skills Cross Reference].[Skill ID] = [Skills].[ID] "
                   "WHERE [Clients/Skills Cross Reference].[Client ID] = ? ORDER BY Skills.Description NULLS FIRST");

core::RemoveSteps historyRemoval()
{
    core::RemoveSteps steps;
    steps.question = QStringLiteral("Are you sure you want to remove History entry?");
    steps.rereadSql = QStringLiteral("SELECT * FROM [Client Criminal History] WHERE [ID] = ?");
    steps.lockedMessage = QStringLiteral("That history entry may be in use elsewhere. Try again later.");
    return steps;
}

} // namespace

// The ChildGrids are made before the steps below, which use them and run at once for a page that
// is not lazy. The grids themselves are passed as functions, so building this object does not make
// the pages.
ClientMaintTabs::ClientMaintTabs(ClientTabControls& tabs, Steps steps) : c_(tabs), host_(std::move(steps))
{
    // the Update and Remove buttons follow the rows from when they are made
    blacklist_ = new core::ChildGrid(madeGrid(ClientTabControls::Disqualifications), c_.adoBlacklist, kBlacklist, {},
                                     host_.window);
    // Cases gets its Update and Remove buttons here, as they exist already; the other grids get
    // theirs through setButtons once their page is made.
    cases_ = new core::ChildGrid(madeGrid(ClientTabControls::CasesPage), c_.adoCases, kCases, {c_.cmdCases[1], c_.cmdCases[2]},
                                 host_.window);
    history_ = new core::ChildGrid(madeGrid(ClientTabControls::CriminalHistory), c_.adoHistory, kHistory, {}, host_.window);
    skills_ = new core::ChildGrid(madeGrid(ClientTabControls::Skills), c_.adoSkills, kSkills, {}, host_.window);

    whenGridMade(ClientTabControls::Disqualifications, [this] {
        using C = ui::GridColumn;
        c_.dgBlacklist->setDataSource(&c_.adoBlacklist);
        // The order matters: OpenDisqualificationEntry reads column 1, counted from 0, as the
        // agency's ID, so Agency_ID has to stay second.
        c_.dgBlacklist->setColumns({C("ID", "ID"), C("Agency_ID", "Agency_ID"), C("Name", "Agency", 160),
                                    C("Notes", "Blacklist.Notes", 220), C("Date_Created", "Date_Created"),
                                    C("Created_By", "Created_By"), C("Last_Updated", "Last_Updated"),
                                    C("Updated_By", "Updated_By")});
    });
    whenGridMade(ClientTabControls::CasesPage, [this] {
        using C = ui::GridColumn;
        c_.grdCases->setDataSource(&c_.adoCases);
        // PrintCase hands column 1, the docket number, to the report, so that column has to stay
        // second.
        c_.grdCases->setColumns({C("ID", "ID"), C("Docket Number", "Docket Number"), C("File Number", "File Number"),
                                 C("Hours Assigned", "Hours"), C("Date Referred", "Date Referred"),
                                 C("Description", "Compl Code"), C("Date Completed", "Completed"),
                                 C("Assigned Completion", "Assigned Comp"), C("Registration Date", "Register Date"),
                                 C("Availability", "Availability"), C("Date Created", "Date Created"),
                                 C("Created By", "Created By"), C("Last Updated", "Last Updated"), C("Updated By", "Updated By"),
                                 C("Next Scheduled Visit", "Next Scheduled Visit")});
    });
    whenGridMade(ClientTabControls::CriminalHistory, [this] {
        using C = ui::GridColumn;
        c_.grdHistory->setDataSource(&c_.adoHistory);
        c_.grdHistory->setColumns({C("ID", "ID"), C("Description", "Description", 160), C("Date", "Date"),
                                   C("Notes", "Notes", 220), C("Created By", "Created By"), C("Date Created", "Date Created"),
                                   C("Updated By", "Updated By"), C("Last Updated", "Last Updated")});
    });
    whenGridMade(ClientTabControls::Skills, [this] {
        using C = ui::GridColumn;
        c_.grdSkills->setDataSource(&c_.adoSkills);
        c_.grdSkills->setColumns({C("ID", "ID"), C("Description", "Description", 160), C("Notes", "Notes", 220),
                                  C("Date Created", "Date Created"), C("Created By", "Created By"),
                                  C("Last Updated", "Last Updated"), C("Updated By", "Updated By")});
    });

    // The last argument is false for this grid alone: a double click opens an entry on the other
    // three, but not here.
    connectGrid(
        ClientTabControls::Disqualifications, *blacklist_, [this] { OpenDisqualificationEntry(); },
        [this] { NewDisqualificationEntry(); }, [this] { RemoveDisqualification(); }, false);
    // Insert adds a case only while Add may (a read-only client, no case window)
    connectGrid(
        ClientTabControls::CasesPage, *cases_, [this] { OpenCaseEntry(); },
        [this] {
            if (c_.cmdCases[0]->isEnabled())
                AddCase();
        },
        [this] { RemoveCase(); }, true);
    connectGrid(
        ClientTabControls::CriminalHistory, *history_, [this] { OpenHistoryEntry(); }, [this] { AddHistoryEntry(); },
        [this] { RemoveHistoryEntry(); }, true);
    connectGrid(
        ClientTabControls::Skills, *skills_, [this] { OpenSkillEntry(); }, [this] { AddSkillEntry(); },
        [this] { RemoveSkillEntry(); }, true);
    using Command = void (ClientMaintTabs::*)();
    // Pairs buttons with commands by position, so a list must follow the order of its button array
    // and be no longer than it. The first button here is Add, the second Update, the third Remove.
    auto click = [this](QPushButton* const* buttons, std::initializer_list<Command> commands) {
        for (Command command : commands)
            QObject::connect(*buttons++, &QPushButton::clicked, host_.window, [this, command] { (this->*command)(); });
    };
    // Connected without waiting for the page, so these buttons must exist when this object is
    // built.
    click(c_.cmdCases, {&ClientMaintTabs::AddCase, &ClientMaintTabs::OpenCaseEntry, &ClientMaintTabs::RemoveCase,
                        &ClientMaintTabs::PrintCase});
    // the buttons of a page made later: their commands, what the rules said
    // of them meanwhile, and the rows read so far
    whenGridMade(ClientTabControls::Disqualifications, [this, click] {
        click(c_.cmdBlacklist, {&ClientMaintTabs::NewDisqualificationEntry, &ClientMaintTabs::OpenDisqualificationEntry,
                                &ClientMaintTabs::RemoveDisqualification, &ClientMaintTabs::RebuildDisqualifications});
        // clicked comes from the user and not from setChecked, so code that sets the box does not
        // read the rows again.
        QObject::connect(c_.chkManual, &QCheckBox::clicked, host_.window, [this] { RefreshDisqualifications(); });
        buttons_.controlsMade();
        blacklist_->setButtons({c_.cmdBlacklist[1], c_.cmdBlacklist[2]});
    });
    whenGridMade(ClientTabControls::CriminalHistory, [this, click] {
        // The fourth button runs the same rebuild as the fourth one on the disqualifications page.
        click(c_.cmdHistory, {&ClientMaintTabs::AddHistoryEntry, &ClientMaintTabs::OpenHistoryEntry,
                              &ClientMaintTabs::RemoveHistoryEntry, &ClientMaintTabs::RebuildDisqualifications});
        buttons_.controlsMade();
        history_->setButtons({c_.cmdHistory[1], c_.cmdHistory[2]});
    });
    whenGridMade(ClientTabControls::Skills, [this, click] {
        click(c_.cmdSkills, {&ClientMaintTabs::AddSkillEntry, &ClientMaintTabs::OpenSkillEntry, &ClientMaintTabs::RemoveSkillEntry});
        buttons_.controlsMade();
        skills_->setButtons({c_.cmdSkills[1], c_.cmdSkills[2]});
    });
    // Without a record found there is no client to read rows for, and changing the tab reads
    // nothing.
    QObject::connect(c_.SSIndexTab1, &QTabWidget::currentChanged, host_.window, [this] {
        if (host_.recordFound())
            RefreshCurrentTab();
    });
}

ClientMaintTabs::~ClientMaintTabs() = default;

// Returns a function instead of the grid, so the page is made when the grid is first asked for.
// The pointer is read after make(), since it may be null until then.
std::function<ui::DataGrid*()> ClientMaintTabs::madeGrid(int page) const
{
    return [this, page] {
        if (core::LazyPage* lazy = c_.lazyPages[page])
            lazy->make();
        return gridOf(page);
    };
}

// Reads the pointer from the controls at each call, so a grid made since the last call is found.
// Pages without a grid give null.
ui::DataGrid* ClientMaintTabs::gridOf(int page) const
{
    switch (page) {
    case ClientTabControls::Disqualifications:
        return c_.dgBlacklist;
    case ClientTabControls::CasesPage:
        return c_.grdCases;
    case ClientTabControls::CriminalHistory:
        return c_.grdHistory;
    case ClientTabControls::Skills:
        return c_.grdSkills;
    default:
        return nullptr;
    }
}

// For a lazy page the step may run long after this call returns, so it must not hold references to
// the caller's locals. Otherwise it has run by the time this returns.
void ClientMaintTabs::whenGridMade(int page, std::function<void()> step) const
{
    if (core::LazyPage* lazy = c_.lazyPages[page])
        lazy->whenMade(std::move(step));
    else
        step();
}

void ClientMaintTabs::connectGrid(int page, core::ChildGrid& grid, std::function<void()> open, std::function<void()> add,
                                  std::function<void()> remove, bool doubleClickOpens)
{
    // The ChildGrid is held by reference and asked for its grid when the step runs, not now;
    // asking now would make the page.
    whenGridMade(page, [this, &grid, open, add, remove, doubleClickOpens] {
        connectGrid(grid.grid(), open, add, remove, doubleClickOpens);
    });
}

void ClientMaintTabs::connectGrid(ui::DataGrid* grid, std::function<void()> open, std::function<void()> add,
                                  std::function<void()> remove, bool doubleClickOpens)
{
    // The actions are copied into the handler, which outlives this call. Space opens, Insert adds
    // and Delete removes.
    QObject::connect(grid, &ui::DataGrid::keyDown, host_.window, [open, add, remove](int key, Qt::KeyboardModifiers) {
        switch (key) {
        case Qt::Key_Space:
            open();
            break;
        case Qt::Key_Insert:
            add();
            break;
        case Qt::Key_Delete:
            remove();
            break;
        default:
            break;
        }
    });
    if (doubleClickOpens)
        QObject::connect(grid, &QAbstractItemView::doubleClicked, host_.window, [open] { open(); });
}

// The cursor shows waiting while the page in front reads its rows; pages without a grid here read
// nothing.
void ClientMaintTabs::RefreshCurrentTab()
{
    ui::WaitCursor hourglass;
    switch (c_.SSIndexTab1->currentIndex()) {
    case ClientTabControls::Disqualifications:
        RefreshDisqualifications();
        break;
    case ClientTabControls::CasesPage:
        RefreshCases();
        break;
    case ClientTabControls::CriminalHistory:
        RefreshCriminalHistory();
        break;
    case ClientTabControls::Skills:
        RefreshSkills();
        break;
    default: break;
    }
}

// Gives the statement that the page in front will need first, so that it can be sent ahead of the
// refresh. It must be built from the same SQL as the refresh, which is why disqualificationsQuery
// serves both. Nothing is given for other pages or when no key query can be planned.
std::optional<db::ReadAheadStatement> ClientMaintTabs::currentTabKeysRead() const
{
    QString sql;
    switch (c_.SSIndexTab1->currentIndex()) {
    case ClientTabControls::Disqualifications:
        sql = disqualificationsQuery();
        break;
    case ClientTabControls::CasesPage:
        sql = kCases;
        break;
    case ClientTabControls::CriminalHistory:
        sql = kHistory;
        break;
    default:
        return std::nullopt; // Skills asks first whether there are any
    }
    // a grid reads its rows' keys first (ui::PagedRows), with the client's ID
    const std::optional<ui::KeysetQuery> plan = ui::planKeysetQuery(sql);
    if (!plan)
        return std::nullopt;
    // One parameter is enough, as each of the three queries has a single placeholder, the client's
    // ID.
    return db::ReadAheadStatement{plan->keysSql, {db::Value(host_.clientId())}};
}

// With the box checked the text ends "WHERE Client_ID = ? AND Manually_Entered = " and the
// session's SQLTrue, then the order; unchecked, the order follows the placeholder directly.
QString ClientMaintTabs::disqualificationsQuery() const
{
    QString sql = kBlacklist;
    if (c_.chkManual && c_.chkManual->isChecked()) // none before its page is made
        sql += QStringLiteral(" AND Manually_Entered = ") + core::session().SQLTrue;
    return sql + QStringLiteral(" ORDER BY Name NULLS FIRST");
}

void ClientMaintTabs::RefreshDisqualifications()
{
    // Set again at each refresh, because the check box may have changed since the last one.
    blacklist_->setQuery(disqualificationsQuery());
    blacklist_->refresh(host_.clientId());
}

void ClientMaintTabs::RefreshCases()
{
    // Comes first, as it sets the buttons by the rows; the line after it can then take Update away
    // but not enable it for an empty grid.
    cases_->refresh(host_.clientId());
    // the case window is another subsystem's: its buttons wait for it
    c_.cmdCases[1]->setEnabled(c_.cmdCases[1]->isEnabled() && bool(clientWindowHooks().caseWindow));
}

void ClientMaintTabs::RefreshCriminalHistory() { history_->refresh(host_.clientId()); }

void ClientMaintTabs::RefreshSkills()
{
    // Stays false when the question fails, so after the error is reported the tab is hidden and no
    // rows are read.
    bool skills = false;
    try {
        skills = core::SkillsExist();
    } catch (const db::DbError& e) {
        c_.adoSkills.reportError(e);
    }
    c_.SSIndexTab1->setTabVisible(ClientTabControls::Skills, skills);
    if (skills)
        skills_->refresh(host_.clientId());
}

void ClientMaintTabs::NewDisqualificationEntry()
{
    // Set before the window opens, so it holds even when the user leaves that window without
    // saving.
    disqualificationsEdited_ = true;
    blacklist_->open(core::windowRef<frmBlacklistMaint>(), true,
                     core::OpenRequest().with(core::Parent::ClientID, host_.clientIdFromBox()));
}

void ClientMaintTabs::OpenDisqualificationEntry()
{
    // The agency's ID is taken from the current row below, so there has to be one.
    if (!blacklist_->hasRows()) {
        core::ShowNoRecordsMessage();
        return;
    }
    blacklist_->open(core::windowRef<frmBlacklistMaint>(), false,
                     core::OpenRequest()
                         .with(core::Parent::ClientID, host_.clientIdFromBox())
                         .with(core::Parent::AgencyID, ui::CurrentValue(*blacklist_->grid(), 1).toInt()));
    disqualificationsEdited_ = true;
}

void ClientMaintTabs::RemoveDisqualification()
{
    disqualificationsEdited_ = true;
    // The rows are read again whether or not the user went through with the removal.
    blacklist_->remove(disqualifications::DisqualificationEntryRemovalSteps());
    RefreshDisqualifications();
}

void ClientMaintTabs::RebuildDisqualifications()
{
    disqualifications::RebuildClientDisqualifications(host_.clientIdFromBox(), host_.window, false, true, false);
}

// Tells whether the tables a case depends on have rows, stopping at the first that is empty or
// fails. With case types present but no court charges, the second message is shown, the charges
// list opens if there is a hook for it, and the answer is false. Filling that list does not carry
// on with the new case: the user starts Add again.
bool ClientMaintTabs::haveCaseTables()
{
    const ClientWindowHooks& hooks = clientWindowHooks();
    struct Needed {
        const char* sql;
        const char* message;
        // Points at a hook that may be empty, hence the test before the call.
        const std::function<void()>* list;
    };
    // The order here is the order in which the user is asked to fill the tables.
    const Needed needed[] = {
        {"SELECT TOP 1 ID FROM [Case Types]", "You must first set up your case types before adding cases.", &hooks.showCaseTypesList},
        {"SELECT TOP 1 ID FROM [Court Charges]", "You must first set up court charges before adding cases.", &hooks.showChargesList},
        {"SELECT TOP 1 ID FROM Jurisdictions", "You must first set up your Jurisdictions before adding cases.", &hooks.showCourtList},
    };
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    for (const Needed& n : needed) {
        bool empty = false;
        try {
            // A null value means that the table gave no row.
            empty = c.QueryValue(QString::fromLatin1(n.sql)).isNull();
        } catch (const db::DbError& e) {
            // Closed on each way out, and here before the error is reported.
            core::CloseConnection(c);
            c_.adoCases.reportError(e);
            return false;
        }
        if (empty) {
            // Closed before the message, so the connection is not held while the user reads it or
            // works in the list.
            core::CloseConnection(c);
            ui::MsgBox(QString::fromLatin1(n.message), ui::vbInformation);
            if (*n.list) {
                ui::WaitCursor hourglass;
                (*n.list)();
            }
            return false;
        }
    }
    core::CloseConnection(c);
    return true;
}

void ClientMaintTabs::AddCase()
{
    // The client's own entries are checked first, so messages about missing tables do not come up
    // while those still need correcting.
    if (!host_.isValid() || !haveCaseTables())
        return;
    const core::DetailWindowRef& caseWindow = clientWindowHooks().caseWindow;
    if (!caseWindow)
        return;
    // Passes saveCheckedFirst, the entries having been through isValid above; opening an existing
    // case passes saveFirst.
    cases_->open(caseWindow, true, core::OpenRequest().with(core::Parent::ClientID, host_.clientIdFromBox()),
                 &host_.saveCheckedFirst);
}

void ClientMaintTabs::OpenCaseEntry()
{
    const core::DetailWindowRef& caseWindow = clientWindowHooks().caseWindow;
    if (!caseWindow) {
        // Without a case window the command still tells the user when the grid is empty, and
        // otherwise does nothing.
        if (!cases_->hasRows())
            core::ShowNoRecordsMessage();
        return;
    }
    cases_->open(caseWindow, false, core::OpenRequest().with(core::Parent::ClientID, host_.clientIdFromBox()), &host_.saveFirst);
}

void ClientMaintTabs::RemoveCase()
{
    const auto& steps = clientWindowHooks().caseRemoval;
    if (!steps) {
        if (!cases_->hasRows())
            core::ShowNoRecordsMessage();
        return;
    }
    // The hook is called for each removal, so the steps are fresh every time.
    cases_->remove(steps());
    RefreshCases();
}

void ClientMaintTabs::PrintCase()
{
    const auto& report = clientWindowHooks().showCaseDetailReport;
    if (!report)
        return;
    // The report needs a current row for its case ID and docket number.
    if (!cases_->hasRows()) {
        core::ShowNoRecordsMessage();
        return;
    }
    report(cases_->currentId(), host_.clientName(), cases_->grid()->columnText(1));
}

// The common way into the history and skill windows: the client ID goes along as the parent, and
// saveFirst is handed over for the client's own record.
void ClientMaintTabs::openEntry(core::ChildGrid& grid, const core::DetailWindowRef& window, bool addMode)
{
    grid.open(window, addMode, core::OpenRequest().with(core::Parent::ClientID, host_.clientIdFromBox()), &host_.saveFirst);
}

void ClientMaintTabs::AddHistoryEntry() { openEntry(*history_, core::windowRef<frmClientCriminalMaint>(), true); }

void ClientMaintTabs::OpenHistoryEntry() { openEntry(*history_, core::windowRef<frmClientCriminalMaint>(), false); }

void ClientMaintTabs::RemoveHistoryEntry()
{
    // Removing the last row can leave Remove disabled, and a disabled button cannot take the
    // focus; it then goes to the first button, Add.
    history_->remove(historyRemoval());
    (c_.cmdHistory[2]->isEnabled() ? c_.cmdHistory[2] : c_.cmdHistory[0])->setFocus();
}

void ClientMaintTabs::AddSkillEntry() { openEntry(*skills_, core::windowRef<frmClientSkillMaint>(), true); }

void ClientMaintTabs::OpenSkillEntry() { openEntry(*skills_, core::windowRef<frmClientSkillMaint>(), false); }

void ClientMaintTabs::RemoveSkillEntry()
{
    skills_->remove(ClientSkillRemovalSteps());
    // Goes through RefreshSkills and not straight to the grid, so the tab's visibility is decided
    // again as well.
    RefreshSkills();
}

} // namespace clients
