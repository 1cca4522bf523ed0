#pragma once
// What the case window hands to other subsystems, each after the case was
// checked and saved: a case document (Document History, "New"), the printed
// case detail ("&Print" at the foot, which closes the window), the letter
// of the chosen work schedule and the work-schedule summary of the case
// (the client's photo copied into the client's row first). Nothing is
// handed on when the case could not be saved.
#include "cases/CaseWindowHost.h"

#include <QObject>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace cases {

class CaseTabGrids;
struct CaseTabControls;

class CaseOutputs : public QObject {
public:
    // The boxes read besides the tabs' (the grids'), and the window's checks
    // and saves that come first.
    struct Parts : CaseWindowHost {
        QPushButton* cmdPrint = nullptr;
        QLabel* clientName = nullptr;
        QLineEdit* txtDocketNumber = nullptr;
        QLineEdit* Text8 = nullptr; // client ID
        std::function<bool()> validateCase;
        std::function<bool()> saveCase;
        std::function<bool()> saveBeforeOpening;
        std::function<void()> unload;
        std::function<void()> forgetFocus; // the next activation starts at the first box
    };

    CaseOutputs(Parts parts, CaseTabGrids& grids);

    void GenerateCaseDocument();
    void PrintCaseDetail();
    void PrintWorkScheduleLetter();
    void PrintWorkScheduleSummary();

    // Buttons whose output is not registered stay disabled (after each load).
    void disableUnavailable();

private:
    // The letter's and the summary's first steps; false when nothing may print.
    bool prepareSchedulePrint();

    Parts host_;
    CaseTabGrids& grids_;
    const CaseTabControls& c_;
};

} // namespace cases
