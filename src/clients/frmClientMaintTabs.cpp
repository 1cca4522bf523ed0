// The client window's sub-record tabs: their grids and the entries opened,
// added and removed from them.
#include "clients/frmClientMaint.h"

#include "clients/ClientHooks.h"
#include "clients/frmBlacklistMaint.h"
#include "clients/frmClientCriminalMaint.h"
#include "clients/frmClientSkillMaint.h"
#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/Openers.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/SharedRemovals.h"
#include "disqualifications/ClientRebuild.h"
#include "disqualifications/RemoveEntry.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace clients {

namespace {

// Reads the grid's source with the client's ID and enables the Update and
// Remove buttons while it has rows.
void refreshGrid(ui::DataSource& source, const QString& sql, int clientId, QPushButton* update, QPushButton* remove)
{
    ui::WaitCursor hourglass;
    core::RefreshDataControl(source, sql, {db::Value(clientId)});
    // isOpen() comes first, so a source that failed to open disables both buttons without being
    // asked for its count.
    const bool rows = source.isOpen() && source.RecordCount() > 0;
    update->setEnabled(rows);
    remove->setEnabled(rows);
}

// Relies on the grid's first column holding the entry's own ID. Blank or non-numeric text gives 0.
int gridId(ui::DataGrid* grid) { return grid->columnText(0).trimmed().toInt(); }

} // namespace

// Reads only the page in front; a page without a case here is left alone. The page constants must
// match the order of the tabs, since they are compared with the tab index.
void frmClientMaint::RefreshCurrentTab()
{
    ui::WaitCursor hourglass;
    switch (SSIndexTab1->currentIndex()) {
    case Disqualifications: RefreshDisqualifications(); break;
    case CasesPage: RefreshCases(); break;
    case CriminalHistory: RefreshCriminalHistory(); break;
    case Skills: RefreshSkills(); break;
    default: break;
    }
}

void frmClientMaint::RefreshDisqualifications()
{
    // The inner join leaves out entries whose agency is not on file.
    QString sql = QStringLiteral("SELECT Blacklist.*, Agencies.Name FROM Blacklist INNER JOIN Agencies ON Blacklist.Agency_ID = "
                                 "Agencies.[ID] WHERE Client_ID = ?");
    // This condition has to be added before the ORDER BY, which is joined on in the call below.
    // The literal for true comes from the session.
    if (chkManual->isChecked())
        sql += QStringLiteral(" AND Manually_Entered = ") + core::session().SQLTrue;
    refreshGrid(adoBlacklist, sql + QStringLiteral(" ORDER BY Name"), dataId_, cmdBlacklist[1], cmdBlacklist[2]);
}

void frmClientMaint::RefreshCases()
{
    // The left join keeps cases that have no completion code yet.
    refreshGrid(adoCases,
                QStringLiteral("SELECT Cases.*,[Completion Codes].Description FROM Cases LEFT JOIN [Completion Codes] ON "
                               "Cases.[Completion Code] = [Completion Codes].ID WHERE [People ID] = ?"),
                dataId_, cmdCases[1], cmdCases[2]);
    // the case window is another subsystem's: its buttons wait for it
    cmdCases[1]->setEnabled(cmdCases[1]->isEnabled() && bool(clientWindowHooks().caseWindow));
}

void frmClientMaint::RefreshCriminalHistory()
{
    // Newest entries come first, and the left join keeps those whose charge is no longer on file.
    refreshGrid(adoHistory,
                QStringLiteral("SELECT [Client Criminal History].*, [Court Charges].Description FROM [Client Criminal History] "
                               "LEFT JOIN [Court Charges] ON [Client Criminal History].[Court Charge ID] = [Court Charges].[ID] "
                               "WHERE [Client Criminal History].[Client ID] = ? ORDER BY [Date] DESC"),
                dataId_, cmdHistory[1], cmdHistory[2]);
}

// The whole page is hidden when no skills exist. A failed check is reported and then treated the
// same way, because the flag is still false.
void frmClientMaint::RefreshSkills()
{
    bool skills = false;
    try {
        skills = core::SkillsExist();
    } catch (const db::DbError& e) {
        adoSkills.reportError(e);
    }
    if (!skills) {
        setPageVisible(Skills, false);
        return;
    }
    setPageVisible(Skills, true);
    refreshGrid(adoSkills,
                QStringLiteral("SELECT [Clients/Skills Cross Reference].*, Skills.Description FROM [Clients/Skills Cross "
                               "Reference] INNER JOIN [Skills] ON [Clients/Skills Cross Reference].[Skill ID] = [Skills].[ID] "
                               "WHERE [Clients/Skills Cross Reference].[Client ID] = ? ORDER BY Skills.Description"),
                dataId_, cmdSkills[1], cmdSkills[2]);
}

