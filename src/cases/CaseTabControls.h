#pragma once
// The case window's tabs and the grids and buttons on them, as the parts
// that work on the tabs see them.
class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;

namespace core {
class LazyPage;
}
namespace ui {
class DataGrid;
}

namespace cases {

// The case window's tabs with their grids and buttons (the window's own).
struct CaseTabControls {
    // in their order
    enum Tab { Dates = 0, DocumentHistory = 1, FeePayments = 2, Notes = 3, Restitutions = 4, WorkSchedules = 5 };

    QTabWidget* SSIndexTab1 = nullptr;
    // The pages whose grid (or notes box) is made when the page is first
    // shown or the grid first needed (CaseTabGrids::whenGridMade,
    // ChildGrid::grid); null for the pages made with the window. Their grids
    // are null until then.
    core::LazyPage* lazyPages[6] = {};
    // Dates.
    ui::DataGrid* grdNotices = nullptr;
    QPushButton* cmdNotices[3] = {};
    // Document History.
    ui::DataGrid* grdDocHistory = nullptr;
    QPushButton* cmdDocHistory[3] = {};
    // Fee Payments.
    ui::DataGrid* grdPayments = nullptr;
    QPushButton* cmdPayment[3] = {};
    // Restitutions.
    QWidget* Frame3 = nullptr;
    ui::DataGrid* grdRestitution = nullptr;
    QPushButton* cmdRestitution[3] = {};
    // Work Schedules.
    ui::DataGrid* grdWorkSchedule = nullptr;
    QPushButton* cmdSchedule[6] = {};
    QCheckBox* Check1 = nullptr; // by agency
};

} // namespace cases
