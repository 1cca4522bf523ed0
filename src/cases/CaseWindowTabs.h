#pragma once
// The case window's tabs and the controls on them, as the parts that work
// on the tabs see them.
class QCheckBox;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui { class DataGrid; }

namespace cases {

// The tabs of the case window, in their order.
struct CaseWindowTabs {
    enum Tab { Dates = 0, DocumentHistory = 1, FeePayments = 2, Notes = 3, Restitutions = 4, WorkSchedules = 5 };
};

// The tabs' grids and buttons.
struct CaseTabControls {
    QTabWidget* SSIndexTab1 = nullptr;
    ui::DataGrid* grdNotices = nullptr;
    QPushButton* cmdNotices[3] = {};
    ui::DataGrid* grdDocHistory = nullptr;
    QPushButton* cmdDocHistory[3] = {};
    ui::DataGrid* grdPayments = nullptr;
    QPushButton* cmdPayment[3] = {};
    QWidget* Frame3 = nullptr; // the restitutions' frame
    ui::DataGrid* grdRestitution = nullptr;
    QPushButton* cmdRestitution[3] = {};
    ui::DataGrid* grdWorkSchedule = nullptr;
    QPushButton* cmdSchedule[6] = {};
    QCheckBox* Check1 = nullptr; // by agency
};

} // namespace cases
