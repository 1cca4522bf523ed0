/*
 * Connects the buttons and grid keys of the case window's tabs to the opening and removing of
 * rows. The constructor hooks each tab through whenGridMade, because a page's grid and buttons may
 * not exist yet. From there button, key and double-click end in the same Add, Open and Remove
 * methods, which pick the tab's grid and its window or removal rule and leave the work to openFrom
 * or removeFrom. Buttons whose window hook is empty are kept disabled, and the fee and restitution
 * Add buttons also depend on the balance due.
 */
#include "cases/CaseTabCommands.h"

#include "cases/CaseHooks.h"
#include "cases/CaseRemovals.h"
#include "cases/CaseTabGrids.h"
#include "cases/frmCaseCodesMaint.h"
#include "core/ChildGrid.h"
#include "core/Session.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QPushButton>

#include <vector>

namespace cases {

namespace {

core::OpenRequest onCase(int caseId) { return core::OpenRequest{}.with(core::Parent::CaseID, caseId); }

} // namespace

CaseTabCommands::CaseTabCommands(const Parts& parts, CaseTabGrids& grids) : host_(parts), grids_(grids), c_(grids.controls())
{
    using T = CaseTabControls;
    // a page's buttons are hooked when they are made
    const auto click = [this](int tab, QPushButton* const& b, void (CaseTabCommands::*command)()) {
        // b refers to the pointer kept in the controls, which is null until the page is made; it
        // is read when the step runs. Copying the pointer here would connect a null button on a
        // page made later.
        grids_.whenGridMade(tab, [this, &b, command] { connect(b, &QPushButton::clicked, this, command); });
    };
    click(T::Dates, c_.cmdNotices[0], &CaseTabCommands::AddNoticeDate);
    click(T::Dates, c_.cmdNotices[1], &CaseTabCommands::OpenNoticeDate);
    click(T::Dates, c_.cmdNotices[2], &CaseTabCommands::RemoveNoticeDate);
    // The tab's other two buttons are not hooked here, and its grid gets only a Delete command.
    click(T::DocumentHistory, c_.cmdDocHistory[2], &CaseTabCommands::RemoveDocumentLogEntry);
    click(T::FeePayments, c_.cmdPayment[0], &CaseTabCommands::AddFeePayment);
    click(T::FeePayments, c_.cmdPayment[1], &CaseTabCommands::OpenFeePayment);
    click(T::FeePayments, c_.cmdPayment[2], &CaseTabCommands::RemoveFeePayment);
    click(T::Restitutions, c_.cmdRestitution[0], &CaseTabCommands::AddRestitutionOrder);
    click(T::Restitutions, c_.cmdRestitution[1], &CaseTabCommands::OpenRestitutionOrder);
    click(T::Restitutions, c_.cmdRestitution[2], &CaseTabCommands::RemoveRestitutionOrder);
    click(T::WorkSchedules, c_.cmdSchedule[0], &CaseTabCommands::AddWorkSchedule);
    click(T::WorkSchedules, c_.cmdSchedule[1], &CaseTabCommands::OpenWorkSchedule);
    click(T::WorkSchedules, c_.cmdSchedule[2], &CaseTabCommands::RemoveWorkSchedule);
    click(T::WorkSchedules, c_.cmdSchedule[5], &CaseTabCommands::QuickAddWorkSchedule);

    connectGrid(
        T::Dates, grids.notices(), [this] { OpenNoticeDate(); }, [this] { AddNoticeDate(); }, [this] { RemoveNoticeDate(); });
    connectGrid(T::DocumentHistory, grids.documents(), {}, {}, [this] { RemoveDocumentLogEntry(); });
    connectGrid(
        T::FeePayments, grids.payments(), [this] { OpenFeePayment(); }, [this] { AddFeePayment(); },
        [this] { RemoveFeePayment(); });
    connectGrid(
        T::Restitutions, grids.restitution(), [this] { OpenRestitutionOrder(); }, [this] { AddRestitutionOrder(); },
        [this] { RemoveRestitutionOrder(); });
    // Insert opens the full work-schedule window, never the quick add
    connectGrid(
        T::WorkSchedules, grids.schedules(), [this] { OpenWorkSchedule(); }, [this] { AddWorkSchedule(); },
        [this] { RemoveWorkSchedule(); });
    // a click on the payments allows a new one while a fee balance is due
    grids.whenGridMade(T::FeePayments, [this] {
        connect(c_.grdPayments, &QAbstractItemView::clicked, this, [this] { AddFollowsBalance(BalanceKind::Fee); });
    });
    disableUnavailable();
}

// Sets the button both ways, so it has to run again when the balance shown changes. With a fee
// balance due but no payment window registered the result is still disabled.
void CaseTabCommands::AddFollowsBalance(BalanceKind kind)
{
    const bool fee = kind == BalanceKind::Fee;
    const CaseWindowHooks& hooks = caseWindowHooks();
    const bool available = fee ? bool(hooks.paymentWindow) : bool(hooks.restitutionOrderWindow);
    grids_.buttons().setEnabled(fee ? c_.cmdPayment[0] : c_.cmdRestitution[0], available && host_.balanceDue(kind));
}

void CaseTabCommands::connectGrid(int tab, core::ChildGrid* grid, std::function<void()> open, std::function<void()> add,
                                  std::function<void()> remove)
{
    grids_.whenGridMade(tab, [this, grid, open, add, remove] { connectGrid(grid->grid(), open, add, remove); });
}

void CaseTabCommands::connectGrid(ui::DataGrid* g, std::function<void()> open, std::function<void()> add,
                                  std::function<void()> remove)
{
    // The commands are copied into the handler, since it runs long after this call has returned.
    connect(g, &ui::DataGrid::keyDown, this, [this, open, add, remove](int key, Qt::KeyboardModifiers) {
        if (!host_.editable())
            return; // the keys act only while the case can be changed
        const std::function<void()>* command = key == Qt::Key_Space    ? &open
                                               : key == Qt::Key_Insert ? &add
                                               : key == Qt::Key_Delete ? &remove
                                                                       : nullptr;
        // Another key gives no command, and a tab may pass an empty one, as the documents do for
        // Space and Insert; calling an empty std::function would throw.
        if (command && *command)
            (*command)();
    });
    if (open)
        connect(g, &QAbstractItemView::doubleClicked, this, [open] { open(); });
}

// Only ever disables: a button whose window is registered is left as the other rules set it.
void CaseTabCommands::disableUnavailable()
{
    const CaseWindowHooks& hooks = caseWindowHooks();
    // The table holds the addresses of the button pointers, not the pointers, so a page not made
    // yet can be listed; the setting is kept and applied once it is made.
    const std::pair<bool, std::vector<QPushButton* const*>> windows[] = {
        {bool(hooks.paymentWindow), {&c_.cmdPayment[0], &c_.cmdPayment[1]}},
        {bool(hooks.restitutionOrderWindow), {&c_.cmdRestitution[0], &c_.cmdRestitution[1]}},
        {bool(hooks.scheduleWindow), {&c_.cmdSchedule[0], &c_.cmdSchedule[1]}},
        {bool(hooks.quickAddScheduleWindow), {&c_.cmdSchedule[5]}},
    };
    for (const auto& [available, buttons] : windows)
        if (!available)
            for (QPushButton* const* b : buttons)
                grids_.buttons().setEnabled(*b, false);
}

// A window that is not registered arrives as an empty reference. The test is needed although its
// button is disabled, because a double-click or a key still gets here.
void CaseTabCommands::openFrom(core::ChildGrid* grid, const core::DetailWindowRef& window, bool add)
{
    if (!window) {
        // its window is not there yet: only the empty grid is said
        if (!add && !grid->hasRows())
            core::ShowNoRecordsMessage();
        return;
    }
    // the case's ID is read once the case is saved: a new case has it from its first write
    grid->open(window, add, onCase(host_.caseId()), &grids_.parentSteps());
}

// Notice dates name their window directly instead of through a hook, so disableUnavailable has no
// entry for their buttons.
void CaseTabCommands::AddNoticeDate() { openFrom(grids_.notices(), core::windowRef<frmCaseCodesMaint>(), true); }
void CaseTabCommands::OpenNoticeDate() { openFrom(grids_.notices(), core::windowRef<frmCaseCodesMaint>(), false); }
void CaseTabCommands::AddFeePayment() { openFrom(grids_.payments(), caseWindowHooks().paymentWindow, true); }
void CaseTabCommands::OpenFeePayment() { openFrom(grids_.payments(), caseWindowHooks().paymentWindow, false); }
void CaseTabCommands::AddRestitutionOrder() { openFrom(grids_.restitution(), caseWindowHooks().restitutionOrderWindow, true); }
void CaseTabCommands::OpenRestitutionOrder() { openFrom(grids_.restitution(), caseWindowHooks().restitutionOrderWindow, false); }
void CaseTabCommands::AddWorkSchedule() { openFrom(grids_.schedules(), caseWindowHooks().scheduleWindow, true); }
void CaseTabCommands::QuickAddWorkSchedule() { openFrom(grids_.schedules(), caseWindowHooks().quickAddScheduleWindow, true); }
void CaseTabCommands::OpenWorkSchedule() { openFrom(grids_.schedules(), caseWindowHooks().scheduleWindow, false); }

void CaseTabCommands::removeFrom(core::ChildGrid* grid, const core::RemoveSteps& steps, QPushButton* const& remove,
                                 QPushButton* const& first)
{
    // A false result leaves the focus where it was.
    if (!grid->remove(steps))
        return;
    // the buttons are made by now: the removal took the grid, made with them
    const auto usable = [this](QWidget* b) { return b->isEnabled() && b->isVisibleTo(host_.window); };
    // Each choice falls through when it cannot take the focus: with the last payment gone Remove
    // may be disabled, and with no fee balance due Add is too, so the grid gets it.
    if (usable(remove))
        remove->setFocus();
    else if (usable(first))
        first->setFocus();
    else
        grid->grid()->setFocus();
}

void CaseTabCommands::RemoveNoticeDate()
{
    removeFrom(grids_.notices(), NoticeDateRemoval(), c_.cmdNotices[2], c_.cmdNotices[0]);
}

void CaseTabCommands::RemoveDocumentLogEntry()
{
    // Tested before the removal starts, and in the command itself, so the button and the Delete
    // key both meet it.
    if (!core::session().IsAdministrator) {
        ui::MsgBox(QStringLiteral("Only an Corvane Administrator can remove these entries."), ui::vbInformation);
        return;
    }
    removeFrom(grids_.documents(), DocumentLogRemoval(), c_.cmdDocHistory[2], c_.cmdDocHistory[0]);
}

void CaseTabCommands::RemoveFeePayment()
{
    removeFrom(grids_.payments(), FeePaymentRemoval(), c_.cmdPayment[2], c_.cmdPayment[0]);
}

void CaseTabCommands::RemoveRestitutionOrder()
{
    removeFrom(grids_.restitution(), RestitutionOrderRemoval(), c_.cmdRestitution[2], c_.cmdRestitution[0]);
}

void CaseTabCommands::RemoveWorkSchedule()
{
    // Falls back to the full Add, not to the quick add.
    removeFrom(grids_.schedules(), WorkScheduleRemoval(), c_.cmdSchedule[2], c_.cmdSchedule[0]);
}

} // namespace cases
