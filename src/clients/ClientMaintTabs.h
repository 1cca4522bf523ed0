#pragma once
// The client window's four sub-record tabs (disqualifications, cases,
// criminal history, skills), each a core::ChildGrid: the grid read with the
// client's ID, its buttons and keys, and the entries opened, added and
// removed from it. An entry window of the client's own saves the client
// first and lets the entry window take up its rows.
#include "core/ChildGrid.h"

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace clients {

class ClientMaintTabs {
public:
    // The pages' grids and buttons, and what an entry window asks of the
    // client's window.
    struct Parts {
        QWidget* window = nullptr;
        QTabWidget* SSIndexTab1 = nullptr;
        ui::DataGrid* dgBlacklist = nullptr;
        QPushButton* cmdBlacklist[4] = {};
        QCheckBox* chkManual = nullptr;
        ui::DataGrid* grdCases = nullptr;
        QPushButton* cmdCases[4] = {};
        ui::DataGrid* grdHistory = nullptr;
        QPushButton* cmdHistory[4] = {};
        ui::DataGrid* grdSkills = nullptr;
        QPushButton* cmdSkills[3] = {};
        ui::DataSource* adoBlacklist = nullptr;
        ui::DataSource* adoCases = nullptr;
        ui::DataSource* adoHistory = nullptr;
        ui::DataSource* adoSkills = nullptr;
        QLineEdit* Text1 = nullptr; // first name
        QLineEdit* Text9 = nullptr; // middle name
        QLineEdit* Text2 = nullptr; // last name
        std::function<int()> clientId;        // the loaded record's
        std::function<int()> clientIdFromBox; // as the window shows it
        std::function<bool()> recordFound;
        std::function<bool()> isValid;
        std::function<bool()> saveRecord;
        std::function<void()> releaseForAnotherWindow;
        std::function<void()> activate;
        std::function<void(bool)> setSkillsPageVisible;
    };

    explicit ClientMaintTabs(Parts parts);
    ~ClientMaintTabs();

    // Reads the grid of the page shown.
    void RefreshCurrentTab();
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

private:
    void connectGrid(core::ChildGrid& grid, std::function<void()> open, std::function<void()> add,
                     std::function<void()> remove, bool doubleClickOpens);
    // The client's own entry windows: the client is saved first.
    void openEntry(core::ChildGrid& grid, const core::DetailWindowRef& window, bool addMode);
    bool haveCaseTables();

    Parts c_;
    core::ChildGrid* blacklist_;
    core::ChildGrid* cases_;
    core::ChildGrid* history_;
    core::ChildGrid* skills_;
    core::ChildGrid::ParentSteps saveClient_, saveClientAgain_;
    bool disqualificationsEdited_ = false;
};

} // namespace clients