// Opening a case leaves this client window, so the client must first be valid and saved. The
// client's ID is read before endForAnotherWindow resets the window, but the case's ID comes from
// the grid afterwards, so the reset must not move the grid's current row.
void frmClientMaint::OpenCaseEntry()
{
    if (adoCases.RecordCount() < 1) {
        core::ShowNoRecordsMessage();
        return;
    }
    const core::DetailWindowRef& caseWindow = clientWindowHooks().caseWindow;
    // Ordered by short-circuit: no case window means no validation messages and no save.
    if (!caseWindow || !IsValid() || !SaveRecord())
        return;
    const int clientId = clientIdFromBox();
    endForAnotherWindow();
    core::ShowDetail(caseWindow, grdCases, core::OpenRequest::record(gridId(grdCases)).with(core::Parent::ClientID, clientId),
                     savedCasesRow_, true);
}

// Same path as for a case: a row must exist, the client must pass IsValid and SaveRecord, and only
// then is the window reset and the entry opened.
void frmClientMaint::OpenHistoryEntry()
{
    if (adoHistory.RecordCount() < 1) {
        core::ShowNoRecordsMessage();
        return;
    }
    if (!IsValid() || !SaveRecord())
        return;
    const int clientId = clientIdFromBox();
    // Has to be asked before ShowDetail, because afterwards the window just opened could be found
    // as well and would look like an earlier one.
    const bool refused = ui::findForm<frmClientCriminalMaint>() != nullptr;
    endForAnotherWindow();
    core::ShowDetail<frmClientCriminalMaint>(
        grdHistory, core::OpenRequest::record(gridId(grdHistory)).with(core::Parent::ClientID, clientId), savedHistoryRow_, true);
    if (refused)
        Form_Activate(); // the client was saved: edit it again at once
}

// Needs no existing row, unlike OpenHistoryEntry, so there is no count check. A new client is
// saved first, which gives the entry a client row to belong to.
void frmClientMaint::AddHistoryEntry()
{
    if (!IsValid() || !SaveRecord())
        return;
    const int clientId = clientIdFromBox();
    const bool refused = ui::findForm<frmClientCriminalMaint>() != nullptr;
    endForAnotherWindow();
    core::ShowDetail<frmClientCriminalMaint>(grdHistory, core::OpenRequest::newRecord().with(core::Parent::ClientID, clientId),
                                             savedHistoryRow_, true);
    if (refused)
        Form_Activate();
}

// Follows OpenHistoryEntry step by step, with the skill grid and window. If a skill window was
// already open, Form_Activate takes this window back into editing after the reset.
void frmClientMaint::OpenSkillEntry()
{
    if (adoSkills.RecordCount() < 1) {
        core::ShowNoRecordsMessage();
        return;
    }
    if (!IsValid() || !SaveRecord())
        return;
    const int clientId = clientIdFromBox();
    const bool refused = ui::findForm<frmClientSkillMaint>() != nullptr;
    endForAnotherWindow();
    core::ShowDetail<frmClientSkillMaint>(
        grdSkills, core::OpenRequest::record(gridId(grdSkills)).with(core::Parent::ClientID, clientId), savedSkillsRow_, true);
    if (refused)
        Form_Activate();
}

// Once the client is saved, only its ID is passed on. The skill window is given no skill, so the
// user chooses one there.
void frmClientMaint::AddSkillEntry()
{
    if (!IsValid() || !SaveRecord())
        return;
    const int clientId = clientIdFromBox();
    const bool refused = ui::findForm<frmClientSkillMaint>() != nullptr;
    endForAnotherWindow();
    core::ShowDetail<frmClientSkillMaint>(grdSkills, core::OpenRequest::newRecord().with(core::Parent::ClientID, clientId),
                                          savedSkillsRow_, true);
    if (refused)
        Form_Activate();
}

// Disqualifications are opened without validating, saving or resetting the client, which therefore
// stays in edit. The flag makes the later OK or Cancel run the rebuild, even if no entry was added
// in the end.
void frmClientMaint::NewDisqualificationEntry()
{
    DisqualificationsEdited = true;
    core::ShowDetail<frmBlacklistMaint>(dgBlacklist, core::OpenRequest::newRecord().with(core::Parent::ClientID, clientIdFromBox()),
                                        savedBlacklistRow_, false);
}

void frmClientMaint::OpenDisqualificationEntry()
{
    if (adoBlacklist.RecordCount() < 1) {
        core::ShowNoRecordsMessage();
        return;
    }
    // The agency's ID is read from the grid's second column, so that column must stay in place
    // behind the entry's ID.
    core::ShowDetail<frmBlacklistMaint>(dgBlacklist,
                                        core::OpenRequest::record(gridId(dgBlacklist))
                                            .with(core::Parent::ClientID, clientIdFromBox())
                                            .with(core::Parent::AgencyID, dgBlacklist->columnText(1).trimmed().toInt()),
                                        savedBlacklistRow_, true);
    // Not reached for an empty grid, so a click that opens nothing causes no rebuild later.
    DisqualificationsEdited = true;
}

