#pragma once
// The client window's four sub-record tabs (disqualifications, cases,
// criminal history, skills), each a core::ChildGrid: the grid read with the
// client's ID, its buttons and keys, and the entries opened, added and
// removed from it. An entry window of the client's own saves the client
// first and lets the entry window take up its rows. The buttons of the
// pages made when first shown are made with their page: what the rules say
// of them meanwhile waits in buttons().
#include "clients/ClientMaintControls.h"
#include "core/ChildGrid.h"
#include "core/PageButtons.h"
#include "platform/db/Connection.h"

#include <functional>
#include <optional>

namespace clients {

class ClientMaintTabs {
public:
    // What the tabs ask of the client's window.
    struct Steps {
        QWidget* window = nullptr;
        std::function<int()> clientId; // the loaded record's
        std::function<int()> clientIdFromBox; // as the window shows it
        std::function<QString()> clientName; // first, middle and last
        std::function<bool()> recordFound;
        std::function<bool()> isValid;
        // The client saved before an entry window of its own opens (core's
        // save-the-parent-first step): checked first, or already checked.
        core::ChildGrid::ParentSteps saveFirst;
        core::ChildGrid::ParentSteps saveCheckedFirst;
    };

    // `tabs` outlive the helper (the window's own).
    ClientMaintTabs(ClientTabControls& tabs, Steps steps);
    ~ClientMaintTabs();

    // Reads the grid of the page shown.
    void RefreshCurrentTab();
    // The first read of that refresh (its grid's row keys), to send ahead;
    // none for Skills or a grid read whole.
    std::optional<db::ReadAheadStatement> currentTabKeysRead() const;
    void RefreshDisqualifications();
    void RefreshCases();
    void RefreshCriminalHistory();
    // Hides the skills page while there are no skills.
    void RefreshSkills();

    void NewDisqualificationEntry();
    void OpenDisqualificationEntry();
    void RemoveDisqualification();
    void RebuildDisqualifications();
    void AddCase();
    void OpenCaseEntry();
    void RemoveCase();
    void PrintCase();
    void AddHistoryEntry();
    void OpenHistoryEntry();
    void RemoveHistoryEntry();
    void AddSkillEntry();
    void OpenSkillEntry();
    void RemoveSkillEntry();

    // A disqualification was entered or removed: the client's
    // disqualifications are rebuilt when the window ends its edit.
    bool disqualificationsEdited() const { return disqualificationsEdited_; }
    void setDisqualificationsEdited(bool edited) { disqualificationsEdited_ = edited; }

    // Runs `step` once the page's grid is made: at once for a grid made with
    // the window or already made.
    void whenGridMade(int page, std::function<void()> step) const;
    // What the rules say of the pages' buttons (and the Manual box), made
    // or not.
    core::PageButtons& buttons() { return buttons_; }

private:
    // The disqualifications grid's query as the Manual box asks.
    QString disqualificationsQuery() const;
    // The page's grid, made first when its page waits to be made.
    std::function<ui::DataGrid*()> madeGrid(int page) const;
    // The page's grid as it is (null while its page waits).
    ui::DataGrid* gridOf(int page) const;
    // Space, Insert and Delete of the page's grid, its double-click; hooked
    // when the grid is made.
    void connectGrid(int page, core::ChildGrid& grid, std::function<void()> open, std::function<void()> add,
                     std::function<void()> remove, bool doubleClickOpens);
    void connectGrid(ui::DataGrid* grid, std::function<void()> open, std::function<void()> add, std::function<void()> remove,
                     bool doubleClickOpens);
    // The client's own entry windows: the client is saved first.
    void openEntry(core::ChildGrid& grid, const core::DetailWindowRef& window, bool addMode);
    bool haveCaseTables();

    ClientTabControls& c_;
    Steps host_;
    core::ChildGrid* blacklist_;
    core::ChildGrid* cases_;
    core::ChildGrid* history_;
    core::ChildGrid* skills_;
    core::PageButtons buttons_;
    bool disqualificationsEdited_ = false;
};

} // namespace clients
