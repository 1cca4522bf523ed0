#pragma once
// What the case window's tab buttons and grid keys do: open a new or the
// chosen sub-record in its own window after the case was checked and saved
// (the window loads the case again when it is next activated), and remove
// the chosen row by its tab's rules. Space, Insert and Delete act only
// while the case can be changed; the buttons and a double-click always act.
#include "cases/CaseBalances.h"
#include "cases/CaseTabControls.h"
#include "cases/CaseWindowHost.h"
#include "core/Openers.h"
#include "core/RowRemoval.h"

#include <QObject>

#include <functional>

class QPushButton;

namespace core {
class ChildGrid;
}

namespace cases {

class CaseTabGrids;

class CaseTabCommands : public QObject {
public:
    // What the commands read of the window (the tabs' buttons are the grids').
    struct Parts : CaseWindowHost {
        std::function<bool(BalanceKind)> balanceDue; // as last shown
    };

    CaseTabCommands(const Parts& parts, CaseTabGrids& grids);
    // The "&Add" of the fee or restitution tab: enabled while a balance of
    // that kind is shown (and its window is registered).
    void AddFollowsBalance(BalanceKind kind);

    void AddNoticeDate();
    void OpenNoticeDate();
    void AddFeePayment();
    void OpenFeePayment();
    void AddRestitutionOrder();
    void OpenRestitutionOrder();
    void AddWorkSchedule();
    void QuickAddWorkSchedule();
    void OpenWorkSchedule();

    void RemoveNoticeDate();
    void RemoveDocumentLogEntry();
    void RemoveFeePayment();
    void RemoveRestitutionOrder();
    void RemoveWorkSchedule();

    // Buttons whose window is not registered stay disabled (after each load).
    void disableUnavailable();

private:
    // Opens a new (add) or the chosen row of `grid` in `window`, the case saved first.
    void openFrom(core::ChildGrid* grid, const core::DetailWindowRef& window, bool add);
    // Removes the chosen row; the focus then goes to Remove, or else to the
    // tab's first button, or else to the grid.
    // The buttons are read when the removal is done (a page made for it).
    void removeFrom(core::ChildGrid* grid, const core::RemoveSteps& steps, QPushButton* const& remove, QPushButton* const& first);
    // Space, Insert and Delete of a tab's grid (while editable), its
    // double-click; hooked when the grid is made.
    void connectGrid(int tab, core::ChildGrid* grid, std::function<void()> open, std::function<void()> add,
                     std::function<void()> remove);
    void connectGrid(ui::DataGrid* grid, std::function<void()> open, std::function<void()> add, std::function<void()> remove);

    Parts host_;
    CaseTabGrids& grids_;
    const CaseTabControls& c_;
};

} // namespace cases