// The flag goes up before the removal and stays up whatever its outcome, so leaving the window
// runs the rebuild. The grid is read again in either case.
void frmClientMaint::RemoveDisqualification()
{
    DisqualificationsEdited = true;
    disqualifications::RemoveDisqualificationEntry(*dgBlacklist, adoBlacklist, savedBlacklistRow_);
    RefreshDisqualifications();
}

// Rebuilds at once, whether or not anything was edited. DisqualificationsEdited is not touched
// here, so a rebuild already due on OK or Cancel still takes place.
void frmClientMaint::RebuildDisqualifications()
{
    disqualifications::RebuildClientDisqualifications(clientIdFromBox(), this, false, true, false);
}

// The row is looked up again by ID on a connection of its own and deleted in a transaction. The
// result is kept in a flag, so the grid is read again only after a committed delete.
void frmClientMaint::RemoveHistoryEntry()
{
    bool removed = false;
    {
        ui::WaitCursor hourglass;
        // Noted before anything is removed, while the grid still stands on the entry.
        savedHistoryRow_ = grdHistory->row();
        if (adoHistory.RecordCount() < 1) {
            ui::MsgBox(QStringLiteral("There are no records for which to display detail."), ui::vbOKOnly);
        } else if (ui::MsgBox(QStringLiteral("Are you sure you want to remove History entry?"), ui::vbYesNo | ui::vbQuestion)
                   == ui::vbYes) {
            const core::Session& s = core::session();
            db::Connection c;
            if (core::OpenConnection(c, s.MainConnectionString)) {
                try {
                    db::Recordset rs;
                    // The grid may be older than the table, so the row is fetched afresh; an entry
                    // removed elsewhere in the meantime shows up as Eof. The pessimistic lock
                    // keeps others from changing the row while it is being edited.
                    rs.Open(QStringLiteral("SELECT * FROM [Client Criminal History] WHERE [ID] = ?"), c, db::CursorType::Keyset,
                            db::LockType::Pessimistic, {db::Value(gridId(grdHistory))});
                    if (rs.Eof()) {
                        ui::MsgBox(QStringLiteral("That ID is no longer on file."), ui::vbExclamation);
                    } else {
                        c.BeginTrans();
                        // A false result undoes the transaction, and the entry stays in the grid.
                        if (core::DeleteRecord(rs, false, s.IsAccess)) {
                            c.CommitTrans();
                            removed = true;
                        } else {
                            c.RollbackTrans();
                            ui::MsgBox(QStringLiteral("That history entry may be in use elsewhere. Try again later."),
                                       ui::vbInformation);
                        }
                    }
                    core::CloseRecordset(rs);
                } catch (const db::DbError& e) {
                    adoHistory.reportError(e);
                }
                core::CloseConnection(c);
            }
        }
    }
    // Must come before the focus is set, because the refresh decides whether cmdHistory[2] is
    // still enabled. After the last entry is gone the focus goes to cmdHistory[0], as a disabled
    // button can't take it.
    if (removed)
        RefreshCriminalHistory();
    (cmdHistory[2]->isEnabled() ? cmdHistory[2] : cmdHistory[0])->setFocus();
}

// RefreshSkills runs whatever the outcome. It also checks again whether skills exist, so the page
// itself may disappear here.
void frmClientMaint::RemoveSkillEntry()
{
    core::RemoveClientSkillEntry(*grdSkills, adoSkills, true, savedSkillsRow_);
    RefreshSkills();
}

// Goes through RefreshCases, so the buttons again follow both the rows left and the case window
// hook.
void frmClientMaint::RemoveCase()
{
    core::RemoveCaseEntry(*grdCases, adoCases);
    RefreshCases();
}

// Does nothing, not even a message, when no report is hooked up. The client is not saved first, so
// the name passed on is the one now in the boxes.
void frmClientMaint::PrintCase()
{
    const auto& report = clientWindowHooks().showCaseDetailReport;
    if (!report)
        return;
    if (adoCases.RecordCount() < 1) {
        core::ShowNoRecordsMessage();
        return;
    }
    QString name;
    // Joins the three boxes with spaces: "Ann", "B" and "Lee" give "Ann B Lee". While the name is
    // still empty a part is taken as it is, so an empty first box leaves no leading space.
    for (const QString& part : {Text1->text(), Text9->text(), Text2->text()})
        name = name.isEmpty() ? part : name + u' ' + part;
    report(gridId(grdCases), name, grdCases->columnText(1));
}

} // namespace clients
