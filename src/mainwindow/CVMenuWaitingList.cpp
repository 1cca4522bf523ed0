// The main window's waiting list: reading it, the timer, and the grid's
// commands.
#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/Openers.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "mainwindow/CVMenu.h"
#include "mainwindow/DateTimeText.h"
#include "mainwindow/ErrorMessage.h"
#include "mainwindow/WaitingList.h"
#include "mainwindow/WaitingListModel.h"
#include "mainwindow/frmWaitingListMaint.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPointer>
#include <QLabel>
#include <QTableView>
#include <QTimer>

namespace mainwindow {

namespace {

QString nowText() { return core::GeneralDateText(platform::clock().now()); }

} // namespace

bool CVMenu::ShowingMessageRow() const { return model_->showingMessage(); }

// The message row counts as a row here, so 0 does not prove there is an entry; callers check
// showingMessage() or the ID cell before they use one.
int CVMenu::currentWaitingRow() const
{
    const QModelIndex i = grdWaitingList->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void CVMenu::setCurrentWaitingRow(int row)
{
    // A row outside the list clears the current row. That covers -1, which is what rowCount() - 1
    // gives for an empty model.
    if (row < 0 || row >= model_->rowCount()) {
        grdWaitingList->selectionModel()->clearCurrentIndex();
        return;
    }
    // The index lies in the first-name column because the ID column is hidden and cannot show the
    // current cell.
    grdWaitingList->selectionModel()->setCurrentIndex(model_->index(row, WaitingListModel::ColFirstName),
                                                      QItemSelectionModel::ClearAndSelect
                                                          | QItemSelectionModel::Rows);
}

// Used after a user's action and at initialisation: the current row moves to the last entry.
void CVMenu::RefreshWaitingList() { refreshWaitingList(Selection::LastEntry); }

// The timer keeps the user's place, so a tick does not pull the selection away.
void CVMenu::Timer1_Timer() { refreshWaitingList(Selection::Keep); }

// Reads the list again and puts either entries or a single message row in the grid, then restores
// the current row. The connection is opened for this one pass. Events are let through twice, and
// after each the window may be gone, so no member may be touched before the check that follows.
void CVMenu::refreshWaitingList(Selection selection)
{
    // a tick while a refresh waits for window events does nothing
    if (refreshing_)
        return;
    refreshing_ = true;
    ui::WaitCursor hourglass;

    const int rememberedRow = currentWaitingRow();
    // The ID is taken before the model is refilled, since a row number alone could mean another
    // client afterwards. With a message showing there is no entry to remember, hence -1.
    const qint64 rememberedId =
        rememberedRow >= 0 && !model_->showingMessage() ? model_->entries()[size_t(rememberedRow)].id : -1;

    lblCaption->setText(QStringLiteral("Updating Waiting List as of ") + nowText());
    // the window events let through may close this window (the session ending)
    const QPointer<CVMenu> alive(this);
    // Lets the "Updating" caption be painted before the read, which blocks the window.
    ui::DoEvents();
    if (!alive || !isLoaded())
        return;

    const core::Session& s = core::session();
    // While a posting runs the database is not opened at all; the grid shows the reason instead.
    if (s.PostingInProgress) {
        model_->showMessage(QString::fromLatin1(kPostingInProgressText));
    } else {
        db::Connection connection;
        if (!core::OpenConnection(connection, core::session().MainConnectionString)) {
            model_->showMessage(QString::fromLatin1(kLostConnectionText));
        } else {
            try {
                const auto entries = readWaitingList(connection, chkMineOnly->isChecked(), s.CurrentUserName);
                if (entries.empty())
                    model_->showMessage(QString::fromLatin1(kWaitingListEmptyText));
                else
                    model_->setEntries(entries);
            } catch (const db::DbError&) {
                // the list comes back by itself once the database answers again
                model_->showMessage(QString::fromLatin1(kLostConnectionText));
            }
            // Reached after a failed read as well, because the handler above lets control go on; a
            // connection that never opened skips it.
            core::CloseConnection(connection);
        }
    }

    // a message reads across the whole row from its first shown column (a
    // span that starts at the hidden ID column is not drawn at all);
    // entries keep their columns
    constexpr int first = WaitingListModel::ColFirstName;
    // The span set by an earlier pass is still in the grid, so it is changed only when the row
    // switches between message and entries.
    const bool spanned = grdWaitingList->columnSpan(0, first) > 1;
    if (model_->showingMessage() && !spanned)
        grdWaitingList->setSpan(0, first, 1, model_->columnCount() - first);
    else if (!model_->showingMessage() && spanned)
        grdWaitingList->clearSpans();

    // the current row before anything is painted again
    if (model_->showingMessage()) {
        setCurrentWaitingRow(0);
    } else if (selection == Selection::LastEntry) {
        setCurrentWaitingRow(model_->rowCount() - 1);
    } else {
        // The entry is followed by its ID first: if it moved from row 3 to row 2, row 2 becomes
        // current. If it is gone, the old row number is kept while it exists: row 3 stays with
        // five rows left, but with three left (0 to 2) row 0 is taken.
        int row = model_->rowOfId(rememberedId);
        if (row < 0)
            row = rememberedRow < 0 || rememberedRow >= model_->rowCount() ? 0 : rememberedRow;
        setCurrentWaitingRow(row);
    }

    lblCaption->setText(QStringLiteral("Current Waiting List as of ") + nowText());
    ui::DoEvents();
    if (!alive || !isLoaded())
        return;
    // Starts the timer only once a pass is complete, and leaves a running one alone so its
    // interval is not restarted.
    if (!Timer1->isActive())
        Timer1->start();
    refreshing_ = false;
}

void CVMenu::AddWaitingListEntry()
{
    int row = 0;
    core::ShowDetail<frmWaitingListMaint>(grdWaitingList, core::OpenRequest::newRecord(), row, true);
}

void CVMenu::ProcessWaitingListEntry()
{
    const int row = currentWaitingRow();
    if (row < 0) {
        ui::MsgBox(QStringLiteral("Double click on the name you wish to process."), ui::vbInformation);
        return;
    }
    // An empty ID cell means the line holds no entry, so there is no record to open.
    const QString id = model_->cellText(row, WaitingListModel::ColID);
    if (id.isEmpty()) {
        ui::MsgBox(QStringLiteral("There is no name on that line to process."), ui::vbInformation);
        return;
    }
    int gridRow = 0;
    core::ShowDetail<frmWaitingListMaint>(grdWaitingList, core::OpenRequest::record(id.toInt()), gridRow, true);
}

void CVMenu::RemoveWaitingListEntry()
{
    ui::WaitCursor hourglass;
    const int row = currentWaitingRow();
    // The message row is current whenever a message shows, so the row number alone would let the
    // lookup in entries() run past the end.
    if (model_->showingMessage() || row < 0) {
        ui::MsgBox(QStringLiteral("There are no records for which to display detail."), ui::vbOKOnly);
        return;
    }
    // The list is read again only after a removal that succeeded; otherwise the grid and its
    // current row stay as they were.
    const bool removed = core::RemoveRow(std::int32_t(model_->entries()[size_t(row)].id), WaitingEntryRemovalSteps());
    if (removed)
        RefreshWaitingList();
}

} // namespace mainwindow
