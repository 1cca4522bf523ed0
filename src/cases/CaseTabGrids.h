#pragma once
// The grids on the case window's tabs: the case's notice dates, document
// log entries, fee payments, restitution orders and work schedules, each
// read with the case's ID when its tab is shown; the Update and Remove
// buttons follow the rows (CaseTabCommands says what the buttons do).
#include "cases/CaseTabControls.h"
#include "core/ChildGrid.h"
#include "core/PageButtons.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataSource.h"

#include <QObject>

#include <functional>
#include <optional>

namespace cases {

// The query of a tab's grid (CaseTabControls::Tab), its one "?" the case's ID;
// empty for Notes.
QString CaseTabQuery(int tab);

class CaseTabGrids : public QObject {
public:
    // What the grids ask of the case window.
    struct Steps {
        std::function<int()> caseId;
        std::function<bool()> recordFound;
        // the case saved before a window opens from a grid
        core::ChildGrid::ParentSteps saveFirst;
    };

    // `tabs` outlives the grids (the window's own).
    CaseTabGrids(const CaseTabControls& tabs, Steps steps);

    // Reads the grid of the tab shown (none for Notes).
    void LoadCaseTabGrid();
    // The first read of that load (its rows' keys), to send ahead; none for
    // Notes or a grid read whole.
    std::optional<db::ReadAheadStatement> shownGridKeysRead(int caseId) const;
    // The Fee Payments and Restitutions tabs, with their pages.
    void setPageVisible(int tab, bool visible);
    void SetRestitutionTabVisible(bool visible);

    core::ChildGrid* notices() const { return notices_; }
    core::ChildGrid* documents() const { return documents_; }
    core::ChildGrid* payments() const { return payments_; }
    core::ChildGrid* restitution() const { return restitution_; }
    core::ChildGrid* schedules() const { return schedules_; }
    // How the case goes along when a window opens from a tab.
    const core::ChildGrid::ParentSteps& parentSteps() const { return steps_.saveFirst; }
    const CaseTabControls& controls() const { return c_; }
    // What the rules say of the controls of the pages made later.
    core::PageButtons& buttons() { return buttons_; }
    // Runs `step` once the tab's grid is made: at once for a grid made with
    // the window or already made.
    void whenGridMade(int tab, std::function<void()> step) const;

    ui::DataSource adoNotices{QStringLiteral("adoNotices")};
    ui::DataSource adoDocHistory{QStringLiteral("adoDocHistory")};
    ui::DataSource adoPayments{QStringLiteral("adoPayments")};
    ui::DataSource adoRestitution{QStringLiteral("adoRestitution")};
    ui::DataSource adoSchedules{QStringLiteral("adoSchedules")};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Tab {
        int index;
        core::ChildGrid* grid;
        ui::DataSource* source;
        QString emptySql;
    };

    // The tab's grid, made first when its page waits to be made.
    std::function<ui::DataGrid*()> madeGrid(int tab) const;
    // The tab's grid as it is (null while its page waits).
    ui::DataGrid* gridOf(int tab) const;

    const CaseTabControls& c_;
    Steps steps_;
    core::ChildGrid* notices_ = nullptr;
    core::ChildGrid* documents_ = nullptr;
    core::ChildGrid* payments_ = nullptr;
    core::ChildGrid* restitution_ = nullptr;
    core::ChildGrid* schedules_ = nullptr;
    std::vector<Tab> tabs_;
    core::PageButtons buttons_;
    bool loadQueued_ = false; // a load of the chosen tab's grid waits for the event loop
};

} // namespace cases
